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
    qint64 employees() { return inst.connect()->scalar(Query("SELECT count(*) FROM 基本表")).toInteger(); }
    QString backupFolder() const { return inst.folder() + QStringLiteral("/database/backup"); }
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

    EXPECT_EQ(defaultBackupFolderFor(QStringLiteral("Remote")), QStringLiteral("Z:\\backup\\"));
    EXPECT_FALSE(defaultBackupFolderFor(QStringLiteral("Other")));
    EXPECT_TRUE(defaultBackupFolderFor(QString())->endsWith(QDir::toNativeSeparators(QStringLiteral("database/backup"))));

    EXPECT_TRUE(isBackupFileChoice(QStringLiteral("/b/2024051709pelora.mbk")));
    EXPECT_FALSE(isBackupFileChoice(QStringLiteral("/b/2024051709.mbk")));
    EXPECT_FALSE(isBackupFileChoice(QStringLiteral("pelora.mbk")));
}

TEST_F(MaintenanceCommands, BackupTellsWhereItIsAndAMissingFolderWritesNothing)
{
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
    const QString backup = backupFolder() + QStringLiteral("/2024051709pelora.mbk");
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
    EXPECT_EQ(ui.messages.size(), 3u);

    ui.clear();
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
    EXPECT_EQ(ui.files[0].filter, QStringLiteral("All Files (朔岚备份库)|??????????pelora.mbk"));

    // A damaged backup is refused with the database untouched, and said so.
    ui.clear();
    {
        QFile f(backup);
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

TEST_F(MaintenanceCommands, CompactionTellsItsSuccessAndAMissingFile)
{
    CompactDB();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("数据库 (") + QDir::toNativeSeparators(data::localDatabaseFile())
                                       + QStringLiteral(") 压缩成功！"));
    EXPECT_EQ(employees(), 3);

    ui.clear();
    const QString aside = inst.databaseFile() + QStringLiteral(".aside");
    ASSERT_TRUE(QFile::rename(inst.databaseFile(), aside));
    CompactDB();
    ASSERT_TRUE(QFile::rename(aside, inst.databaseFile()));
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("数据库名称或路径不正确. 请重试!\n")});
}

TEST_F(MaintenanceCommands, InitialisationEmptiesTheArchiveOnlyAfterYes)
{
    appContext().selectedEmployeeNo = QStringLiteral("000001");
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
    EXPECT_GT(inst.connect()->scalar(Query("SELECT count(*) FROM 部门表")).toInteger(), 0);
}

TEST_F(MaintenanceCommands, BackupFolderDialogRefusesBadPathsAndAsksAboutTheNetwork)
{
    data::saveSetting(data::setting::BackupAddress, QStringLiteral("/srv/备份"));
    dlgDirector d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("设定备份路径"));
    EXPECT_EQ(d.pathBox()->text(), QStringLiteral("/srv/备份"));

    d.pathBox()->setText(QStringLiteral("\\\\主机"));
    d.cmdOK_Click();
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("备份路径无效。")});
    EXPECT_EQ(data::getSetting(data::setting::BackupAddress), QStringLiteral("/srv/备份"));

    d.pathBox()->setText(QStringLiteral("\\\\主机\\共享"));
    ui.answer(Answer::No);
    d.cmdOK_Click();
    EXPECT_EQ(data::getSetting(data::setting::BackupAddress), QStringLiteral("/srv/备份"));
    ui.answer(Answer::Yes);
    d.cmdOK_Click();
    EXPECT_EQ(data::getSetting(data::setting::BackupAddress), QStringLiteral("\\\\主机\\共享"));

    d.cmdDefault_Click();
    EXPECT_EQ(d.pathBox()->text(), QDir::toNativeSeparators(data::defaultBackupFolder()));
}

TEST_F(MaintenanceCommands, DataSourceDialogWithoutAMappingRefusesEmptyNamesThenConfigures)
{
    dlgdataErr d(dlgdataErr::Opened::FromMenu);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("数据源配置"));
    EXPECT_FALSE(d.countsAsConfigured());
    EXPECT_TRUE(d.option(0)->isChecked());

    // The first option without a configuration behaves as the second.
    d.cmdOK_Click();
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("远程计算机名和用户名不能为空。")});
    EXPECT_TRUE(d.option(1)->isChecked());
    EXPECT_EQ(ended, 0);

    ui.clear();
    d.hostBox()->setText(QStringLiteral("人事主机"));
    d.userBox()->setText(QStringLiteral("张会计"));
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
    dlgdataErr again(dlgdataErr::Opened::AfterFailedOpening);
    EXPECT_EQ(again.windowTitle(), QStringLiteral("数据源出错"));
    EXPECT_TRUE(again.countsAsConfigured());
    EXPECT_EQ(again.hostBox()->text(), QStringLiteral("人事主机"));
    again.option(2)->setChecked(true);
    again.cmdOK_Click();
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("改变数据库后必须退出后重新启动《朔岚人事工资》。")});
    EXPECT_EQ(data::getSetting(data::setting::DataType), QStringLiteral("Local"));
    EXPECT_EQ(ended, 2);
}

TEST_F(MaintenanceCommands, AFailedOpeningAtLoginShowsTheDataSourceDialog)
{
    registerMaintenanceCommands();
    ASSERT_TRUE(QFile::remove(inst.databaseFile()));
    test::ModalScript windows;
    QString caption;
    windows.expect(QStringLiteral("dlgdataErr"), [&](QWidget *w) {
        caption = w->windowTitle();
        return 0;
    });
    EXPECT_EQ(showLogin(), LoginOutcome::DatabaseUnavailable);
    dataSourceErrorDialog() = nullptr;
    EXPECT_EQ(caption, QStringLiteral("数据源出错"));
    EXPECT_EQ(ui.messages.size(), 1u) << "the engine's description first";
}
