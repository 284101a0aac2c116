// Times the change-record browse window on a seeded archive and its journal:
// opening on the whole journal until the first screen is painted, and a click
// on a department node holding about a fifth of the records, each against
// the list query alone through the data layer, in turn; then saving a
// transfer (record and archive in one transaction, on a connection of its
// own) against its target.
//
//   bench_change_browse [--employees N] [--runs R]

#include "bench_support.h"
#include "department_nodes.h"
#include "changes/change_journal.h"
#include "changes/list_rows.h"
#include "changes/ui/frmchangeBrowse.h"
#include "data/connection.h"
#include "data/data_source.h"
#include "lists/list_tools.h"
#include "organisation/ui/department_tree.h"
#include "shell/app_context.h"
#include "shell/fonts.h"
#include "shell/ui/list_grid.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace pelora;

namespace {

const bench::DepartmentRows kJournal{"调动记录", "变更说明 IS NOT NULL", {}, "ID"};


int listAlone(const QString &code)
{
    const shell::AppContext &ctx = shell::appContext();
    auto c = data::openConnection();
    return c->select(changes::changeListQuery(QString::fromUtf16(changes::AllKinds), changes::leaveKindsForList(*c),
                                              ctx.periodStart, ctx.periodEnd, code))
        .rowCount();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const bench::RunOptions options = bench::readRunOptions(parser, app, 5);
    const int employees = options.employees;
    const int runs = options.runs;

    shell::installFonts();
    QTemporaryDir dir;
    std::printf("seeding %d employees ...\n", employees);
    std::fflush(stdout);
    bench::seededInstallation(dir, employees);

    changes::registerChangeListRows();
    shell::AppContext &ctx = shell::appContext();
    ctx.companyName = QStringLiteral("朔岚示范有限公司");
    ctx.userRights[shell::PersonnelRight] = true;

    bench::DepartmentNode node;
    int journal = 0;
    {
        auto c = data::openConnection();
        const lists::Period span = lists::dateSpan(*c, QStringLiteral("调动记录"), QStringLiteral("变动日期"));
        ctx.periodStart = span.start;
        ctx.periodEnd = span.end;
        journal = static_cast<int>(c->scalar(data::Query("SELECT count(*) FROM 调动记录")).toInteger());
        node = bench::nodeNear(*c, kJournal, journal / 5);
        bench::fillNodeTo(*c, kJournal, node, journal / 5);
    }
    std::printf("journal: %d records; node %s holds %d of them\n", journal, qPrintable(node.code), node.rows);

    const auto [openAll, queryAll] = bench::interleaved(
        runs,
        [] {
            changes::frmchangeBrowse w;
            w.show();
            const QPixmap painted = w.grab();
            if (w.listGrid()->rowCount() == 0 || painted.isNull())
                std::printf("the window listed nothing\n");
        },
        [] { listAlone(QStringLiteral("J")); });
    bench::printRatio("opening on the whole journal, against the query", openAll, queryAll, 1.1);

    changes::frmchangeBrowse w;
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
    bench::printRatio("department click to painted screen, vs the query", clickNode, queryNode, 1.1);

    // Saving a transfer: the employees of the journal's first records, each
    // moved into the node on a connection of its own.
    std::vector<QString> movers;
    {
        auto c = data::openConnection();
        const data::ResultSet rs = c->select(data::Query("SELECT 员工编号, 姓名 FROM 基本表 ORDER BY 员工编号 LIMIT ?",
                                                         {runs}));
        for (int r = 0; r < rs.rowCount(); ++r)
            movers.push_back(rs.text(r, 0));
    }
    std::vector<double> saves;
    for (const QString &no : movers) {
        changes::TransferRecord t{no, QStringLiteral("员工"), {}, {}, QStringLiteral("调入部门"), node.code,
                                  QStringLiteral("科员"), QDate(2026, 12, 16)};
        saves.push_back(bench::elapsedMs([&] {
            auto c = data::openConnection();
            changes::saveNewTransfer(*c, t, QDate(2026, 12, 16));
        }));
    }
    const bench::Timing save = bench::timingOf(saves);
    std::printf("%-46s %8.1f ms [%.1f-%.1f] (target < 50 ms)%s\n", "saving a transfer", save.median, save.low,
                save.high, save.median < 50 ? "" : "  MISSED");
    return 0;
}
