// pelora-admin with a database server: the move of a file installation onto
// the server (migrate) and the other commands on a workstation of the server
// mode.

#include "app/admin/admin_commands.h"
#include "app/admin_run.h"
#include "data/archive_copy.h"
#include "data/data_source.h"
#include "data/log.h"
#include "data/paths.h"
#include "data/pg_connection.h"
#include "data/schema.h"
#include "data/settings.h"
#include "support/postgres_server.h"
#include "support/row_builders.h"
#include "support/test_installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace pelora;
using data::Query;

namespace {

using test::admin;
using test::AdminRun;

// A file installation with a few employees and an empty server database to
// move it to, its password in a file.
class ServerCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto c = inst.connect();
        test::insertStaff(*c, 4);
        test::EmployeeRow("000009")
            .name(u"司马光")
            .born("1972-02-29")
            .department("J003")
            .confirmed(true)
            .insert(*c);
        test::SalaryRow("000009").basic(4321.05).accounted(true).insert(*c);
        test::TrainingRow("000009").course(u"财务软件").cost(88.8).from("2004-09-01").insert(*c);
        fileEmployees = employees(*c);
        // The server and its password file are made only after the file archive is filled. A fatal
        // failure here means the test body does not run.
        ASSERT_TRUE(test::freshServerWithPasswordFile(dir, server, passwordFile));
    }

    // Static, so it counts 基本表 on any Connection. The same count works on the file archive and on
    // the server connection from openModeDatabase.
    static qint64 employees(data::Connection &c)
    {
        return c.scalar(Query("SELECT count(*) FROM 基本表")).toInteger();
    }
    QStringList migrateArgs() const { return {"migrate", "--to", server.describe(), "--password-file", passwordFile}; }
    // Runs a successful migration that later checks depend on. A fatal ASSERT in this helper ends
    // only the helper, not the calling test.
    void migrated()
    {
        const AdminRun r = admin(migrateArgs());
        ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    }

    test::TestInstallation inst;
    QTemporaryDir dir;
    data::ServerTarget server;
    QString passwordFile;
    qint64 fileEmployees = 0;
};

// Each of these checks is done after one run of migrate: output, mode, the file left alone, and
// values read back on the server by type.
TEST_F(ServerCommands, MigrateMovesTheArchiveVerifiedAndThenSwitchesTheWorkstation)
{
    const AdminRun r = admin(migrateArgs());
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    // The report has one line per table of schemaTables(): two blanks, the table name, then the
    // full-width colon.
    for (const data::TableDef &t : data::schemaTables())
        EXPECT_TRUE(r.out.contains(QStringLiteral("  %1：").arg(t.name))) << "a line per table: " << t.name.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("不一致")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("全部一致"))) << r.out.toStdString();
    // The password read from the file must not appear anywhere in what r.all() returns.
    EXPECT_FALSE(r.all().contains(QString::fromUtf8(server.password)));

    test::expectServerModeOn(server);
    // The file archive still holds its fileEmployees rows; migrate copies and does not move rows
    // out.
    EXPECT_EQ(employees(*inst.connect()), fileEmployees) << "the file stays as it was";

    // openModeDatabase follows the workstation's mode. After the switch it opens the server, so
    // file() reports the server address.
    auto c = admin::openModeDatabase();
    EXPECT_EQ(c->file(), server.describe());
    EXPECT_EQ(employees(*c), fileEmployees);
    // Runs a one-value query with 000009 bound to its single placeholder.
    const auto of = [&](const char *sql) { return c->scalar(Query(sql, {"000009"})); };
    EXPECT_EQ(of("SELECT 姓名 FROM 基本表 WHERE 员工编号 = ?").toText(), QStringLiteral("司马光"));
    // 1972-02-29 is a leap day. It must come back as the same QDate, not shifted or turned to
    // text.
    EXPECT_EQ(of("SELECT 出生日期 FROM 基本表 WHERE 员工编号 = ?").toDate(), QDate(1972, 2, 29));
    EXPECT_TRUE(of("SELECT 是否转正 FROM 基本表 WHERE 员工编号 = ?").toYesNo());
    // No confirmation date was given to the builder. The column must still be NULL on the server,
    // not empty text or a zero date.
    EXPECT_TRUE(of("SELECT 转正日期 FROM 基本表 WHERE 员工编号 = ?").isNull());
    EXPECT_DOUBLE_EQ(of("SELECT 基本工资 FROM 工资表 WHERE 员工编号 = ?").toNumber(), 4321.05);
    // J003 and 销售部 come from insertStaff. The check shows that departments were copied as well as
    // employees.
    EXPECT_EQ(c->scalar(Query("SELECT 部门名称 FROM 部门表 WHERE 部门级码 = 'J003'")).toText(), QStringLiteral("销售部"));
    // A table with a counter takes new rows after the move.
    const qint64 copied = c->scalar(Query("SELECT max(ID) FROM 培训管理")).toInteger();
    // insert returns the new ID. max+1 shows the server's counter was moved past the copied IDs; a
    // counter left at its start would hand out an ID already taken.
    EXPECT_EQ(test::TrainingRow("000009").course(u"新员工培训").insert(*c), copied + 1);
}

TEST_F(ServerCommands, RefusalsAndFailuresLeaveTheWorkstationAndTheServerAsTheyWere)
{
    QString withPassword = server.describe();
    withPassword.replace(QStringLiteral("postgresql://") + server.user + u'@',
                         QStringLiteral("postgresql://") + server.user + QStringLiteral(":Typed-In-Url-7@"));
    QString whyNot;
    const auto used = test::freshPostgresDatabase(&whyNot);
    ASSERT_TRUE(used) << whyNot.toStdString();
    // A table belonging to something else makes this second database non-empty. migrate must
    // refuse it and leave it as it is.
    data::PostgresConnection::open(*used)->execute(Query("CREATE TABLE 别的系统 (编号 INTEGER)"));
    // In each case, args is the command line and answers are typed at the password prompt. rc is
    // the expected exit code: 2 for the two argument errors, 1 for the others. told is text
    // expected in stderr.
    const struct {
        const char *what;
        QStringList args;
        QStringList answers;
        int rc;
        const char *told;
    } cases[] = {
        {"no address", {"migrate"}, {}, 2, "--to"},
        {"password in the address", {"migrate", "--to", withPassword}, {}, 2, "不能写密码"},
        {"password file missing", {"migrate", "--to", server.describe(), "--password-file", dir.filePath("none")},
         {}, 1, "不能读取密码文件"},
        {"wrong server password", {"migrate", "--to", server.describe()}, {QStringLiteral("Wrong-Server-Pw")}, 1,
         "档案没有迁移"},
        {"a database that has tables", {"migrate", "--to", used->describe(), "--password-file", passwordFile}, {}, 1,
         "已有 1 个数据表"},
    };
    for (const auto &c : cases) {
        // Each case starts from the same local workstation, because every case must leave it
        // unchanged.
        SCOPED_TRACE(c.what);
        const AdminRun r = admin(c.args, c.answers);
        EXPECT_EQ(r.rc, c.rc) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.told))) << r.err.toStdString();
        // Neither the password in the address nor the one typed at the prompt may be echoed in any
        // output.
        for (const char *secret : {"Typed-In-Url-7", "Wrong-Server-Pw"})
            EXPECT_FALSE(r.all().contains(QString::fromUtf8(secret)));
        EXPECT_EQ(data::currentMode(), data::DataMode::Local);
        // No server password file may be written by a refused or failed run.
        EXPECT_FALSE(QFileInfo::exists(data::serverPasswordFile()));
    }
    // After all refused runs, no archive table has reached the target server.
    EXPECT_FALSE(data::PostgresConnection::open(server)->tableExists(QStringLiteral("基本表")));
    // The server's own words of the refused password are in the log, no
    // password is.
    QFile log(data::logFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "no log file";
    const QByteArray logged = log.readAll();
    EXPECT_TRUE(logged.contains("password authentication failed")) << logged.toStdString();
    // The server's real password is checked as well as the two passwords from the test cases.
    for (const QByteArray &secret : {QByteArray("Typed-In-Url-7"), QByteArray("Wrong-Server-Pw"), server.password})
        EXPECT_FALSE(logged.contains(secret)) << secret.toStdString();
    // The database with a foreign table keeps that table and receives none of the archive's
    // tables.
    auto other = data::PostgresConnection::open(*used);
    EXPECT_TRUE(other->tableExists(QStringLiteral("别的系统")));
    EXPECT_FALSE(other->tableExists(QStringLiteral("基本表")));

    // A workstation already in server mode has no file to move.
    migrated();
    // After a successful migrate there is no file mode left. A second run exits with 1 and
    // 已在服务器模式.
    const AdminRun again = admin(migrateArgs());
    EXPECT_EQ(again.rc, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("已在服务器模式"))) << again.err.toStdString();
}

// The copy is committed before the workstation is switched: when the switch
// fails, the copy is taken off the server again and no password stays.
TEST_F(ServerCommands, AWorkstationThatCannotBeSwitchedLeavesNothingOnTheServer)
{
    // Putting a folder where the settings file belongs makes saving the switch fail, and this
    // happens only after the server copy is committed.
    QFile::remove(data::settingsFile());
    ASSERT_TRUE(QDir().mkpath(data::settingsFile())) << "a folder where the settings file belongs";
    const AdminRun r = admin(migrateArgs());
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("本工作站的设置没有完成"))) << r.err.toStdString();
    // The error must say both that the workstation setup did not finish and that the data copied
    // to the server was removed.
    EXPECT_TRUE(r.err.contains(QStringLiteral("服务器上复制的数据已撤销"))) << r.err.toStdString();
    EXPECT_FALSE(r.all().contains(QString::fromUtf8(server.password)));
    EXPECT_FALSE(QFileInfo::exists(data::serverPasswordFile()));
    EXPECT_FALSE(data::PostgresConnection::open(server)->tableExists(QStringLiteral("基本表")));
    // The folder is removed before the mode is read back. The workstation must then still be
    // Local, with the file archive unchanged.
    ASSERT_TRUE(QDir(data::settingsFile()).removeRecursively());
    EXPECT_EQ(data::currentMode(), data::DataMode::Local);
    EXPECT_EQ(employees(*inst.connect()), fileEmployees);
}

// A migration ended after the server's commit and before the workstation's
// switch (killed, the computer turned off) left the file's complete copy on
// the server: migrate again recognises it and finishes the switch. A server
// database holding anything else is refused and left as it is.
TEST_F(ServerCommands, MigrateFinishesTheSwitchOverTheFilesOwnCopyOnly)
{
    using Change = std::function<void(data::Connection &file, data::Connection &server)>;
    // change runs between the committed copy and the retried migrate. finishes says whether the
    // retry completes the switch (exit 0) or refuses (exit 1). Each case starts from a fresh
    // server, but the file archive is shared across cases. The 000077 row that the first case
    // writes stays in the file, so later copies include it.
    const struct {
        const char *what;
        Change change;
        bool finishes;
    } cases[] = {
        {"a row written to the file since", [](data::Connection &file,
                                               data::Connection &) { test::EmployeeRow("000077").insert(file); },
         false},
        {"a row changed on the server",
         [](data::Connection &, data::Connection &copy) {
             copy.execute(Query("UPDATE 基本表 SET 姓名 = ? WHERE 员工编号 = ?", {QStringLiteral("改过"), "000009"}));
         },
         false},
        {"another table beside the copy",
         [](data::Connection &, data::Connection &copy) { copy.execute(Query("CREATE TABLE 别的系统 (编号 INTEGER)")); },
         false},
        {"a table of the copy missing",
         [](data::Connection &, data::Connection &copy) { copy.execute(Query("DROP TABLE 在职状态表")); }, false},
        {"the copy as the interruption left it", {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(test::freshServerWithPasswordFile(dir, server, passwordFile));
        // The copy committed, the workstation not switched.
        ASSERT_TRUE(data::migrateArchiveToServer(inst.databaseFile(), server).committed);
        // The last case has an empty std::function, so nothing is changed.
        if (c.change)
            c.change(*inst.connect(), *data::PostgresConnection::open(server));
        const AdminRun r = admin(migrateArgs());
        EXPECT_FALSE(r.all().contains(QString::fromUtf8(server.password)));
        if (!c.finishes) {
            EXPECT_EQ(r.rc, 1);
            // A server copy that differs from the file is reported as a database with tables.
            // migrate does not change it.
            EXPECT_TRUE(r.err.contains(QStringLiteral("个数据表，不会改动它"))) << r.err.toStdString();
            EXPECT_EQ(data::currentMode(), data::DataMode::Local);
            EXPECT_FALSE(QFileInfo::exists(data::serverPasswordFile()));
            EXPECT_TRUE(data::PostgresConnection::open(server)->tableExists(QStringLiteral("基本表")))
                << "the server's tables are left as they are";
            continue;
        }
        ASSERT_EQ(r.rc, 0) << r.err.toStdString();
        // 不再复制 says the existing copy was recognised and reused. 全部一致 says it still matches the
        // file.
        EXPECT_TRUE(r.out.contains(QStringLiteral("不再复制"))) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("全部一致"))) << r.out.toStdString();
        test::expectServerModeOn(server);
        auto onServer = admin::openModeDatabase();
        EXPECT_EQ(onServer->file(), server.describe());
        // This is compared with the file's current count, not fileEmployees, because the first
        // case added 000077 to the file.
        EXPECT_EQ(employees(*onServer), employees(*inst.connect()));
        EXPECT_EQ(onServer->scalar(Query("SELECT 姓名 FROM 基本表 WHERE 员工编号 = ?", {"000009"})).toText(),
                  QStringLiteral("司马光"));
    }
}

// The commands a scheduled job runs work on the server's archive, never on a
// file of the workstation; those that make no sense there say so.
TEST_F(ServerCommands, TheOtherCommandsWorkOnTheServer)
{
    migrated();
    QTemporaryDir out;
    const QString workbook = out.filePath(QStringLiteral("在职人员.xls"));
    // The steps run in order, and later steps use earlier ones. seed adds 5 employees. export
    // writes the workbook that import reads back, adding 0 because every row already exists.
    // backup and the reports write into out. compact and restore are refused with 1. The final
    // check shows that nothing broke the server archive.
    const struct {
        QStringList args;
        int rc;
        const char *told;
    } steps[] = {
        {{"check"}, 0, "数据库服务器上的档案完好"},
        {{"seed", "--employees", "5", "--random-seed", "7"}, 0, "5 名员工"},
        {{"update-all"}, 0, "已重新计算"},
        {{"export", "--list", "employees", "--out", workbook}, 0, "已写入"},
        {{"import", workbook}, 0, "新增员工 0 名"},
        {{"backup", "--to", out.path()}, 0, "已备份到"},
        {{"report", "--kind", "人事基本信息表", "--pdf", out.filePath(QStringLiteral("人事基本信息表.pdf"))},
         0, "已写入"},
        {{"report", "--kind", "履历表", "--employee", "000009", "--pdf", out.filePath(QStringLiteral("履历表.pdf"))},
         0, "已写入"},
        {{"compact"}, 1, "服务器自己整理"},
        {{"restore", out.filePath(QStringLiteral("2005010109pelora.mbk"))}, 1, "不能在工作站上用备份整体替换"},
        {{"check"}, 0, "数据库服务器上的档案完好"},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.args.join(u' ').toStdString());
        const AdminRun r = admin(s.args);
        EXPECT_EQ(r.rc, s.rc) << r.err.toStdString();
        // Messages are searched in r.all(), because a step that succeeds and a step that is
        // refused may print on different streams.
        EXPECT_TRUE(r.all().contains(QString::fromUtf8(s.told))) << r.all().toStdString();
    }
    // Exactly the 5 seeded employees were added on the server; export and import added nobody.
    EXPECT_EQ(employees(*admin::openModeDatabase()), fileEmployees + 5);
    EXPECT_EQ(employees(*inst.connect()), fileEmployees) << "nothing went into the workstation's old file";
    // The single backup file is the one the backup step wrote; the refused restore did not add
    // another.
    EXPECT_EQ(QDir(out.path()).entryList({QStringLiteral("*pelora.mbk")}, QDir::Files).size(), 1);
}

TEST_F(ServerCommands, CheckFindsBrokenReferencesAndMissingTablesOnTheServer)
{
    migrated();
    {
        // Rows written past the server's references (as a repair by hand
        // might), and a table gone.
        auto c = data::PostgresConnection::open(server);
        // In PostgreSQL, session_replication_role = replica stops the foreign-key triggers for
        // this session. The two rows then point at employee numbers that do not exist, as a repair
        // by hand might leave them.
        c->executeScript(QStringLiteral("SET session_replication_role = replica; "
                                        "INSERT INTO 工资表 (员工编号) VALUES ('999999'); "
                                        "INSERT INTO 奖惩表 (员工编号) VALUES ('999998'); "
                                        "DROP TABLE 在职状态表;"));
    }
    const AdminRun r = admin({"check"});
    EXPECT_EQ(r.rc, 1);
    // check counts the broken rows across tables, 2 here, and names each table. It reports the
    // dropped table separately and exits with 1.
    EXPECT_TRUE(r.err.contains(QStringLiteral("2 行引用了不存在的记录（工资表、奖惩表）"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("缺少数据表（在职状态表）"))) << r.err.toStdString();
}

} // namespace
