// Times the employee browse window on a seeded archive: opening it on the
// whole in-service library until its first screen is painted, and a click on
// a department node holding about a fifth of the employees until the grid
// shows them, each against the same list query alone through the data layer
// in the same run. Prints the times and their ratios.
//
//   bench_browse [--employees N] [--runs R]

#include "bench_support.h"
#include "archive/employee_list.h"
#include "archive/list_rows.h"
#include "archive/ui/frmBrowse.h"
#include "data/connection.h"
#include "organisation/ui/department_tree.h"
#include "shell/app_context.h"
#include "shell/fonts.h"
#include "shell/ui/list_grid.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

using namespace pelora;
using bench::medianMs;

namespace {

struct Node {
    QString code;
    int employees = 0;
};

// The level-1 or level-2 department whose subtree holds the number of
// in-service employees closest to `target`.
Node nodeNear(data::Connection &c, int target)
{
    const data::ResultSet perCode = c.select(
        data::Query("SELECT 部门级码, count(*) FROM 基本表 WHERE 状态 = ? GROUP BY 部门级码", {QStringLiteral("在职")}));
    const data::ResultSet nodes =
        c.select(data::Query("SELECT 部门级码 FROM 部门表 WHERE length(部门级码) IN (4, 7) ORDER BY 部门级码"));
    Node best;
    for (int n = 0; n < nodes.rowCount(); ++n) {
        const QString code = nodes.text(n, 0);
        int count = 0;
        for (int r = 0; r < perCode.rowCount(); ++r)
            if (perCode.text(r, 0).startsWith(code))
                count += static_cast<int>(perCode.value(r, 1).toInteger());
        if (best.code.isEmpty() || std::abs(count - target) < std::abs(best.employees - target))
            best = {code, count};
    }
    return best;
}

// Moves in-service employees of other departments into the node until its
// subtree holds `target` of them (the seeded tree has no department that
// large).
void fillNodeTo(data::Connection &c, Node &node, int target)
{
    if (node.employees >= target)
        return;
    c.execute(data::Query("UPDATE 基本表 SET 部门级码 = ? WHERE 员工编号 IN (SELECT 员工编号 FROM 基本表 "
                          "WHERE 状态 = ? AND 部门级码 NOT LIKE ? ORDER BY 员工编号 LIMIT ?)",
                          {node.code, QStringLiteral("在职"), node.code + u'%', target - node.employees}));
    node.employees = static_cast<int>(
        c.scalar(data::Query("SELECT count(*) FROM 基本表 WHERE 状态 = ? AND 部门级码 LIKE ?",
                             {QStringLiteral("在职"), node.code + u'%'}))
            .toInteger());
}

// The medians of two measurements taken in turns, so that a change in the
// machine's load weighs on both alike.
std::pair<double, double> pairedMedians(int runs, const std::function<void()> &a, const std::function<void()> &b)
{
    std::vector<double> ta, tb;
    for (int i = 0; i < runs; ++i) {
        ta.push_back(medianMs(1, a));
        tb.push_back(medianMs(1, b));
    }
    std::sort(ta.begin(), ta.end());
    std::sort(tb.begin(), tb.end());
    return {ta[ta.size() / 2], tb[tb.size() / 2]};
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
    parser.addHelpOption();
    parser.addOption({QStringLiteral("employees"), QStringLiteral("Employees to seed."), QStringLiteral("n"),
                      QStringLiteral("100000")});
    parser.addOption({QStringLiteral("runs"), QStringLiteral("Runs per measurement."), QStringLiteral("r"),
                      QStringLiteral("5")});
    parser.process(app);
    const int employees = parser.value(QStringLiteral("employees")).toInt();
    const int runs = std::max(1, parser.value(QStringLiteral("runs")).toInt());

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

    Node node;
    int library = 0;
    {
        auto c = data::openConnection();
        node = nodeNear(*c, employees / 5);
        fillNodeTo(*c, node, employees / 5);
        library = listAlone({});
    }
    std::printf("in service: %d employees; node %s holds %d of them\n", library, qPrintable(node.code),
                node.employees);

    const auto [queryAll, openAll] = pairedMedians(runs, [] { listAlone({}); }, [] {
        archive::frmBrowse w;
        w.show();
        const QPixmap painted = w.grab();
        if (w.listGrid()->rowCount() == 0 || painted.isNull())
            std::printf("the window listed nothing\n");
    });

    archive::frmBrowse w;
    w.show();
    w.grab();
    const auto [queryNode, clickNode] = pairedMedians(runs, [&] { listAlone(node.code); }, [&] {
        w.tree()->clickCode(node.code);
        const QPixmap painted = w.grab();
        if (w.listGrid()->rowCount() != node.employees || painted.isNull())
            std::printf("the node listed %d rows\n", w.listGrid()->rowCount());
    });

    const double connect = medianMs(runs, [] { data::openConnection(); });
    // What painting the window's screen costs by itself (part of both).
    const double paintOnly = medianMs(runs, [&] { w.grab(); });

    std::printf("%-52s %9.1f ms\n", "list query alone, whole library", queryAll);
    std::printf("%-52s %9.1f ms   ratio %.2f\n", "window opened to first painted screen", openAll, openAll / queryAll);
    std::printf("%-52s %9.1f ms\n", "list query alone, node", queryNode);
    std::printf("%-52s %9.1f ms   ratio %.2f\n", "tree click to painted screen", clickNode, clickNode / queryNode);
    std::printf("%-52s %9.1f ms\n", "of which painting the screen", paintOnly);
    std::printf("%-52s %9.1f ms\n", "opening a connection", connect);
    return 0;
}
