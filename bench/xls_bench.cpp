// Workbooks of the size of a large archive: 50,000 rows of the 33 columns of
// the employee list written with our writer and read back with our reader,
// against LibreOffice converting the same data headless (csv to xls, xls to
// csv), python3-xlwt writing it and python3-xlrd reading it. Our reader and
// xlrd read the same file in turn (A B A B ...). LibreOffice's parse is its
// conversion of our workbook less the conversion of a workbook of one row
// (its start and the like). Prints the times and the ratios.
//
//   build/bin/bench_xls [rows] [runs]

#include "archive/employee_list.h"
#include "bench_support.h"
#include "reports/ui/excel_export_flow.h"
#include "reports/workbook_table.h"
#include "reports/xls_reader.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <random>

using namespace pelora;
using data::Kind;

namespace {

// The kinds of the employee list's columns, in order.
Kind kindOf(const QString &name)
{
    // Looks up the kind by column name: the listed dates, the listed numbers, and 是否转正 as yes/no.
    // Every other name, including an unknown one, is Text.
    static const QStringList dates{"出生日期", "毕业日期", "参加工作日期", "进本单位日期", "转正日期"};
    static const QStringList numbers{"年龄", "工龄", "本单位工龄"};
    if (dates.contains(name))
        return Kind::Date;
    if (numbers.contains(name))
        return Kind::Number;
    if (name == u"是否转正")
        return Kind::YesNo;
    return Kind::Text;
}

data::ResultSet makeList(int rows)
{
    const QStringList names = archive::employeeListColumnNames();
    std::vector<data::ColumnInfo> cols;
    for (const QString &n : names)
        cols.push_back({n, kindOf(n), {}, {}});
    data::ResultSetBuilder b(cols);
    b.reserve(rows);
    // The fixed seed 7 makes each call with the same row count produce the same rows. The grid
    // below and the one-row workbook rely on this.
    std::mt19937 rng(7);
    const QStringList surnames{"张", "王", "李", "赵", "刘", "陈", "杨", "黄", "周", "吴"};
    const QStringList given{"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳"};
    const QStringList departments{"销售部", "财务部", "办公室", "生产一车间", "生产二车间", "技术部", "北京办事处"};
    for (int r = 0; r < rows; ++r) {
        for (const auto &c : cols) {
            switch (c.kind) {
            // A date within 20,000 days after 1960-01-01.
            case Kind::Date: b.addDate(QDate(1960, 1, 1).addDays(rng() % 20000)); break;
            case Kind::Number: b.addNumber(rng() % 60); break;
            case Kind::YesNo: b.addYesNo(rng() % 2); break;
            default:
                // The row number, zero-padded to six digits; row 0 gives "000001".
                if (c.name == u"员工编号")
                    b.addText(QStringLiteral("%1").arg(r + 1, 6, 10, QLatin1Char('0')));
                else if (c.name == u"姓名")
                    b.addText(surnames[rng() % surnames.size()] + given[rng() % given.size()] + given[rng() % given.size()]);
                else if (c.name == u"部门名称")
                    b.addText(departments[rng() % departments.size()]);
                else if (c.name == u"身份证" || c.name == u"手机" || c.name == u"电话")
                    b.addText(QString::number(130000000000ll + rng() % 9000000000ll));
                else if (c.name == u"家庭住址" || c.name == u"个人简历")
                    b.addText(QStringLiteral("苏州市相城区阳澄湖东路%1号香山花园%2幢").arg(rng() % 900).arg(rng() % 40));
                else
                    b.addText(c.name.left(2) + QString::number(rng() % 12));
            }
        }
        b.endRow();
    }
    return b.take();
}

// Writes a header line, then one line per row. Text cells are quoted with embedded quotes doubled
// (a"b becomes "a""b"). Other kinds are written unquoted as rs.text gives them.
void writeCsv(const data::ResultSet &rs, const QString &path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QTextStream out(&f);
    out << rs.columnNames().join(u',') << '\n';
    for (int r = 0; r < rs.rowCount(); ++r) {
        for (int c = 0; c < rs.columnCount(); ++c) {
            if (c)
                out << ',';
            QString t = rs.text(r, c);
            if (rs.column(c).kind == Kind::Text)
                out << '"' << t.replace(u'"', QStringLiteral("\"\"")) << '"';
            else
                out << t;
        }
        out << '\n';
    }
}

// python3-xlwt writing the same rows (read from the csv beforehand, not timed).
const char *kXlwt = R"(
import csv, datetime, sys, time, xlwt
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8")))
kinds = sys.argv[3].split(",")
date = xlwt.easyxf(num_format_str="yyyy-mm-dd")
values = []
for row in rows[1:]:
    out = []
    for k, v in zip(kinds, row):
        if v == "":
            out.append(None)
        elif k == "n":
            out.append(float(v))
        elif k == "d":
            out.append(datetime.date(*map(int, v.split("-"))))
        elif k == "b":
            out.append(v == "True")
        else:
            out.append(v)
    values.append(out)
start = time.perf_counter()
book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("Sheet1")
for c, name in enumerate(rows[0]):
    sheet.write(0, c, name)
for r, row in enumerate(values, start=1):
    for c, v in enumerate(row):
        if v is None:
            continue
        if isinstance(v, datetime.date):
            sheet.write(r, c, v, date)
        else:
            sheet.write(r, c, v)
book.save(sys.argv[2])
print(time.perf_counter() - start)
)";

// python3-xlrd reading every cell of the first sheet; prints the seconds.
const char *kXlrd = R"(
import sys, time, xlrd
start = time.perf_counter()
book = xlrd.open_workbook(sys.argv[1])
sheet = book.sheet_by_index(0)
cells = 0
for r in range(sheet.nrows):
    cells += len(sheet.row_values(r))
print(time.perf_counter() - start)
)";

// The seconds xlrd takes to read the workbook; negative when it cannot.
double xlrdRead(const QString &path)
{
    // Runs the script through -c with the workbook path as its first argument, waiting without
    // limit. Failing to finish or a non-zero exit gives -1. Otherwise it returns the seconds the
    // script printed, measured inside Python.
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kXlrd), path});
    if (!py.waitForFinished(-1) || py.exitCode() != 0)
        return -1;
    return QString::fromUtf8(py.readAllStandardOutput()).trimmed().toDouble();
}

double seconds(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen is set only when no platform is already chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The row count comes from the first argument (default 50,000), and runs from the second, at
    // least 1.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 50000;
    const int runs = std::max(1, argc > 2 ? std::atoi(argv[2]) : 5);
    QTemporaryDir dir;
    const data::ResultSet list = makeList(rows);
    std::printf("%d rows x %d columns\n", list.rowCount(), list.columnCount());

    const QString ours = dir.filePath(QStringLiteral("ours.xls"));
    QElapsedTimer t;
    // The first write and read are each timed once. These single samples serve as the bases of the
    // xlwt and LibreOffice ratios.
    t.start();
    reports::writeWorkbook(ours, reports::ResultSetTable(list, true));
    const double write = seconds(t);
    t.restart();
    const reports::Sheet back = reports::readWorkbook(ours);
    const double read = seconds(t);
    // The bench stops with status 1 when the read-back row count differs from what was written.
    if (back.rows.rowCount() != rows) {
        std::printf("read back %d rows instead of %d\n", back.rows.rowCount(), rows);
        return 1;
    }
    std::printf("our writer:  %8.3f s  (%.1f MB)\n", write, QFileInfo(ours).size() / 1e6);
    std::printf("our reader (first read):  %8.3f s\n", read);

    // Our reader and xlrd in turn on the same file.
    std::vector<double> oursRead, xlrdTimes;
    // A failed xlrd run empties the xlrd series and ends the loop, so xlrd is reported as not
    // available while ours keeps its times.
    for (int i = 0; i < runs; ++i) {
        oursRead.push_back(bench::elapsedMs([&] { reports::readWorkbook(ours); }));
        const double x = xlrdRead(ours);
        if (x < 0) {
            xlrdTimes.clear();
            break;
        }
        xlrdTimes.push_back(x * 1000);
    }
    const bench::Timing readTiming = bench::timingOf(oursRead);
    if (xlrdTimes.empty()) {
        std::printf("python3-xlrd: not available\n");
    } else {
        const bench::Timing x = bench::timingOf(xlrdTimes);
        // The ratio is xlrd's median over ours. For example, 900 ms against 150 ms gives 6.0,
        // which meets the target of 5.
        std::printf("reading, ours vs python3-xlrd: ours %8.1f ms [%.1f-%.1f]   xlrd %8.1f ms [%.1f-%.1f]   "
                    "ours is %.1f times as fast (target >= 5)%s\n",
                    readTiming.median, readTiming.low, readTiming.high, x.median, x.low, x.high,
                    x.median / readTiming.median, x.median / readTiming.median >= 5 ? "" : "  MISSED");
    }

    // The same list shown in a list grid and saved as the list export does.
    shell::ListGrid grid;
    // A fresh list with the same seed, so the grid holds the same rows as list.
    grid.setResultSet(makeList(rows));
    t.restart();
    // The grid export is timed once.
    reports::saveGridAsWorkbook(grid, dir.filePath(QStringLiteral("grid.xls")));
    std::printf("grid export: %8.3f s\n", seconds(t));

    const QString csv = dir.filePath(QStringLiteral("list.csv"));
    writeCsv(list, csv);

    // One letter per column, joined with commas as the script's third argument: n, d and b, and t
    // for text, which the script treats as its default.
    QStringList kinds;
    for (int c = 0; c < list.columnCount(); ++c) {
        const Kind k = list.column(c).kind;
        kinds << (k == Kind::Number ? "n" : k == Kind::Date ? "d" : k == Kind::YesNo ? "b" : "t");
    }
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"), QString::fromUtf8(kXlwt), csv, dir.filePath(QStringLiteral("xlwt.xls")), kinds.join(u',')});
    if (py.waitForFinished(-1) && py.exitCode() == 0) {
        // The seconds the script printed, timed inside the script after its CSV parse, are set
        // against our single write time.
        const double xlwt = QString::fromUtf8(py.readAllStandardOutput()).trimmed().toDouble();
        std::printf("python3-xlwt writing:    %8.3f s   ours is %.1f times as fast\n", xlwt, xlwt / write);
    } else {
        std::printf("python3-xlwt: not available (%s)\n", py.readAllStandardError().constData());
    }

    // When soffice is not on the path, the LibreOffice part is skipped and the bench exits with
    // status 0.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        std::printf("LibreOffice: skipped, soffice is not installed\n");
        return 0;
    }
    // A profile inside the temporary directory keeps LibreOffice from using the user's own
    // profile.
    const QString profile = QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("lo-profile"));
    // The timer starts right after the asynchronous start and stops when the process ends, so
    // launch and shutdown are included in the returned seconds.
    auto convert = [&](const QString &filter, const QString &input, const QString &outDir) {
        QDir().mkpath(outDir);
        QProcess lo;
        lo.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--norestore"), profile,
                           QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), outDir, input});
        QElapsedTimer lt;
        lt.start();
        lo.waitForFinished(-1);
        return seconds(lt);
    };
    // Untimed first conversion, whose output is discarded. It sets up the new profile so the timed
    // conversions don't pay for that.
    convert(QStringLiteral("csv"), ours, dir.filePath(QStringLiteral("warm"))); // first start sets up the profile
    // CSV-to-xls is compared with our write, and xls-to-CSV of our workbook with our first read.
    const double csvToXls = convert(QStringLiteral("xls:MS Excel 97"), csv, dir.filePath(QStringLiteral("lo-xls")));
    const double xlsToCsv = convert(QStringLiteral("csv"), ours, dir.filePath(QStringLiteral("lo-csv")));
    std::printf("LibreOffice csv -> xls:  %8.3f s   ours is %.1f times as fast\n", csvToXls, csvToXls / write);
    std::printf("LibreOffice xls -> csv:  %8.3f s   ours is %.1f times as fast\n", xlsToCsv, xlsToCsv / read);
    // Its parse alone: the conversion less that of a workbook of one row.
    const QString tiny = dir.filePath(QStringLiteral("tiny.xls"));
    reports::writeWorkbook(tiny, reports::ResultSetTable(makeList(1), true));
    const double tinyToCsv = convert(QStringLiteral("csv"), tiny, dir.filePath(QStringLiteral("lo-tiny")));
    // Floored at 1 ms, so the ratio stays finite if the one-row conversion is as slow as the full
    // one. For example, 4.2 s − 3.9 s gives 0.3 s.
    const double parse = std::max(0.001, xlsToCsv - tinyToCsv);
    // Our median read time, converted from ms to seconds to match the LibreOffice figures.
    const double readS = readTiming.median / 1000;
    std::printf("LibreOffice parse alone: %8.3f s   ours takes %.2f times as long (target <= 2)%s\n", parse,
                readS / parse, readS / parse <= 2 ? "" : "  MISSED");
    return 0;
}
