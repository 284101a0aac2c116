// The system menu's database commands as the clerk meets them: the backup
// and its messages, the backup folder's dialog and path rules, the restore's
// questions, compaction, initialisation and the data-source dialog.

#include "data/data_source.h"
#include "data/maintenance.h"
#include "data/paths.h"
#include "data/registry.h"
#include "data/settings.h"
#include "shell/app_context.h"
#include "shell/maintenance.h"
#include "shell/ui/dlgDirector.h"
#include "shell/ui/dlgdataErr.h"
#include "shell/ui/login_windows.h"
#include "shell/ui/maintenance_windows.h"
#include "data/schema.h"
#include "support/postgres_server.h"
#include "support/window_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace pelora;
using namespace pelora::shell;
using data::Query;

namespace {

// Fixture for the maintenance commands: it inserts three staff rows, and programEnd is replaced by
// a counter, so a command that would end the program only increments ended; TearDown removes the
// hook again.
class MaintenanceCommands : public test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        test::insertStaff(*inst.connect(), 3);
        ended = 0;
        programEnd() = [this] { ++ended; };
    }
    void TearDown() override
    {
        programEnd() = nullptr;
        WindowTest::TearDown();
    }
    // Counts the rows in 基本表 through a fresh connection to the installation's current database.
    qint64 employees() { return inst.connect()->scalar(Query("SELECT count(*) FROM 基本表")).toInteger(); }
    QString backupFolder() const { return inst.folder() + QStringLiteral("/database/backup"); }
    // Only files whose names end in pelora.mbk are listed, so other files in the folder are not
    // counted as backups.
    QStringList backups() const { return QDir(backupFolder()).entryList({QStringLiteral("*pelora.mbk")}, QDir::Files); }

    int ended = 0;
};

} // namespace

TEST(BackupFolderRules, PathsAndThePlaceQuestion)
{
    const struct {
        const char *path;
        bool valid;
    } paths[] = {
        {"D:\\备份", true},       {"/home/hr/备份", true},  {"\\\\主机\\共享", true}, {"", false},
        {"D:备份", false},        {"备份", false},          {"\\\\主机", false},       {"//主机", false},
        {"C:\\a::b", false},      {"C:\\x.net\\b", false},  {"C:\\NetHood\\b", false},
    };
    for (const auto &p : paths)
        EXPECT_EQ(isValidBackupPath(QString::fromUtf8(p.path)), p.valid) << p.path;

    const QString toOther = QStringLiteral("您的源数据库在本机，您确定将备份存放在网络中其它计算机上？");
    const QString toHere = QStringLiteral("您目前使用的数据库是网络中其它计算机上的，您确定将备份存放在您的计算机上？");
    const struct {
        const char *path;
        bool lan;
        QString question;
    } places[] = {
        {"D:\\备份", false, {}},          {"\\\\主机\\共享", false, toOther}, {"Z:\\backup\\", false, toOther},
        {"/home/hr/备份", true, toHere}, {"Z:\\backup\\", true, {}},        {"\\\\主机\\共享", true, {}},
    };
    for (const auto &p : places)
        EXPECT_EQ(backupPlaceQuestion(QString::fromUtf8(p.path), p.lan), p.question) << p.path << " " << p.lan;

    // Remote gives the Z: backup folder and an unknown type gives no value; an empty type gives
    // the local database/backup folder in native separators.
    EXPECT_EQ(defaultBackupFolderFor(QStringLiteral("Remote")), QStringLiteral("Z:\\backup\\"));
    EXPECT_FALSE(defaultBackupFolderFor(QStringLiteral("Other")));
    EXPECT_TRUE(defaultBackupFolderFor(QString())->endsWith(QDir::toNativeSeparators(QStringLiteral("database/backup"))));

    // A name with ten digits before pelora.mbk is accepted; one without pelora.mbk, or with
    // nothing before it, is not.
    EXPECT_TRUE(isBackupFileChoice(QStringLiteral("/b/2024051709pelora.mbk")));
    EXPECT_FALSE(isBackupFileChoice(QStringLiteral("/b/2024051709.mbk")));
    EXPECT_FALSE(isBackupFileChoice(QStringLiteral("pelora.mbk")));
}

TEST_F(MaintenanceCommands, BackupTellsWhereItIsAndAMissingFolderWritesNothing)
{
    // Only the length of this name is compared below.
    const QString expectedName = data::backupFileName(QDateTime::currentDateTime());
    backupDatabase();
    ASSERT_EQ(ui.messages.size(), 1u);
    // The hour may have turned over between the backup and the expected name.
    const QString name = backups().value(0);
    EXPECT_EQ(backups().size(), 1);
    EXPECT_EQ(name.size(), expectedName.size());
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("备份文件（") + name + QStringLiteral("）\n已存放在 ")
                                       + QDir::toNativeSeparators(backupFolder()) + QStringLiteral(" 文件夹内。"));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("数据备份"));
    EXPECT_EQ(ui.messages[0].icon, Icon::Warning);

    ui.clear();
    // With the backup setting pointed at a folder that does not exist, the backup fails with a
    // path message and the folder is not created.
    data::saveSetting(data::setting::BackupAddress, inst.folder() + QStringLiteral("/没有的文件夹"));
    backupDatabase();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("备份文件的存放位置错误，本次备份失败。\n"
                                                  "请以系统管理员身份登录，重新设定备份文件位置。然后再作备份。"));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("路径出错"));
    EXPECT_FALSE(QDir(inst.folder() + QStringLiteral("/没有的文件夹")).exists());
}

TEST_F(MaintenanceCommands, RestoreAsksTwiceAndPutsTheBackupBack)
{
    // It starts from an installation on the database file.
    PELORA_FILE_ENGINE_ONLY();
    const QString backup = backupFolder() + QStringLiteral("/2024051709pelora.mbk");
    // A real backup of the three-row database is made and then 基本表 is emptied, so a successful
    // restore shows up as three rows again.
    data::backupDatabase(inst.databaseFile(), backup);
    inst.connect()->execute(Query("DELETE FROM 基本表"));

    // Cancel at the first question, a cancelled file dialog, a file that
    // is no backup: nothing happens and nothing more is asked.
    ui.answer(Answer::Cancel);
    restoreDatabase();
    ui.answer(Answer::Ok);
    ui.answerFile(std::nullopt);
    restoreDatabase();
    ui.answer(Answer::Ok);
    ui.answerFile(inst.folder() + QStringLiteral("/database/pelora.mdb"));
    restoreDatabase();
    EXPECT_EQ(employees(), 0);
    // Three messages in all: each of the three attempts showed only the first warning.
    EXPECT_EQ(ui.messages.size(), 3u);

    ui.clear();
    // Answers are queued in the order restoreDatabase asks for them: the warning, the file dialog,
    // then the confirmation.
    ui.answer(Answer::Ok);
    ui.answerFile(backup);
    ui.answer(Answer::Ok);
    restoreDatabase();
    EXPECT_EQ(employees(), 3);
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("恢复数据库操作要谨慎。如果选择确定恢复，当前数据库内容将彻底丢失！\n\n"
                                                  "确定要恢复数据吗？"));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("警告"));
    EXPECT_EQ(ui.messages[0].buttons, Buttons::OkCancel);
    EXPECT_EQ(ui.messages[1].text, QStringLiteral("是否将备份  “") + QDir::toNativeSeparators(backup)
                                       + QStringLiteral("” 复盖当前数据库？\n\n确认该备份文件吗？"));
    EXPECT_EQ(ui.messages[2].text,
              QStringLiteral("数据库已恢复，所用的备份文件是 “") + QDir::toNativeSeparators(backup) + QStringLiteral("”。"));
    EXPECT_EQ(ui.messages[2].title, QStringLiteral("数据恢复"));
    ASSERT_EQ(ui.files.size(), 1u);
    // Only one file dialog was shown, and this is its filter.
    EXPECT_EQ(ui.files[0].filter, QStringLiteral("All Files (朔岚备份库)|??????????pelora.mbk"));

    // A damaged backup is refused with the database untouched, and said so.
    ui.clear();
    {
        QFile f(backup);
        // The backup is overwritten with 20000 bytes of 'x', so it no longer holds a database and
        // the restore has to refuse it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(20000, 'x'));
    }
    ui.answer(Answer::Ok);
    ui.answerFile(backup);
    ui.answer(Answer::Ok);
    restoreDatabase();
    EXPECT_EQ(employees(), 3);
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_TRUE(ui.messages[2].text.endsWith(QStringLiteral("当前数据库没有改变。")));
}

// A backup made on another computer does not open with this installation's
// key: the restore asks for that installation's key file and goes on with
// it; no key chosen, or one that does not open it either, is told with the
// database as it was.
TEST_F(MaintenanceCommands, RestoreAsksForTheKeyFileOfABackupFromAnotherInstallation)
{
    PELORA_FILE_ENGINE_ONLY();
    const QString backup = backupFolder() + QStringLiteral("/2024051709pelora.mbk");
    data::backupDatabase(inst.databaseFile(), backup);
    // The backup is rekeyed with a newly generated key, so this installation's own key no longer
    // opens it.
    const QByteArray other = data::generateDatabasePassword();
    {
        auto b = data::Connection::open({backup, data::readDatabasePassword(inst.databaseFile()), false});
        b->executeScript(QStringLiteral("PRAGMA rekey = \"%1\";").arg(QString::fromLatin1(other)));
    }
    // One key file holds the backup's new key, and the other holds a random key that opens nothing
    // here.
    const QString key = inst.folder() + QStringLiteral("/other/pelora.key");
    data::writePasswordFile(key, other);
    const QString wrongKey = inst.folder() + QStringLiteral("/wrong/pelora.key");
    data::writePasswordFile(wrongKey, data::generateDatabasePassword());
    inst.connect()->execute(Query("DELETE FROM 基本表"));

    const struct {
        std::optional<QString> keyFile;
        const char *told;
        qint64 employeesAfter;
    } cases[] = {
        {std::nullopt, "不能用本安装的密钥打开，没有恢复。", 0},
        {wrongKey, "也不能用密钥文件", 0},
        {key, "数据库已恢复，所用的备份文件是", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.told);
        ui.clear();
        ui.answer(Answer::Ok);
        ui.answerFile(backup);
        ui.answer(Answer::Ok);
        ui.answerFile(c.keyFile);
        restoreDatabase();
        EXPECT_EQ(employees(), c.employeesAfter);
        ASSERT_EQ(ui.files.size(), 2u);
        // The second file dialog is the key file request, and its title names pelora.key.
        EXPECT_TRUE(ui.files[1].title.contains(QStringLiteral("pelora.key")));
        ASSERT_EQ(ui.messages.size(), 3u);
        EXPECT_TRUE(ui.messages[2].text.contains(QString::fromUtf8(c.told))) << ui.messages[2].text.toStdString();
        // The key itself must never appear in the message.
        EXPECT_FALSE(ui.messages[2].text.contains(QString::fromLatin1(other)));
    }
}

TEST_F(MaintenanceCommands, CompactionTellsItsSuccessAndAMissingFile)
{
    CompactDB();
    ASSERT_EQ(ui.messages.size(), 1u);
    // Compaction reports the local database file in native separators and keeps all three rows.
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("数据库 (") + QDir::toNativeSeparators(data::localDatabaseFile())
                                       + QStringLiteral(") 压缩成功！"));
    EXPECT_EQ(employees(), 3);

    ui.clear();
    const QString aside = inst.databaseFile() + QStringLiteral(".aside");
    // The file is moved aside for the second compaction and put back immediately afterwards,
    // before the check of the message, so a failing expectation never leaves the installation
    // without its file.
    ASSERT_TRUE(QFile::rename(inst.databaseFile(), aside));
    CompactDB();
    ASSERT_TRUE(QFile::rename(aside, inst.databaseFile()));
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("数据库名称或路径不正确. 请重试!\n")});
}

TEST_F(MaintenanceCommands, InitialisationEmptiesTheArchiveOnlyAfterYes)
{
    // A selected employee is set so that the Yes case can show initialisation clearing it.
    appContext().selectedEmployeeNo = QStringLiteral("000001");
    // No keeps all three rows; the question is a critical box with no title that defaults to No.
    ui.answer(Answer::No);
    initialiseDatabase();
    EXPECT_EQ(employees(), 3);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("警告：数据初始化将彻底丢失数据。\n是否继续？"));
    EXPECT_EQ(ui.messages[0].icon, Icon::Critical);
    EXPECT_EQ(ui.messages[0].defaultAnswer, Answer::No);
    EXPECT_TRUE(ui.messages[0].title.isEmpty());

    ui.answer(Answer::Yes);
    initialiseDatabase();
    EXPECT_EQ(employees(), 0);
    EXPECT_TRUE(appContext().selectedEmployeeNo.isEmpty());
    // The department table still has rows after initialisation, so it is not left empty.
    EXPECT_GT(inst.connect()->scalar(Query("SELECT count(*) FROM 部门表")).toInteger(), 0);
}

TEST_F(MaintenanceCommands, BackupFolderDialogRefusesBadPathsAndAsksAboutTheNetwork)
{
    // It starts from an installation on the database file.
    PELORA_FILE_ENGINE_ONLY();
    // The stored path fills the path box when the dialog opens.
    data::saveSetting(data::setting::BackupAddress, QStringLiteral("/srv/备份"));
    dlgDirector d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("设定备份路径"));
    EXPECT_EQ(d.pathBox()->text(), QStringLiteral("/srv/备份"));

    // A host without a share is refused with one message and nothing is stored.
    d.pathBox()->setText(QStringLiteral("\\\\主机"));
    d.cmdOK_Click();
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("备份路径无效。")});
    EXPECT_EQ(data::getSetting(data::setting::BackupAddress), QStringLiteral("/srv/备份"));

    // From a local database a UNC path raises the network question: No keeps the old path, and Yes
    // stores the new one.
    d.pathBox()->setText(QStringLiteral("\\\\主机\\共享"));
    ui.answer(Answer::No);
    d.cmdOK_Click();
    EXPECT_EQ(data::getSetting(data::setting::BackupAddress), QStringLiteral("/srv/备份"));
    ui.answer(Answer::Yes);
    d.cmdOK_Click();
    EXPECT_EQ(data::getSetting(data::setting::BackupAddress), QStringLiteral("\\\\主机\\共享"));

    // The default button fills the box with the default backup folder in native separators.
    d.cmdDefault_Click();
    EXPECT_EQ(d.pathBox()->text(), QDir::toNativeSeparators(data::defaultBackupFolder()));
}

TEST_F(MaintenanceCommands, DataSourceDialogWithoutAMappingRefusesEmptyNamesThenConfigures)
{
    // It starts from an installation on the database file.
    PELORA_FILE_ENGINE_ONLY();
    // Opened from the menu with no mapping, the dialog does not count as configured and has option
    // 0 checked.
    dlgdataErr d(dlgdataErr::Opened::FromMenu);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("数据源配置"));
    EXPECT_FALSE(d.countsAsConfigured());
    EXPECT_TRUE(d.option(0)->isChecked());

    // The first option without a configuration behaves as the second.
    d.cmdOK_Click();
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("远程计算机名和用户名不能为空。")});
    EXPECT_TRUE(d.option(1)->isChecked());
    // ended stays 0, because an entry that is refused does not end the program.
    EXPECT_EQ(ended, 0);

    ui.clear();
    d.hostBox()->setText(QStringLiteral("人事主机"));
    d.userBox()->setText(QStringLiteral("张会计"));
    // With a host and a user filled in, OK stores the Remote type, the host as the remote path, a
    // mapping to the host's database share for that user and a registered data source, then ends
    // the program once.
    d.cmdOK_Click();
    EXPECT_EQ(ended, 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(
        QStringLiteral("远程数据库已经配置完成，您必须重新启动  Windows  才能生效。\n\n快速重新启动 Windows 方法：")));
    EXPECT_EQ(data::getSetting(data::setting::DataType), QStringLiteral("Remote"));
    EXPECT_EQ(data::getSetting(data::setting::RemotePath), QStringLiteral("人事主机"));
    const data::DriveMapping mapping = data::readDriveMapping();
    EXPECT_EQ(mapping.remotePath, QStringLiteral("\\\\人事主机\\database"));
    EXPECT_EQ(mapping.userName, QStringLiteral("张会计"));
    ASSERT_TRUE(data::registeredDataSource());
    EXPECT_EQ(data::registeredDataSource()->description, QStringLiteral("朔岚数据远程ODBC配置"));

    // Opened again, the mapping fills the boxes; "local only" goes back.
    ui.clear();
    // Opened after a failed opening, the dialog has a different title, and the stored mapping
    // makes it count as configured with the host box filled.
    dlgdataErr again(dlgdataErr::Opened::AfterFailedOpening);
    EXPECT_EQ(again.windowTitle(), QStringLiteral("数据源出错"));
    EXPECT_TRUE(again.countsAsConfigured());
    EXPECT_EQ(again.hostBox()->text(), QStringLiteral("人事主机"));
    // Option 2 switches back to Local, shows the restart message and ends the program a second
    // time.
    again.option(2)->setChecked(true);
    again.cmdOK_Click();
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("改变数据库后必须退出后重新启动《朔岚人事工资》。")});
    EXPECT_EQ(data::getSetting(data::setting::DataType), QStringLiteral("Local"));
    EXPECT_EQ(ended, 2);
}

TEST_F(MaintenanceCommands, AFailedOpeningAtLoginShowsTheDataSourceDialog)
{
    // It starts from an installation on the database file.
    PELORA_FILE_ENGINE_ONLY();
    // The database file is removed, so opening fails at login and the data-source dialog is shown;
    // the script records its title and returns 0.
    registerMaintenanceCommands();
    ASSERT_TRUE(QFile::remove(inst.databaseFile()));
    test::ModalScript windows;
    QString caption;
    windows.expect(QStringLiteral("dlgdataErr"), [&](QWidget *w) {
        caption = w->windowTitle();
        return 0;
    });
    EXPECT_EQ(showLogin(), LoginOutcome::DatabaseUnavailable);
    // The dialog handler is reset after login so that it does not outlive this test.
    dataSourceErrorDialog() = nullptr;
    EXPECT_EQ(caption, QStringLiteral("数据源出错"));
    EXPECT_EQ(ui.messages.size(), 1u) << "the engine's description first";
}

namespace {

// A database of its own on the throw-away test server.
data::ServerTarget testServer()
{
    // Asks the test support for a fresh database; when none is available the test is marked failed
    // with the reason, and an empty ServerTarget is returned.
    QString whyNot;
    const auto server = test::freshPostgresDatabase(&whyNot);
    if (!server)
        ADD_FAILURE() << whyNot.toStdString();
    return server.value_or(data::ServerTarget{});
}

QByteArray keyFileText()
{
    // Reads the whole server password file, or gives an empty array when it cannot be opened.
    QFile f(data::serverPasswordFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(MaintenanceCommands, DataSourceDialogRefusesIncompleteServerFieldsAndStoresNothing)
{
    // It starts from an installation on the database file.
    PELORA_FILE_ENGINE_ONLY();
    dlgdataErr d(dlgdataErr::Opened::FromMenu);
    // Outside server mode, option 0 is checked and the server boxes stay disabled until option 3
    // is chosen; the port box starts at 5432, and box 4 hides what is typed.
    EXPECT_TRUE(d.option(0)->isChecked()) << "not in server mode";
    EXPECT_FALSE(d.serverBox(0)->isEnabled());
    EXPECT_EQ(d.serverBox(1)->text(), QStringLiteral("5432"));
    EXPECT_EQ(d.serverBox(4)->echoMode(), QLineEdit::Password);
    d.option(3)->setChecked(true);
    EXPECT_TRUE(d.serverBox(0)->isEnabled());
    // The dialog is shown and made active so that hasFocus can be checked after each refusal.
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));

    const QString empty = QStringLiteral("数据库服务器、数据库名和用户名不能为空。");
    const struct {
        const char *host, *port, *database, *user;
        QString message;
        int focused;
    } cases[] = {
        {"", "5432", "pelora", "hr", empty, 0},
        {"db.example", "5432", " ", "hr", empty, 2},
        {"db.example", "5432", "pelora", "", empty, 3},
        {"db.example", "abc", "pelora", "hr", QStringLiteral("端口应为 1 到 65535 之间的整数。"), 1},
        {"db.example", "70000", "pelora", "hr", QStringLiteral("端口应为 1 到 65535 之间的整数。"), 1},
    };
    for (const auto &c : cases) {
        const char *texts[4] = {c.host, c.port, c.database, c.user};
        for (int i = 0; i < 4; ++i)
            d.serverBox(i)->setText(QString::fromUtf8(texts[i]));
        ui.clear();
        d.cmdOK_Click();
        EXPECT_EQ(ui.messageTexts(), QStringList{c.message}) << c.host << "/" << c.port;
        EXPECT_TRUE(d.serverBox(c.focused)->hasFocus()) << c.host << "/" << c.port;
    }
    // None of the refused cases stored anything: the program did not end, the data type is still
    // unset, and no password file was written.
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(data::getSetting(data::setting::DataType).isEmpty());
    EXPECT_FALSE(QFile::exists(data::serverPasswordFile()));
}

TEST_F(MaintenanceCommands, DataSourceDialogTriesTheServerBeforeItSwitchesToIt)
{
    // It starts from an installation on the database file.
    PELORA_FILE_ENGINE_ONLY();
    const data::ServerTarget server = testServer();
    const QByteArray wrong = "Not-The-Password";
    // A database of this system on the server.
    {
        // The schema and initial content are created on the server, and the admin connection
        // closes at the end of the block.
        auto admin = data::PostgresConnection::open(server);
        data::createSchema(*admin);
        data::insertInitialContent(*admin, QStringLiteral("服务器公司"), QString());
    }
    dlgdataErr d(dlgdataErr::Opened::FromMenu);
    d.option(3)->setChecked(true);
    d.serverBox(0)->setText(server.host);
    d.serverBox(1)->setText(QString::number(server.port));
    d.serverBox(2)->setText(server.database);
    d.serverBox(3)->setText(server.user);
    d.serverBox(4)->setText(QString::fromUtf8(wrong));

    // A wrong password is told at once; "No" keeps everything as it was.
    ui.answer(Answer::No);
    d.cmdOK_Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("用户名或密码不对"))) << ui.messages[0].text.toStdString();
    EXPECT_TRUE(ui.messages[0].text.endsWith(QStringLiteral("仍然保存这些设置吗？")));
    EXPECT_FALSE(ui.messages[0].text.contains(QString::fromUtf8(wrong)));
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(QFile::exists(data::serverPasswordFile()));
    EXPECT_TRUE(data::getSetting(data::setting::DataType).isEmpty());

    // The right one: stored, and the program ends to start in server mode.
    ui.clear();
    // With the right password, OK asks nothing, shows the restart message and ends the program.
    d.serverBox(4)->setText(QString::fromUtf8(server.password));
    d.cmdOK_Click();
    EXPECT_EQ(ended, 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("改变数据库后必须退出后重新启动《朔岚人事工资》。")));
    EXPECT_FALSE(ui.messages[0].text.contains(QString::fromUtf8(server.password)));
    EXPECT_EQ(data::currentMode(), data::DataMode::Server);
    EXPECT_EQ(data::serverTargetFromSettings().describe(), server.describe());
    // The password is kept only in the key file, followed by a newline, and never in the settings
    // file.
    EXPECT_EQ(keyFileText(), server.password + '\n');
    QFile settings(data::settingsFile());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_FALSE(settings.readAll().contains(server.password));
    ASSERT_TRUE(data::registeredDataSource());
    EXPECT_EQ(data::registeredDataSource()->dbq, server.describe());
    // The newly registered data source opens the server, where 用户管理 holds the single row from the
    // initial content.
    EXPECT_EQ(data::openConnection()->scalar(Query("SELECT count(*) FROM 用户管理")).toInteger(), 1);

    // Opened again: the server option with the stored server; the password is
    // not shown, and an empty box keeps the stored one.
    ui.clear();
    dlgdataErr again(dlgdataErr::Opened::AfterFailedOpening);
    EXPECT_TRUE(again.option(3)->isChecked());
    EXPECT_TRUE(again.serverBox(0)->isEnabled());
    EXPECT_EQ(again.serverBox(0)->text(), server.host);
    EXPECT_EQ(again.serverBox(2)->text(), server.database);
    EXPECT_EQ(again.serverBox(3)->text(), server.user);
    // The password box starts empty with a placeholder; OK with it empty keeps the stored
    // password, which still opens the server, so no question is asked and the key file is
    // unchanged.
    EXPECT_TRUE(again.serverBox(4)->text().isEmpty());
    EXPECT_FALSE(again.serverBox(4)->placeholderText().isEmpty());
    again.cmdOK_Click();
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(ui.messages.size(), 1u) << "no question: the stored password still opens the server";
    EXPECT_EQ(keyFileText(), server.password + '\n');
}

TEST_F(MaintenanceCommands, AServerThatRefusesTheLoginShowsTheDialogWithTheServerChosen)
{
    // It starts from an installation on the database file.
    PELORA_FILE_ENGINE_ONLY();
    data::ServerTarget server = testServer();
    // Server settings are saved with a wrong password, so login fails against the server.
    server.password = "Not-The-Password";
    data::saveSetting(data::setting::DataType, QStringLiteral("Server"));
    data::saveServerSettings(server);
    data::writeServerPassword(server.password);
    data::clearDataSourceRegistration();
    registerMaintenanceCommands();
    test::ModalScript windows;
    bool serverChosen = false;
    windows.expect(QStringLiteral("dlgdataErr"), [&](QWidget *w) {
        serverChosen = static_cast<dlgdataErr *>(w)->option(3)->isChecked();
        return 0;
    });
    // The dialog appears with option 3 checked, after one message about the user name or password
    // that never contains the password.
    EXPECT_EQ(showLogin(), LoginOutcome::DatabaseUnavailable);
    dataSourceErrorDialog() = nullptr;
    data::clearDataSourceRegistration();
    EXPECT_TRUE(serverChosen);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("用户名或密码不对"))) << ui.messages[0].text.toStdString();
    EXPECT_FALSE(ui.messages[0].text.contains(QString::fromUtf8(server.password)));
}

TEST_F(MaintenanceCommands, TheBackupMenuCommandSavesAServerDatabaseAndTheRestoreLeavesTheServerAlone)
{
    // It starts from an installation on the database file.
    PELORA_FILE_ENGINE_ONLY();
    const data::ServerTarget server = testServer();
    {
        auto c = data::PostgresConnection::open(server);
        data::createSchema(*c);
        data::insertInitialContent(*c, QStringLiteral("服务器公司"), QString());
        test::insertStaff(*c, 5);
    }
    data::saveSetting(data::setting::DataType, QStringLiteral("Server"));
    data::saveServerSettings(server);
    data::writeServerPassword(server.password);
    data::clearDataSourceRegistration();

    // With a server database of five staff rows as the current source, the backup writes one file
    // into the backup folder.
    backupDatabase();
    ASSERT_EQ(ui.messages.size(), 1u);
    ASSERT_EQ(backups().size(), 1);
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("备份文件（") + backups()[0])) << ui.messages[0].text.toStdString();
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("数据备份"));
    const QString backup = backupFolder() + u'/' + backups()[0];

    // The restore's last message, both questions answered OK.
    const auto restoreFrom = [&](const QString &file) {
        ui.clear();
        ui.answer(Answer::Ok);
        ui.answerFile(file);
        ui.answer(Answer::Ok);
        restoreDatabase();
        return ui.messages.size() == 3u ? ui.messages[2].text : QStringLiteral("(%1 boxes)").arg(ui.messages.size());
    };

    // Into the server no restore; the file installation takes the backup.
    const QString refused = restoreFrom(backup);
    EXPECT_TRUE(refused.endsWith(QStringLiteral("当前数据库没有改变。"))) << refused.toStdString();
    EXPECT_EQ(data::PostgresConnection::open(server)->scalar(Query("SELECT count(*) FROM 基本表")).toInteger(), 5);

    // After switching the data type to Local, the same backup restores into the file database,
    // which then has five rows.
    data::saveSetting(data::setting::DataType, QStringLiteral("Local"));
    const QString restored = restoreFrom(backup);
    EXPECT_TRUE(restored.startsWith(QStringLiteral("数据库已恢复"))) << restored.toStdString();
    EXPECT_EQ(employees(), 5);
    // Registration is cleared so that the data source from this test does not carry over into the
    // next one.
    data::clearDataSourceRegistration();
}
