// Times the employee browse window on a seeded archive as a person sees it:
// its first opening in a fresh process (nothing of the archive read or
// decrypted yet) until its first screen is painted, against a fresh process
// that reads the same list straight through the engine; then repeated
// openings and a click on a department node holding about a fifth of the
// employees, against the list query alone. Ours and the baseline run in turn.
//
//   bench_browse [--employees N] [--runs R]

#include "bench_support.h"
#include "department_nodes.h"
#include "raw_engine.h"
#include "archive/employee_list.h"
#include "archive/list_rows.h"
#include "archive/ui/frmBrowse.h"
#include "data/connection.h"
#include "data/data_source.h"
#include "organisation/ui/department_tree.h"
#include "shell/app_context.h"
#include "shell/fonts.h"
#include "shell/ui/list_grid.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

using namespace pelora;

namespace {

const bench::DepartmentRows kInService{"基本表", "状态 = ?", QStringLiteral("在职"), "员工编号"};


// One fresh process of this program in the given child mode; what it
// printed: the milliseconds its measurement took.
double childMs(const QString &mode)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), mode});
    child.waitForFinished(-1);
    bool ok = false;
    const double ms = QString::fromUtf8(child.readAllStandardOutput()).trimmed().toDouble(&ok);
    if (!ok || child.exitCode() != 0) {
        std::fprintf(stderr, "the %s child failed: %s\n", qPrintable(mode), child.readAllStandardError().constData());
        std::exit(2);
    }
    return ms;
}

// In a fresh process: the browse window opened and painted ("window"), or
// the same list read straight through the engine into columns ("direct").
int runChild(const QString &mode)
{
    if (mode == u"window") {
        shell::installFonts();
        archive::registerArchiveListRows();
        shell::AppContext &ctx = shell::appContext();
        ctx.companyName = QStringLiteral("朔岚示范有限公司");
        ctx.userRights[shell::PersonnelRight] = true;
        ctx.archiveStatus = QStringLiteral("在职");
        int rows = 0;
        const double ms = bench::elapsedMs([&] {
            archive::frmBrowse w;
            w.show();
            w.grab();
            rows = w.listGrid()->rowCount();
        });
        std::printf("%.3f\n", rows > 0 ? ms : -1.0);
        return rows > 0 ? 0 : 1;
    }
    const QString file = qEnvironmentVariable("PELORA_HOME") + QStringLiteral("/database/pelora.mdb");
    const QByteArray key = data::readDatabasePassword(file);
    const data::Query list = archive::inServiceEmployeeList();
    std::size_t rows = 0;
    const double ms = bench::elapsedMs([&] {
        sqlite3 *db = bench::openRaw(file, key);
        sqlite3_stmt *st = bench::prepare(db, list.sql());
        rows = bench::rawList(st, QStringLiteral("在职"));
        sqlite3_finalize(st);
        sqlite3_close(db);
    });
    std::printf("%.3f\n", ms);
    return rows > 0 ? 0 : 1;
}

int listAlone(const QString &code)
{
    auto c = data::openConnection();
    return c->select(archive::employeeListQuery(QStringLiteral("在职"), code, QStringLiteral(" ORDER BY 员工编号")))
        .rowCount();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("child"), QStringLiteral("Internal: one measurement in a fresh process."),
                      QStringLiteral("mode")});
    const bench::RunOptions options = bench::readRunOptions(parser, app, 5);
    if (parser.isSet(QStringLiteral("child")))
        return runChild(parser.value(QStringLiteral("child")));
    const int employees = options.employees;
    const int runs = options.runs;

    shell::installFonts();
    QTemporaryDir dir;
    std::printf("seeding %d employees ...\n", employees);
    std::fflush(stdout);
    bench::seededInstallation(dir, employees);

    archive::registerArchiveListRows();
    shell::AppContext &ctx = shell::appContext();
    ctx.companyName = QStringLiteral("朔岚示范有限公司");
    ctx.userRights[shell::PersonnelRight] = true;
    ctx.archiveStatus = QStringLiteral("在职");

    bench::DepartmentNode node;
    int library = 0;
    {
        auto c = data::openConnection();
        node = bench::nodeNear(*c, kInService, employees / 5);
        bench::fillNodeTo(*c, kInService, node, employees / 5);
        library = listAlone({});
    }
    std::printf("in service: %d employees; node %s holds %d of them\n", library, qPrintable(node.code),
                node.rows);

    // First opening in a fresh process, against a fresh process reading the
    // list straight through the engine.
    std::vector<double> firstOurs, firstDirect;
    for (int i = 0; i < runs; ++i) {
        firstOurs.push_back(childMs(QStringLiteral("window")));
        firstDirect.push_back(childMs(QStringLiteral("direct")));
    }
    bench::printRatio("first opening in a fresh process", bench::timingOf(firstOurs), bench::timingOf(firstDirect),
                      1.2);

    const auto [openAll, queryAll] = bench::interleaved(
        runs,
        [] {
            archive::frmBrowse w;
            w.show();
            const QPixmap painted = w.grab();
            if (w.listGrid()->rowCount() == 0 || painted.isNull())
                std::printf("the window listed nothing\n");
        },
        [] { listAlone({}); });
    bench::printRatio("repeated opening, against the list query alone", openAll, queryAll);

    archive::frmBrowse w;
    w.show();
    w.grab();
    const auto [clickNode, queryNode] = bench::interleaved(
        runs,
        [&] {
            w.tree()->clickCode(node.code);
            const QPixmap painted = w.grab();
            if (w.listGrid()->rowCount() != node.rows || painted.isNull())
                std::printf("the node listed %d rows\n", w.listGrid()->rowCount());
        },
        [&] { listAlone(node.code); });
    bench::printRatio("tree click to painted screen, against the query", clickNode, queryNode);

    // What painting the window's screen costs by itself (part of the above).
    const bench::Timing paintOnly = bench::timingOf({bench::elapsedMs([&] { w.grab(); }),
                                                     bench::elapsedMs([&] { w.grab(); }),
                                                     bench::elapsedMs([&] { w.grab(); })});
    std::printf("%-46s %8.1f ms\n", "of which painting the screen", paintOnly.median);
    return 0;
}
