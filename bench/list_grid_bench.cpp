// Times the list grid on the employee browse list (33 columns, 部门表 joined
// to 基本表) of a synthetic archive: (a) reading the rows through the data
// layer alone, (b) reading them, loading them into a grid and showing its
// first screen, in the same run. Prints both, their ratio, and the memory the
// loaded list holds against the UTF-8 size of its texts.
//
//   bench_list_grid [--employees N] [benchmark options]

#include "archive/employee_list.h"
#include "data/connection.h"
#include "data/data_source.h"
#include "data/installation.h"
#include "data/password_hash.h"
#include "shell/ui/list_grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

using namespace pelora;

namespace {

// Synthetic employees in twenty departments, every text column filled the
// way an HR office fills it (names, identity numbers, addresses, a résumé
// for every fifth employee).
const char *kEmployees = R"SQL(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)
INSERT INTO 基本表 (员工编号, 姓名, 年龄, 性别, 出生日期, 身份证, 婚姻状况, 政治面貌, 民族, 学历, 专业, 毕业院校,
    毕业日期, 职称, 担任职务, 员工类别, 雇用性质, 参加工作日期, 进本单位日期, 电话, 手机, EMAIL, 家庭住址, 籍贯,
    户口所在地, 状态, 部门级码, 个人简历, 工龄, 本单位工龄, 转正日期, 是否转正)
SELECT printf('%06d', i),
    substr('张王李赵刘陈杨黄周吴徐孙胡朱高林何郭马罗', i % 20 + 1, 1)
        || substr('伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平', (i / 20) % 20 + 1, 1)
        || CASE WHEN i % 3 = 0 THEN '' ELSE substr('华英玉兰红刚辉健鹏飞', (i / 7) % 10 + 1, 1) END,
    20 + i % 40,
    CASE i % 2 WHEN 0 THEN '男' ELSE '女' END,
    date('1965-01-01', (i % 14000) || ' days'),
    printf('3201%02d%s%03d%d', i % 100, strftime('%Y%m%d', date('1965-01-01', (i % 14000) || ' days')), i % 1000, i % 10),
    CASE i % 4 WHEN 0 THEN '未婚' ELSE '已婚' END,
    CASE i % 5 WHEN 0 THEN '中共党员' WHEN 1 THEN '共青团员' ELSE '群众' END,
    CASE WHEN i % 17 = 0 THEN '回族' ELSE '汉族' END,
    substr('大专本科硕士中专', (i % 4) * 2 + 1, 2),
    substr('会计学机械工程市场营销计算机应用人力资源', (i % 5) * 4 + 1, 4),
    substr('南京大学东南大学河海大学苏州大学扬州大学', (i % 5) * 4 + 1, 4),
    date('1985-07-01', ((i % 30) * 365) || ' days'),
    substr('助理工程师工程师会计师经济师', (i % 4) * 3 + 1, 3),
    substr('职员主管经理', (i % 3) * 2 + 1, 2),
    substr('正式员工合同工临时工', (i % 3) * 3 + 1, 3),
    '劳动合同',
    date('1990-03-01', ((i % 25) * 365) || ' days'),
    date('1995-09-01', ((i % 20) * 365) || ' days'),
    printf('025-%08d', 84000000 + i),
    printf('139%08d', i),
    printf('emp%06d@example.com', i),
    printf('江苏省南京市%s区%s路%d号', substr('玄武秦淮建邺鼓楼栖霞', (i % 5) * 2 + 1, 2),
           substr('中山北京汉中龙蟠珠江', (i % 5) * 2 + 1, 2), 1 + i % 300),
    substr('江苏南京浙江杭州安徽合肥山东济南', (i % 4) * 4 + 1, 4),
    substr('南京市杭州市合肥市济南市', (i % 4) * 3 + 1, 3),
    '在职',
    printf('J%03d', 1 + i % 20),
    CASE WHEN i % 5 = 0 THEN '1990年至1994年在南京大学学习，1994年进入本公司，先后在生产部、销售部工作。' END,
    i % 30,
    i % 20,
    date('1996-03-01', ((i % 20) * 365) || ' days'),
    i % 7 <> 0
FROM n
)SQL";

// The temporary directory owns the whole installation, so its files last exactly as long as this
// object; `file` is filled in by makeArchive and `employees` must be set before it runs.
struct Archive {
    QTemporaryDir dir;
    QString file;
    int employees = 0;
};

// Set in main only after makeArchive has filled the archive and cleared before main returns;
// connect dereferences it, so benchmarks and reportMemory may only run between those two points.
Archive *g_archive = nullptr;

std::unique_ptr<data::Connection> connect()
{
    return data::openDatabaseFile(g_archive->file);
}

data::Query browseList()
{
    return archive::inServiceEmployeeList();
}

// The home and config locations are pointed into the temporary directory and cheap hashing is
// switched on before createInstallation, so the admin password set here is hashed cheaply.
void makeArchive(Archive &a)
{
    qputenv("PELORA_HOME", (a.dir.path() + QStringLiteral("/home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (a.dir.path() + QStringLiteral("/config")).toUtf8());
    data::setCheapPasswordHashingForTests(true);
    data::InstallationOptions o;
    o.folder = a.dir.path() + QStringLiteral("/home");
    o.adminPassword = QStringLiteral("bench");
    data::createInstallation(o);
    // With the temporary directory at /tmp/x this gives /tmp/x/home/database/pelora.mdb.
    a.file = o.folder + QStringLiteral("/database/pelora.mdb");

    auto c = data::openDatabaseFile(a.file);
    data::Transaction tx(*c);
    const QStringList departments = {
        QStringLiteral("生产部"), QStringLiteral("销售部"), QStringLiteral("财务部"), QStringLiteral("人事部"),
        QStringLiteral("技术部"), QStringLiteral("质检部"), QStringLiteral("采购部"), QStringLiteral("仓储部"),
        QStringLiteral("行政部"), QStringLiteral("后勤部"), QStringLiteral("研发一部"), QStringLiteral("研发二部"),
        QStringLiteral("市场部"), QStringLiteral("客服部"), QStringLiteral("法务部"), QStringLiteral("审计部"),
        QStringLiteral("物流部"), QStringLiteral("安全部"), QStringLiteral("培训部"), QStringLiteral("工会"),
    };
    // Department codes run J001 for d = 0 to J020 for d = 19, the same codes kEmployees gives with
    // printf('J%03d', 1 + i % 20), so every employee lands in one of these departments (i = 20
    // gives J001).
    for (int d = 0; d < departments.size(); ++d)
        c->execute(data::Query("INSERT INTO 部门表 (部门级码, 部门名称, 级别) VALUES (?, ?, '1')",
                               {QStringLiteral("J%1").arg(d + 1, 3, 10, QLatin1Char('0')), departments[d]}));
    // The single value binds the recursive CTE's bound, so i runs from 1 to employees and each i
    // yields one row.
    c->execute(data::Query(kEmployees, {a.employees}));
    tx.commit();
}

// Bytes the process holds on its heap (allocated and not yet freed).
long long heapBytes()
{
    // uordblks counts bytes in chunks allocated from the arenas and hblkhd the bytes in separately
    // mapped blocks, so large allocations are counted too.
    const struct mallinfo2 mi = mallinfo2();
    return static_cast<long long>(mi.uordblks + mi.hblkhd);
}

// Waits until the grid's rows have been painted once.
class PaintWatch : public QObject {
public:
    bool painted = false;
    // Returning false lets the paint event go on to the viewport, so the grid really paints; the
    // filter only observes it.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// The filter sits on the viewport because the rows are painted there, not on the grid widget
// itself; the watch lives on this stack frame, so it is removed before returning.
void showFirstScreen(shell::ListGrid &grid)
{
    PaintWatch watch;
    grid.viewport()->installEventFilter(&watch);
    grid.show();
    // Events are processed for up to 50 ms at a time until the first paint of the rows has
    // arrived.
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    grid.viewport()->removeEventFilter(&watch);
}

void BM_ReadRows(benchmark::State &state)
{
    // The connection is opened outside the loop, so only the select itself is timed; the rows
    // counter keeps the count of the last iteration.
    auto c = connect();
    int rows = 0;
    for (auto _ : state) {
        data::ResultSet rs = c->select(browseList());
        rows = rs.rowCount();
        state.PauseTiming();
        // Without this assignment the rows would be destroyed at the end of the loop body, inside
        // the timed region.
        rs = data::ResultSet(); // the freeing is not part of the read
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

void BM_ReadLoadAndShow(benchmark::State &state)
{
    auto c = connect();
    int rows = 0;
    double loadMs = 0, showMs = 0;
    for (auto _ : state) {
        // A new grid each iteration makes every show a true first screen; the fixed 1280 x 800
        // size keeps the number of visible rows the same across iterations.
        auto grid = std::make_unique<shell::ListGrid>();
        grid->resize(1280, 800);
        data::ResultSet rs = c->select(browseList());
        QElapsedTimer t;
        t.start();
        grid->setResultSet(std::move(rs));
        // Nanoseconds become milliseconds (2,500,000 ns adds 2.5) and are summed; kAvgIterations
        // later divides each sum by the iteration count.
        loadMs += t.nsecsElapsed() / 1e6;
        t.restart();
        showFirstScreen(*grid);
        showMs += t.nsecsElapsed() / 1e6;
        rows = grid->rowCount();
        state.PauseTiming();
        // Deleting the grid and draining the events it leaves happen with timing paused, so the
        // next iteration does not pay for them.
        grid.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    // The parts after the read, in milliseconds per iteration.
    state.counters["load_ms"] = benchmark::Counter(loadMs, benchmark::Counter::kAvgIterations);
    state.counters["show_ms"] = benchmark::Counter(showMs, benchmark::Counter::kAvgIterations);
}

// The browse list sorted by name, as a header click sorts it: by the codes of
// the characters, and in pinyin order through the collation every
// connection registers.
void readSortedByName(benchmark::State &state, bool pinyin)
{
    auto c = connect();
    const QString term = QStringLiteral("基本表.姓名");
    // Both variants append an ORDER BY on the name column, the pinyin one through the dialect's
    // text order; the query is built once, outside the timed loop.
    const data::Query q = archive::employeeListQuery(
        QStringLiteral("在职"), {}, QStringLiteral(" ORDER BY ") + (pinyin ? c->dialect().textOrder(term) : term));
    int rows = 0;
    for (auto _ : state) {
        data::ResultSet rs = c->select(q);
        rows = rs.rowCount();
        state.PauseTiming();
        rs = data::ResultSet();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

void BM_ReadByNameCodeOrder(benchmark::State &state)
{
    readSortedByName(state, false);
}

void BM_ReadByNamePinyin(benchmark::State &state)
{
    readSortedByName(state, true);
}

// Each benchmark runs for at least two seconds of wall-clock time, in milliseconds, which is the
// time Recorder keeps for the ratios.
BENCHMARK(BM_ReadRows)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ReadByNameCodeOrder)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ReadByNamePinyin)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ReadLoadAndShow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Keeps the real time per iteration of each benchmark for the ratio.
class Recorder : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;
    // Only per-iteration runs are kept, not aggregates such as means of repetitions; the real time
    // comes already adjusted to the millisecond unit set above, and the console output is left as
    // it was.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration)
                ms[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

void reportMemory()
{
    auto grid = std::make_unique<shell::ListGrid>();
    grid->resize(1280, 800);
    // The empty grid is shown before the first heap sample, so its widgets and first paint are not
    // counted as growth for the list.
    showFirstScreen(*grid);
    const long long before = heapBytes();
    // As a window does it: a connection for the read, the rows kept.
    grid->setResultSet(connect()->select(browseList()));
    // Events posted while loading are handled before the heap is sampled, so what they allocate
    // counts as growth.
    QCoreApplication::processEvents();
    const long long after = heapBytes();

    const shell::ListGridModel &m = *grid->gridModel();
    long long utf8 = 0;
    for (int r = 0; r < m.rowCount(); ++r)
        for (int col = 0; col < m.columnCount(); ++col)
            utf8 += m.cellText(r, col).toUtf8().size();
    // The ratio is bytes held over UTF-8 bytes of the cells: 30 MB held for 12 MB of text prints
    // 2.50.
    const double held = static_cast<double>(m.memoryBytes());
    std::printf("\nlist: %d rows x %d columns, %.1f MB of text in UTF-8\n", m.rowCount(), m.columnCount(),
                utf8 / 1048576.0);
    std::printf("held by the grid model (rows and pending changes): %.1f MB = %.2f x the text (target <= 3)\n",
                held / 1048576.0, held / utf8);
    std::printf("heap growth for the loaded list, grid and headers included: %.1f MB = %.2f x the text\n",
                (after - before) / 1048576.0, static_cast<double>(after - before) / utf8);
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is only a default; a platform already chosen in the environment is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int employees = 100000;
    std::vector<char *> args;
    // --employees and its value are taken out here, so neither QApplication nor the benchmark
    // library sees them; a non-numeric value gives 0 employees.
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--employees") == 0 && i + 1 < argc)
            employees = std::atoi(argv[++i]);
        else
            args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    // QApplication may take its own options out of args and lower n, so benchmark::Initialize sees
    // what remains; n and args are declared first and so outlive the application.
    QApplication app(n, args.data());
    benchmark::Initialize(&n, args.data());

    Archive archive;
    archive.employees = employees;
    makeArchive(archive);
    g_archive = &archive;
    std::printf("synthetic archive: %d employees\n", employees);

    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    // A filter can leave a benchmark out, in which case find fails and the matching summary is
    // skipped.
    const auto read = recorder.ms.find("BM_ReadRows");
    const auto shown = recorder.ms.find("BM_ReadLoadAndShow");
    if (read != recorder.ms.end() && shown != recorder.ms.end()) {
        std::printf("\n(a) read through the data layer:        %8.1f ms\n", read->second);
        std::printf("(b) read, load into the grid and show:  %8.1f ms\n", shown->second);
        // A 150 ms show against a 100 ms read prints 1.50.
        std::printf("ratio (b) / (a): %.2f (target <= 1.5)\n", shown->second / read->second);
    }
    const auto byCode = recorder.ms.find("BM_ReadByNameCodeOrder");
    const auto byPinyin = recorder.ms.find("BM_ReadByNamePinyin");
    if (byCode != recorder.ms.end() && byPinyin != recorder.ms.end()) {
        std::printf("\nsorted by name, character codes:       %8.1f ms\n", byCode->second);
        std::printf("sorted by name, pinyin order:          %8.1f ms\n", byPinyin->second);
        std::printf("ratio pinyin / codes: %.2f\n", byPinyin->second / byCode->second);
    }
    // The memory report runs after the benchmarks, whichever of them the filter selected.
    reportMemory();
    benchmark::Shutdown();
    g_archive = nullptr;
    return 0;
}
