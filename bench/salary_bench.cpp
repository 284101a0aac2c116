// Times the derivation of every current salary from the salary history
// against the plainest set-based statement with the same result (straight
// through the engine), and a batch adjustment of 50,000 rows from the
// workbook to derived salaries, with the progress dialog, against reading the
// workbook alone, on a seeded archive.
//
//   bench_salary [--employees N] [--runs R]

#include "bench_support.h"
#include "raw_engine.h"
#include "data/connection.h"
#include "data/data_source.h"
#include "data/paths.h"
#include "reports/ui/workbook_progress.h"
#include "reports/workbook_table.h"
#include "reports/xls_reader.h"
#include "salary/salary_import.h"
#include "salary/ui/salary_import_flow.h"
#include "salary/salary_records.h"
#include "shell/interaction.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

using namespace pelora;

namespace {

// Answers every box with OK and says nothing.
class Silent : public shell::Interaction {
public:
    // Every message is answered with Ok, so a box raised during the import never waits for a
    // click. input and chooseFile return no value, openExternally returns false and beep does
    // nothing.
    shell::Answer message(const shell::Message &) override { return shell::Answer::Ok; }
    std::optional<QString> input(const shell::InputRequest &) override { return std::nullopt; }
    std::optional<QString> chooseFile(const shell::FileRequest &) override { return std::nullopt; }
    bool openExternally(const QString &) override { return false; }
    void beep() override {}
};

// Builds one UPDATE that sets each of the four salary columns of 工资表 to that employee's value in
// the latest 工资变动表 row by 变动日期, or to 0 when the employee has no such row. It sets every row on
// each run, whatever is already stored.
QString plainDerivation()
{
    QStringList set;
    // Both %1 are replaced with the same column, so each correlated subquery reads the column it
    // assigns. For example, 基本工资 gives `基本工资 = COALESCE((SELECT v.基本工资 ... LIMIT 1), 0)`.
    for (const char *col : {"基本工资", "岗位工资", "级别工资", "其它补贴"})
        set << QStringLiteral("%1 = COALESCE((SELECT v.%1 FROM 工资变动表 v WHERE v.员工编号 = 工资表.员工编号 "
                              "ORDER BY v.变动日期 DESC LIMIT 1), 0)")
                   .arg(QString::fromUtf8(col));
    return QStringLiteral("UPDATE 工资表 SET ") + set.join(QStringLiteral(", "));
}

// The reset lets the same prepared statement run again after the previous run reached SQLITE_DONE.
// The explicit BEGIN IMMEDIATE/COMMIT puts the whole UPDATE in one write transaction. The step
// loop drives the statement to completion.
void rawRun(sqlite3 *db, sqlite3_stmt *st)
{
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_reset(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// The adjustment sheet of the first `rows` employees, dated.
class AdjustmentSheet : public reports::WorkbookTable {
public:
    // Takes the rows by value and moves them in, so the sheet owns its data after construction.
    AdjustmentSheet(data::ResultSet rows, QDate date) : rows_(std::move(rows)), date_(date) {}
    int rowCount() const override { return rows_.rowCount(); }
    // Fixed at 8 to match the captions. value() reads columns 0 to 6 from rows_ by the same index,
    // so the query's result must have at least seven columns in caption order.
    int columnCount() const override { return 8; }
    QString caption(int column) const override
    {
        static const QStringList captions{QStringLiteral("部门名称"), QStringLiteral("姓名"), QStringLiteral("员工编号"),
                                          QStringLiteral("基本工资"), QStringLiteral("岗位工资"), QStringLiteral("级别工资"),
                                          QStringLiteral("其它补贴"), QStringLiteral("变动日期")};
        return captions[column];
    }
    data::Value value(int row, int column) const override
    {
        // Column 7 is never read from rows_. Every row carries the same date, the one main passes
        // to cancelBatchByDate before each run.
        if (column == 7)
            return date_;
        // Adds 100 to 基本工资, so each sheet row differs from the stored salary; for example, 3000
        // becomes 3100.
        if (column == 3)
            return rows_.value(row, column).toNumber() + 100;
        return rows_.value(row, column);
    }

private:
    data::ResultSet rows_;
    QDate date_;
};

} // namespace

int main(int argc, char **argv)
{
    // Keeps a platform already set in the environment. Otherwise it chooses offscreen, so the
    // progress dialog can be created without a display.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QCommandLineParser p;
    const bench::RunOptions options = bench::readRunOptions(p, app, 5);
    const int runs = options.runs;
    Silent silent;
    // Answers are routed to Silent for the whole run. The pointer is cleared before main returns
    // and silent goes out of scope.
    shell::setInteraction(&silent);

    QTemporaryDir dir;
    const QString file = bench::seededInstallation(dir, options.employees);
    auto c = data::openConnection();
    // The count is only printed, to show the size of the history the derivation walks.
    const qint64 changes = c->scalar(data::Query("SELECT count(*) FROM 工资变动表")).toInteger();
    std::printf("%d employees, %lld salary changes; medians of %d interleaved runs [range]\n", options.employees,
                static_cast<long long>(changes), runs);

    // The baseline gets its own handle on the same file, opened with the archive's password, so
    // both sides work on the same rows.
    sqlite3 *db = bench::openRaw(file, data::readDatabasePassword(file));
    sqlite3_stmt *plain = bench::prepare(db, plainDerivation());
    // Sets 基本工资 to -1 in every row, so the next derivation has something to rewrite in each row.
    // It runs untimed before each side's timing.
    const auto stale = [&] { c->execute(data::Query("UPDATE 工资表 SET 基本工资 = -1")); };

    // Every current salary stale: both write every row.
    std::vector<double> ours, base;
    // Within each run, ours and the baseline alternate, and each is preceded by its own stale(),
    // so neither profits from the other's writes.
    for (int r = 0; r < runs; ++r) {
        stale();
        ours.push_back(bench::elapsedMs([&] { salary::refreshSalaryTable(*c); }));
        stale();
        base.push_back(bench::elapsedMs([&] { rawRun(db, plain); }));
    }
    bench::printRatio("refreshSalaryTable, every row stale", bench::timingOf(ours), bench::timingOf(base), 1.2);

    // Everything in step: ours writes nothing, the plain statement every row.
    salary::refreshSalaryTable(*c);
    // After the untimed refresh above, the table stays in step between runs. rawRun rewrites each
    // row with the values it already holds, so ours keeps finding nothing to change.
    const auto [steadyOurs, steadyBase] = bench::interleaved(
        runs, [&] { salary::refreshSalaryTable(*c); }, [&] { rawRun(db, plain); });
    bench::printRatio("refreshSalaryTable, all in step", steadyOurs, steadyBase, 1.2);
    // The statement is finalized before the handle is closed, because sqlite3_close refuses a
    // connection that still has unfinalized statements.
    sqlite3_finalize(plain);
    sqlite3_close(db);

    // A batch adjustment of 50,000 rows from the workbook.
    const QDate date(2027, 1, 1);
    data::Query first = salary::adjustmentSheetQuery();
    // Limits the sheet to the first 50,000 rows of the adjustment query. With fewer employees the
    // sheet is shorter, which the printed row count shows.
    first.append(" LIMIT 50000");
    const AdjustmentSheet sheet(c->select(first), date);
    QDir().mkpath(data::reportFolder());
    // The workbook is written once, untimed, to the same path the import reads on every run.
    reports::writeWorkbook(salary::adjustmentWorkbookPath(), sheet);
    std::vector<double> importing, reading;
    for (int r = 0; r < runs; ++r) {
        // Untimed removal of the batch dated `date` from the previous run, so each import starts
        // from the same state.
        salary::cancelBatchByDate(*c, date);
        importing.push_back(bench::elapsedMs([&] {
            // The progress dialog is built inside the timed lambda, so its cost counts toward the
            // import. Its callback is passed to both the read and the import.
            reports::WorkbookProgress progress(nullptr, QStringLiteral("正在导入工资调整记录……"));
            const data::ResultSet rows = reports::readWorkbook(salary::adjustmentWorkbookPath(), {}, progress.callback()).rows;
            salary::importSalaryAdjustments(*c, rows, progress.callback());
        }));
        // The comparison time is a plain read of the same file, with no progress and no import.
        reading.push_back(bench::elapsedMs([&] { reports::readWorkbook(salary::adjustmentWorkbookPath()); }));
    }
    std::printf("%d rows imported per run\n", sheet.rowCount());
    bench::printRatio("batch adjustment from the workbook, vs reading it", bench::timingOf(importing),
                      bench::timingOf(reading));
    shell::setInteraction(nullptr);
    return 0;
}
