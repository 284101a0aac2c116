// Times the report preview's printing engine on a long list: a 12-column
// employee list of N rows (5,000 by default) from a seeded archive, laid out
// as the preview lays it out when it opens, written to a PDF file, and its
// first page painted in the preview. Prints the times (medians of the runs),
// the number of pages and the size of the file.
//
// Then the report of longer lists (--long, sizes separated by commas), each
// read, laid out and written to PDF once: the time per page (it should not
// grow with the length: the ratio of the longest to the shortest, target at
// most 1.2) and the process's peak memory while it runs (target below 300 MB).
//
// With --wide the list has every column of the employee list (the list
// printed from the browse window's print menu), which prints in bands of
// columns side by side.
//
//   bench_print [--rows N] [--runs R] [--long N1,N2,...] [--wide]

#include "bench_support.h"
#include "app/admin/seed.h"
#include "archive/employee_list.h"
#include "data/connection.h"
#include "data/data_source.h"
#include "data/installation.h"
#include "data/password_hash.h"
#include "reports/print_render.h"
#include "reports/report_table.h"
#include "reports/ui/print_preview_view.h"
#include "shell/fonts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace pelora;
using bench::medianMs;

namespace {


} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser p;
    p.addOption({QStringLiteral("rows"), QStringLiteral("rows of the list"), QStringLiteral("N"), QStringLiteral("5000")});
    p.addOption({QStringLiteral("runs"), QStringLiteral("runs of each measurement"), QStringLiteral("R"),
                 QStringLiteral("5")});
    p.addOption({QStringLiteral("long"), QStringLiteral("sizes of the long reports"), QStringLiteral("N1,N2"),
                 QStringLiteral("5000,20000")});
    p.addOption({QStringLiteral("wide"), QStringLiteral("every column of the employee list")});
    p.process(app);
    const int rows = std::max(1, p.value(QStringLiteral("rows")).toInt());
    const int runs = std::max(1, p.value(QStringLiteral("runs")).toInt());
    std::vector<int> longSizes;
    for (const QString &n : p.value(QStringLiteral("long")).split(u',', Qt::SkipEmptyParts))
        if (n.toInt() > 0)
            longSizes.push_back(n.toInt());
    shell::installFonts();

    QTemporaryDir dir;
    int employees = rows;
    for (int n : longSizes)
        employees = std::max(employees, n);
    const QString file = bench::seededInstallation(dir, employees + employees / 4); // some of them have left

    // The columns a browse window shows.
    const bool wide = p.isSet(QStringLiteral("wide"));
    std::vector<bool> shown(archive::employeeListColumns().size(), wide);
    for (const char16_t *name : {u"员工编号", u"姓名", u"性别", u"出生日期", u"身份证", u"学历", u"部门名称",
                                 u"担任职务", u"进本单位日期", u"电话", u"手机", u"家庭住址"})
        shown[archive::employeeListColumnNames().indexOf(QString::fromUtf16(name))] = true;
    reports::ReportRequest request;
    request.kind = QStringLiteral("人事基本信息表");
    auto listOf = [&](int n) {
        return archive::employeeListQuery(QStringLiteral("在职"), {}, QStringLiteral(" ORDER BY 员工编号 LIMIT %1").arg(n),
                                          shown);
    };
    request.query = listOf(rows);
    request.companyName = QStringLiteral("朔岚示范有限公司");

    data::ResultSet list;
    const double query = medianMs(runs, [&] { list = data::openDatabaseFile(file)->select(request.query); });
    std::printf("list query: %d rows x %d columns          %9.1f ms\n", list.rowCount(), list.columnCount(), query);

    // Laid out from the rows read (the query is timed above).
    const reports::QueryRunner fromMemory = [&](const data::Query &) { return list; };
    std::unique_ptr<reports::TableReport> report;
    const double layout = medianMs(runs, [&] {
        report = std::make_unique<reports::TableReport>(fromMemory);
        report->open(request);
    });
    const int pages = report->document().pageCount();
    std::printf("layout (auto-fit widths, %d pages)          %9.1f ms\n", pages, layout);

    const QString pdf = dir.filePath(QStringLiteral("报表.pdf"));
    const double render = medianMs(runs, [&] { reports::writePdf(report->document(), pdf, report->title()); });
    std::printf("PDF file (%d pages, %.1f MB)              %9.1f ms\n", pages, QFileInfo(pdf).size() / 1048576.0,
                render);

    // The first page on the screen: the preview at a usual window size,
    // painted once (the first time with the glyph caches still cold).
    auto showFirstPage = [&] {
        reports::PrintPreviewView view;
        view.resize(1280, 860);
        view.show();
        view.setDocument(&report->document());
        view.viewport()->grab();
    };
    QElapsedTimer cold;
    cold.start();
    showFirstPage();
    const double firstPaintCold = cold.nsecsElapsed() / 1e6;
    const double firstPaint = medianMs(runs, showFirstPage);
    std::printf("first page painted in the preview          %9.1f ms (first time %.1f ms)\n", firstPaint,
                firstPaintCold);
    std::printf("opening to first page (query + layout + paint) %5.1f ms\n", query + layout + firstPaintCold);

    // A column edge dragged: the document again from the rows in memory.
    const double redraw = medianMs(runs, [&] { report->redrawTable(); });
    std::printf("redraw after a column drag                 %9.1f ms\n", redraw);
    report.reset();
    list = data::ResultSet();

    // Long reports, each once: read, laid out and written page by page.
    std::vector<double> perPage;
    double peak = 0;
    for (int n : longSizes) {
        request.query = listOf(n);
        bench::resetPeakRss();
        const double before = bench::rssMb();
        reports::TableReport longReport([&](const data::Query &q) { return data::openDatabaseFile(file)->select(q); });
        const double open = bench::elapsedMs([&] { longReport.open(request); });
        const int longPages = longReport.document().pageCount();
        const double write = bench::elapsedMs([&] { reports::writePdf(longReport.document(), pdf, longReport.title()); });
        const double top = bench::peakRssMb();
        peak = std::max(peak, top);
        perPage.push_back((open + write) / std::max(1, longPages));
        std::printf("report of %6d rows: %6d pages, read and laid out %8.0f ms, PDF %8.0f ms (%.1f MB), %.2f ms a page; "
                    "memory %.0f MB before, peak %.0f MB\n",
                    longReport.tableBody().rowCount(), longPages, open, write, QFileInfo(pdf).size() / 1048576.0,
                    perPage.back(), before, top);
    }
    if (perPage.size() >= 2) {
        const double growth = perPage.back() / perPage.front();
        std::printf("time a page, longest against shortest report       ratio %.2f (target <= 1.20)%s\n", growth,
                    growth <= 1.2 ? "" : "  MISSED");
    }
    if (!perPage.empty())
        std::printf("peak memory of the process                        %.0f MB (target < 300 MB)%s\n", peak,
                    peak < 300 ? "" : "  MISSED");
    return 0;
}
