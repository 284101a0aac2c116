#pragma once

#include "data/connection.h"
#include "data/pg_connection.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace pelora::test {

// The two engines the program runs on: the encrypted database file and a
// PostgreSQL server.
enum class Engine { File, Server };

// The engine test installations of this run keep their archive on: the file,
// or the throw-away server when PELORA_TEST_ENGINE is "server" (CTest runs
// every program of stores and windows once with each).
Engine currentEngine();

// Skips the test in a run on the server: for tests of what only the database
// file has (its folder, its backups, the shared-folder mode).
#define PELORA_FILE_ENGINE_ONLY()                                                                                  \
    do {                                                                                                           \
        if (::pelora::test::currentEngine() == ::pelora::test::Engine::Server)                                     \
            GTEST_SKIP() << "what this test looks at belongs to the database file";                                \
    } while (false)

// A fresh installation of its own for one test: a copy of an installation
// made once per test program (administrator password "admin"), in a
// temporary folder that goes away with the object. While it lives,
// PELORA_HOME and XDG_CONFIG_HOME point into it, so the program folder, the
// settings and the data source are its own. In a run on the server its
// archive is a new database on the throw-away server, the installation in the
// server mode on it (dropped when the object goes).
class TestInstallation {
public:
    TestInstallation();
    ~TestInstallation();
    TestInstallation(const TestInstallation &) = delete;
    TestInstallation &operator=(const TestInstallation &) = delete;

    const QString &folder() const { return folder_; }
    QString databaseFile() const;
    // A connection to its archive (the file or the server database).
    std::unique_ptr<data::Connection> connect() const;
    // The server database of a run on the server.
    const std::optional<data::ServerTarget> &server() const { return server_; }

    static constexpr const char *AdminPassword = "admin";

private:
    QTemporaryDir dir_;
    QString folder_;
    std::optional<data::ServerTarget> server_;
};

// A temporary folder for settings only (tests that need no database).
class TestProfile {
public:
    TestProfile();
    ~TestProfile();
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// Copies a folder tree.
void copyTree(const QString &from, const QString &to);

} // namespace pelora::test
