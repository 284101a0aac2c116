// An installation appears whole or not at all: what an interrupted `init`
// leaves behind is finished or made anew, a database that holds data is never
// touched, and nothing unreadable is overwritten.

#include "data/atomic_file.h"
#include "data/connection.h"
#include "data/data_source.h"
#include "data/installation.h"
#include "data/password_hash.h"
#include "data/update_all.h"
#include "support/test_installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace pelora;
using namespace pelora::data;

namespace {

// An unreadable or missing file reads as empty bytes, just like an empty file.
QByteArray readAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates missing parent folders first, so a case can write into a folder that does not yet exist.
void writeAll(const QString &file, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The default administrator password lets later checks tell a new password apart from the one the
// installation already had.
InstallationOptions optionsFor(const QString &folder, const char *password = "新密码")
{
    InstallationOptions o;
    o.folder = folder;
    o.adminPassword = QString::fromUtf8(password);
    return o;
}

} // namespace

TEST(InterruptedInstallation, IsFinishedWithoutTouchingItsDatabase)
{
    test::TestInstallation inst;
    const QString home = inst.folder();
    // The database key is read before the damage, so the test can show that finishing the
    // installation keeps it.
    const QByteArray key = readDatabasePassword(inst.databaseFile());
    {
        // The connection closes at the brace, so the file is not held open while the damage is
        // made.
        auto c = inst.connect();
        c->execute(Query("INSERT INTO 部门表 (部门级码, 部门名称, 级别) VALUES ('J900', '留下的部门', '1')"));
    }
    // What a killed init left: no mark, a picture missing, one cut short, no help file.
    QFile::remove(home + QStringLiteral("/private/installed"));
    const QStringList pictures = backgroundPictureNames();
    QFile::remove(home + u'/' + pictures[0]);
    const QByteArray whole = readAll(home + u'/' + pictures[1]);
    // Keeps only the first 200 bytes, so the picture file exists but cannot be read as an image.
    writeAll(home + u'/' + pictures[1], whole.left(200));
    QFile::remove(home + u'/' + QString::fromUtf16(HelpFileName));
    // With the installed mark gone, the installation counts as absent even though its database is
    // still usable.
    ASSERT_FALSE(installationExists(home));
    ASSERT_EQ(databaseState(home), DatabaseState::Usable);

    // Passes 新密码, yet the checks below expect the old administrator password and the J900 row to
    // remain.
    createInstallation(optionsFor(home));

    EXPECT_TRUE(installationExists(home));
    EXPECT_EQ(readDatabasePassword(inst.databaseFile()), key);
    auto c = inst.connect();
    EXPECT_EQ(c->scalar(Query("SELECT 部门名称 FROM 部门表 WHERE 部门级码 = 'J900'")).toText(),
              QStringLiteral("留下的部门"));
    const QString stored = c->scalar(Query("SELECT 密码 FROM 用户管理 WHERE 用户名 = '系统管理员'")).toText();
    EXPECT_EQ(checkPassword(QString::fromUtf8(test::TestInstallation::AdminPassword), stored), PasswordCheck::Right)
        << "the administrator keeps his password";
    for (const QString &picture : pictures)
        EXPECT_FALSE(QImage(home + u'/' + picture).isNull()) << picture.toStdString();
    // The help file is compared only when a built copy is available.
    if (!builtHelpFile().isEmpty()) {
        EXPECT_EQ(readAll(home + u'/' + QString::fromUtf16(HelpFileName)), readAll(builtHelpFile()));
    }
}

// What a database file can be left as, and what making the installation then does.
TEST(InterruptedInstallation, TheDatabaseLeftBehindDecidesWhatHappens)
{
    enum class Outcome { MadeAnew, Refused };
    struct Case {
        const char *name;
        std::function<void(const QString &home, const QString &dbFile)> leave;
        DatabaseState state;
        Outcome outcome;
    };
    // Writes a fresh password file, then opens the database with create set, which leaves a keyed
    // but empty database.
    const auto keyed = [](const QString &dbFile) {
        writePasswordFile(passwordFileFor(dbFile), generateDatabasePassword());
        return Connection::open({dbFile, readDatabasePassword(dbFile), true});
    };
    const Case cases[] = {
        {"nothing at all", [](const QString &, const QString &) {}, DatabaseState::Missing, Outcome::MadeAnew},
        {"an empty file", [](const QString &, const QString &db) { writeAll(db, {}); }, DatabaseState::Empty,
         Outcome::MadeAnew},
        {"a database without tables and a journal beside it",
         [&](const QString &, const QString &db) {
             keyed(db)->execute(Query("PRAGMA user_version = 7"));
             writeAll(db + QStringLiteral("-journal"), QByteArray(4096, '\x5a'));
         },
         DatabaseState::Empty, Outcome::MadeAnew},
        {"a half-built database beside the place",
         [](const QString &, const QString &db) { writeAll(partFileFor(db), QByteArray(5000, '\x01')); },
         DatabaseState::Missing, Outcome::MadeAnew},
        {"tables without any user",
         [&](const QString &, const QString &db) {
             // Tables without the user table's rows make the database Unusable, so it must not be
             // replaced.
             keyed(db)->execute(Query("CREATE TABLE 用户管理 (用户名 TEXT)"));
         },
         DatabaseState::Unusable, Outcome::Refused},
        {"a file the password does not open",
         [](const QString &, const QString &db) {
             writePasswordFile(passwordFileFor(db), generateDatabasePassword());
             // Random bytes under a valid password file cannot be opened, so the state is
             // Unusable.
             writeAll(db, QByteArray(8192, '\x33'));
         },
         DatabaseState::Unusable, Outcome::Refused},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Each case gets its own profile and folder, so nothing carries over between cases.
        test::TestProfile profile;
        QTemporaryDir dir;
        const QString home = dir.path() + QStringLiteral("/安装");
        const QString dbFile = home + QStringLiteral("/database/pelora.mdb");
        QDir().mkpath(home + QStringLiteral("/database"));
        k.leave(home, dbFile);
        EXPECT_EQ(databaseState(home), k.state);
        // Snapshot used to prove a refused installation leaves the file byte for byte as it was.
        const QByteArray before = readAll(dbFile);

        if (k.outcome == Outcome::Refused) {
            EXPECT_THROW(createInstallation(optionsFor(home)), InstallationError);
            EXPECT_EQ(readAll(dbFile), before) << "left as it was";
            EXPECT_FALSE(installationExists(home));
            continue;
        }
        createInstallation(optionsFor(home));
        EXPECT_TRUE(installationExists(home));
        EXPECT_EQ(databaseState(home), DatabaseState::Usable);
        // After a made-anew installation, no part file may stay beside the database.
        EXPECT_FALSE(QFileInfo::exists(partFileFor(dbFile)));
        // Opened with create unset, so this succeeds only if the installation really wrote the
        // database.
        auto c = Connection::open({dbFile, readDatabasePassword(dbFile), false});
        const QString stored = c->scalar(Query("SELECT 密码 FROM 用户管理 WHERE 用户名 = '系统管理员'")).toText();
        EXPECT_EQ(checkPassword(QStringLiteral("新密码"), stored), PasswordCheck::Right);
        EXPECT_EQ(c->scalar(Query("PRAGMA integrity_check")).toText(), QStringLiteral("ok"));
    }
}

TEST(AtomicFile, ReplacesWholeAndKeepsOwnerOnlyFilesPrivate)
{
    QTemporaryDir dir;
    const QString target = dir.path() + QStringLiteral("/名单.txt");
    writeAll(target, "old");
    // An empty return means success. The true argument makes the file owner-only, so group and
    // others get no read permission.
    EXPECT_TRUE(writeFileAtomically(target, "new content", true).isEmpty());
    EXPECT_EQ(readAll(target), QByteArray("new content"));
    EXPECT_EQ(QFileInfo(target).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    EXPECT_FALSE(QFileInfo::exists(partFileFor(target)));

    const QString nowhere = dir.path() + QStringLiteral("/没有的文件夹/x.txt");
    // A target in a folder that does not exist gives a non-empty error text instead of creating
    // the folder.
    EXPECT_FALSE(writeFileAtomically(nowhere, "x", false).isEmpty());
}

// The ages, seniorities and the journal's department names change together:
// when one of the statements fails, none of the others stays.
TEST(UpdateAll, FailingHalfwayChangesNothing)
{
    test::TestInstallation inst;
    auto c = inst.connect();
    // Age 1 is deliberately wrong: a successful update would give 46 for 2026.
    c->execute(Query("INSERT INTO 部门表 (部门级码, 部门名称, 级别) VALUES ('J001', '一部', '1')"));
    c->execute(Query("INSERT INTO 基本表 (员工编号, 姓名, 部门级码, 出生日期, 年龄) "
                     "VALUES ('000001', '张三', 'J001', '1980-05-01', 1)"));
    // With 调动记录 gone, the statement of updateAll that uses it fails partway through.
    c->execute(Query("DROP TABLE 调动记录"));
    EXPECT_THROW(updateAll(*c, QDate(2026, 12, 16)), DbError);
    // The age is still 1, so the earlier age update was undone along with the failed statement.
    EXPECT_EQ(c->scalar(Query("SELECT 年龄 FROM 基本表 WHERE 员工编号 = '000001'")).toInteger(), 1);
}
