#include "app/admin/report_commands.h"

#include "app/admin/admin_commands.h"
#include "archive/employee_list.h"
#include "data/connection.h"
#include "data/data_source.h"
#include "data/dates.h"
#include "data/paths.h"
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
    const char16_t *kind;
    std::function<data::Query()> query;
};

const std::vector<CommandReport> &commandReports()
{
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
    return kinds.join(QStringLiteral("、"));
}

} // namespace

int reportCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QCommandLineParser p;
    p.addOption(QCommandLineOption(QStringLiteral("kind"), QStringLiteral("kind"), QStringLiteral("value")));
    p.addOption(QCommandLineOption(QStringLiteral("pdf"), QStringLiteral("pdf"), QStringLiteral("value")));
    if (!parseCommandLine(p, args, err))
        return 2;
    if (!p.isSet(QStringLiteral("kind")) || !p.isSet(QStringLiteral("pdf"))) {
        err << "用法: pelora-admin report --kind 报表种类 --pdf 文件.pdf\n";
        return 2;
    }
    const QString kind = p.value(QStringLiteral("kind"));
    const CommandReport *chosen = nullptr;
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
    request.periodStart = QDate(2000, 1, 1);
    request.periodEnd = data::today();
    const QString databaseFile = data::localDatabaseFile();
    try {
        auto c = data::openDatabaseFile(databaseFile);
        request.companyName = shell::readCompanyName(*c);
    } catch (const data::DbError &e) {
        err << e.description() << "\n";
        return 1;
    }
    reports::TableReport report([databaseFile](const data::Query &q) {
        auto c = data::openDatabaseFile(databaseFile);
        return c->select(q);
    });
    if (!report.open(request)) {
        err << report.error() << "\n";
        return 1;
    }
    if (const QString failure = reports::writePdf(report.document(), file, report.title()); !failure.isEmpty()) {
        err << failure << "\n";
        return 1;
    }
    out << "已写入 " << QDir::toNativeSeparators(file) << ": " << report.tableBody().rowCount() << " 行, "
        << report.tableBody().columnCount() << " 列, " << report.document().pageCount() << " 页（" << timer.elapsed()
        << " 毫秒）\n";
    return 0;
}

} // namespace pelora::admin
