#pragma once

// What the timed benchmark programs share: a median of repeated runs, and a
// fresh installation seeded with demonstration employees.

#include "app/admin/seed.h"
#include "data/data_source.h"
#include "data/installation.h"
#include "data/password_hash.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace pelora::bench {

inline double medianMs(int runs, const std::function<void()> &f)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        t.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Several timings of one thing: the median and the range.
struct Timing {
    double median = 0, low = 0, high = 0;
};

inline Timing timingOf(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return {t[t.size() / 2], t.front(), t.back()};
}

inline double elapsedMs(const std::function<void()> &f)
{
    QElapsedTimer timer;
    timer.start();
    f();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Ours and the baseline run in turn (A B A B ...), so that whatever else the
// machine does falls on both alike.
inline std::pair<Timing, Timing> interleaved(int runs, const std::function<void()> &ours,
                                             const std::function<void()> &baseline)
{
    std::vector<double> a, b;
    for (int i = 0; i < runs; ++i) {
        a.push_back(elapsedMs(ours));
        b.push_back(elapsedMs(baseline));
    }
    return {timingOf(a), timingOf(b)};
}

// One line of figures: ours and the baseline with their ranges, and the
// ratio of the medians against the target (none when 0).
inline void printRatio(const char *what, const Timing &ours, const Timing &base, double target = 0)
{
    const double ratio = ours.median / base.median;
    std::printf("%-46s ours %8.1f ms [%.1f-%.1f]   baseline %8.1f ms [%.1f-%.1f]   ratio %.2f", what, ours.median,
                ours.low, ours.high, base.median, base.low, base.high, ratio);
    if (target > 0)
        std::printf(" (target <= %.2f)%s", target, ratio <= target ? "" : "  MISSED");
    std::printf("\n");
}

// The process's resident memory now and at its peak (MB), from the kernel's
// account; resetPeakRss() starts the peak afresh from what is resident now.
inline double rssMb(const char *field = "VmRSS:")
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<int>(std::strlen(field))).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}
inline double peakRssMb()
{
    return rssMb("VmHWM:");
}
inline void resetPeakRss()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Makes an installation in dir (PELORA_HOME and XDG_CONFIG_HOME point into
// it) with the given number of demonstration employees; returns its database
// file.
inline QString seededInstallation(const QTemporaryDir &dir, int employees)
{
    qputenv("PELORA_HOME", (dir.path() + QStringLiteral("/home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toUtf8());
    data::setCheapPasswordHashingForTests(true);
    data::InstallationOptions o;
    o.folder = dir.path() + QStringLiteral("/home");
    o.adminPassword = QStringLiteral("bench");
    data::createInstallation(o);
    const QString file = o.folder + QStringLiteral("/database/pelora.mdb");
    auto c = data::openDatabaseFile(file);
    admin::SeedOptions so;
    so.employees = employees;
    so.randomSeed = 7;
    so.today = QDate(2026, 12, 16);
    admin::seedDemoData(*c, so);
    return file;
}

// The options every timed run takes: --employees N (100,000 by default) and
// --runs R; the parser may hold the program's own options besides.
struct RunOptions {
    int employees = 100000;
    int runs = 5;
};

inline RunOptions readRunOptions(QCommandLineParser &parser, const QCoreApplication &app, int defaultRuns)
{
    parser.addHelpOption();
    parser.addOption({QStringLiteral("employees"), QStringLiteral("Employees to seed."), QStringLiteral("n"),
                      QStringLiteral("100000")});
    parser.addOption({QStringLiteral("runs"), QStringLiteral("Runs per measurement."), QStringLiteral("r"),
                      QString::number(defaultRuns)});
    parser.process(app);
    return {parser.value(QStringLiteral("employees")).toInt(),
            std::max(1, parser.value(QStringLiteral("runs")).toInt())};
}

} // namespace pelora::bench
