/*
 * Two pelora-admin commands that turn archive data into text or files. export checks --list and
 * --out, opens the mode's database, selects the in-service employee list, releases the connection
 * and writes the rows to a workbook. It then reports the row and column counts and the elapsed
 * milliseconds. read-xls prints a workbook's first sheet as tab-separated lines: column names,
 * then column kinds, then one line per row. Both return 0 when done, 1 after a database or
 * workbook error told on err, and 2 for arguments that do not fit.
 */
#include "app/admin/export_commands.h"

#include "app/admin/admin_commands.h"
#include "archive/employee_list.h"
#include "data/data_source.h"
#include "data/dates.h"
#include "data/paths.h"
#include "reports/workbook_table.h"
#include "reports/xls_reader.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>

namespace pelora::admin {

namespace {

// Kind names for the second line of read-xls; every kind other than Number and Date is shown as
// text.
QString kindName(data::Kind k)
{
    switch (k) {
    case data::Kind::Number: return QStringLiteral("数字");
    case data::Kind::Date: return QStringLiteral("日期");
    default: return QStringLiteral("文本");
    }
}

// One cell on one line: tabs, line breaks and backslashes written as \t, \n,
// \r and \\.
QString escaped(const QString &s)
{
    // Most cells hold none of the four characters and are returned as they are, without building a
    // new string.
    if (!s.contains(u'\t') && !s.contains(u'\n') && !s.contains(u'\r') && !s.contains(u'\\'))
        return s;
    QString out;
    out.reserve(s.size() + 8);
    for (QChar c : s) {
        switch (c.unicode()) {
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        // The backslash itself is doubled so that an escaped tab (\t) can be told apart from a
        // cell that really held a backslash followed by t.
        case u'\\': out += QStringLiteral("\\\\"); break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

int exportCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QCommandLineParser p;
    p.addOption(QCommandLineOption(QStringLiteral("list"), QStringLiteral("list"), QStringLiteral("value")));
    p.addOption(QCommandLineOption(QStringLiteral("out"), QStringLiteral("out"), QStringLiteral("value")));
    if (!parseCommandLine(p, args, err))
        return 2;
    // An unset --list gives an empty value, so a missing option is refused here like an unknown
    // list.
    if (p.value(QStringLiteral("list")) != u"employees") {
        err << "--list 目前只支持 employees（在职人员库的员工列表）。\n";
        return 2;
    }
    const QString file = p.value(QStringLiteral("out"));
    if (file.isEmpty()) {
        err << "需要用 --out 给出要写的工作簿文件名。\n";
        return 2;
    }
    try {
        QElapsedTimer t;
        t.start();
        auto c = openModeDatabase();
        const data::ResultSet rows = c->select(
            archive::inServiceEmployeeList());
        // The connection is released before the workbook is written, so the database is not held
        // open during the file write.
        c.reset();
        reports::writeWorkbook(file, reports::ResultSetTable(rows, true));
        out << "已写入 " << QDir::toNativeSeparators(file) << "：" << rows.rowCount() << " 名员工，"
            << rows.columnCount() << " 列（" << t.elapsed() << " 毫秒）。\n";
    } catch (const data::DbError &e) {
        err << e.description() << "\n";
        return 1;
    } catch (const reports::WorkbookError &e) {
        err << e.description() << "\n";
        return 1;
    }
    return 0;
}

int readXlsCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QCommandLineParser p;
    if (!parseCommandLine(p, args, err, 1))
        return 2;
    try {
        // At(0) is the command's name; parseCommandLine with one operand has already made sure the
        // file name is there.
        const reports::Sheet sheet = reports::readWorkbook(p.positionalArguments().at(1));
        const data::ResultSet &rs = sheet.rows;
        QStringList line;
        for (int c = 0; c < rs.columnCount(); ++c)
            line << escaped(rs.column(c).name);
        out << line.join(u'\t') << "\n";
        line.clear();
        for (int c = 0; c < rs.columnCount(); ++c)
            line << kindName(rs.column(c).kind);
        out << line.join(u'\t') << "\n";
        // Every row has exactly columnCount cells, so each printed line lines up with the two
        // header lines.
        for (int r = 0; r < rs.rowCount(); ++r) {
            line.clear();
            for (int c = 0; c < rs.columnCount(); ++c)
                line << escaped(rs.text(r, c));
            out << line.join(u'\t') << "\n";
        }
    } catch (const reports::WorkbookError &e) {
        err << e.description() << "\n";
        return 1;
    }
    return 0;
}

} // namespace pelora::admin
