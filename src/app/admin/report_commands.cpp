/*
 * pelora-admin report writes a PDF in one of two ways. Kinds accepted by isPersonFormKind go to
 * personFormCommand, which reads the company, the employee and the department from the mode's
 * database and renders a print document. Other kinds must be in commandReports; their query is
 * laid out by a TableReport, which reads through a new connection for each query. Every
 * combination of options is checked before fonts are installed or the database is opened. The exit
 * code is 2 for bad arguments, 1 for a failure told on err and 0 for a written file.
 */
#include "app/admin/report_commands.h"

#include "app/admin/admin_commands.h"
#include "archive/employee_list.h"
#include "data/connection.h"
#include "data/data_source.h"
#include "data/dates.h"
#include "data/employment_status.h"
#include "data/paths.h"
#include "data/settings.h"
#include "organisation/departments.h"
#include "reports/person_forms.h"
#include "reports/print_render.h"
#include "reports/report_table.h"
#include "shell/fonts.h"
#include "shell/startup.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>

#include <functional>
#include <vector>

namespace pelora::admin {

namespace {

// The reports the command line writes: the report kind and the list it
// prints (the whole of the library, as the calling window lists it).
struct CommandReport {
    // The kind is compared with the --kind value and shown in the list of known kinds.
    const char16_t *kind;
    // Produces the query of the list the report prints; it is called once per run.
    std::function<data::Query()> query;
};

const std::vector<CommandReport> &commandReports()
{
    // Built once on first use; another table report kind is one more entry here.
    static const std::vector<CommandReport> reports = {
        {u"人事基本信息表",
         [] { return archive::inServiceEmployeeList(); }},
    };
    return reports;
}

QString knownKinds()
{
    QStringList kinds;
    for (const CommandReport &r : commandReports())
        kinds << QString::fromUtf16(r.kind);
    // The three fixed form kinds follow the table reports, so the hint names those as well.
    kinds << QString::fromUtf16(reports::ArchiveCardKind) << QString::fromUtf16(reports::AttendanceSheetKind)
          << QString::fromUtf16(reports::RenewalFormKind);
    // Joined with the Chinese enumeration comma.
    return kinds.join(QStringLiteral("、"));
}

// The fixed forms: the archive card and the confirmation form of one
// employee, the attendance sheet of the in-service employees of a department
// (with its subtree) or of the whole company.
int personFormCommand(const QString &kind, const QString &employeeNo, const QString &departmentCode,
                      const QString &file, QTextStream &out, QTextStream &err)
{
    QElapsedTimer timer;
    timer.start();
    reports::PersonFormRequest request;
    request.kind = kind;
    request.employeeNo = employeeNo;
    // The attendance day comes from the settings, or the default when it is not set.
    request.attendanceDay = data::settingInt(data::setting::AttendanceDay, data::setting::DefaultAttendanceDay);
    reports::PrintDocument doc;
    try {
        auto c = openModeDatabase();
        request.companyName = shell::readCompanyName(*c);
        if (kind == QStringView(reports::AttendanceSheetKind)) {
            // In-service employees, ordered by employee number, restricted by departmentCode as
            // employeeListQuery handles it.
            request.list = archive::employeeListQuery(QString::fromUtf16(data::status::InService), departmentCode,
                                                      QStringLiteral(" ORDER BY 员工编号"));
            // The heading's department is the company name unless a code is given and found.
            request.department = request.companyName;
            if (!departmentCode.isEmpty()) {
                bool known = false;
                // Every department is compared without breaking, so with duplicate codes the last
                // name wins; a code that matches none ends with exit 1 before anything is
                // rendered.
                for (const organisation::DepartmentRow &d : organisation::readDepartments(*c))
                    if (d.code == departmentCode) {
                        request.department = d.name;
                        known = true;
                    }
                if (!known) {
                    err << "没有部门级码为“" << departmentCode << "”的部门。\n";
                    return 1;
                }
            }
        }
        // For the attendance sheet employeeNo is always empty, since reportCommand refuses
        // --employee for it, so this test only applies to the single-person forms.
        if (!employeeNo.isEmpty() && !reports::employeeExists(*c, employeeNo)) {
            err << "没有员工编号为“" << employeeNo << "”的员工。\n";
            return 1;
        }
        // Rendering failures come back as non-empty text, not as an exception.
        if (const QString failure = reports::renderPersonForm(doc, *c, request); !failure.isEmpty()) {
            err << failure << "\n";
            return 1;
        }
    } catch (const data::DbError &e) {
        err << e.description() << "\n";
        return 1;
    }
    // The connection went out of scope with the try block, so the PDF is written with the database
    // closed.
    if (const QString failure = reports::writePdf(doc, file, reports::personFormTitle(kind)); !failure.isEmpty()) {
        err << failure << "\n";
        return 1;
    }
    out << "已写入 " << QDir::toNativeSeparators(file) << ": " << doc.pageCount() << " 页（" << timer.elapsed()
        << " 毫秒）\n";
    return 0;
}

} // namespace

int reportCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QCommandLineParser p;
    p.addOption(QCommandLineOption(QStringLiteral("kind"), QStringLiteral("kind"), QStringLiteral("value")));
    p.addOption(QCommandLineOption(QStringLiteral("pdf"), QStringLiteral("pdf"), QStringLiteral("value")));
    p.addOption(QCommandLineOption(QStringLiteral("employee"), QStringLiteral("employee"), QStringLiteral("value")));
    p.addOption(
        QCommandLineOption(QStringLiteral("department"), QStringLiteral("department"), QStringLiteral("value")));
    if (!parseCommandLine(p, args, err))
        return 2;
    if (!p.isSet(QStringLiteral("kind")) || !p.isSet(QStringLiteral("pdf"))) {
        err << "用法: pelora-admin report --kind 报表种类 --pdf 文件.pdf [--employee 员工编号] [--department 部门级码]\n";
        return 2;
    }
    const QString kind = p.value(QStringLiteral("kind"));
    if (reports::isPersonFormKind(kind)) {
        // Every person form except the attendance sheet is of one employee. Those need a non-empty
        // --employee and refuse --department. The attendance sheet refuses --employee even when it
        // is empty.
        const bool ofOne = kind != QStringView(reports::AttendanceSheetKind);
        if (ofOne && p.value(QStringLiteral("employee")).isEmpty()) {
            err << "“" << kind << "”需要 --employee 员工编号\n";
            return 2;
        }
        if (!ofOne && p.isSet(QStringLiteral("employee"))) {
            err << "“" << kind << "”不用 --employee，可用 --department 部门级码\n";
            return 2;
        }
        if (ofOne && p.isSet(QStringLiteral("department"))) {
            err << "“" << kind << "”不用 --department\n";
            return 2;
        }
        // Fonts are installed only once the arguments have passed, just before rendering.
        shell::installFonts();
        return personFormCommand(kind, p.value(QStringLiteral("employee")), p.value(QStringLiteral("department")),
                                 p.value(QStringLiteral("pdf")), out, err);
    }
    // Table reports take neither option.
    if (p.isSet(QStringLiteral("employee")) || p.isSet(QStringLiteral("department"))) {
        err << "“" << kind << "”不用 --employee 或 --department\n";
        return 2;
    }
    const CommandReport *chosen = nullptr;
    // Without a break the last match wins; with distinct kinds that is the only one.
    for (const CommandReport &r : commandReports())
        if (kind == QStringView(r.kind))
            chosen = &r;
    if (!chosen) {
        err << "未知的报表种类: " << kind << "（可用: " << knownKinds() << "）\n";
        return 2;
    }
    const QString file = p.value(QStringLiteral("pdf"));

    shell::installFonts();
    QElapsedTimer timer;
    timer.start();
    reports::ReportRequest request;
    request.kind = kind;
    request.query = chosen->query();
    // The period runs from a fixed start date through today.
    request.periodStart = QDate(2000, 1, 1);
    request.periodEnd = data::today();
    try {
        // Only the company name is read on this connection, which closes at the end of the try
        // block.
        auto c = openModeDatabase();
        request.companyName = shell::readCompanyName(*c);
    } catch (const data::DbError &e) {
        err << e.description() << "\n";
        return 1;
    }
    // The data source of the mode is registered above: the report's reads
    // open the same database.
    reports::TableReport report([](const data::Query &q) { return data::openConnection()->select(q); });
    // open lays the report out; a false result leaves its reason in error().
    if (!report.open(request)) {
        err << report.error() << "\n";
        return 1;
    }
    if (const QString failure = reports::writePdf(report.document(), file, report.title()); !failure.isEmpty()) {
        err << failure << "\n";
        return 1;
    }
    // The counts are taken from the laid-out table body and the printed document.
    out << "已写入 " << QDir::toNativeSeparators(file) << ": " << report.tableBody().rowCount() << " 行, "
        << report.tableBody().columnCount() << " 列, " << report.document().pageCount() << " 页（" << timer.elapsed()
        << " 毫秒）\n";
    return 0;
}

} // namespace pelora::admin
