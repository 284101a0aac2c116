// Times the report preview's printing engine on a long list: a 12-column
// employee list of N rows (5,000 by default) from a seeded archive, laid out
// as the preview lays it out when it opens, written to a PDF file, and its
// first page painted in the preview. Prints the times (medians of the runs),
// the number of pages and the size of the file.
//
//   bench_print [--rows N] [--runs R]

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
    p.process(app);
    const int rows = std::max(1, p.value(QStringLiteral("rows")).toInt());
    const int runs = std::max(1, p.value(QStringLiteral("runs")).toInt());
    shell::installFonts();

    QTemporaryDir dir;
    const QString file = bench::seededInstallation(dir, rows + rows / 4); // some of them have left

    // The columns a browse window shows.
    std::vector<bool> shown(archive::employeeListColumns().size(), false);
    for (const char16_t *name : {u"员工编号", u"姓名", u"性别", u"出生日期", u"身份证", u"学历", u"部门名称",
                                 u"担任职务", u"进本单位日期", u"电话", u"手机", u"家庭住址"})
        shown[archive::employeeListColumnNames().indexOf(QString::fromUtf16(name))] = true;
    reports::ReportRequest request;
    request.kind = QStringLiteral("人事基本信息表");
    request.query = archive::employeeListQuery(QStringLiteral("在职"), {},
                                               QStringLiteral(" ORDER BY 员工编号 LIMIT %1").arg(rows), shown);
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
    return 0;
}
