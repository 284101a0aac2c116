// Times the training-cost summary down to level 3 against the plain grouped
// statement over the same rows (one GROUP BY per level, straight through the
// engine), and adding one course for 2,000 trainees in one transaction, on a
// seeded archive.
//
//   bench_training [--employees N] [--runs R]

#include "bench_support.h"
#include "raw_engine.h"
#include "data/connection.h"
#include "data/data_source.h"
#include "training/training_queries.h"
#include "training/training_records.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace pelora;

namespace {

// The figures per level-1, -2 and -3 department code of the records started
// in the period, straight through the engine, read into a vector.
std::size_t rawGrouped(sqlite3_stmt *st, const QDate &start, const QDate &end)
{
    // Nine parameters are bound, three per UNION part in the order each part uses them: failing
    // result, period start, period end. For example, level 1 fills parameters 4, 5 and 6.
    sqlite3_reset(st);
    const QByteArray from = start.toString(Qt::ISODate).toUtf8();
    const QByteArray to = end.toString(Qt::ISODate).toUtf8();
    for (int level = 0; level < 3; ++level) {
        // SQLITE_STATIC is enough because the literal lives for the whole program. The dates use
        // SQLITE_TRANSIENT because their byte arrays are local.
        sqlite3_bind_text(st, level * 3 + 1, "不及格", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, level * 3 + 2, from.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, level * 3 + 3, to.constData(), -1, SQLITE_TRANSIENT);
    }
    std::vector<double> figures;
    // Columns 1 to 5 of each row (every column except the code) are read, and the count is
    // returned, so the rows are fully fetched and used.
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int i = 1; i < 6; ++i)
            figures.push_back(sqlite3_column_double(st, i));
    return figures.size();
}

QString groupedSql()
{
    QStringList parts;
    // Prefix lengths 4, 7 and 10 give one SELECT per level. Each groups by that prefix of 部门级码 and
    // takes only records whose code is at least that long.
    for (int length : {4, 7, 10})
        parts << QStringLiteral("SELECT substr(部门级码, 1, %1) AS code, count(*), "
                                "sum(CASE WHEN 培训结果 = ? THEN 1 ELSE 0 END), sum(培训经费), "
                                "sum(CASE WHEN 成绩 > 0 THEN 成绩 ELSE 0 END), sum(CASE WHEN 成绩 > 0 THEN 1 ELSE 0 END) "
                                "FROM 培训管理 WHERE 开始日期 BETWEEN ? AND ? AND length(部门级码) >= %1 "
                                "GROUP BY substr(部门级码, 1, %1)")
                     .arg(length);
    return parts.join(QStringLiteral(" UNION ALL "));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    const bench::RunOptions options = bench::readRunOptions(p, app, 5);
    const int employees = options.employees;
    const int runs = options.runs;

    QTemporaryDir dir;
    const QString file = bench::seededInstallation(dir, employees);
    auto c = data::openConnection();
    // The record count is only printed.
    const qint64 records = c->scalar(data::Query("SELECT count(*) FROM 培训管理")).toInteger();
    // The period spans 1990 to 2026, so the summary and the grouped SQL take records from that
    // whole span.
    const QDate start(1990, 1, 1);
    const QDate end(2026, 12, 31);
    std::printf("%d employees, %lld training records; medians of %d interleaved runs [range]\n", employees,
                static_cast<long long>(records), runs);

    sqlite3 *db = bench::openRaw(file, data::readDatabasePassword(file));
    sqlite3_stmt *grouped = bench::prepare(db, groupedSql());
    // Ours and the grouped statement run in turn, on the same file through their own handles.
    const auto [ours, base] = bench::interleaved(
        runs, [&] { training::summariseTrainingCosts(*c, start, end, 3); }, [&] { rawGrouped(grouped, start, end); });
    bench::printRatio("training-cost summary to level 3, vs the grouped SQL", ours, base, 1.2);
    // Finalized before the close, as sqlite3_close requires.
    sqlite3_finalize(grouped);
    sqlite3_close(db);

    // One course for 2,000 trainees.
    std::vector<training::Trainee> trainees = training::traineesInService(*c);
    // At most 2,000 trainees, and fewer when fewer are in service.
    trainees.resize(std::min<std::size_t>(trainees.size(), 2000));
    const training::Course course{QStringLiteral("安全生产培训"), QStringLiteral("讲座"), QStringLiteral("安监局"),
                                  QStringLiteral("300"), {}, QStringLiteral("及格"), {}, QDate(2026, 12, 1),
                                  QDate(2026, 12, 3)};
    // The lambda is invoked at once, and its vector of per-run times goes to timingOf. Each run
    // adds the same course again, with no removal between runs.
    const bench::Timing adding = bench::timingOf([&] {
        std::vector<double> t;
        for (int r = 0; r < runs; ++r)
            t.push_back(bench::elapsedMs([&] { training::addCourse(*c, course, trainees); }));
        return t;
    }());
    std::printf("one course for %zu trainees                    %8.1f ms [%.1f-%.1f] (target < 1000 ms)\n",
                trainees.size(), adding.median, adding.low, adding.high);
    return 0;
}
