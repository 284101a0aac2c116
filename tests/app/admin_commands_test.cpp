/*
 * Runs the admin commands in the test process through admin(). Each test gets its own home under a
 * temporary folder, set through PELORA_HOME, and clears the data-source registration first.
 * AdminInit covers a local init: the company's root department, the admin password from an option,
 * a question or a file, refusing to overwrite, finishing an interrupted installation, and an
 * engine failure logged without secrets. ServerInit takes a fresh PostgreSQL database per test and
 * checks server mode, a database that already has tables left alone, and refusals that change
 * nothing. The tests expect 0 for success or help, 1 for refusals and failures, and 2 for bad
 * usage.
 */
#include "app/admin/admin_commands.h"
#include "app/admin_run.h"
#include "data/connection.h"
#include "data/data_source.h"
#include "data/installation.h"
#include "data/log.h"
#include "data/password_hash.h"
#include "data/paths.h"
#include "data/settings.h"
#include "support/postgres_server.h"
#include "support/test_installation.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pelora;

namespace {

using test::admin;
using test::AdminRun;

class AdminInit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test's installation, settings and log live under its own temporary folder, so
        // nothing one test writes reaches another.
        qputenv("PELORA_HOME", (dir.path() + QStringLiteral("/home")).toUtf8());
        // Keeps a data source registered by an earlier test from being reused by this one.
        data::clearDataSourceRegistration();
    }
    QTemporaryDir dir;
    test::TestProfile profile;
};

TEST_F(AdminInit, CreatesAnInstallationAndNeverPrintsThePassword)
{
    // The output must not contain the generated database key or the admin password, yet it names
    // the password file.
    const AdminRun r = admin({"init", "--admin-password", "s3cret", "--company", "朔岚示范有限公司"});
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    const QByteArray key = data::readDatabasePassword(data::localDatabaseFile());
    EXPECT_FALSE(r.out.contains(QString::fromLatin1(key)));
    EXPECT_FALSE(r.out.contains(QStringLiteral("s3cret")));
    EXPECT_TRUE(r.out.contains(data::passwordFileFor(data::localDatabaseFile())));

    auto c = data::openConnection();
    // The root department, level '0', carries the company name given by --company.
    EXPECT_EQ(c->scalar(data::Query("SELECT 部门名称 FROM 部门表 WHERE 级别 = '0'")).toText(),
              QStringLiteral("朔岚示范有限公司"));
}

TEST_F(AdminInit, AsksTwiceAndRefusesDifferentAnswers)
{
    // Two different answers refuse with 1 and leave no installation. The same answer twice then
    // succeeds, so the refusal left nothing that blocks a later init.
    const AdminRun r = admin({"init"}, {"one", "two"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_FALSE(data::installationExists(data::programFolder()));
    EXPECT_EQ(admin({"init"}, {"same", "same"}).rc, 0);
}

TEST_F(AdminInit, NeverOverwritesAnExistingDatabase)
{
    ASSERT_EQ(admin({"init", "--admin-password", "a"}).rc, 0);
    const QByteArray key = data::readDatabasePassword(data::localDatabaseFile());
    const AdminRun again = admin({"init", "--admin-password", "b"});
    // The refusal names the reason, and an unchanged key shows the database was not made again.
    EXPECT_EQ(again.rc, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("不会覆盖")));
    EXPECT_EQ(data::readDatabasePassword(data::localDatabaseFile()), key);
}

// The password can come from a file (or standard input) instead of the
// command line, where every user of the computer could read it.
TEST_F(AdminInit, TakesThePasswordFromTheFirstLineOfAFile)
{
    const QString file = dir.path() + QStringLiteral("/pw.txt");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Only the first line counts, and its \r is dropped: the stored hash matches the text
        // without the line ending.
        f.write("文件里的密码\r\nsecond line\n");
    }
    const AdminRun r = admin({"init", "--admin-password-file", file});
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    auto c = data::openConnection();
    const QString stored = c->scalar(data::Query("SELECT 密码 FROM 用户管理 WHERE 用户名 = '系统管理员'")).toText();
    EXPECT_EQ(data::checkPassword(QStringLiteral("文件里的密码"), stored), data::PasswordCheck::Right);

    // A missing password file is a refusal (1), not a usage error (2).
    const AdminRun missing = admin({"init", "--admin-password-file", dir.path() + QStringLiteral("/none")});
    EXPECT_EQ(missing.rc, 1);
}

TEST_F(AdminInit, FinishesAnInterruptedInstallationWithoutAsking)
{
    ASSERT_EQ(admin({"init", "--admin-password", "a"}).rc, 0);
    const QByteArray key = data::readDatabasePassword(data::localDatabaseFile());
    // Removing the installed marker and one background picture leaves the installation unfinished.
    QFile::remove(data::privateFolder() + QStringLiteral("/installed"));
    QFile::remove(data::programFolder() + u'/' + data::backgroundPictureNames().first());

    // If init did ask, each answer would be an empty text.
    const AdminRun r = admin({"init"}); // no answers: it must not ask
    EXPECT_EQ(r.rc, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("已补全安装")));
    EXPECT_TRUE(data::installationExists(data::programFolder()));
    EXPECT_TRUE(QFileInfo::exists(data::programFolder() + u'/' + data::backgroundPictureNames().first()));
    // The same key shows the database was kept, not replaced.
    EXPECT_EQ(data::readDatabasePassword(data::localDatabaseFile()), key);
}

// The engine's own words of a failure, which the terminal is not shown, are
// in the installation's log file; no password or key ever is.
TEST_F(AdminInit, TheLogFileHoldsTheEnginesWordsButNoPassword)
{
    const QString passwordFile = dir.path() + QStringLiteral("/pw.txt");
    {
        QFile f(passwordFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Admin-Secret-71\n");
    }
    ASSERT_EQ(admin({"init", "--admin-password-file", passwordFile}).rc, 0);
    const QByteArray key = data::readDatabasePassword(data::localDatabaseFile());
    // A key that does not open the database: the commands fail.
    const QByteArray wrongKey("Wrong-Key-0123456789abcdef");
    {
        QFile f(data::passwordFileFor(data::localDatabaseFile()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // With the password file holding a key that does not open the database, both update-all
        // and the second init fail.
        f.write(wrongKey);
    }
    const AdminRun failed = admin({"update-all"});
    EXPECT_EQ(failed.rc, 1);
    const AdminRun refused = admin({"init", "--admin-password-file", passwordFile});
    EXPECT_EQ(refused.rc, 1);
    for (const AdminRun &r : {failed, refused})
        EXPECT_FALSE(r.all().contains(QStringLiteral("not a database"))) << "the terminal shows Chinese only";

    QFile log(data::logFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "no log file";
    const QByteArray text = log.readAll();
    // The log names the database file and holds the engine's message, but none of the three
    // secrets.
    EXPECT_TRUE(text.contains(" pelora.db: ")) << text.toStdString();
    EXPECT_TRUE(text.contains("is not a database")) << text.toStdString();
    for (const QByteArray &secret : {QByteArray("Admin-Secret-71"), key, wrongKey})
        EXPECT_FALSE(text.contains(secret)) << secret.toStdString();
}

TEST(AdminUsage, UnknownCommandsAndBadOptionsAreRefused)
{
    // No arguments, an unknown command and a non-numeric --employees value are usage errors;
    // --help succeeds.
    EXPECT_EQ(admin({}).rc, 2);
    EXPECT_EQ(admin({"frobnicate"}).rc, 2);
    EXPECT_EQ(admin({"seed", "--employees", "many"}).rc, 2);
    EXPECT_EQ(admin({"--help"}).rc, 0);
}

// init --server: the archive made on an empty server database, the
// workstation put into server mode, the passwords never echoed.
class ServerInit : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("PELORA_HOME", (dir.path() + QStringLiteral("/home")).toUtf8());
        data::clearDataSourceRegistration();
        ASSERT_TRUE(test::freshServerWithPasswordFile(dir, server, passwordFile));
    }
    // Cleared again so a server-mode registration does not carry into later tests.
    void TearDown() override { data::clearDataSourceRegistration(); }

    QStringList initArgs(const QString &adminPassword = QStringLiteral("s3cret-admin")) const
    {
        // Every value comes from an option or a file, so no question is asked; the admin password
        // parameter lets a second run differ from the first.
        return {"init", "--server", server.describe(), "--password-file", passwordFile, "--admin-password",
                adminPassword, "--company", "朔岚服务器示范公司"};
    }
    QString allOutput(const AdminRun &r) const { return r.out + r.err; }

    QTemporaryDir dir;
    test::TestProfile profile;
    data::ServerTarget server;
    QString passwordFile;
};

TEST_F(ServerInit, MakesTheArchiveOnTheServerAndPutsTheWorkstationIntoServerMode)
{
    const AdminRun r = admin(initArgs());
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    // Neither the server password nor the admin password appears in any output.
    EXPECT_FALSE(allOutput(r).contains(QString::fromUtf8(server.password)));
    EXPECT_FALSE(allOutput(r).contains(QStringLiteral("s3cret-admin")));
    EXPECT_TRUE(r.out.contains(data::serverPasswordFile()));

    test::expectServerModeOn(server);

    // The workstation's folder without a database of its own.
    EXPECT_TRUE(QFileInfo(data::defaultBackupFolder()).isDir());
    EXPECT_TRUE(QFileInfo(data::reportFolder()).isDir());
    // In server mode the workstation gets its folders but no local database file.
    EXPECT_FALSE(QFileInfo::exists(data::localDatabaseFile()));

    auto c = data::openConnection();
    EXPECT_EQ(c->file(), server.describe());
    EXPECT_EQ(c->scalar(data::Query("SELECT 部门名称 FROM 部门表 WHERE 级别 = '0'")).toText(),
              QStringLiteral("朔岚服务器示范公司"));
    const QString hash =
        c->scalar(data::Query("SELECT 密码 FROM 用户管理 WHERE 用户名 = ?", {QStringLiteral("系统管理员")})).toText();
    EXPECT_EQ(data::checkPassword(QStringLiteral("s3cret-admin"), hash), data::PasswordCheck::Right);
}

TEST_F(ServerInit, ADatabaseThatHasTablesIsLeftAlone)
{
    ASSERT_EQ(admin(initArgs()).rc, 0);
    // The mode is set back to Local after the first init, so a second init that switched it would
    // show.
    data::saveSetting(data::setting::DataType, QStringLiteral("Local"));
    const AdminRun again = admin(initArgs(QStringLiteral("other")));
    EXPECT_EQ(again.rc, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("已有"))) << again.err.toStdString();
    // The refusal names the existing tables, leaves the mode Local, and keeps a single user with
    // the first admin password.
    EXPECT_EQ(data::currentMode(), data::DataMode::Local) << "the workstation is not switched";

    auto c = data::PostgresConnection::open(server);
    EXPECT_EQ(c->scalar(data::Query("SELECT count(*) FROM 用户管理")).toInteger(), 1);
    const QString hash =
        c->scalar(data::Query("SELECT 密码 FROM 用户管理 WHERE 用户名 = ?", {QStringLiteral("系统管理员")})).toText();
    EXPECT_EQ(data::checkPassword(QStringLiteral("s3cret-admin"), hash), data::PasswordCheck::Right);
}

TEST_F(ServerInit, ThePasswordsAreAskedWhenNoFileGivesThem)
{
    // Three answers in order: the server password, then the admin password twice. The server
    // password ends up in its own file.
    const AdminRun r = admin({"init", "--server", server.describe()},
                             {QString::fromUtf8(server.password), "admin-1", "admin-1"});
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    ASSERT_EQ(r.prompts.size(), 3);
    EXPECT_TRUE(r.prompts[0].contains(server.user)) << "the server's user is named in the first question";
    EXPECT_EQ(data::readServerPassword(), server.password);
}

TEST_F(ServerInit, RefusalsChangeNothingAndNeverRepeatAPassword)
{
    data::ServerTarget wrongUser = server;
    wrongUser.user = QStringLiteral("nobody_here");
    QString withPassword = server.describe();
    // Puts a password into the address's user part; that is a usage error, and the typed password
    // must never be echoed.
    withPassword.replace(QStringLiteral("postgresql://") + server.user + u'@',
                         QStringLiteral("postgresql://") + server.user + QStringLiteral(":Typed-In-Url-7@"));
    const QString missingFile = dir.filePath(QStringLiteral("no-such-file"));
    const struct {
        const char *what;
        QStringList args;
        QStringList answers;
        int rc;
    } cases[] = {
        {"password in the address", {"init", "--server", withPassword, "--admin-password", "a"}, {}, 2},
        {"no database named", {"init", "--server", QStringLiteral("postgresql://u@h:5432/")}, {}, 2},
        {"password file missing", {"init", "--server", server.describe(), "--password-file", missingFile}, {}, 1},
        {"wrong server password", {"init", "--server", server.describe(), "--admin-password", "a"},
         {QStringLiteral("Wrong-Server-Pw")}, 1},
        {"unknown user", {"init", "--server", wrongUser.describe(), "--password-file", passwordFile,
                          "--admin-password", "a"}, {}, 1},
        {"admin passwords differ", {"init", "--server", server.describe(), "--password-file", passwordFile},
         {"one", "two"}, 1},
        {"server password file without --server", {"init", "--password-file", passwordFile}, {}, 2},
    };
    // Each case must return its code, write something to the error stream, show none of the
    // passwords, leave server mode off and write no server password file.
    for (const auto &c : cases) {
        const AdminRun r = admin(c.args, c.answers);
        EXPECT_EQ(r.rc, c.rc) << c.what << ": " << r.err.toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << c.what;
        for (const char *secret : {"Typed-In-Url-7", "Wrong-Server-Pw"})
            EXPECT_FALSE(allOutput(r).contains(QString::fromUtf8(secret))) << c.what;
        EXPECT_FALSE(allOutput(r).contains(QString::fromUtf8(server.password))) << c.what;
        EXPECT_NE(data::currentMode(), data::DataMode::Server) << c.what;
        EXPECT_FALSE(QFileInfo::exists(data::serverPasswordFile())) << c.what;
    }
    auto c = data::PostgresConnection::open(server);
    // After all the cases the server database still has no 基本表, so no refusal created the archive.
    EXPECT_FALSE(c->tableExists(QStringLiteral("基本表")));
}

} // namespace
