#include "app/admin/admin_commands.h"
#include "data/connection.h"
#include "data/data_source.h"
#include "data/installation.h"
#include "data/password_hash.h"
#include "data/paths.h"
#include "support/test_installation.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pelora;

namespace {

struct AdminRun {
    int rc;
    QString out;
    QString err;
};

AdminRun admin(const QStringList &args, QStringList answers = {})
{
    QString out, err;
    QTextStream o(&out), e(&err);
    const int rc = admin::runAdminCommand(args, o, e, [&](const QString &) {
        return answers.isEmpty() ? QString() : answers.takeFirst();
    });
    o.flush();
    e.flush();
    return {rc, out, err};
}

class AdminInit : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("PELORA_HOME", (dir.path() + QStringLiteral("/home")).toUtf8());
        data::clearDataSourceRegistration();
    }
    QTemporaryDir dir;
    test::TestProfile profile;
};

TEST_F(AdminInit, CreatesAnInstallationAndNeverPrintsThePassword)
{
    const AdminRun r = admin({"init", "--admin-password", "s3cret", "--company", "朔岚示范有限公司"});
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    const QByteArray key = data::readDatabasePassword(data::localDatabaseFile());
    EXPECT_FALSE(r.out.contains(QString::fromLatin1(key)));
    EXPECT_FALSE(r.out.contains(QStringLiteral("s3cret")));
    EXPECT_TRUE(r.out.contains(data::passwordFileFor(data::localDatabaseFile())));

    auto c = data::openConnection();
    EXPECT_EQ(c->scalar(data::Query("SELECT 部门名称 FROM 部门表 WHERE 级别 = '0'")).toText(),
              QStringLiteral("朔岚示范有限公司"));
}

TEST_F(AdminInit, AsksTwiceAndRefusesDifferentAnswers)
{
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
        f.write("文件里的密码\r\nsecond line\n");
    }
    const AdminRun r = admin({"init", "--admin-password-file", file});
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    auto c = data::openConnection();
    const QString stored = c->scalar(data::Query("SELECT 密码 FROM 用户管理 WHERE 用户名 = '系统管理员'")).toText();
    EXPECT_EQ(data::checkPassword(QStringLiteral("文件里的密码"), stored), data::PasswordCheck::Right);

    const AdminRun missing = admin({"init", "--admin-password-file", dir.path() + QStringLiteral("/none")});
    EXPECT_EQ(missing.rc, 1);
}

TEST_F(AdminInit, FinishesAnInterruptedInstallationWithoutAsking)
{
    ASSERT_EQ(admin({"init", "--admin-password", "a"}).rc, 0);
    const QByteArray key = data::readDatabasePassword(data::localDatabaseFile());
    QFile::remove(data::privateFolder() + QStringLiteral("/installed"));
    QFile::remove(data::programFolder() + u'/' + data::backgroundPictureNames().first());

    const AdminRun r = admin({"init"}); // no answers: it must not ask
    EXPECT_EQ(r.rc, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("已补全安装")));
    EXPECT_TRUE(data::installationExists(data::programFolder()));
    EXPECT_TRUE(QFileInfo::exists(data::programFolder() + u'/' + data::backgroundPictureNames().first()));
    EXPECT_EQ(data::readDatabasePassword(data::localDatabaseFile()), key);
}

TEST(AdminUsage, UnknownCommandsAndBadOptionsAreRefused)
{
    EXPECT_EQ(admin({}).rc, 2);
    EXPECT_EQ(admin({"frobnicate"}).rc, 2);
    EXPECT_EQ(admin({"seed", "--employees", "many"}).rc, 2);
    EXPECT_EQ(admin({"--help"}).rc, 0);
}

} // namespace
