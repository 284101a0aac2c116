#pragma once

#include "data/connection.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace pelora::test {

// A fresh installation of its own for one test: a copy of an installation
// made once per test program (administrator password "admin"), in a
// temporary folder that goes away with the object. While it lives,
// PELORA_HOME and XDG_CONFIG_HOME point into it, so the program folder, the
// settings and the data source are its own.
class TestInstallation {
public:
    TestInstallation();
    ~TestInstallation();
    TestInstallation(const TestInstallation &) = delete;
    TestInstallation &operator=(const TestInstallation &) = delete;

    const QString &folder() const { return folder_; }
    QString databaseFile() const;
    std::unique_ptr<data::Connection> connect() const;

    static constexpr const char *AdminPassword = "admin";

private:
    QTemporaryDir dir_;
    QString folder_;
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
