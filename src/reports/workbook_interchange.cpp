#include "reports/workbook_interchange.h"

#include "data/work_tables.h"
#include "reports/xls_reader.h"
#include "reports/xls_writer.h"

#include <QStringList>

namespace pelora::reports {

namespace {

Sheet readFirstSheet(const QString &workbook, const Progress &progress)
{
    try {
        try {
            return readWorkbook(workbook, QStringLiteral("sheet1"), progress);
        } catch (const WorkbookError &e) {
            if (e.condition() != WorkbookCondition::SheetMissing)
                throw;
            return readWorkbook(workbook, QString(), progress);
        }
    } catch (const WorkbookError &e) {
        if (!e.isMissingOrUnreadable())
            throw;
        throw WorkbookError(e.condition(), QStringLiteral("无法读取工作表“sheet1$”：%1").arg(e.description()));
    }
}

QString columnList(const QStringList &quotedNames)
{
    return quotedNames.join(QStringLiteral(", "));
}

QString placeholders(int n)
{
    QString p;
    p.reserve(n * 3);
    for (int i = 0; i < n; ++i)
        p += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return p;
}

} // namespace

qint64 sheetIntoWorkTable(data::Connection &c, const QString &workbook, const QString &table,
                          const Progress &progress)
{
    const Sheet sheet = readFirstSheet(workbook, progress);
    const data::ResultSet &rs = sheet.rows;
    const QString quotedTable = data::quoteIdentifier(table);
    QStringList definitions, names;
    for (int col = 0; col < rs.columnCount(); ++col) {
        const data::ColumnInfo &info = rs.column(col);
        names << data::quoteIdentifier(info.name);
        definitions << names.last() + u' ' + c.dialect().columnType(info.kind);
    }

    data::Transaction t(c);
    c.dropWorkTableIfExists(table);
    if (names.isEmpty()) {
        // A sheet without any column still gives a table (of one empty column).
        data::createWorkTable(c, table,
                              {data::quoteIdentifier(QStringLiteral("F1")) + u' '
                               + c.dialect().columnType(data::Kind::Text)});
        t.commit();
        return 0;
    }
    // The rows keep the sheet's order through the table's row identity.
    if (const QString identity = c.dialect().rowIdentityColumn(); !identity.isEmpty())
        definitions << identity;
    data::createWorkTable(c, table, definitions);
    // Each row's identity is its row number in the sheet, so that what is
    // said of a row names the row the clerk sees (the identity column is the
    // last part of the dialect's row identity: the file's rowid, the
    // server's row number, which takes a given value).
    const QString identity = c.dialect().rowIdentity(QString()).section(u'.', -1);
    const QString insert = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4, ?)")
                               .arg(quotedTable, columnList(names), identity, placeholders(rs.columnCount()));
    std::vector<data::Value> values(rs.columnCount() + 1);
    for (int r = 0; r < rs.rowCount(); ++r) {
        for (int col = 0; col < rs.columnCount(); ++col)
            values[col] = rs.value(r, col);
        values[rs.columnCount()] = data::Value(qint64(sheet.sheetRows[r]));
        c.execute(data::Query(insert, values));
    }
    t.commit();
    return rs.rowCount();
}

qint64 queryIntoWorkbook(data::Connection &c, const data::Query &select, const QString &workbook,
                         const Progress &progress)
{
    const QString table = QString::fromUtf16(QueryExportTable);
    const QString quotedTable = data::quoteIdentifier(table);
    data::Transaction t(c);
    // The old work table goes first: the query may not be about it.
    c.dropWorkTableIfExists(table);
    data::Cursor rows = c.cursor(select);
    const int n = rows.columnCount();
    QStringList definitions, names, captions;
    std::vector<data::Kind> kinds;
    for (int col = 0; col < n; ++col) {
        const data::ColumnInfo &info = rows.column(col);
        data::Kind kind = info.kind == data::Kind::Counter ? data::Kind::Integer : info.kind;
        kinds.push_back(kind);
        captions << info.name;
        names << data::quoteIdentifier(info.name);
        definitions << (kind == data::Kind::Null ? names.last() : names.last() + u' ' + c.dialect().columnType(kind));
    }
    data::createWorkTable(c, table, definitions);
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(quotedTable, columnList(names), placeholders(n));

    XlsWriter w(workbook);
    w.setHeader(captions);
    w.setColumnKinds(kinds);
    std::vector<data::Value> values(n);
    qint64 count = 0;
    while (rows.next()) {
        for (int col = 0; col < n; ++col) {
            values[col] = rows.value(col);
            w.addValue(values[col]);
        }
        w.endRow();
        c.execute(data::Query(insert, values));
        ++count;
        if (progress && (count & 1023) == 0)
            progress(count, 0);
    }
    // The work table is committed before the workbook replaces the old
    // file: a failure in between leaves the old file and says so.
    w.writeAside();
    t.commit();
    w.finish();
    return count;
}

} // namespace pelora::reports
