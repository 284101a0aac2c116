// Backup, restore, compaction and the emptying of the archive: the data
// comes back exactly, nothing unencrypted reaches the disk, a bad backup is
// refused with the database untouched, and the program goes on with the
// data as it is after each step.

#include "data/data_source.h"
#include "data/maintenance.h"
#include "support/row_builders.h"
#include "support/test_installation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// A backup of this installation changed by `change` on a connection of its
// own (references not enforced, as another program would write it).
QString alteredBackup(const QString &file, const QString &databaseFile, const QString &change)
{
    backupDatabase(databaseFile, file);
    auto b = Connection::open({file, readDatabasePassword(databaseFile), false});
    b->executeScript(QStringLiteral("PRAGMA foreign_keys = OFF;") + change);
    return file;
}

} // namespace

// A database that is not the archive as the program makes it is refused by
// the restore and told by the check: a table missing (every import would
// fail), a table, trigger or view of its own (acting behind the program's
// back), a column missing or added, a key or a reference changed. What older
// databases hold (their work tables, fewer indexes) still passes.
TEST_F(Maintenance, RestoreAndCheckHoldTheDatabaseToTheArchivesSchema)
{
    const struct {
        const char *what;
        const char *change;
        const char *named; // in the problems told; empty: the database passes
    } cases[] = {
        {"a table missing", "DROP TABLE 工资表;", "工资表"},
        {"a table and a trigger of its own",
         "CREATE TABLE 日志 (x TEXT); CREATE TRIGGER 清空 AFTER INSERT ON 基本表 BEGIN DELETE FROM 用户管理; END;",
         "清空"},
        {"a view", "CREATE VIEW 全部 AS SELECT * FROM 基本表;", "全部"},
        {"a column of its own", "ALTER TABLE 工资表 ADD COLUMN 备用 TEXT;", "备用"},
        {"a column missing",
         "CREATE TABLE t AS SELECT IDD, 员工编号, 奖惩日期 FROM 奖惩表; DROP TABLE 奖惩表; ALTER TABLE t RENAME TO 奖惩表;",
         "提案人"},
        {"a reference dropped",
         "CREATE TABLE t AS SELECT * FROM 家庭成员与社会关系表; DROP TABLE 家庭成员与社会关系表;"
         "ALTER TABLE t RENAME TO 家庭成员与社会关系表;",
         "家庭成员与社会关系表"},
        {"an older database's work table", "CREATE TABLE extable (a TEXT); CREATE TABLE SALARYUP (b TEXT);", ""},
        {"an older database without an index",
         "DROP INDEX \"ix_奖惩表_奖惩日期\";", ""},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = alteredBackup(backupFolder + QStringLiteral("/20240517%1pelora.mbk").arg(n++, 2, 10, QChar(u'0')),
                                           inst.databaseFile(), QString::fromUtf8(c.change));
        const QString named = QString::fromUtf8(c.named);
        {
            auto b = Connection::open({file, readDatabasePassword(inst.databaseFile()), false});
            const DatabaseCheck check = checkDatabase(*b);
            EXPECT_EQ(check.ok(), named.isEmpty()) << check.problems.join(u'\n').toStdString();
            if (!named.isEmpty()) {
                EXPECT_TRUE(check.problems.join(u'\n').contains(named)) << check.problems.join(u'\n').toStdString();
            }
        }
        if (named.isEmpty()) {
            EXPECT_NO_THROW(restoreDatabase(file, inst.databaseFile()));
        } else {
            try {
                restoreDatabase(file, inst.databaseFile());
                ADD_FAILURE() << "the backup must be refused";
            } catch (const MaintenanceError &e) {
                EXPECT_EQ(e.kind(), MaintenanceError::Kind::BackupUnusable);
                EXPECT_TRUE(e.description().contains(named)) << e.description().toStdString();
            }
        }
        EXPECT_EQ(now(), before);
    }
}

// What is not a backup file is refused before anything is read: a folder, a
// pipe, a device are "not a database file", and the live database itself,
// under another name, is refused at once instead of waiting for its own lock.
TEST_F(Maintenance, RestoreRefusesWhatIsNotABackupFileAtOnce)
{
    const QString folder = backupFolder + QStringLiteral("/2024051709pelora.mbk");
    QDir().mkpath(folder);
    const QString fifo = backupFolder + QStringLiteral("/2024051710pelora.mbk");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = backupFolder + QStringLiteral("/2024051711pelora.mbk");
    ASSERT_TRUE(QFile::link(inst.databaseFile(), link));
    const QString missing = backupFolder + QStringLiteral("/2024051712pelora.mbk");

    const struct {
        QString file;
        const char *told;
    } cases[] = {
        {folder, "不是数据库文件"},
        {fifo, "不是数据库文件"},
        {QStringLiteral("/dev/null"), "不是数据库文件"},
        {link, "就是当前的数据库文件"},
        {missing, "找不到备份文件"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        QElapsedTimer t;
        t.start();
        try {
            restoreDatabase(c.file, inst.databaseFile());
            ADD_FAILURE() << "must be refused";
        } catch (const MaintenanceError &e) {
            EXPECT_EQ(e.kind(), MaintenanceError::Kind::BackupUnusable);
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.told))) << e.description().toStdString();
        }
        EXPECT_LT(t.elapsed(), 2000);
        EXPECT_EQ(now(), before);
    }
}

// A backup made by another installation opens with that installation's key
// file: it is checked with it and stored under this installation's password;
// without the key file the restore asks for it, and a key that does not open
// the backup either is refused. Nothing is left beside the database.
TEST_F(Maintenance, ABackupOfAnotherInstallationIsRestoredWithItsKeyFile)
{
    const QString backup = backupPath();
    backupDatabase(inst.databaseFile(), backup);
    const QByteArray other = generateDatabasePassword();
    {
        auto b = Connection::open({backup, readDatabasePassword(inst.databaseFile()), false});
        b->executeScript(QStringLiteral("PRAGMA rekey = \"%1\";").arg(QString::fromLatin1(other)));
    }
    const QString otherKey = inst.folder() + QStringLiteral("/other/pelora.key");
    writePasswordFile(otherKey, other);
    const QString wrongKey = inst.folder() + QStringLiteral("/wrong/pelora.key");
    writePasswordFile(wrongKey, generateDatabasePassword());
    // A fifo chosen as the key: opening it for reading would wait for a writer.
    const QString fifoKey = inst.folder() + QStringLiteral("/fifo.key");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifoKey).constData(), 0600), 0);
    {
        auto c = openConnection();
        c->execute(Query("DELETE FROM 基本表 WHERE 员工编号 = '000003'"));
    }
    const QString after = now();
    const QString databaseFolder = inst.folder() + QStringLiteral("/database");
    const QStringList filesBefore = QDir(databaseFolder).entryList(QDir::Files | QDir::Hidden);

    const struct {
        QString keyFile;
        MaintenanceError::Kind kind;
    } refused[] = {
        {QString(), MaintenanceError::Kind::ForeignKeyNeeded},
        {wrongKey, MaintenanceError::Kind::BackupUnusable},
        {inst.folder() + QStringLiteral("/nowhere.key"), MaintenanceError::Kind::BackupUnusable},
        {inst.folder() + QStringLiteral("/other"), MaintenanceError::Kind::BackupUnusable},
        {fifoKey, MaintenanceError::Kind::BackupUnusable},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.keyFile.toStdString());
        try {
            restoreDatabase(backup, inst.databaseFile(), {}, r.keyFile);
            ADD_FAILURE() << "must be refused";
        } catch (const MaintenanceError &e) {
            EXPECT_EQ(e.kind(), r.kind);
            EXPECT_FALSE(e.description().contains(QString::fromLatin1(other)));
        }
        EXPECT_EQ(now(), after);
    }

    restoreDatabase(backup, inst.databaseFile(), {}, otherKey);
    EXPECT_EQ(now(), before);
    EXPECT_FALSE(isPlainDatabase(inst.databaseFile()));
    auto c = Connection::open({inst.databaseFile(), readDatabasePassword(inst.databaseFile()), false});
    EXPECT_TRUE(checkDatabase(*c).ok());
    EXPECT_EQ(QDir(databaseFolder).entryList(QDir::Files | QDir::Hidden), filesBefore);
    // The chosen backup stays as it was: still the other installation's.
    EXPECT_NO_THROW(Connection::open({backup, other, false})->scalar(Query("SELECT count(*) FROM 基本表")));
}

// A backup removes the part files interrupted backups left (of any hour), and
// only those: not a running backup's, nor a file that is not a backup's part.
// A backup of the same hour while one runs is refused.
TEST_F(Maintenance, BackupRemovesThePartFilesInterruptedBackupsLeft)
{
    const auto make = [&](const char *name) {
        const QString path = backupFolder + u'/' + QString::fromUtf8(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        return path;
    };
    const QString stale = make(".2023010100pelora.mbk.part");
    const QString staleSameHour = make(".2024051709pelora.mbk.part");
    const QString running = make(".2024051708pelora.mbk.part");
    const QString notOurs = make(".notes.txt.part");
    const QString plain = make("2023010100pelora.mbk");
    const int held = ::open(QFile::encodeName(running).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    backupDatabase(inst.databaseFile(), backupPath());
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_FALSE(QFileInfo::exists(staleSameHour));
    EXPECT_TRUE(QFileInfo::exists(running));
    EXPECT_TRUE(QFileInfo::exists(notOurs));
    EXPECT_TRUE(QFileInfo::exists(plain));

    try {
        backupDatabase(inst.databaseFile(), backupPath("2024051708pelora.mbk"));
        ADD_FAILURE() << "a backup of the hour of a running one must be refused";
    } catch (const MaintenanceError &e) {
        EXPECT_EQ(e.kind(), MaintenanceError::Kind::WriteFailed);
    }
    EXPECT_TRUE(QFileInfo::exists(running));
    ::close(held);
}
