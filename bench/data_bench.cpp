// Times the data layer against the best one can write straight against
// SQLCipher on a seeded archive: updateAll and the 33-column employee browse
// list (first and repeated reads), ours and the baseline in turn. Prints
// medians, ranges and ratios against the targets.
//
//   bench_data [--employees N] [--runs R]

#include "bench_support.h"
#include "raw_engine.h"
#include "app/admin/seed.h"
#include "archive/employee_list.h"
#include "data/connection.h"
#include "data/data_source.h"
#include "data/dates.h"
#include "data/installation.h"
#include "data/password_hash.h"
#include "data/update_all.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>


#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace pelora;

using bench::openRaw;
using bench::prepare;
using bench::rawList;

namespace {

// The three figures in one UPDATE whose rows come from the covering index,
// and the journal's department names, in one transaction.
struct RawUpdateAll {
    sqlite3 *db;
    sqlite3_stmt *figures;
    sqlite3_stmt *journal;

    explicit RawUpdateAll(sqlite3 *d) : db(d)
    {
        figures = prepare(db, QStringLiteral(
            "UPDATE 基本表 SET 年龄 = ?1 - CAST(strftime('%Y', 出生日期) AS INTEGER), "
            "本单位工龄 = ?1 - CAST(strftime('%Y', 进本单位日期) AS INTEGER), "
            "工龄 = ?1 - CAST(strftime('%Y', 参加工作日期) AS INTEGER) "
            "WHERE 员工编号 IN (SELECT 员工编号 FROM 基本表 INDEXED BY ix_基本表_出生日期_etc WHERE "
            "年龄 IS NOT ?1 - CAST(strftime('%Y', 出生日期) AS INTEGER) OR "
            "本单位工龄 IS NOT ?1 - CAST(strftime('%Y', 进本单位日期) AS INTEGER) OR "
            "工龄 IS NOT ?1 - CAST(strftime('%Y', 参加工作日期) AS INTEGER))"));
        journal = prepare(db, QStringLiteral(
            "UPDATE 调动记录 SET 部门 = (SELECT 部门名称 FROM 部门表 WHERE 部门表.部门级码 = 调动记录.部门级码) "
            "WHERE EXISTS (SELECT 1 FROM 部门表 WHERE 部门表.部门级码 = 调动记录.部门级码 "
            "AND 部门表.部门名称 IS NOT 调动记录.部门)"));
    }
    ~RawUpdateAll()
    {
        sqlite3_finalize(figures);
        sqlite3_finalize(journal);
    }
    void run(int year)
    {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_reset(figures);
        sqlite3_bind_int64(figures, 1, year);
        while (sqlite3_step(figures) == SQLITE_ROW) {
        }
        sqlite3_reset(journal);
        while (sqlite3_step(journal) == SQLITE_ROW) {
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser p;
    p.addOption({QStringLiteral("employees"), QStringLiteral("employees to seed"), QStringLiteral("N"),
                 QStringLiteral("100000")});
    p.addOption({QStringLiteral("runs"), QStringLiteral("runs of each measurement"), QStringLiteral("R"),
                 QStringLiteral("7")});
    p.process(app);
    const int employees = p.value(QStringLiteral("employees")).toInt();
    const int runs = std::max(1, p.value(QStringLiteral("runs")).toInt());

    QTemporaryDir dir;
    QElapsedTimer seeding;
    seeding.start();
    const QString file = bench::seededInstallation(dir, employees);
    std::printf("seeded %d employees in %.1f s; medians of %d interleaved runs [range]\n", employees,
                static_cast<double>(seeding.elapsed()) / 1000.0, runs);
    const QByteArray key = data::readDatabasePassword(file);
    sqlite3 *db = openRaw(file, key);

    // updateAll when every age changes (each run a later year) and when
    // nothing does, both on a connection kept open as the program keeps it.
    {
        RawUpdateAll raw(db);
        int year = 2030;
        auto [ours, base] = bench::interleaved(
            runs, [&] { data::updateAll(*data::openDatabaseFile(file), QDate(++year, 6, 1)); },
            [&] { raw.run(++year); });
        bench::printRatio("updateAll, every age changes", ours, base, 1.2);
        std::tie(ours, base) = bench::interleaved(
            runs, [&] { data::updateAll(*data::openDatabaseFile(file), QDate(year, 6, 1)); },
            [&] { raw.run(year); });
        bench::printRatio("updateAll, nothing to change", ours, base, 1.2);
    }

    // The browse list of the in-service library: the first read on a new
    // connection (nothing decrypted yet), then repeated reads.
    const data::Query list = archive::inServiceEmployeeList();
    const QString status = QStringLiteral("在职");
    int rows = 0;
    char what[96];
    {
        auto [ours, base] = bench::interleaved(
            runs,
            [&] {
                data::Connection::closeKeptConnections();
                rows = data::openDatabaseFile(file)->select(list).rowCount();
            },
            [&] {
                sqlite3 *fresh = openRaw(file, key);
                sqlite3_stmt *st = prepare(fresh, list.sql());
                rawList(st, status);
                sqlite3_finalize(st);
                sqlite3_close(fresh);
            });
        std::snprintf(what, sizeof what, "browse list, first read (%d rows x 33)", rows);
        bench::printRatio(what, ours, base, 1.2);
    }
    {
        sqlite3_stmt *st = prepare(db, list.sql());
        auto [ours, base] = bench::interleaved(
            runs, [&] { rows = data::openDatabaseFile(file)->select(list).rowCount(); },
            [&] { rawList(st, status); });
        sqlite3_finalize(st);
        std::snprintf(what, sizeof what, "browse list, repeated read (%d rows)", rows);
        bench::printRatio(what, ours, base, 1.1);
    }

    // What the loaded list holds against the UTF-8 text of its cells.
    {
        auto c = data::openDatabaseFile(file);
        const data::ResultSet rs = c->select(list);
        std::size_t utf8 = 0;
        for (int col = 0; col < rs.columnCount(); ++col)
            for (int r = 0; r < rs.rowCount(); ++r)
                utf8 += static_cast<std::size_t>(rs.text(r, col).toUtf8().size());
        std::printf("%-46s %.1f MB held for %.1f MB of UTF-8 text: %.2fx (target <= 1.50)\n",
                    "browse list in memory", static_cast<double>(rs.memoryBytes()) / 1e6,
                    static_cast<double>(utf8) / 1e6, static_cast<double>(rs.memoryBytes()) / static_cast<double>(utf8));
    }
    data::Connection::closeKeptConnections();
    sqlite3_close(db);
    return 0;
}
