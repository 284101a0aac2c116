/*
 * Tests password hashing and the making of an installation. They cover how stored passwords are
 * checked, the folders, pictures and owner-only key file that createInstallation makes, its
 * refusal to overwrite a database or to build below a file, and the encryption of the database
 * file as the sqlcipher shell sees it. Each installation test works in a temporary folder, so what
 * it makes is removed when the test ends.
 */
#include "data/connection.h"
#include "data/data_source.h"
#include "data/installation.h"
#include "data/password_hash.h"
#include "data/paths.h"
#include "support/test_installation.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pelora;
using namespace pelora::data;

TEST(PasswordHash, ChecksEntriesAgainstHashesAndOldPlainPasswords)
{
    const QString hash = hashPassword(QStringLiteral("秘密123"));
    EXPECT_TRUE(isPasswordHash(hash));
    EXPECT_FALSE(hash.contains(QStringLiteral("秘密123")));
    EXPECT_NE(hashPassword(QStringLiteral("秘密123")), hash) << "each hash has its own salt";
    // An empty stored password matches only an empty entry. A stored value that is not a hash is
    // compared exactly, case included, and a match is reported as RightButPlain rather than Right.
    const struct {
        const char *entered;
        QString stored;
        PasswordCheck expected;
    } cases[] = {
        {"秘密123", hash, PasswordCheck::Right},
        {"秘密12", hash, PasswordCheck::Wrong},
        {"", hash, PasswordCheck::Wrong},
        {"", QString(), PasswordCheck::Right},
        {"x", QString(), PasswordCheck::Wrong},
        {"old", QStringLiteral("old"), PasswordCheck::RightButPlain},
        {"Old", QStringLiteral("old"), PasswordCheck::Wrong},
        {"", hashPassword(QString()), PasswordCheck::Right},
    };
    for (const auto &c : cases)
        EXPECT_EQ(checkPassword(QString::fromUtf8(c.entered), c.stored), c.expected) << c.entered;
}

TEST(Installation, IsMadeWithProtectedPasswordPicturesAndFolders)
{
    test::TestProfile profile;
    QTemporaryDir dir;
    // The folder name is not ASCII, so the paths the installation builds must keep such characters
    // intact.
    const QString home = dir.path() + QStringLiteral("/安装");
    InstallationOptions o;
    o.folder = home;
    o.adminPassword = QStringLiteral("初始密码");
    createInstallation(o);

    for (const char *sub : {"database/backup", "report"})
        EXPECT_TRUE(QFileInfo(home + u'/' + QString::fromUtf8(sub)).isDir()) << sub;
    // Every background picture must load as an image at least 1024 pixels wide.
    for (const QString &picture : backgroundPictureNames()) {
        const QImage img(home + u'/' + picture);
        EXPECT_FALSE(img.isNull()) << picture.toStdString();
        EXPECT_GE(img.width(), 1024);
    }
    const QFileInfo key(home + QStringLiteral("/private/pelora.key"));
    // ReadUser and WriteUser are masked out because Qt reports them for the current user,
    // overlapping the owner bits; what remains must be exactly owner read and write, with no
    // group, other or execute bits.
    EXPECT_EQ(key.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(QFileInfo(key.absolutePath()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);

    // The key is random and never the same twice.
    const QByteArray password = readDatabasePassword(home + QStringLiteral("/database/pelora.mdb"));
    EXPECT_EQ(password.size(), 67);
    QTemporaryDir other;
    // The options are copied so the second installation differs only in its folder; different
    // passwords then show that each key is drawn at random.
    InstallationOptions o2 = o;
    o2.folder = other.path();
    createInstallation(o2);
    EXPECT_NE(readDatabasePassword(other.path() + QStringLiteral("/database/pelora.mdb")), password);

    auto c = Connection::open({home + QStringLiteral("/database/pelora.mdb"), password, false});
    const QString stored = c->scalar(Query("SELECT 密码 FROM 用户管理 WHERE 用户名 = '系统管理员'")).toText();
    EXPECT_EQ(checkPassword(QStringLiteral("初始密码"), stored), PasswordCheck::Right);
    EXPECT_EQ(c->scalar(Query("SELECT 部门名称 FROM 部门表 WHERE 级别 = '0'")).toText(), QStringLiteral("本公司"));
}

TEST(Installation, NeverOverwritesADatabase)
{
    test::TestInstallation inst;
    const QByteArray key = readDatabasePassword(inst.databaseFile());
    InstallationOptions o;
    o.folder = inst.folder();
    // Creating an installation where a database already exists throws. The unchanged key and a
    // working connection show the existing data was left alone.
    EXPECT_THROW(createInstallation(o), InstallationError);
    EXPECT_EQ(readDatabasePassword(inst.databaseFile()), key);
    EXPECT_NO_THROW(inst.connect());
}

TEST(Installation, AnImpossibleFolderIsReportedAndLeavesNothing)
{
    QTemporaryDir dir;
    // A plain file where a folder must go makes every path below it impossible to create. The
    // error message must name the folder that was asked for.
    QFile blocker(dir.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    InstallationOptions o;
    o.folder = dir.path() + QStringLiteral("/file/home");
    try {
        createInstallation(o);
        ADD_FAILURE() << "made an installation below a file";
    } catch (const InstallationError &e) {
        EXPECT_TRUE(e.message().contains(dir.path() + QStringLiteral("/file/home")));
    }
}

// The database file can be read with its password only, also by the engine's
// own command-line shell.
TEST(Installation, TheDatabaseIsUnreadableWithoutItsPassword)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    if (shell.isEmpty())
        GTEST_SKIP() << "the sqlcipher shell is not installed";
    test::TestInstallation inst;
    // Feeds the script on standard input and closes it so the shell ends, waiting up to 30
    // seconds. Standard output and standard error are joined because the shell reports failures on
    // the error stream.
    auto run = [&](const QByteArray &script) {
        QProcess p;
        p.start(shell, {inst.databaseFile()});
        p.write(script);
        p.closeWriteChannel();
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    };
    const QString without = run("SELECT 用户名 FROM 用户管理;\n");
    EXPECT_FALSE(without.contains(QStringLiteral("系统管理员")));
    EXPECT_TRUE(without.contains(QStringLiteral("not a database")));

    QFile raw(inst.databaseFile());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // Neither the plain SQLite header nor the administrator's name in UTF-8 may appear anywhere in
    // the raw bytes.
    EXPECT_FALSE(bytes.contains("SQLite format 3"));
    EXPECT_FALSE(bytes.contains(QStringLiteral("系统管理员").toUtf8()));

    // The key and page size are set before the first query because the shell applies them when it
    // first reads the file.
    const QString with = run("PRAGMA key = \"" + readDatabasePassword(inst.databaseFile()) + "\";\n"
                             "PRAGMA cipher_page_size = 4096;\n"
                             "SELECT 用户名 FROM 用户管理;\n");
    EXPECT_TRUE(with.contains(QStringLiteral("系统管理员"))) << with.toStdString();
}
