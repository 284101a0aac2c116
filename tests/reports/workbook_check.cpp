/*
 * Reads workbooks back through an outside reader: each public helper hands one embedded xlrd
 * script and the workbook path to runPython, which runs python3 and returns what the script
 * printed as UTF-8 text. The helpers then split or compare that text. A failed run records a
 * non-fatal gtest failure and yields an empty string, so callers see [""] from a plain split, an
 * empty list with SkipEmptyParts, and false from xlrdHasFills. keep copies every workbook read
 * cell by cell into an optional folder. fixture, contentOf and writeFile are small file helpers
 * for the tests.
 */
#include "workbook_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace pelora::test {

namespace {

// Prints a header line, then one tab-separated line per non-empty cell. Newlines inside texts
// become a backslash and n so each cell stays on one line. Dates go through the workbook's
// datemode and keep only year, month and day. Numbers use repr, so 4200.5 prints as 4200.5 and
// 3500 as 3500.0.
const char *kDump = R"(
import sys, xlrd
b = xlrd.open_workbook(sys.argv[1], formatting_info=True)
s = b.sheet_by_index(int(sys.argv[2]))
out = ["sheet\t%s\t%d\t%d" % (s.name, s.nrows, s.ncols)]
for r in range(s.nrows):
    for c in range(s.ncols):
        cell = s.cell(r, c)
        if cell.ctype == xlrd.XL_CELL_EMPTY:
            continue
        if cell.ctype == xlrd.XL_CELL_TEXT:
            out.append("%d\t%d\ttext\t%s" % (r, c, cell.value.replace("\n", "\\n")))
        elif cell.ctype == xlrd.XL_CELL_NUMBER:
            out.append("%d\t%d\tnumber\t%r" % (r, c, cell.value))
        elif cell.ctype == xlrd.XL_CELL_DATE:
            y, m, d = xlrd.xldate_as_tuple(cell.value, b.datemode)[:3]
            out.append("%d\t%d\tdate\t%04d-%02d-%02d" % (r, c, y, m, d))
        elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
            out.append("%d\t%d\tbool\t%s" % (r, c, "TRUE" if cell.value else "FALSE"))
        else:
            out.append("%d\t%d\tother\t%r" % (r, c, cell.value))
sys.stdout.buffer.write("\n".join(out).encode("utf-8"))
)";

// Opens the workbook without formatting_info, since only the sheet names, joined by newlines in
// workbook order, are needed.
const char *kNames = R"(
import sys, xlrd
b = xlrd.open_workbook(sys.argv[1])
sys.stdout.buffer.write("\n".join(b.sheet_names()).encode("utf-8"))
)";

// Prints Python's True or False: True when any XF record in the whole workbook has a nonzero fill
// pattern, whether or not a cell uses it.
const char *kFills = R"(
import sys, xlrd
b = xlrd.open_workbook(sys.argv[1], formatting_info=True)
print(any(xf.background.fill_pattern != 0 for xf in b.xf_list))
)";

// Covers only sheet 0 and only cells xlrd types as numbers, so date-formatted cells are left out.
// The format string is found through the cell's XF index, then that XF's format key in format_map.
const char *kFormats = R"(
import sys, xlrd
b = xlrd.open_workbook(sys.argv[1], formatting_info=True)
s = b.sheet_by_index(0)
out = []
for r in range(s.nrows):
    for c in range(s.ncols):
        if s.cell(r, c).ctype == xlrd.XL_CELL_NUMBER:
            out.append("%d\t%d\t%s" % (r, c, b.format_map[b.xf_list[s.cell_xf_index(r, c)].format_key].format_str))
sys.stdout.buffer.write("\n".join(out).encode("utf-8"))
)";

// The script runs through -c, so sys.argv[1] is the path and any entries of more follow as
// sys.argv[2] and on.
QString runPython(const char *script, const QString &path, const QStringList &more = {})
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QString::fromUtf8(script), path} + more);
    // A timeout after 120000 ms (two minutes), a crash or a nonzero exit all end the same way.
    // ADD_FAILURE does not stop the test, so the caller goes on with the empty result.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "xlrd could not read " << path.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// With PELORA_KEEP_WORKBOOKS set to a folder, every workbook read back here
// is also copied there, for the hand-run check with LibreOffice
// (scripts/check-xls-libreoffice).
void keep(const QString &path)
{
    // Shared by every test in the process, so the numeric prefix gives the order in which the
    // workbooks were read. It also keeps names apart when one test reads the same file twice.
    static int count = 0;
    const QString folder = qEnvironmentVariable("PELORA_KEEP_WORKBOOKS");
    if (folder.isEmpty())
        return;
    // For example, the third kept workbook, read in test Foo from a/b.xls, is saved as
    // 003-Foo-b.xls.
    const QString name = QStringLiteral("%1-%2-%3").arg(++count, 3, 10, QLatin1Char('0'))
                             .arg(QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()),
                                  QFileInfo(path).fileName());
    QFile::copy(path, QDir(folder).filePath(name));
}

QStringList xlrdCells(const QString &path, int sheet)
{
    // Copied before xlrd runs, so the workbook is kept even when reading it fails.
    keep(path);
    return runPython(kDump, path, {QString::number(sheet)}).split(u'\n');
}

QStringList xlrdSheetNames(const QString &path)
{
    // Without SkipEmptyParts, a failed run gives a list holding one empty string rather than an
    // empty list.
    return runPython(kNames, path).split(u'\n');
}

QStringList xlrdNumberFormats(const QString &path)
{
    // SkipEmptyParts makes a sheet without number cells, or a failed run, give an empty list.
    return runPython(kFormats, path).split(u'\n', Qt::SkipEmptyParts);
}

bool xlrdHasFills(const QString &path)
{
    // trimmed drops the newline that print appends.
    return runPython(kFills, path).trimmed() == u"True";
}

QString fixture(const QString &name)
{
    // PELORA_FIXTURES must expand to a string literal, since it is joined to "/" at compile time.
    return QStringLiteral(PELORA_FIXTURES "/") + name;
}

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    // An unreadable file and an empty file both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write counts as a failure just like a failed open, and neither stops the test.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

} // namespace pelora::test
