#include "data/archive_copy.h"

#include "data/data_source.h"
#include "data/dates.h"
#include "data/installation.h"

#include <QCryptographicHash>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

namespace pelora::data {

namespace {

// Bound values per statement: the file engine takes at most 999 in one
// statement; several rows go into one INSERT up to that, so a copy to a
// server on another computer does not wait for one answer per row.
constexpr int kValuesPerStatement = 999;
constexpr int kRowsPerStatement = 200;

QString quotedColumns(const TableDef &t)
{
    QStringList names;
    for (const ColumnDef &c : t.columns)
        names << quoteIdentifier(c.name);
    return names.join(QStringLiteral(", "));
}

// Every archive column of a table, in the schema's order.
Query selectAll(const TableDef &t)
{
    return Query(QStringLiteral("SELECT %1 FROM %2").arg(quotedColumns(t), quoteIdentifier(t.name)));
}

QString insertStatement(const TableDef &t, int rows)
{
    QStringList marks;
    for (std::size_t i = 0; i < t.columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString row = u'(' + marks.join(QStringLiteral(", ")) + u')';
    QStringList all;
    for (int r = 0; r < rows; ++r)
        all << row;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(quoteIdentifier(t.name), quotedColumns(t), all.join(QStringLiteral(", ")));
}

qint64 copyTable(Connection &from, Connection &to, const TableDef &t)
{
    const int columns = static_cast<int>(t.columns.size());
    const int perStatement = std::max(1, std::min(kRowsPerStatement, kValuesPerStatement / columns));
    const QString fullInsert = insertStatement(t, perStatement);
    Cursor rows = from.cursor(selectAll(t));
    std::vector<Value> pending;
    pending.reserve(static_cast<std::size_t>(perStatement * columns));
    qint64 copied = 0;
    int pendingRows = 0;
    const auto flush = [&] {
        if (pendingRows == 0)
            return;
        to.execute(Query(pendingRows == perStatement ? fullInsert : insertStatement(t, pendingRows), pending));
        pending.clear();
        pendingRows = 0;
    };
    while (rows.next()) {
        for (int c = 0; c < columns; ++c)
            pending.push_back(rows.isNull(c) ? Value() : rows.value(c));
        ++copied;
        if (++pendingRows == perStatement)
            flush();
    }
    flush();
    return copied;
}

// A server's identity columns draw from sequences of their own, which an
// insert with given numbers does not move: they are set to go on after the
// greatest number copied. (The file engine's counters always go on after the
// greatest number in the table.)
void continueCountersAfterCopiedRows(Connection &to)
{
    if (!dynamic_cast<PostgresConnection *>(&to))
        return;
    for (const TableDef &t : schemaTables()) {
        for (const ColumnDef &c : t.columns) {
            if (c.kind != Kind::Counter)
                continue;
            const Value greatest = to.scalar(Query(
                QStringLiteral("SELECT max(%1) FROM %2").arg(quoteIdentifier(c.name), quoteIdentifier(t.name))));
            if (greatest.isNull())
                continue;
            to.execute(Query(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 RESTART WITH %3")
                                 .arg(quoteIdentifier(t.name), quoteIdentifier(c.name))
                                 .arg(greatest.toInteger() + 1)));
        }
    }
}

// One value as canonical text for the checksum, by the kind of its column:
// the same value reads as the same text from either engine.
void appendCanonical(QByteArray &line, const Value &v, Kind kind)
{
    if (v.isNull()) {
        line += "\\N";
        return;
    }
    QString text;
    switch (kind) {
    case Kind::Integer:
    case Kind::Counter: text = QString::number(v.toInteger()); break;
    case Kind::Number: text = QString::number(v.toNumber(), 'g', 17); break;
    case Kind::YesNo: text = v.toYesNo() ? QStringLiteral("1") : QStringLiteral("0"); break;
    case Kind::Date: {
        const QDate d = v.toDate();
        text = d.isValid() ? dateText(d) : QStringLiteral("?") + v.toText();
        break;
    }
    case Kind::Text:
    case Kind::Null: text = v.toText(); break;
    }
    // Backslashes and tabs are escaped, so no text reads as null or as two
    // values.
    text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\t', QStringLiteral("\\t"));
    line += text.toUtf8();
}

// A read transaction that ends without a change however it is left.
class ReadSnapshot {
public:
    explicit ReadSnapshot(Connection &c) : c_(c) { c_.begin(); }
    ~ReadSnapshot()
    {
        try {
            c_.rollback();
        } catch (const std::exception &e) {
            // Closing the connection ends the transaction too.
            notePassedOver("end of a read snapshot:", QString::fromUtf8(e.what()));
        }
    }
    ReadSnapshot(const ReadSnapshot &) = delete;
    ReadSnapshot &operator=(const ReadSnapshot &) = delete;

private:
    Connection &c_;
};

// The names of the tables (and views) of the server database, in lower case
// (the server keeps an unquoted name so).
std::set<QString> serverTableNames(Connection &server)
{
    std::set<QString> names;
    Cursor rows = server.cursor(
        Query(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema()")));
    while (rows.next())
        names.insert(rows.value(0).toText().toLower());
    return names;
}

// Whether a server database that has tables holds the file's complete copy,
// as a migration committed it before it ended without switching the
// workstation (killed, the computer turned off): exactly the archive's
// tables, each agreeing with the file in rows and checksum. The comparison
// when it does; nothing when the database holds anything else.
std::optional<std::vector<TableComparison>> completedCopy(Connection &file, Connection &server,
                                                          const std::set<QString> &serverTables)
{
    std::set<QString> archiveTables;
    for (const TableDef &t : schemaTables())
        archiveTables.insert(t.name.toLower());
    if (serverTables != archiveTables)
        return std::nullopt;
    std::vector<TableComparison> tables;
    try {
        ReadSnapshot fileSnapshot(file);
        ReadSnapshot serverSnapshot(server);
        tables = compareArchives(file, server);
    } catch (const DbError &e) {
        // Tables of the archive's names whose columns are not the
        // archive's: another database.
        if (e.condition() != DbCondition::NoSuchColumn && e.condition() != DbCondition::NoSuchTable)
            throw;
        return std::nullopt;
    }
    if (!std::all_of(tables.begin(), tables.end(), [](const TableComparison &t) { return t.agrees(); }))
        return std::nullopt;
    return tables;
}

} // namespace

std::vector<const TableDef *> tablesInCopyOrder()
{
    std::vector<const TableDef *> order;
    std::set<QString> placed;
    const std::vector<TableDef> &tables = schemaTables();
    // Each round places the tables whose referenced tables are placed; a
    // table's reference to itself does not hold it back.
    while (order.size() < tables.size()) {
        const std::size_t before = order.size();
        for (const TableDef &t : tables) {
            if (placed.count(t.name))
                continue;
            const bool ready = std::all_of(t.columns.begin(), t.columns.end(), [&](const ColumnDef &c) {
                return !c.references || c.references->table == t.name || placed.count(c.references->table);
            });
            if (ready) {
                order.push_back(&t);
                placed.insert(t.name);
            }
        }
        if (order.size() == before)
            throw std::logic_error("the archive's tables refer to each other in a circle");
    }
    return order;
}

void copyArchive(Connection &from, Connection &to, const CopyProgress &progress)
{
    const std::vector<const TableDef *> tables = tablesInCopyOrder();
    qint64 done = 0;
    for (const TableDef *t : tables) {
        const qint64 rows = copyTable(from, to, *t);
        if (progress)
            progress(CopyStep{t->name, rows, ++done, static_cast<qint64>(tables.size())});
    }
    continueCountersAfterCopiedRows(to);
}

TableTally tallyTable(Connection &c, const TableDef &t)
{
    TableTally tally;
    tally.rows = c.scalar(Query(QStringLiteral("SELECT count(*) FROM ") + quoteIdentifier(t.name))).toInteger();
    Cursor rows = c.cursor(selectAll(t));
    std::vector<QByteArray> digests;
    QByteArray line;
    while (rows.next()) {
        line.clear();
        for (int i = 0; i < rows.columnCount(); ++i) {
            if (i > 0)
                line += '\t';
            appendCanonical(line, rows.isNull(i) ? Value() : rows.value(i), t.columns[static_cast<std::size_t>(i)].kind);
        }
        digests.push_back(QCryptographicHash::hash(line, QCryptographicHash::Sha256));
    }
    std::sort(digests.begin(), digests.end());
    QCryptographicHash all(QCryptographicHash::Sha256);
    for (const QByteArray &d : digests)
        all.addData(d);
    tally.checksum = all.result();
    return tally;
}

std::vector<TableComparison> compareArchives(Connection &from, Connection &to)
{
    std::vector<TableComparison> out;
    for (const TableDef *t : tablesInCopyOrder())
        out.push_back(TableComparison{t->name, tallyTable(from, *t), tallyTable(to, *t)});
    return out;
}

MigrationResult migrateArchiveToServer(const QString &databaseFile, const ServerTarget &target,
                                       const CopyProgress &progress,
                                       const std::function<void(Connection &)> &beforeComparison)
{
    std::unique_ptr<Connection> file = openDatabaseFile(databaseFile);
    std::unique_ptr<Connection> server = PostgresConnection::open(target);
    MigrationResult result;
    const std::set<QString> tables = serverTableNames(*server);
    if (!tables.empty()) {
        if (std::optional<std::vector<TableComparison>> copy = completedCopy(*file, *server, tables)) {
            result.tables = std::move(*copy);
            result.committed = true;
            result.foundOnServer = true;
            return result;
        }
        throw InstallationError(QStringLiteral("数据库服务器上的数据库“%1”中已有 %2 个数据表，不会改动它；"
                                               "请为本系统建立一个新的空数据库。")
                                    .arg(target.describe(), QString::number(tables.size())));
    }
    // One transaction of the file: the copy and the comparison see the same
    // moment, and other workstations' writes wait until the move is over
    // (nothing written to the file meanwhile is left behind).
    ReadSnapshot snapshot(*file);
    Transaction tx(*server);
    createSchema(*server);
    copyArchive(*file, *server, progress);
    if (beforeComparison)
        beforeComparison(*server);
    result.tables = compareArchives(*file, *server);
    const bool allAgree = std::all_of(result.tables.begin(), result.tables.end(),
                                      [](const TableComparison &t) { return t.agrees(); });
    // Otherwise the transaction is rolled back as it is left: the server's
    // database stays as empty as it was.
    if (allAgree) {
        tx.commit();
        result.committed = true;
    }
    return result;
}

void dropServerArchive(const ServerTarget &target)
{
    std::unique_ptr<Connection> server = PostgresConnection::open(target);
    std::vector<const TableDef *> tables = tablesInCopyOrder();
    std::reverse(tables.begin(), tables.end());
    Transaction tx(*server);
    for (const TableDef *t : tables)
        server->execute(Query(QStringLiteral("DROP TABLE IF EXISTS ") + quoteIdentifier(t->name)));
    tx.commit();
}

} // namespace pelora::data
