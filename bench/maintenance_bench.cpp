// Backup, restore, compaction and the staff-list import on a seeded archive
// (100,000 employees unless given), timed run printing ratios:
//
// - backup (the engine's online backup into an owner-only part file, flushed
//   and renamed into place) against `cp` of the database file, and against
//   `cp` followed by `sync` of the copy (a backup is on the disk when done);
// - restore (the backup opened, checked page by page and for its references,
//   then copied into the database under its journal) against `cp` of the
//   backup over the database file;
// - compaction (in place, its work copy in memory);
// - the import of 10,000 new employees from a workbook (sheet into the work
//   table, then one transaction of inserts) against reading the workbook
//   alone with our reader.
//
//   bench_maintenance [EMPLOYEES] [RUNS]

#include "archive/employee_import.h"
#include "bench_support.h"
#include "data/maintenance.h"
#include "reports/workbook_interchange.h"
#include "reports/xls_reader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

using namespace pelora;

namespace {

void copyWithCp(const QString &from, const QString &to)
{
    if (QProcess::execute(QStringLiteral("cp"), {from, to}) != 0)
        std::fprintf(stderr, "cp failed\n");
}

// The same, then flushed to the disk as a backup is (sync FILE).
void copyWithCpAndSync(const QString &from, const QString &to)
{
    copyWithCp(from, to);
    if (QProcess::execute(QStringLiteral("sync"), {to}) != 0)
        std::fprintf(stderr, "sync failed\n");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int employees = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    QTemporaryDir dir;
    std::printf("seeding %d employees ...\n", employees);
    std::fflush(stdout);
    const QString db = bench::seededInstallation(dir, employees);
    data::Connection::closeKeptConnections();
    std::printf("database: %.1f MB\n", QFileInfo(db).size() / 1048576.0);

    const QString backup = dir.path() + QStringLiteral("/home/database/backup/2026121609pelora.mbk");
    const QString plainCopy = dir.path() + QStringLiteral("/copy.mdb");
    auto [b, bcp] = bench::interleaved(
        runs, [&] { data::backupDatabase(db, backup); }, [&] { copyWithCp(db, plainCopy); });
    bench::printRatio("backup vs cp of the file", b, bcp);
    auto [b2, bsync] = bench::interleaved(
        runs, [&] { data::backupDatabase(db, backup); }, [&] { copyWithCpAndSync(db, plainCopy); });
    bench::printRatio("backup vs cp of the file and sync", b2, bsync);

    auto [r, rcp] = bench::interleaved(
        runs, [&] { data::restoreDatabase(backup, db); }, [&] { copyWithCp(backup, plainCopy); });
    bench::printRatio("restore (checked) vs cp of the backup", r, rcp);

    // Compaction after a tenth of the archive has gone.
    {
        auto c = data::openDatabaseFile(db);
        c->execute(data::Query("DELETE FROM 基本表 WHERE 员工编号 IN (SELECT 员工编号 FROM 基本表 WHERE rowid % 10 = 0)"));
    }
    data::CompactionResult cr;
    const double compactMs = bench::elapsedMs([&] { cr = data::compactDatabase(db); });
    std::printf("%-46s %8.1f ms   %.1f MB -> %.1f MB\n", "compaction", compactMs, cr.bytesBefore / 1048576.0,
                cr.bytesAfter / 1048576.0);
    const double compactAgainMs = bench::elapsedMs([&] { data::compactDatabase(db); });
    std::printf("%-46s %8.1f ms\n", "compaction of a compact file", compactAgainMs);

    // A staff list of 10,000 new employees, written by our writer from the
    // archive itself (numbers changed so that all of them are new).
    const QString workbook = dir.path() + QStringLiteral("/名单.xls");
    {
        auto c = data::openDatabaseFile(db);
        reports::queryIntoWorkbook(
            *c,
            data::Query("SELECT 'N' || substr(b.员工编号, 2) AS 员工编号, b.姓名, b.性别, b.出生日期, b.学历, "
                        "d.部门名称 AS 部门名称, b.状态, b.电话, b.籍贯 FROM 基本表 b JOIN 部门表 d ON d.部门级码 = b.部门级码 "
                        "WHERE b.出生日期 IS NOT NULL ORDER BY b.员工编号 LIMIT 10000"),
            workbook);
    }
    std::vector<double> ours, reader;
    archive::ImportOutcome last;
    for (int i = 0; i < runs; ++i) {
        {
            auto c = data::openDatabaseFile(db);
            c->execute(data::Query("DELETE FROM 基本表 WHERE 员工编号 LIKE 'N%'"));
        }
        ours.push_back(bench::elapsedMs([&] {
            auto c = data::openDatabaseFile(db);
            archive::openWorkbookIntoWorkTable(*c, workbook);
            last = archive::importEmployees(*c, archive::automaticMapping(archive::workTableColumns(*c)));
        }));
        reader.push_back(bench::elapsedMs([&] { reports::readWorkbook(workbook); }));
    }
    bench::printRatio("import of 10,000 rows vs reading the workbook", bench::timingOf(ours), bench::timingOf(reader));
    std::printf("  (added %d, updated %d, skipped %zu)\n", last.added, last.updated, last.skipped.size());
    return 0;
}
