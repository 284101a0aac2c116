#pragma once
// pelora-admin's commands run in the test's own process, as a script runs them.

#include "app/admin/admin_commands.h"
#include "data/data_source.h"
#include "data/pg_connection.h"
#include "data/settings.h"
#include "support/postgres_server.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace pelora::test {

struct AdminRun {
    int rc;
    QString out;
    QString err;
    QStringList prompts; // the questions asked, in order
    QString all() const { return out + err; }
};

// Runs one command; each question is answered with the next of `answers`
// (an empty text when they are used up).
inline AdminRun admin(const QStringList &args, QStringList answers = {})
{
    QString out, err;
    QStringList prompts;
    QTextStream o(&out), e(&err);
    const int rc = admin::runAdminCommand(args, o, e, [&](const QString &prompt) {
        prompts << prompt;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    });
    o.flush();
    e.flush();
    return {rc, out, err, prompts};
}

// A new, empty database on the test program's server for one test, and its
// password in a file of the folder as --password-file reads it.
inline ::testing::AssertionResult freshServerWithPasswordFile(const QTemporaryDir &dir, data::ServerTarget &server,
                                                              QString &passwordFile)
{
    QString whyNot;
    const auto fresh = freshPostgresDatabase(&whyNot);
    if (!fresh)
        return ::testing::AssertionFailure() << "no database server for the tests: " << whyNot.toStdString();
    server = *fresh;
    passwordFile = dir.filePath(QStringLiteral("server-password"));
    QFile f(passwordFile);
    if (!f.open(QIODevice::WriteOnly) || f.write(server.password + '\n') < 0)
        return ::testing::AssertionFailure() << "the password file cannot be written";
    return ::testing::AssertionSuccess();
}

// The workstation is in server mode on that server: its address in the
// settings, its password only in the owner-only password file.
inline void expectServerModeOn(const data::ServerTarget &server)
{
    EXPECT_EQ(data::currentMode(), data::DataMode::Server);
    EXPECT_EQ(data::serverTargetFromSettings().describe(), server.describe());
    EXPECT_EQ(data::readServerPassword(), server.password);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(data::serverPasswordFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QFile settings(data::settingsFile());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_FALSE(settings.readAll().contains(server.password));
}

} // namespace pelora::test
