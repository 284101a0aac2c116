// Times the fixed forms of the archive printing window on a seeded archive:
// the archive card of the employee with the fullest sections, read, laid out
// and written to PDF, and the attendance sheet of N employees (20,000 by
// default) laid out and written to PDF. The reference for each is the
// generic table report (the preview's engine) over the same rows written to
// PDF: for the card its training rows, for the sheet the list's first three
// columns (number, name, age). Ours and the reference run in turn; prints medians,
// ranges, ratios and the page counts.
//
//   bench_person_forms [--employees N] [--runs R]

#include "bench_support.h"
#include "archive/employee_list.h"
#include "data/connection.h"
#include "data/data_source.h"
#include "reports/person_forms.h"
#include "reports/print_render.h"
#include "reports/report_table.h"
#include "shell/fonts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace pelora;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser p;
    p.addOption({QStringLiteral("employees"), QStringLiteral("employees on the sheet"), QStringLiteral("N"),
                 QStringLiteral("20000")});
    p.addOption({QStringLiteral("runs"), QStringLiteral("runs of each measurement"), QStringLiteral("R"),
                 QStringLiteral("5")});
    p.process(app);
    const int employees = std::max(1, p.value(QStringLiteral("employees")).toInt());
    const int runs = std::max(1, p.value(QStringLiteral("runs")).toInt());
    shell::installFonts();

    QTemporaryDir dir;
    const QString file = bench::seededInstallation(dir, employees + employees / 4); // some of them have left
    const QString pdf = dir.filePath(QStringLiteral("form.pdf"));
    const QString company = QStringLiteral("朔岚示范有限公司");
    auto open = [&] { return data::openDatabaseFile(file); };

    // The employee with the fullest sections.
    QString employee;
    {
        const data::ResultSet rs = open()->select(data::Query(QStringLiteral(
            "SELECT 基本表.员工编号 FROM 基本表 LEFT JOIN 家庭成员与社会关系表 f ON f.员工编号 = 基本表.员工编号 "
            "LEFT JOIN 培训管理 t ON t.员工编号 = 基本表.员工编号 LEFT JOIN 调动记录 d ON d.员工编号 = 基本表.员工编号 "
            "GROUP BY 基本表.员工编号 ORDER BY COUNT(f.id) + COUNT(t.ID) + COUNT(d.ID) DESC LIMIT 1")));
        employee = rs.text(0, 0);
    }

    auto tableReport = [&](const data::Query &q, const char *kind) {
        reports::TableReport report([&](const data::Query &query) { return open()->select(query); });
        reports::ReportRequest request;
        request.kind = QString::fromUtf8(kind);
        request.query = q;
        request.companyName = company;
        report.open(request);
        reports::writePdf(report.document(), pdf);
        return report.document().pageCount();
    };

    // The archive card.
    int cardPages = 0, cardRefPages = 0;
    const auto [card, cardRef] = bench::interleaved(
        runs,
        [&] {
            reports::PrintDocument doc;
            reports::PersonFormRequest r;
            r.kind = QString::fromUtf16(reports::ArchiveCardKind);
            r.employeeNo = employee;
            r.companyName = company;
            reports::renderPersonForm(doc, *open(), r);
            reports::writePdf(doc, pdf);
            cardPages = doc.pageCount();
        },
        [&] {
            cardRefPages = tableReport(
                data::Query(QStringLiteral("SELECT 开始日期, 结束日期, 培训课程, 培训单位, 培训方法, 培训结果, 培训经费 "
                                           "FROM 培训管理 WHERE 员工编号 = ? ORDER BY 开始日期"),
                            {employee}),
                "培训管理");
        });
    std::printf("archive card of %s: %d pages; reference %d pages\n", qPrintable(employee), cardPages, cardRefPages);
    bench::printRatio("archive card to PDF vs table report", card, cardRef);

    // The attendance sheet of the in-service list.
    const data::Query list = archive::employeeListQuery(QStringLiteral("在职"), {},
                                                        QStringLiteral(" ORDER BY 员工编号 LIMIT %1").arg(employees));
    const data::Query reference = archive::employeeListQuery(
        QStringLiteral("在职"), {}, QStringLiteral(" ORDER BY 员工编号 LIMIT %1").arg(employees), std::vector<bool>(3, true));
    const int rows = open()->select(reference).rowCount();
    int sheetPages = 0, sheetRefPages = 0;
    const auto [sheet, sheetRef] = bench::interleaved(
        runs,
        [&] {
            reports::PrintDocument doc;
            reports::PersonFormRequest r;
            r.kind = QString::fromUtf16(reports::AttendanceSheetKind);
            r.list = list;
            r.department = company;
            r.attendanceDay = 26;
            r.companyName = company;
            reports::renderPersonForm(doc, *open(), r);
            reports::writePdf(doc, pdf);
            sheetPages = doc.pageCount();
        },
        [&] { sheetRefPages = tableReport(reference, "人事基本信息表"); });
    std::printf("attendance sheet of %d employees: %d pages; reference %d pages\n", rows, sheetPages, sheetRefPages);
    bench::printRatio("attendance sheet to PDF vs table report", sheet, sheetRef);

    // The layout alone, from the rows read.
    const data::ResultSet sheetRows = open()->select(list);
    const data::ResultSet referenceRows = open()->select(reference);
    const auto [sheetLayout, referenceLayout] = bench::interleaved(
        runs,
        [&] {
            reports::PrintDocument doc;
            reports::layAttendanceSheet(doc, reports::attendanceEntries(sheetRows), company, 26, company);
        },
        [&] {
            reports::TableReport report([&](const data::Query &) { return referenceRows; });
            reports::ReportRequest request;
            request.kind = QStringLiteral("人事基本信息表");
            request.query = reference;
            request.companyName = company;
            report.open(request);
        });
    bench::printRatio("attendance sheet layout vs table report", sheetLayout, referenceLayout);
    return 0;
}
