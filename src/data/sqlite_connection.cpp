#include "data/sqlite_connection.h"

#include "data/collation.h"
#include "data/dates.h"
#include "data/log.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <mutex>
#include <sys/stat.h>

// Defined before the header so that the header declares sqlite3_key, which open uses.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

namespace pelora::data {

namespace {

// While another workstation holds the file locked, the engine retries for up to 15 seconds; after
// that the statement fails with SQLITE_BUSY, which makeDbError reports as Busy.
constexpr int kBusyTimeoutMs = 15000;
// Pages of 4 KB: an employee's row fits a page, and reading and writing the
// archive costs a quarter of what the engine's default of 1 KB costs. Every
// connection must say so before the first access (the page size is part of
// how the file is encrypted).
constexpr const char *kCipherPageSize = "PRAGMA cipher_page_size = 4096;";
// When release finds this many statements cached, it finalizes all of them at once rather than
// dropping one.
constexpr std::size_t kStatementCacheSize = 48;

// The engine's constraint messages name the columns after a colon: "UNIQUE constraint failed:
// 部门表.部门级码" gives "部门表.部门级码", and a message without a colon gives an empty text.
QString afterColon(const QString &msg)
{
    const int i = msg.indexOf(u':');
    return i < 0 ? QString() : msg.mid(i + 1).trimmed();
}

// Why a database file could not be opened, as far as the file system tells.
QString cantOpenCause(const QString &fileName)
{
    // The checks run from the folder down to the file, and the first one that fails gives the
    // cause, so a missing folder is reported before any question about the file. The last line is
    // reached only when every check passes.
    const QFileInfo file(fileName);
    const QFileInfo folder(file.absolutePath());
    if (!folder.exists())
        return QStringLiteral("文件夹“%1”不存在").arg(folder.absoluteFilePath());
    if (!folder.isDir())
        return QStringLiteral("“%1”不是文件夹").arg(folder.absoluteFilePath());
    if (!folder.isExecutable() || !folder.isReadable())
        return QStringLiteral("没有访问文件夹“%1”的权限").arg(folder.absoluteFilePath());
    if (!file.exists())
        return folder.isWritable() ? QStringLiteral("文件不存在")
                                   : QStringLiteral("文件不存在，且文件夹“%1”是只读的").arg(folder.absoluteFilePath());
    if (file.isDir())
        return QStringLiteral("这是一个文件夹，不是文件");
    if (!file.isReadable())
        return QStringLiteral("没有读取该文件的权限");
    if (!file.isWritable() || !folder.isWritable())
        return QStringLiteral("文件或其所在文件夹是只读的");
    return QStringLiteral("文件或文件夹不存在，或者没有访问权限");
}

// The engine's side of the pinyin order of texts.
int pinyinCollation(void *, int aBytes, const void *a, int bBytes, const void *b)
{
    // The engine hands over both texts as UTF-8 bytes with their lengths, not terminated; the
    // user-data pointer is not used.
    return comparePinyin(QByteArrayView(static_cast<const char *>(a), aBytes),
                         QByteArrayView(static_cast<const char *>(b), bBytes));
}

// The columns a rule names ("部门表.部门级码, 部门表.部门名称"), in
// the clerk's words with what the rule asks of them; empty when the engine
// named none.
QString columnsText(const QString &columns, const char16_t *rule)
{
    // For example, "部门表.部门级码, 部门表.部门名称" with the rule "不能相同" gives
    // "（“部门表”的“部门级码”、“部门表”的“部门名称”不能相同）"; a name without a dot is only quoted.
    QStringList out;
    for (const QString &qualified : columns.split(u',', Qt::SkipEmptyParts)) {
        const QString name = qualified.trimmed();
        const int dot = name.indexOf(u'.');
        out << (dot < 0 ? QStringLiteral("“%1”").arg(name)
                        : QStringLiteral("“%1”的“%2”").arg(name.left(dot), name.mid(dot + 1)));
    }
    if (out.isEmpty())
        return {};
    return QStringLiteral("（") + out.join(u'、') + QString::fromUtf16(rule) + QStringLiteral("）");
}

} // namespace

// Callers pass the primary code in rc (the extended code masked with 0xff) and the extended code
// separately. The primary code picks the group, and within constraint failures the extended code
// picks the kind.
DbError makeDbError(int rc, int extendedRc, const QString &engineMessage, const QString &file)
{
    // Without a message from the connection, the engine's generic text for the extended code is
    // used, so the log and the patterns below still get the engine's wording.
    const QString engine = engineMessage.isEmpty() ? QString::fromUtf8(sqlite3_errstr(extendedRc))
                                                   : engineMessage;
    const QString fileName = QFileInfo(file).absoluteFilePath();
    // The clerk reads the Chinese description only; the engine's own words
    // go to the log, where whoever looks after the installation finds them.
    auto make = [&](DbCondition c, const QString &text) {
        noteEngineFailure(text, engine, extendedRc);
        return DbError(c, text, engine, extendedRc);
    };
    switch (rc) {
    case SQLITE_CONSTRAINT:
        // Some refusals (a restricted deletion) come with the plain or the
        // trigger code; the engine's text still names the rule.
        if (extendedRc == SQLITE_CONSTRAINT || extendedRc == SQLITE_CONSTRAINT_TRIGGER) {
            if (engine.startsWith(QLatin1String("FOREIGN KEY")))
                extendedRc = SQLITE_CONSTRAINT_FOREIGNKEY;
            else if (engine.startsWith(QLatin1String("UNIQUE")))
                extendedRc = SQLITE_CONSTRAINT_UNIQUE;
            else if (engine.startsWith(QLatin1String("NOT NULL")))
                extendedRc = SQLITE_CONSTRAINT_NOTNULL;
            else if (engine.startsWith(QLatin1String("CHECK")))
                extendedRc = SQLITE_CONSTRAINT_CHECK;
        }
        // A primary-key clash is reported like any other duplicate, naming the columns taken from
        // the message.
        switch (extendedRc) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
            return make(DbCondition::UniqueViolation,
                        QStringLiteral("写入的值与已有记录重复%1，不能保存").arg(columnsText(afterColon(engine), u"不能相同")));
        case SQLITE_CONSTRAINT_FOREIGNKEY:
            return make(DbCondition::ForeignKeyViolation,
                        QStringLiteral("该操作违反了表之间的引用关系（被引用的记录不存在，或仍有记录引用它），不能执行"));
        case SQLITE_CONSTRAINT_NOTNULL:
            return make(DbCondition::NotNullViolation,
                        QStringLiteral("必填的值为空%1，不能保存").arg(columnsText(afterColon(engine), u"不能为空")));
        case SQLITE_CONSTRAINT_CHECK:
            return make(DbCondition::CheckViolation, QStringLiteral("值超出该列允许的范围或长度，不能保存"));
        default:
            return make(DbCondition::Other, QStringLiteral("数据不符合数据库的规则，不能保存"));
        }
    case SQLITE_NOTADB:
        return make(DbCondition::NotADatabase,
                    QStringLiteral("无法打开数据库文件“%1”：数据库密码不对，或者该文件不是本系统的数据库")
                        .arg(fileName));
    case SQLITE_CANTOPEN:
        return make(DbCondition::CantOpen, QStringLiteral("无法打开数据库文件“%1”：%2").arg(fileName, cantOpenCause(fileName)));
    case SQLITE_READONLY:
        return make(DbCondition::ReadOnly,
                    QStringLiteral("数据库文件“%1”或其所在文件夹是只读的，不能写入").arg(fileName));
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return make(DbCondition::CantOpen, QStringLiteral("没有访问数据库文件“%1”的权限").arg(fileName));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return make(DbCondition::Busy, QStringLiteral("数据库正被其他工作站使用，请稍后再试"));
    case SQLITE_IOERR:
        return make(DbCondition::IO, QStringLiteral("读写数据库文件“%1”时出错").arg(fileName));
    case SQLITE_FULL:
        return make(DbCondition::Full, QStringLiteral("磁盘已满，不能写入数据库文件“%1”").arg(fileName));
    case SQLITE_CORRUPT:
        return make(DbCondition::Corrupt, QStringLiteral("数据库文件“%1”已损坏").arg(fileName));
    case SQLITE_MISMATCH:
        return make(DbCondition::CheckViolation, QStringLiteral("值的类型与列不符，不能保存"));
    default: break;
    }
    // Failures with any other primary code are told apart by the engine's English text; the
    // patterns are static, so each is compiled once.
    static const QRegularExpression noTable(QStringLiteral("^no such table: (.*)$"));
    static const QRegularExpression noColumn(QStringLiteral("^no such column: (.*)$"));
    static const QRegularExpression hasNoColumn(QStringLiteral("^table (.*) has no column named (.*)$"));
    if (auto m = noTable.match(engine); m.hasMatch())
        return make(DbCondition::NoSuchTable, QStringLiteral("数据表“%1”不存在").arg(m.captured(1)));
    if (auto m = noColumn.match(engine); m.hasMatch())
        return make(DbCondition::NoSuchColumn, QStringLiteral("列“%1”不存在").arg(m.captured(1)));
    if (auto m = hasNoColumn.match(engine); m.hasMatch())
        return make(DbCondition::NoSuchColumn,
                    QStringLiteral("数据表“%1”没有列“%2”").arg(m.captured(1), m.captured(2)));
    // Parse errors either contain "syntax error" or begin with "near "; both count as Syntax.
    if (engine.contains(QStringLiteral("syntax error")) || engine.startsWith(QStringLiteral("near ")))
        return make(DbCondition::Syntax, QStringLiteral("数据库不能执行该语句"));
    return make(DbCondition::Other, QStringLiteral("数据库操作失败"));
}

// --------------------------------------------------------------------------

std::unique_ptr<SqliteConnection> SqliteConnection::open(const ConnectionTarget &t)
{
    const QFileInfo info(t.file);
    // Without create, a missing file is refused here with its absolute path, before the engine is
    // asked at all.
    if (!t.create && !info.exists()) {
        throw DbError(DbCondition::CantOpen,
                      QStringLiteral("找不到数据库文件“%1”。").arg(info.absoluteFilePath()));
    }
    if (info.exists() && !info.isFile()) {
        throw DbError(DbCondition::CantOpen,
                      QStringLiteral("“%1”不是数据库文件。").arg(info.absoluteFilePath()));
    }
    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (t.create ? SQLITE_OPEN_CREATE : 0);
    const QByteArray path = t.file.toUtf8();
    int rc = sqlite3_open_v2(path.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // The engine may return a handle even when opening fails, so the error is read from it and
        // it is closed before the throw; closing a null handle does nothing.
        const int ext = db ? sqlite3_extended_errcode(db) : rc;
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        sqlite3_close(db);
        throw makeDbError(rc & 0xff, ext, msg, t.file);
    }
    // From here c owns the handle, so every throw below closes it through the destructor. keptKey_
    // is still empty, so a half-opened connection is never put among the kept ones.
    std::unique_ptr<SqliteConnection> c(new SqliteConnection(db, t.file));
    // Errors now carry extended codes, which makeDbError needs to tell kinds of constraint failure
    // apart.
    sqlite3_extended_result_codes(db, 1);
    if (!t.password.isEmpty()) {
        rc = sqlite3_key(db, t.password.constData(), static_cast<int>(t.password.size()));
        if (rc != SQLITE_OK)
            c->fail(rc);
        c->executeScript(QString::fromLatin1(kCipherPageSize));
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Orderings of text columns name this collation (Dialect::textOrder).
    rc = sqlite3_create_collation_v2(db, PinyinCollationName, SQLITE_UTF8, nullptr, pinyinCollation, nullptr);
    if (rc != SQLITE_OK)
        c->fail(rc);
    // The first read tells a wrong password or a file that is no database.
    c->scalar(Query("SELECT count(*) FROM sqlite_master"));
    // A page cache of up to 256 MB: the archive of a large company stays
    // decrypted in memory between operations on a kept connection, and an
    // update of the whole archive stays in memory until it is written once.
    // The engine takes the memory only as pages are read.
    // Temporary tables (the work tables) stay in memory: the engine would
    // otherwise page them out to a plain temporary file, personal data
    // unencrypted on disk.
    c->executeScript(
        QStringLiteral("PRAGMA foreign_keys = ON; PRAGMA cache_size = -262144; PRAGMA temp_store = MEMORY;"));
    return c;
}

SqliteConnection::SqliteConnection(sqlite3 *db, QString file) : Connection(std::move(file)), db_(db) {}

namespace {

// The connections kept for reuse, newest last, with the key (file and
// password) they were opened with.
struct KeptConnections {
    std::mutex mutex;
    // Each entry pairs the key from keyOf with a keeper that took over a destroyed connection's
    // engine handle; every access to the vector takes the mutex.
    std::vector<std::pair<QByteArray, std::unique_ptr<SqliteConnection>>> idle;
};

KeptConnections &kept()
{
    static KeptConnections k;
    return k;
}

// At most this many idle connections are kept: one per database is the
// common case; a second covers an operation that runs while another holds one.
constexpr std::size_t kKeptConnections = 3;

// A file's identity is its device and inode numbers, so a file replaced under the same path gets a
// different identity. The function returns false and leaves the array unchanged when stat fails.
bool identityOf(const QString &file, quint64 (&identity)[2])
{
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return false;
    identity[0] = static_cast<quint64>(st.st_dev);
    identity[1] = static_cast<quint64>(st.st_ino);
    return true;
}

QByteArray keyOf(const ConnectionTarget &t)
{
    // The key is the absolute path in UTF-8, then a NUL, then the password bytes. Seen from /srv,
    // "data/a.db" and "/srv/data/a.db" give one key, and the NUL keeps the path and the password
    // from running together.
    return QFileInfo(t.file).absoluteFilePath().toUtf8() + '\0' + t.password;
}

} // namespace

std::unique_ptr<Connection> Connection::openKept(const ConnectionTarget &t)
{
    const QByteArray key = keyOf(t);
    quint64 identity[2] = {0, 0};
    const bool known = identityOf(t.file, identity);
    {
        std::unique_ptr<SqliteConnection> found;
        // Kept entries are keepers with an empty keptKey_, so destroying one closes its engine
        // handle instead of keeping it again.
        std::vector<std::unique_ptr<SqliteConnection>> stale;
        {
            KeptConnections &k = kept();
            std::lock_guard lock(k.mutex);
            // The search runs newest first and stops at the first entry whose identity still
            // matches. Entries with the same key but another identity (all of them when stat
            // failed) are taken out to be closed.
            for (std::size_t i = k.idle.size(); i-- > 0 && !found;) {
                if (k.idle[i].first != key)
                    continue;
                const SqliteConnection &c = *k.idle[i].second;
                const bool sameFile = known && c.fileIdentity_[0] == identity[0] && c.fileIdentity_[1] == identity[1];
                (sameFile ? found : stale.emplace_back()) = std::move(k.idle[i].second);
                k.idle.erase(k.idle.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        // Connections to a file that has been replaced close outside the lock.
        stale.clear();
        if (found) {
            // Setting the key again lets the destructor keep the connection once more when the
            // caller is done with it.
            found->keptKey_ = key;
            // Work tables may have been made anew meanwhile with other columns.
            found->counterCache_.clear();
            return found;
        }
    }
    std::unique_ptr<SqliteConnection> c = SqliteConnection::open(t);
    c->keptKey_ = key;
    // The identity is taken after opening, so a file that the open has just created gets its own
    // inode recorded.
    identityOf(t.file, c->fileIdentity_);
    return c;
}

void closeKeptFileConnections()
{
    // The list is swapped out under the lock, and its keepers close their handles when idle goes
    // out of scope, after the lock is released.
    std::vector<std::pair<QByteArray, std::unique_ptr<SqliteConnection>>> idle;
    {
        KeptConnections &k = kept();
        std::lock_guard lock(k.mutex);
        idle.swap(k.idle);
    }
}

bool SqliteConnection::reusable() const
{
    // Only connections from openKept (nonempty keptKey_) are kept, and only when no transaction is
    // open and no statement is mid-step; a live cursor or an unfinished transaction must not pass
    // to the next user.
    if (!db_ || keptKey_.isEmpty() || sqlite3_get_autocommit(db_) == 0)
        return false;
    for (sqlite3_stmt *st = sqlite3_next_stmt(db_, nullptr); st; st = sqlite3_next_stmt(db_, st))
        if (sqlite3_stmt_busy(st))
            return false;
    return true;
}

SqliteConnection::~SqliteConnection()
{
    if (reusable()) {
        // The engine connection moves into a keeper object; this one ends empty.
        std::unique_ptr<SqliteConnection> keeper(new SqliteConnection(db_, file()));
        keeper->cache_ = std::move(cache_);
        keeper->counterCache_ = std::move(counterCache_);
        keeper->fileIdentity_[0] = fileIdentity_[0];
        keeper->fileIdentity_[1] = fileIdentity_[1];
        db_ = nullptr;
        // When the list grows past three, its oldest entry moves here and is destroyed at the
        // return, after the lock is released.
        std::unique_ptr<SqliteConnection> dropped;
        {
            KeptConnections &k = kept();
            std::lock_guard lock(k.mutex);
            k.idle.emplace_back(keptKey_, std::move(keeper));
            if (k.idle.size() > kKeptConnections) {
                dropped = std::move(k.idle.front().second);
                k.idle.erase(k.idle.begin());
            }
        }
        return;
    }
    cache_.clear(); // the statements go before the engine connection
    if (db_)
        sqlite3_close_v2(db_);
}

void StatementFinalizer::operator()(sqlite3_stmt *stmt) const noexcept
{
    sqlite3_finalize(stmt);
}

// Always throws, using the connection's current extended code and message; the SQL text is
// accepted but not used.
void SqliteConnection::fail(int rc, const QString &sql)
{
    Q_UNUSED(sql);
    const int ext = sqlite3_extended_errcode(db_);
    throw makeDbError(rc & 0xff, ext, QString::fromUtf8(sqlite3_errmsg(db_)), file());
}

Statement SqliteConnection::prepare(const QString &sql, const std::vector<Value> &params)
{
    Statement held;
    // A cached statement leaves the cache while it is in use, so a nested use of the same SQL,
    // such as a query run while a cursor on it is open, prepares a second statement.
    if (auto it = cache_.find(sql); it != cache_.end()) {
        held = std::move(it->second);
        cache_.erase(it);
    } else {
        sqlite3_stmt *prepared = nullptr;
        // The length is given in bytes, two per UTF-16 unit. held takes the statement before rc is
        // checked, so it is finalized if fail throws.
        const int rc = sqlite3_prepare16_v2(db_, sql.utf16(), static_cast<int>(sql.size() * 2), &prepared, nullptr);
        held.reset(prepared);
        if (rc != SQLITE_OK)
            fail(rc, sql);
        if (!held) // nothing but blanks or a comment
            throw DbError(DbCondition::Syntax, QStringLiteral("空语句不能执行。"));
    }
    sqlite3_stmt *stmt = held.get();
    // A count mismatch is refused before any binding: three ? marks with two values throw Syntax.
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != static_cast<int>(params.size())) {
        throw DbError(DbCondition::Syntax,
                      QStringLiteral("语句需要 %1 个参数，实际给出 %2 个。").arg(expected).arg(params.size()));
    }
    // The engine numbers parameters from 1. Texts are copied (SQLITE_TRANSIENT), yes/no becomes 0
    // or 1, counters bind as integers, and dates bind as the text that dateText gives.
    for (int i = 0; i < expected; ++i) {
        const Value &v = params[i];
        int rc = SQLITE_OK;
        switch (v.kind()) {
        case Kind::Null: rc = sqlite3_bind_null(stmt, i + 1); break;
        case Kind::Text:
            rc = sqlite3_bind_text16(stmt, i + 1, v.text().utf16(), static_cast<int>(v.text().size() * 2),
                                     SQLITE_TRANSIENT);
            break;
        case Kind::Integer:
        case Kind::Counter: rc = sqlite3_bind_int64(stmt, i + 1, v.integer()); break;
        case Kind::Number: rc = sqlite3_bind_double(stmt, i + 1, v.number()); break;
        case Kind::YesNo: rc = sqlite3_bind_int(stmt, i + 1, v.yesNo() ? 1 : 0); break;
        case Kind::Date: {
            const QByteArray d = dateText(v.date()).toLatin1();
            rc = sqlite3_bind_text(stmt, i + 1, d.constData(), static_cast<int>(d.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK)
            fail(rc, sql);
    }
    return held;
}

void SqliteConnection::release(Statement stmt, const QString &sql)
{
    // Resetting ends the step in progress, so the statement no longer counts as busy for reusable,
    // and clearing drops the bound values.
    sqlite3_reset(stmt.get());
    sqlite3_clear_bindings(stmt.get());
    if (cache_.size() >= kStatementCacheSize)
        cache_.clear();
    cache_.try_emplace(sql, std::move(stmt)); // a statement of that text cached meanwhile: this one goes
}

Kind SqliteConnection::columnKind(sqlite3_stmt *stmt, int i, const QString &table, const QString &origin)
{
    // The declared type gives the kind, and an expression column has none, so it reads as Null. An
    // integer column of a table is checked once for AUTOINCREMENT and then counts as Counter, with
    // the answer cached under table, NUL, column.
    const char *decl = sqlite3_column_decltype(stmt, i);
    Kind k = decl ? kindFromDeclaredType(QString::fromUtf8(decl)) : Kind::Null;
    if (k == Kind::Integer && !table.isEmpty()) {
        const QString key = table + QChar(0) + origin;
        auto it = counterCache_.find(key);
        if (it == counterCache_.end()) {
            int notNull = 0, pk = 0, autoinc = 0;
            const char *dbName = sqlite3_column_database_name(stmt, i);
            // When the lookup fails, autoinc stays 0 and the column is taken as Integer.
            sqlite3_table_column_metadata(db_, dbName, table.toUtf8().constData(), origin.toUtf8().constData(),
                                          nullptr, nullptr, &notNull, &pk, &autoinc);
            it = counterCache_.emplace(key, autoinc ? Kind::Counter : Kind::Integer).first;
        }
        k = it->second;
    }
    return k;
}

std::vector<ColumnInfo> SqliteConnection::describe(sqlite3_stmt *stmt)
{
    const int n = sqlite3_column_count(stmt);
    std::vector<ColumnInfo> cols(n);
    for (int i = 0; i < n; ++i) {
        ColumnInfo &c = cols[i];
        c.name = QString::fromUtf16(static_cast<const char16_t *>(sqlite3_column_name16(stmt, i)));
        if (const char *t = sqlite3_column_table_name(stmt, i))
            c.table = QString::fromUtf8(t);
        if (const char *o = sqlite3_column_origin_name(stmt, i))
            c.origin = QString::fromUtf8(o);
        c.kind = columnKind(stmt, i, c.table, c.origin);
    }
    return cols;
}

namespace {

void addCell(ResultSetBuilder &b, sqlite3_stmt *stmt, int i)
{
    // Cells are read by the type the engine stored, not by the column's kind; text and blobs both
    // pass on as UTF-8 bytes.
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_NULL: b.addNull(); break;
    case SQLITE_INTEGER: b.addInteger(sqlite3_column_int64(stmt, i)); break;
    case SQLITE_FLOAT: b.addNumber(sqlite3_column_double(stmt, i)); break;
    default: {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
        b.addUtf8(p, sqlite3_column_bytes(stmt, i));
        break;
    }
    }
}

Value cellValue(sqlite3_stmt *stmt, int i, Kind kind)
{
    // The stored type decides first, then the column's kind: an integer 1 in a YesNo column gives
    // true, and 3 in a Number column gives 3.0. A Date column's text becomes a date only when
    // parseDateText accepts it; otherwise it stays text.
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(stmt, i);
        if (kind == Kind::YesNo)
            return v != 0;
        if (kind == Kind::Number)
            return static_cast<double>(v);
        return v;
    }
    case SQLITE_FLOAT: return sqlite3_column_double(stmt, i);
    default: {
        const auto *p = static_cast<const QChar *>(sqlite3_column_text16(stmt, i));
        const QString text(p, sqlite3_column_bytes16(stmt, i) / 2);
        if (kind == Kind::Date) {
            const QDate d = parseDateText(text);
            if (d.isValid())
                return d;
        }
        return text;
    }
    }
}

} // namespace

ResultSet SqliteConnection::select(const Query &q)
{
    return readAll(q, false);
}

ResultSet SqliteConnection::selectWithRowIds(const Query &q)
{
    return readAll(q, true);
}

ResultSet SqliteConnection::readAll(const Query &q, bool firstIsRowId)
{
    Statement held = prepare(q.sql(), q.params());
    sqlite3_stmt *stmt = held.get();
    std::vector<ColumnInfo> cols = describe(stmt);
    // With row ids, column 0 of the statement is the row id: it leaves the column list, and each
    // row's values are read from column 1 on.
    const int first = firstIsRowId ? 1 : 0;
    if (firstIsRowId) {
        if (cols.empty())
            throw DbError(DbCondition::Syntax, QStringLiteral("查询没有行标识列。"));
        cols.erase(cols.begin());
    }
    ResultSetBuilder b(withShownDecimals(std::move(cols), q));
    if (firstIsRowId)
        b.expectRowIds();
    const int n = sqlite3_column_count(stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (firstIsRowId)
            b.addRowId(sqlite3_column_int64(stmt, 0));
        for (int i = first; i < n; ++i)
            addCell(b, stmt, i);
        b.endRow();
    }
    // When a step fails, fail throws before release, so held finalizes the statement rather than
    // returning it to the cache.
    if (rc != SQLITE_DONE)
        fail(rc, q.sql());
    release(std::move(held), q.sql());
    return b.take();
}

qint64 SqliteConnection::execute(const Query &q)
{
    Statement stmt = prepare(q.sql(), q.params());
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail(rc, q.sql());
    release(std::move(stmt), q.sql());
    // The number of rows changed by the most recently completed insert, update or delete on this
    // connection.
    return sqlite3_changes(db_);
}

Value SqliteConnection::scalar(const Query &q)
{
    Statement stmt = prepare(q.sql(), q.params());
    const int rc = sqlite3_step(stmt.get());
    Value v;
    // Only the first column of the first row is read; no row or no columns give a null Value, and
    // the reset in release discards any further rows.
    if (rc == SQLITE_ROW && sqlite3_column_count(stmt.get()) > 0) {
        const auto cols = describe(stmt.get());
        v = cellValue(stmt.get(), 0, cols[0].kind);
    } else if (rc != SQLITE_DONE) {
        fail(rc, q.sql());
    }
    release(std::move(stmt), q.sql());
    return v;
}

// The rows of one statement as a cursor reads them; the statement goes
// back to the connection's cache when the cursor is done.
class SqliteCursor final : public CursorSource {
public:
    // The cursor holds the connection by reference, so it must end before the connection does.
    // While it is open, its statement stays mid-step, and reusable refuses to keep the connection.
    SqliteCursor(SqliteConnection &conn, Statement stmt, QString sql, std::vector<Kind> kinds)
        : conn_(conn), stmt_(std::move(stmt)), sql_(std::move(sql)), kinds_(std::move(kinds))
    {
    }
    ~SqliteCursor() override { conn_.release(std::move(stmt_), sql_); }
    bool next() override
    {
        const int rc = sqlite3_step(stmt_.get());
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        // fail always throws, so a step error never returns from next.
        conn_.fail(rc, sql_);
    }
    bool isNull(int c) const override { return sqlite3_column_type(stmt_.get(), c) == SQLITE_NULL; }
    // The kinds are the ones describe found before the first step; c must be below their count.
    Value value(int c) const override { return cellValue(stmt_.get(), c, kinds_[static_cast<std::size_t>(c)]); }

private:
    SqliteConnection &conn_;
    Statement stmt_;
    QString sql_;
    std::vector<Kind> kinds_;
};

Cursor SqliteConnection::cursor(const Query &q)
{
    Statement stmt = prepare(q.sql(), q.params());
    std::vector<ColumnInfo> columns = describe(stmt.get());
    std::vector<Kind> kinds;
    for (const ColumnInfo &c : columns)
        kinds.push_back(c.kind);
    return Cursor(std::make_unique<SqliteCursor>(*this, std::move(stmt), q.sql(), std::move(kinds)), std::move(columns));
}

void SqliteConnection::executeScript(const QString &sql)
{
    char *err = nullptr;
    // Runs each statement of a semicolon-separated script in turn, with no parameters and no
    // statement cache; the engine allocates the error text, which must be freed with sqlite3_free.
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QString();
        sqlite3_free(err);
        throw makeDbError(rc & 0xff, sqlite3_extended_errcode(db_), msg, file());
    }
}

qint64 SqliteConnection::lastInsertId() const
{
    return sqlite3_last_insert_rowid(db_);
}

bool SqliteConnection::tableExists(const QString &name)
{
    return hasTable(QStringLiteral("sqlite_master"), name);
}

bool SqliteConnection::hasTable(const QString &catalogue, const QString &name)
{
    // catalogue is pasted into the SQL, and only the two catalogue names above are passed. The
    // engine's lower() folds ASCII letters only, so "Mexcel" matches "MEXCEL", while Chinese names
    // must be equal.
    return scalar(Query(QStringLiteral("SELECT count(*) FROM %1 WHERE type = 'table' AND lower(name) = lower(?)")
                            .arg(catalogue),
                        {name}))
               .toInteger()
           > 0;
}

void SqliteConnection::dropTableIfExists(const QString &name)
{
    dropTable(quoteIdentifier(name));
}

void SqliteConnection::dropWorkTableIfExists(const QString &name)
{
    // The schema temp holds this connection's temporary tables only: a table
    // of the database file with the same name is never reached.
    dropTable(QStringLiteral("temp.") + quoteIdentifier(name));
}

bool SqliteConnection::workTableExists(const QString &name)
{
    return hasTable(QStringLiteral("sqlite_temp_master"), name);
}

void SqliteConnection::dropTable(const QString &qualifiedName)
{
    // The statement cache may hold statements on the table; they would keep
    // it locked against the drop.
    cache_.clear();
    execute(Query(QStringLiteral("DROP TABLE IF EXISTS ") + qualifiedName));
}

void SqliteConnection::begin()
{
    // IMMEDIATE takes the write lock at the start, so a busy database fails here, after the busy
    // wait, rather than at the first write.
    execute(Query("BEGIN IMMEDIATE"));
}

void SqliteConnection::commit()
{
    execute(Query("COMMIT"));
}

void SqliteConnection::rollback()
{
    execute(Query("ROLLBACK"));
}

bool SqliteConnection::inTransaction() const
{
    return db_ && sqlite3_get_autocommit(db_) == 0;
}

void SqliteConnection::lockUntilEnd(const QString &)
{
    // A transaction begins by taking the file's write lock (BEGIN IMMEDIATE)
    // and holds it to its end: every other writer waits already.
}

// --------------------------------------------------------------------------

SqliteConnection &asDatabaseFile(Connection &c)
{
    // Any Connection that is not a SqliteConnection is refused, for operations that need the
    // engine's file.
    if (auto *file = dynamic_cast<SqliteConnection *>(&c))
        return *file;
    throw DbError(DbCondition::Other, QStringLiteral("该操作只适用于数据库文件。"));
}

} // namespace pelora::data
