// Times the contract totals and the indefinite-contract rule over a seeded
// archive against the same set-based statements written straight against
// the engine (prepared once, one transaction): once with every contract's
// totals to write again, and in the steady state the browse window meets on
// each activation (nothing to change). Then opening the contract browse
// window until the first screen is painted, against its list query alone.
//
//   bench_contracts [--employees N] [--runs R]

#include "bench_support.h"
#include "raw_engine.h"
#include "contracts/contract_store.h"
#include "contracts/list_rows.h"
#include "contracts/ui/frmContract.h"
#include "data/connection.h"
#include "data/data_source.h"
#include "lists/list_tools.h"
#include "shell/app_context.h"
#include "shell/fonts.h"
#include "shell/ui/list_grid.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>

using namespace pelora;

namespace {

// The totals and the rule as one would write them for SQLite by hand.
const char *const kRawStatements[] = {
    "UPDATE 合同表 SET "
    "最后到期日期 = COALESCE((SELECT MAX(续签结束日期) FROM contractTable r WHERE r.员工编号 = 合同表.员工编号), 首次终止日期), "
    "续签次数 = (SELECT COUNT(*) FROM contractTable r WHERE r.员工编号 = 合同表.员工编号), "
    "续签年数 = CAST(strftime('%Y', COALESCE((SELECT MAX(续签结束日期) FROM contractTable r WHERE r.员工编号 = 合同表.员工编号), 首次终止日期)) AS INTEGER) "
    "  - CAST(strftime('%Y', (SELECT MIN(续签开始日期) FROM contractTable r WHERE r.员工编号 = 合同表.员工编号)) AS INTEGER), "
    "合同累计期限 = CAST(strftime('%Y', COALESCE((SELECT MAX(续签结束日期) FROM contractTable r WHERE r.员工编号 = 合同表.员工编号), 首次终止日期)) AS INTEGER) "
    "  - CAST(strftime('%Y', 首次签订日期) AS INTEGER), "
    "首次合同期限 = CAST(strftime('%Y', 首次终止日期) AS INTEGER) - CAST(strftime('%Y', 首次签订日期) AS INTEGER) "
    "WHERE 员工编号 IN (SELECT k.员工编号 FROM 合同表 k LEFT JOIN (SELECT 员工编号 AS no, MAX(续签结束日期) AS e, "
    "MIN(续签开始日期) AS s, COUNT(*) AS n FROM contractTable GROUP BY 员工编号) g ON g.no = k.员工编号 "
    "WHERE k.最后到期日期 IS NOT COALESCE(g.e, k.首次终止日期) OR k.续签次数 IS NOT COALESCE(g.n, 0) "
    "OR k.续签年数 IS NOT CAST(strftime('%Y', COALESCE(g.e, k.首次终止日期)) AS INTEGER) - CAST(strftime('%Y', g.s) AS INTEGER) "
    "OR k.合同累计期限 IS NOT CAST(strftime('%Y', COALESCE(g.e, k.首次终止日期)) AS INTEGER) - CAST(strftime('%Y', k.首次签订日期) AS INTEGER) "
    "OR k.首次合同期限 IS NOT CAST(strftime('%Y', k.首次终止日期) AS INTEGER) - CAST(strftime('%Y', k.首次签订日期) AS INTEGER))",
    "UPDATE 合同表 SET 合同类别 = NULL WHERE 合同类别 = '无固定期限合同' "
    "AND 员工编号 IN (SELECT 员工编号 FROM contractTable WHERE 无固定期限合同 = 0) "
    "AND 员工编号 NOT IN (SELECT 员工编号 FROM contractTable WHERE 无固定期限合同 = 1)",
    "UPDATE 合同表 SET 合同类别 = '无固定期限合同' WHERE 员工编号 IN "
    "(SELECT 员工编号 FROM contractTable WHERE 无固定期限合同 = 1) AND 合同类别 IS NOT '无固定期限合同'",
    "UPDATE 合同表 SET 最后到期日期 = (SELECT date(b.出生日期, '60 years') FROM 基本表 b WHERE b.员工编号 = 合同表.员工编号) "
    "WHERE 员工编号 IN (SELECT 员工编号 FROM contractTable WHERE 无固定期限合同 = 1) "
    "AND EXISTS (SELECT 1 FROM 基本表 b WHERE b.员工编号 = 合同表.员工编号 AND b.出生日期 IS NOT NULL "
    "AND 合同表.最后到期日期 IS NOT date(b.出生日期, '60 years'))",
    "UPDATE 基本表 SET 雇用性质 = (SELECT 合同类别 FROM 合同表 WHERE 合同表.员工编号 = 基本表.员工编号) "
    "WHERE 员工编号 IN (SELECT 合同表.员工编号 FROM 合同表 JOIN 基本表 b ON b.员工编号 = 合同表.员工编号 "
    "WHERE b.雇用性质 IS NOT 合同表.合同类别)",
};

// Runs the prepared statements in one write transaction, in the order given; the first statement
// is the totals and the rest are the rule, mirroring the order in which ours() calls the two
// library functions.
void runRaw(sqlite3 *db, const std::vector<sqlite3_stmt *> &statements)
{
    // IMMEDIATE takes the write lock at the start, so the five updates commit together and pay for
    // one commit rather than one per statement.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (sqlite3_stmt *st : statements) {
        // The statements are reused across runs; a statement already stepped to completion has to
        // be reset before it can run again.
        sqlite3_reset(st);
        // An UPDATE yields no rows, so the first step normally finishes it; the loop just drives
        // each statement until it stops returning rows.
        while (sqlite3_step(st) == SQLITE_ROW) {
        }
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// Our side: a fresh connection, then the totals, then the rule. Opening the connection falls
// inside the timing, while the raw side opens its database once, outside it.
void ours()
{
    auto c = data::openConnection();
    contracts::recomputeContractTotals(*c);
    contracts::syncIndefiniteContracts(*c);
}

// Every contract's totals to be written again.
void spoilTotals()
{
    // The first raw statement selects a contract when any stored total IS NOT the computed one;
    // NULL IS NOT 0 is true, so after this every contract counts as changed, even one with no
    // renewals.
    data::openConnection()->execute(data::Query("UPDATE 合同表 SET 续签次数 = NULL, 合同累计期限 = NULL"));
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless a platform is already set, so the window can be shown and grabbed without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const bench::RunOptions options = bench::readRunOptions(parser, app, 5);
    const int runs = options.runs;

    shell::installFonts();
    QTemporaryDir dir;
    std::printf("seeding %d employees ...\n", options.employees);
    std::fflush(stdout);
    // The database file is kept for the raw engine connection opened below.
    const QString file = bench::seededInstallation(dir, options.employees);
    qint64 contracts = 0, renewals = 0;
    {
        auto c = data::openConnection();
        contracts = c->scalar(data::Query("SELECT count(*) FROM 合同表")).toInteger();
        renewals = c->scalar(data::Query("SELECT count(*) FROM contractTable")).toInteger();
    }
    // Both counts only label the report; nothing below depends on them.
    std::printf("%lld contracts, %lld renewals; medians of %d interleaved runs [range]\n",
                static_cast<long long>(contracts), static_cast<long long>(renewals), runs);
    // A single timing, not a median: the first pass over the freshly seeded archive, before any
    // comparison.
    const double first = bench::elapsedMs(ours);
    std::printf("first run on the seeded archive                  %8.1f ms\n", first);

    // Opened with the installation's own database password; all statements are prepared once here,
    // so the baseline's timings cover execution only.
    sqlite3 *db = bench::openRaw(file, data::readDatabasePassword(file));
    std::vector<sqlite3_stmt *> statements;
    for (const char *sql : kRawStatements)
        statements.push_back(bench::prepare(db, QString::fromUtf8(sql)));

    // Every contract rewritten: spoil before each run, outside the timing.
    std::vector<double> a, b;
    // Spoiled before each side's run and outside elapsedMs, so both start with every contract to
    // rewrite and the spoiling itself is not timed.
    for (int r = 0; r < runs; ++r) {
        spoilTotals();
        a.push_back(bench::elapsedMs(ours));
        spoilTotals();
        b.push_back(bench::elapsedMs([&] { runRaw(db, statements); }));
    }
    bench::printRatio("totals + rule, every contract rewritten, vs direct SQL", bench::timingOf(a),
                      bench::timingOf(b), 1.2);
    // After the last raw run above, the totals and the rule already hold, so both sides here find
    // nothing to change.
    const auto [steady, steadyBase] = bench::interleaved(runs, ours, [&] { runRaw(db, statements); });
    bench::printRatio("totals + rule, nothing to change, vs direct SQL", steady, steadyBase, 1.2);
    // Each step on its own, nothing to change.
    {
        // Statement 0 is the totals; statements 1 to 4 are the indefinite-contract rule, matching
        // the order of kRawStatements.
        const std::vector<sqlite3_stmt *> totals(statements.begin(), statements.begin() + 1);
        const std::vector<sqlite3_stmt *> rule(statements.begin() + 1, statements.end());
        const auto [t, tb] = bench::interleaved(
            runs, [] { contracts::recomputeContractTotals(*data::openConnection()); },
            [&] { runRaw(db, totals); });
        bench::printRatio("  totals alone, nothing to change", t, tb, 1.2);
        const auto [s, sb] = bench::interleaved(
            runs, [] { contracts::syncIndefiniteContracts(*data::openConnection()); }, [&] { runRaw(db, rule); });
        bench::printRatio("  rule alone, nothing to change", s, sb, 1.2);
    }
    // Finalized before closing; sqlite3_close refuses to close a connection that still has
    // unfinalized statements.
    for (sqlite3_stmt *st : statements)
        sqlite3_finalize(st);
    sqlite3_close(db);

    // Opening the browse window on every expiry date.
    contracts::registerContractListRows();
    // The context is filled in before any window is built: company name and the contract and
    // salary rights.
    shell::AppContext &ctx = shell::appContext();
    ctx.companyName = QStringLiteral("朔岚示范有限公司");
    ctx.userRights[shell::ContractRight] = true;
    ctx.userRights[shell::SalaryRight] = true;
    const auto [open, query] = bench::interleaved(
        runs,
        [] {
            contracts::frmContract w;
            w.show();
            // grab() forces a full paint, so the timing runs to a painted first screen. An empty
            // list or a null pixmap is reported, but its timing still counts.
            const QPixmap painted = w.grab();
            if (w.listGrid()->rowCount() == 0 || painted.isNull())
                std::printf("the window listed nothing\n");
        },
        [&] {
            // The baseline repeats the window's data work by hand: the period from alldate into
            // ctx, the rule, then the list over that period, newest contract number first.
            auto c = data::openConnection();
            lists::alldate(*c, ctx, QString::fromUtf16(contracts::ContractWindow));
            contracts::syncIndefiniteContracts(*c);
            contracts::ContractFilter filter{true, ctx.periodStart, ctx.periodEnd, {}, {}};
            data::Query q = contracts::contractListQuery(filter);
            q.append(QStringLiteral(" ORDER BY 合同编号 DESC"));
            c->select(q);
        });
    // No target: the window also fills its tree and fits its columns.
    bench::printRatio("opening the browse window to a painted screen, vs rule + list query", open, query);
    // Every figure is printed as it is measured, so nothing is left to report at exit.
    return 0;
}
