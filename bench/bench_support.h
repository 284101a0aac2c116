#pragma once

// What the timed benchmark programs share: a median of repeated runs, and a
// fresh installation seeded with demonstration employees.

#include "app/admin/seed.h"
#include "data/data_source.h"
#include "data/installation.h"
#include "data/password_hash.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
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

} // namespace pelora::bench
