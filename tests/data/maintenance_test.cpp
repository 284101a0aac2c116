// Backup, restore, compaction and the emptying of the archive: the data
// comes back exactly, nothing unencrypted reaches the disk, a bad backup is
// refused with the database untouched, and the program goes on with the
// data as it is after each step.

#include "data/data_source.h"
#include "data/maintenance.h"
#include "support/row_builders.h"
#include "support/test_installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace pelora;
using namespace pelora::data;

namespace {

// What the archive holds, as one text: equal texts mean equal data in the
// tables a restore must bring back.
QString fingerprint(Connection &c)
{
    QString out;
    for (const char *sql : {"SELECT 员工编号, 姓名, 部门级码, 出生日期 FROM 基本表 ORDER BY 员工编号",
                            "SELECT 员工编号, 基本工资 FROM 工资表 ORDER BY 员工编号",
                            "SELECT 记录编号, 员工编号 FROM 调动记录 ORDER BY 记录编号",
                            "SELECT 部门级码, 部门名称 FROM 部门表 ORDER BY 部门级码"}) {
        const ResultSet rs = c.select(Query(sql));
        for (int r = 0; r < rs.rowCount(); ++r) {
            for (int col = 0; col < rs.columnCount(); ++col)
                out += rs.value(r, col).toText() + u'|';
            out += u'\n';
        }
    }
    return out;
}

QByteArray headerOf(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(16);
}

bool isPlainDatabase(const QString &file)
{
    return headerOf(file).startsWith("SQLite format 3");
}

class Maintenance : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto c = inst.connect();
        test::insertStaff(*c, 12);
        before = fingerprint(*c);
        backupFolder = inst.folder() + QStringLiteral("/database/backup");
        QDir().mkpath(backupFolder);
    }
    QString backupPath(const char *name = "2024051709pelora.mbk") const
    {
        return backupFolder + u'/' + QString::fromUtf8(name);
    }
    QString now() { return fingerprint(*openConnection()); }

    test::TestInstallation inst;
    QString before;
    QString backupFolder;
};

} // namespace

TEST(BackupName, IsTheDateAndHourOfTheBackup)
{
    const struct {
        QDateTime at;
        const char *name;
    } cases[] = {
        {QDateTime(QDate(2024, 5, 17), QTime(0, 30)), "2024051700pelora.mbk"},
        {QDateTime(QDate(2024, 5, 17), QTime(9, 0)), "2024051709pelora.mbk"},
        {QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), "1999123123pelora.mbk"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(backupFileName(c.at), QString::fromUtf8(c.name));
}

TEST_F(Maintenance, RestoreBringsBackExactlyTheBackedUpData)
{
    const qint64 bytes = backupDatabase(inst.databaseFile(), backupPath());
    EXPECT_GT(bytes, 0);

    // The clerk goes on working after the backup.
    {
        auto c = openConnection();
        c->execute(Query("DELETE FROM 基本表 WHERE 员工编号 = '000003'"));
        test::EmployeeRow("900001").name(u"后来的").insert(*c);
        c->execute(Query("UPDATE 部门表 SET 部门名称 = '改过的' WHERE 部门级码 = 'J001'"));
    }
    ASSERT_NE(now(), before);
    // A connection kept by the program from before the restore...
    { auto kept = openConnection(); }

    restoreDatabase(backupPath(), inst.databaseFile());
    EXPECT_EQ(now(), before) << "the next operation reads the restored data";
    auto c = openConnection();
    EXPECT_TRUE(checkDatabase(*c).ok());
    // ...and the program writes on the restored data as usual.
    test::EmployeeRow("900002").name(u"恢复后加的").insert(*c);
    EXPECT_EQ(c->scalar(Query("SELECT count(*) FROM 基本表")).toInteger(), 13);
}

TEST_F(Maintenance, BackupIsEncryptedOwnerOnlyAndReplacesTheOneOfTheSameHour)
{
    backupDatabase(inst.databaseFile(), backupPath());
    test::EmployeeRow("900001").name(u"后来的").insert(inst);
    backupDatabase(inst.databaseFile(), backupPath());

    const QStringList files = QDir(backupFolder).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(files, QStringList{QStringLiteral("2024051709pelora.mbk")}) << "one file, no part file left";
    EXPECT_FALSE(isPlainDatabase(backupPath())) << "the backup is encrypted";
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(backupPath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // It opens with the database password only, and holds the later state.
    auto b = Connection::open({backupPath(), readDatabasePassword(inst.databaseFile()), false});
    EXPECT_EQ(b->scalar(Query("SELECT count(*) FROM 基本表")).toInteger(), 13);
    EXPECT_THROW(Connection::open({backupPath(), QByteArray("x'00'"), false}), DbError);
}

TEST_F(Maintenance, BackupTakesTheCommittedStateWhileAnotherConnectionWrites)
{
    // A clerk's save in progress on another connection: the backup waits for
    // it or copies what was there before, never half of it.
    auto clerk = Connection::open({inst.databaseFile(), readDatabasePassword(inst.databaseFile()), false});
    clerk->execute(Query("BEGIN"));
    clerk->execute(Query("DELETE FROM 工资表"));
    backupDatabase(inst.databaseFile(), backupPath());
    clerk->execute(Query("ROLLBACK"));

    auto b = Connection::open({backupPath(), readDatabasePassword(inst.databaseFile()), false});
    EXPECT_EQ(fingerprint(*b), before);
}

TEST_F(Maintenance, BackupIntoAMissingFolderWritesNothing)
{
    const QString missing = inst.folder() + QStringLiteral("/nowhere/2024051709pelora.mbk");
    try {
        backupDatabase(inst.databaseFile(), missing);
        FAIL() << "a backup into a missing folder must fail";
    } catch (const MaintenanceError &e) {
        EXPECT_EQ(e.kind(), MaintenanceError::Kind::FolderMissing);
    }
    EXPECT_FALSE(QFileInfo::exists(inst.folder() + QStringLiteral("/nowhere")));
}

TEST_F(Maintenance, RestoreRefusesABackupThatIsNotWholeAndLeavesTheDatabase)
{
    backupDatabase(inst.databaseFile(), backupPath());
    const QByteArray good = [&] {
        QFile f(backupPath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    ASSERT_GT(good.size(), 8192);

    const auto write = [&](const QByteArray &content) {
        QFile f(backupPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    };
    // A page in the middle overwritten (the engine's page checks see it).
    QByteArray damaged = good;
    for (int i = 0; i < 512; ++i)
        damaged[good.size() / 2 + i] = char(i * 7);
    // A backup with a row whose employee does not exist.
    const QString orphanBackup = backupFolder + QStringLiteral("/2024051710pelora.mbk");
    {
        QFile::copy(backupPath(), orphanBackup);
        auto b = Connection::open({orphanBackup, readDatabasePassword(inst.databaseFile()), false});
        b->executeScript(QStringLiteral("PRAGMA foreign_keys = OFF;"));
        b->execute(Query("INSERT INTO 工资表 (员工编号) VALUES ('777777')"));
    }

    const struct {
        const char *what;
        QByteArray content; // empty: the orphan backup
    } cases[] = {
        {"not a database at all", QByteArray("这不是数据库").repeated(200)},
        {"cut short", good.left(good.size() / 2)},
        {"a damaged page", damaged},
        {"an orphan row", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString file = orphanBackup;
        if (!c.content.isEmpty()) {
            write(c.content);
            file = backupPath();
        }
        try {
            restoreDatabase(file, inst.databaseFile());
            ADD_FAILURE() << "the backup must be refused";
        } catch (const MaintenanceError &e) {
            EXPECT_EQ(e.kind(), MaintenanceError::Kind::BackupUnusable);
        }
        EXPECT_EQ(now(), before);
    }

    // A backup of another installation (another password) is refused too.
    const QString foreign = backupFolder + QStringLiteral("/2024051711pelora.mbk");
    backupDatabase(inst.databaseFile(), foreign);
    {
        auto b = Connection::open({foreign, readDatabasePassword(inst.databaseFile()), false});
        const QByteArray other = generateDatabasePassword();
        b->executeScript(QStringLiteral("PRAGMA rekey = \"%1\";").arg(QString::fromLatin1(other)));
    }
    EXPECT_THROW(restoreDatabase(foreign, inst.databaseFile()), MaintenanceError);
    EXPECT_EQ(now(), before);
}

TEST_F(Maintenance, CompactionShrinksTheFileInPlaceAndKeepsItsPassword)
{
    {
        auto c = openConnection();
        Transaction t(*c);
        for (int i = 0; i < 2000; ++i)
            test::FamilyMemberRow(QStringLiteral("000001")).name(QString(200, u'家')).insert(*c);
        t.commit();
    }
    {
        auto c = openConnection();
        c->execute(Query("DELETE FROM 家庭成员与社会关系表"));
    }
    const QString folder = inst.folder() + QStringLiteral("/database");
    const QStringList filesBefore = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    { auto kept = openConnection(); }

    const CompactionResult r = compactDatabase(inst.databaseFile());
    EXPECT_LT(r.bytesAfter, r.bytesBefore);
    EXPECT_EQ(QFileInfo(inst.databaseFile()).size(), r.bytesAfter);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), filesBefore) << "no work file left beside it";
    EXPECT_FALSE(isPlainDatabase(inst.databaseFile()));
    EXPECT_EQ(now(), before);
    auto c = Connection::open({inst.databaseFile(), readDatabasePassword(inst.databaseFile()), false});
    EXPECT_TRUE(checkDatabase(*c).ok());
}

TEST_F(Maintenance, MissingDatabaseIsToldForEachStep)
{
    const QString missing = inst.folder() + QStringLiteral("/database/gone.mdb");
    EXPECT_THROW(compactDatabase(missing), MaintenanceError);
    EXPECT_THROW(backupDatabase(missing, backupPath()), MaintenanceError);
    EXPECT_THROW(restoreDatabase(backupPath(), missing), MaintenanceError);
}

TEST_F(Maintenance, EmptyingTheArchiveKeepsDepartmentsUsersAndCodes)
{
    auto c = openConnection();
    test::FamilyMemberRow(QStringLiteral("000001")).name(u"家人").insert(*c);
    test::TrainingRow(QStringLiteral("000002")).course(u"安全").insert(*c);
    test::RewardRow(QStringLiteral("000003")).kind(u"嘉奖").insert(*c);
    const auto count = [&](const char *table) {
        return c->scalar(Query(QStringLiteral("SELECT count(*) FROM ") + QString::fromUtf8(table))).toInteger();
    };
    const qint64 departments = count("部门表"), users = count("用户管理"), education = count("学历表");

    EXPECT_EQ(emptyArchive(*c), 12);
    for (const char *table : {"基本表", "工资表", "调动记录", "合同表", "家庭成员与社会关系表", "培训管理", "奖惩表"})
        EXPECT_EQ(count(table), 0) << table;
    EXPECT_EQ(count("部门表"), departments);
    EXPECT_EQ(count("用户管理"), users);
    EXPECT_EQ(count("学历表"), education);
    EXPECT_TRUE(checkDatabase(*c).ok());
}

TEST_F(Maintenance, CheckNamesWhatIsWrong)
{
    auto c = openConnection();
    EXPECT_TRUE(checkDatabase(*c).ok());
    c->executeScript(QStringLiteral("PRAGMA foreign_keys = OFF;"));
    c->execute(Query("INSERT INTO 工资表 (员工编号) VALUES ('777777')"));
    c->execute(Query("DELETE FROM 用户管理"));
    const DatabaseCheck check = checkDatabase(*c);
    c->executeScript(QStringLiteral("PRAGMA foreign_keys = ON;"));
    ASSERT_EQ(check.problems.size(), 2) << check.problems.join(u'\n').toStdString();
    EXPECT_TRUE(check.problems[0].contains(QStringLiteral("工资表")));
    EXPECT_EQ(check.problems[1], QStringLiteral("数据库中没有用户。"));
}
