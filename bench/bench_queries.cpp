// Times the archive query on a seeded archive as a person sees it: the
// result window opened and painted for a query with a department subtree,
// an education range and three free conditions (a contains, a date range and
// an amount), against the same query alone; ours and the query run in turn.
// The same in the thread's processor time, which other work on the machine
// changes less, and what painting the grid's screenful costs. Then the three
// start-up reminders' queries, each read whole as the reminder reads it.
//
//   bench_queries [--employees N] [--runs R]

#include "bench_support.h"
#include "data/connection.h"
#include "data/data_source.h"
#include "data/dates.h"
#include "queries/archive_query.h"
#include "queries/list_rows.h"
#include "queries/reminders.h"
#include "queries/ui/frmQuery.h"
#include "shell/app_context.h"
#include "shell/fonts.h"
#include "shell/ui/list_grid.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <memory>
#include <variant>

using namespace pelora;

namespace {

// The conditions: the level-1 department with most employees, 大学专科 to
// 硕士研究生, a name containing a common character, born in the seventies
// or eighties, and a basic salary from 1500 up.
queries::ArchiveConditions benchConditions(data::Connection &c)
{
    queries::ArchiveConditions cond;
    cond.leaveKinds = {QStringLiteral("请辞")};
    cond.state = QStringLiteral("在职");
    const data::ResultSet busiest = c.select(data::Query(
        "SELECT substr(部门级码, 1, 4), count(*) FROM 基本表 WHERE 部门级码 IS NOT NULL GROUP BY 1 ORDER BY 2 DESC LIMIT 1"));
    cond.departmentCode = busiest.text(0, 0);
    cond.educationFrom = queries::Education{QStringLiteral("大学专科"), QStringLiteral("04")};
    cond.educationTo = queries::Education{QStringLiteral("硕士研究生"), QStringLiteral("02")};
    cond.free[0] = {QStringLiteral("姓名"), QStringLiteral("包含字符"), QStringLiteral("文"), {}};
    cond.free[1] = {QStringLiteral("出生日期"), QStringLiteral("介于"), QStringLiteral("1970/01/01"),
                    QStringLiteral("1989-12-31")};
    cond.free[2] = {QStringLiteral("基本工资"), QStringLiteral(">="), QStringLiteral("1500"), {}};
    return cond;
}

// Milliseconds of this thread's processor time.
double cpuMs(const std::function<void()> &f)
{
    timespec a{}, b{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
    f();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
    return static_cast<double>(b.tv_sec - a.tv_sec) * 1e3 + static_cast<double>(b.tv_nsec - a.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const bench::RunOptions options = bench::readRunOptions(parser, app, 7);
    const int employees = options.employees;
    const int runs = options.runs;

    shell::installFonts();
    QTemporaryDir dir;
    std::printf("seeding %d employees ...\n", employees);
    std::fflush(stdout);
    bench::seededInstallation(dir, employees);
    data::setTodayForTesting(QDate(2026, 12, 16));

    queries::registerQueryListRows();
    shell::AppContext &ctx = shell::appContext();
    ctx.companyName = QStringLiteral("朔岚示范有限公司");
    ctx.currentUser = QStringLiteral("系统管理员");
    for (int r = 1; r <= 6; ++r)
        ctx.userRights[r] = true;
    ctx.requestingWindow = QString::fromUtf16(queries::ArchiveQueryRequester);
    ctx.queryTitle = QString::fromUtf16(queries::ArchiveQueryTitle);

    data::Query query;
    {
        auto c = data::openConnection();
        auto built = queries::archiveCondition(benchConditions(*c), true);
        if (auto *problem = std::get_if<queries::ConditionProblem>(&built)) {
            std::fprintf(stderr, "%s\n", qPrintable(problem->text));
            return 2;
        }
        query = queries::archiveQuery(std::get<data::Query>(built), true);
    }
    int rows = 0;
    const auto queryAlone = [&] { rows = data::openConnection()->select(query).rowCount(); };
    queryAlone();
    std::printf("the archive query lists %d employees\n", rows);

    const auto windowPainted = [&] {
        ctx.currentQuery = query;
        queries::frmQuery w;
        w.show();
        const QPixmap painted = w.grab();
        if (w.listGrid()->rowCount() != rows || painted.isNull())
            std::printf("the window listed %d rows\n", w.listGrid()->rowCount());
    };
    const auto [window, alone] = bench::interleaved(runs, windowPainted, queryAlone);
    bench::printRatio("archive query: result window painted vs query", window, alone, 1.1);

    std::vector<double> windowCpu, aloneCpu;
    for (int i = 0; i < runs; ++i) {
        windowCpu.push_back(cpuMs(windowPainted));
        aloneCpu.push_back(cpuMs(queryAlone));
    }
    bench::printRatio("the same in processor time", bench::timingOf(windowCpu), bench::timingOf(aloneCpu), 1.1);
    {
        ctx.currentQuery = query;
        queries::frmQuery w;
        w.show();
        w.grab();
        std::vector<double> t;
        for (int i = 0; i < runs; ++i)
            t.push_back(cpuMs([&] { w.listGrid()->grab(); }));
        std::printf("%-46s %8.1f ms processor time\n", "of which painting the grid's screenful", bench::timingOf(t).median);
    }

    const QDate today = data::today();
    const struct {
        const char *what;
        data::Query q;
    } reminders[] = {
        {"probation reminder (7 days)", queries::probationReminderQuery(today, 7, true)},
        {"contract reminder (7 days)", queries::contractReminderQuery(today.addDays(7), true)},
        {"birthday reminder (7 days)", queries::birthdayReminderQuery(today, 7)},
    };
    for (const auto &r : reminders) {
        int found = 0;
        std::vector<double> wall, cpu;
        for (int i = 0; i < runs; ++i) {
            // As the reminder runs it: the list read once, which tells
            // whether it has rows and is what the result window shows.
            const auto run = [&] { found = data::openConnection()->select(r.q).rowCount(); };
            wall.push_back(bench::elapsedMs(run));
            cpu.push_back(cpuMs(run));
        }
        const bench::Timing w = bench::timingOf(wall);
        const bench::Timing p = bench::timingOf(cpu);
        std::printf("%-46s %8.1f ms [%.1f-%.1f], processor %6.1f ms, %5d rows (target < 100 ms)%s\n", r.what,
                    w.median, w.low, w.high, p.median, found, w.median < 100 ? "" : "  MISSED");
    }
    return 0;
}
