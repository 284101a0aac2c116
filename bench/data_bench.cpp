// Times the data layer against the engine's own API on a seeded archive:
// updateAll and the 33-column employee browse list, each through our
// connection and as the same SQL run directly through SQLCipher, in the same
// run. Prints the times and their ratios.
//
//   bench_data [--employees N] [--runs R]

#include "bench_support.h"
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

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace pelora;
using bench::medianMs;

namespace {



// The same statement straight through the engine: prepare, bind, step, read
// every column of every row.
sqlite3 *openRaw(const QString &file, const QByteArray &key)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
    sqlite3_exec(db, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA foreign_keys = ON; PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
    return db;
}

long long rawSelect(sqlite3 *db, const QString &sql, const QString &status)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare16_v2(db, sql.utf16(), static_cast<int>(sql.size() * 2), &st, nullptr);
    sqlite3_bind_text16(st, 1, status.utf16(), static_cast<int>(status.size() * 2), SQLITE_TRANSIENT);
    long long bytes = 0;
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER: bytes += sqlite3_column_int64(st, i) & 1; break;
            case SQLITE_FLOAT: bytes += sqlite3_column_double(st, i) > 0; break;
            case SQLITE_NULL: break;
            default:
                sqlite3_column_text16(st, i);
                bytes += sqlite3_column_bytes16(st, i);
            }
        }
    }
    sqlite3_finalize(st);
    return bytes;
}

void rawExec(sqlite3 *db, const QString &sql, const std::vector<qint64> &ints)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare16_v2(db, sql.utf16(), static_cast<int>(sql.size() * 2), &st, nullptr);
    for (std::size_t i = 0; i < ints.size(); ++i)
        sqlite3_bind_int64(st, static_cast<int>(i + 1), ints[i]);
    while (sqlite3_step(st) == SQLITE_ROW) {
    }
    sqlite3_finalize(st);
}

// updateAll's four statements as the engine runs them.
void rawUpdateAll(sqlite3 *db, int year)
{
    for (const data::Query &q : data::updateAllStatements(data::SqliteDialect(), year)) {
        std::vector<qint64> ints;
        for (const data::Value &v : q.params())
            ints.push_back(v.toInteger());
        rawExec(db, q.sql(), ints);
    }
}

void report(const char *what, double ours, double raw)
{
    std::printf("%-44s ours %9.1f ms   direct %9.1f ms   ratio %.2f\n", what, ours, raw, ours / raw);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser p;
    p.addOption({QStringLiteral("employees"), QStringLiteral("employees to seed"), QStringLiteral("N"),
                 QStringLiteral("100000")});
    p.addOption({QStringLiteral("runs"), QStringLiteral("runs of each measurement"), QStringLiteral("R"),
                 QStringLiteral("5")});
    p.process(app);
    const int employees = p.value(QStringLiteral("employees")).toInt();
    const int runs = std::max(1, p.value(QStringLiteral("runs")).toInt());

    QTemporaryDir dir;
    QElapsedTimer seeding;
    seeding.start();
    const QString file = bench::seededInstallation(dir, employees);
    std::printf("seeded %d employees in %.1f s\n", employees, seeding.elapsed() / 1000.0);
    const QByteArray key = data::readDatabasePassword(file);

    // updateAll when every age changes (alternating years) and when nothing does.
    int year = 2030;
    const double oursChanging = medianMs(runs, [&] {
        auto c = data::openDatabaseFile(file);
        data::updateAll(*c, QDate(++year, 6, 1));
    });
    sqlite3 *db = openRaw(file, key);
    const double rawChanging = medianMs(runs, [&] { rawUpdateAll(db, ++year); });
    report("updateAll, every age changes", oursChanging, rawChanging);
    const double oursSteady = medianMs(runs, [&] {
        auto c = data::openDatabaseFile(file);
        data::updateAll(*c, QDate(year, 6, 1));
    });
    const double rawSteady = medianMs(runs, [&] { rawUpdateAll(db, year); });
    report("updateAll, nothing to change", oursSteady, rawSteady);

    // What opening a connection costs (our figures above include it).
    const double open = medianMs(runs, [&] { data::openDatabaseFile(file); });
    std::printf("%-44s ours %9.1f ms\n", "opening a connection (key, check, pragmas)", open);

    // The browse list of the in-service library.
    const data::Query list = archive::inServiceEmployeeList();
    int rows = 0;
    const double oursList = medianMs(runs, [&] {
        auto c = data::openDatabaseFile(file);
        rows = c->select(list).rowCount();
    });
    const double rawList = medianMs(runs, [&] { rawSelect(db, list.sql(), QStringLiteral("在职")); });
    char what[64];
    std::snprintf(what, sizeof what, "browse list, %d rows x 33 columns", rows);
    report(what, oursList, rawList);
    sqlite3_close(db);
    return 0;
}
