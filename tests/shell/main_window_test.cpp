/*
 * Tests the main window's menu rules and what the window does on loading, activation and menu
 * commands. The menu table is checked on its own through menuItem and menuItemEnabled, against an
 * AppContext built from a list of rights. The window tests drive MDIForm1 through load, activate
 * and trigger on the fixture's installation. They read the results back from the shared
 * appContext(), the stored settings, the database, and the fixture's recorded messages, file
 * dialogs, openings and beeps. Each window test starts from SetUp's logged-in state with rights 1
 * to 6 granted, and the command registry is cleared before and after so commands registered by one
 * test never reach the next.
 */
#include "data/connection.h"
#include "data/data_source.h"
#include "data/dates.h"
#include "data/settings.h"
#include "shell/app_context.h"
#include "shell/commands.h"
#include "shell/menu_table.h"
#include "shell/startup.h"
#include "shell/ui/MDIForm1.h"
#include "shell/ui/frmHelp.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace pelora;
using namespace pelora::shell;

namespace {

// Builds a fresh AppContext with only the listed right numbers set to true and every other field
// at its default; an empty list sets no rights at all.
AppContext withRights(std::initializer_list<int> rights)
{
    AppContext ctx;
    for (int r : rights)
        ctx.userRights[r] = true;
    return ctx;
}

TEST(MenuTable, EachItemFollowsItsRule)
{
    // Each row names a menu item, the rights granted, whether LAN mode is on and the expected
    // result; std::nullopt expects menuItemEnabled to give no value at all for that item, as for
    // m100.
    const struct {
        const char *item;
        std::initializer_list<int> rights;
        bool lan;
        std::optional<bool> enabled;
    } cases[] = {
        {"mnuBrowse", {}, false, true},
        {"mnuPersonAdd", {}, false, false},
        {"mnuPersonAdd", {2}, false, true},
        {"mnuRecover", {2}, false, false},
        {"mnuRecover", {3}, false, true},
        {"mnuOptimizeData", {6}, false, true},
        {"mnuOptimizeData", {1, 2, 3, 4, 5, 6}, true, false},
        {"mnuWebData", {6}, true, true},
        {"mGz", {4}, false, true},
        {"mGz", {1}, false, true},
        {"mGz", {2}, false, false},
        {"mnuBankNum", {4}, false, false},
        {"mnuBankNum", {1}, false, true},
        {"mnuBankNum", {1, 4}, false, true},
        {"mnuBankNum", {1, 2, 3, 4, 5, 6}, false, true},
        {"mnuBankNum", {2, 3, 5, 6}, false, false},
        {"mnuToformal", {1}, false, true},
        {"mnuContractBrowse", {}, false, true},
        {"mzt", {1, 2, 3, 4, 5, 6}, false, false},
        {"mGz_taxset", {1, 4}, false, false},
        {"m100", {}, false, std::nullopt},
        {"mnuUserManage", {}, false, true},
    };
    for (const auto &c : cases) {
        const MenuItem *item = menuItem(QString::fromLatin1(c.item));
        // ASSERT_NE stops at the first name missing from the table, because the next line
        // dereferences the pointer.
        ASSERT_NE(item, nullptr) << c.item;
        EXPECT_EQ(menuItemEnabled(*item, withRights(c.rights), c.lan), c.enabled) << c.item;
    }
}

TEST(MenuTable, HasEveryShortcutAndParentBeforeChild)
{
    const std::pair<const char *, const char *> shortcuts[] = {
        {"mnuBrowse", "F2"}, {"mnuChangeBrowse", "F3"}, {"mnuContractBrowse", "F4"},
        {"mnuTrainManage", "F5"}, {"numJCJLWH", "F6"}, {"mnuQuery", "F7"}, {"mnuExit", "Ctrl+Q"}};
    // menuItem's result is dereferenced unchecked here, so every listed name must exist in the
    // table.
    for (const auto &[item, key] : shortcuts)
        EXPECT_EQ(menuItem(QString::fromLatin1(item))->shortcut, QString::fromLatin1(key));
    // Walks the table in its order, collecting names: a child whose parent has not appeared
    // earlier fails, so parents must be listed before their children, and items with an empty
    // parent skip the check.
    QStringList seen;
    for (const MenuItem &m : mainMenuTable()) {
        if (!m.parent.isEmpty()) {
            EXPECT_TRUE(seen.contains(m.parent)) << m.name.toStdString();
        }
        seen << m.name;
    }
}

class MainWindowTest : public test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The registry is cleared before the data source is registered, so no command from an
        // earlier test is left over.
        clearCommands();
        data::registerDataSourceForCurrentMode();
        AppContext &ctx = appContext();
        // The caption for the local mode is set here; the LAN test recomputes it after it
        // registers the data source again.
        ctx.databaseMenuCaption = data::databaseMenuCaption(data::DataMode::Local);
        ctx.loggedIn = true;
        ctx.currentUser = QStringLiteral("系统管理员");
        ctx.loginCaption = QStringLiteral("   登录人员：系统管理员");
        for (int i = 1; i <= 6; ++i)
            ctx.userRights[i] = true;
    }
    void TearDown() override
    {
        clearCommands();
        WindowTest::TearDown();
    }
};

TEST_F(MainWindowTest, LoadingReadsSettingsAndCompanyAndRecomputesAges)
{
    // A non-numeric birthday day count is stored so that load has to fall back, and the
    // expectation below is 0.
    data::saveSetting(data::setting::BirthdayDays, QStringLiteral("abc"));
    data::saveSetting(data::setting::ContractDays, QStringLiteral("30"));
    data::saveSetting(data::setting::ContractAlarm, QStringLiteral("True"));
    test::EmployeeRow("000001").born("1990-12-31").insert(inst);
    // Born 1990-12-31 with today fixed at 2024-05-17, the expected age is 2024 - 1990 = 34 even
    // though the December birthday has not yet come, so the recomputed age is the plain difference
    // of the years.
    setToday(QDate(2024, 5, 17));
    MDIForm1 w;
    w.load();
    const AppContext &ctx = appContext();
    EXPECT_EQ(ctx.birthdayDays, 0);
    EXPECT_EQ(ctx.contractDays, 30);
    // Probation days, attendance day and period are not saved in this test, so these are the
    // values load gives without them; periodEnd follows the fixed today.
    EXPECT_EQ(ctx.probationDays, 7);
    EXPECT_TRUE(ctx.contractAlarmOn);
    EXPECT_EQ(ctx.attendanceDay, 31);
    EXPECT_EQ(ctx.periodStart, QDate(2000, 1, 1));
    EXPECT_EQ(ctx.periodEnd, QDate(2024, 5, 17));
    EXPECT_EQ(ctx.companyName, QStringLiteral("测试公司"));
    EXPECT_EQ(w.menuAction(QStringLiteral("mnuWebData"))->text(), QStringLiteral("选择网络数据库"));
    EXPECT_EQ(inst.connect()->scalar(data::Query("SELECT 年龄 FROM 基本表")).toInteger(), 34);
}

TEST_F(MainWindowTest, WithoutARootRowEveryTreeReadsAllDepartments)
{
    // A root row (级别 '0') whose name is only spaces is treated like a missing one: both give the
    // all-departments name.
    inst.connect()->execute(data::Query("UPDATE 部门表 SET 部门名称 = '   ' WHERE 级别 = '0'"));
    MDIForm1 w;
    w.load();
    EXPECT_EQ(appContext().companyName, QStringLiteral("所有部门"));
    inst.connect()->execute(data::Query("DELETE FROM 部门表 WHERE 级别 = '0'"));
    // load runs a second time on the same window, so a reload rereads the department table instead
    // of keeping the earlier name.
    w.load();
    EXPECT_EQ(appContext().companyName, QStringLiteral("所有部门"));
}

TEST_F(MainWindowTest, ActivationAppliesRightsAndCaption)
{
    AppContext &ctx = appContext();
    // The rights granted in SetUp are dropped and only BrowseRight is granted, so the enable
    // states below show what that single right allows.
    ctx.userRights = {};
    ctx.userRights[BrowseRight] = true;
    MDIForm1 w;
    w.load();
    w.activate();
    // The expected title is built from the fixture's company name and the database and login
    // captions set in SetUp.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("朔岚人事管理 .. 测试公司..本机数据库..     登录人员：系统管理员"));
    EXPECT_TRUE(w.menuAction(QStringLiteral("mGz"))->isEnabled());
    EXPECT_FALSE(w.menuAction(QStringLiteral("mnuBankNum"))->isEnabled());
    EXPECT_FALSE(w.menuAction(QStringLiteral("mnuPersonAdd"))->isEnabled());
    EXPECT_TRUE(w.menuAction(QStringLiteral("mnuBrowse"))->isEnabled());
    EXPECT_FALSE(w.menuAction(QStringLiteral("mzt"))->isEnabled());
    EXPECT_FALSE(w.pictureArea()->picture().isNull());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(MainWindowTest, LanModeSaysSoInTheCaptionAndDisablesCompaction)
{
    QTemporaryDir host;
    // The copied database file stands in the folder that the DriveZ setting below points Z: at.
    ASSERT_TRUE(QFile::copy(inst.databaseFile(), host.path() + QStringLiteral("/pelora.mdb")));
    // The password file for the Z: path gets the local database's password, so the copied file
    // opens with it.
    data::writePasswordFile(data::passwordFileFor(QStringLiteral("Z:\\pelora.mdb")),
                            data::readDatabasePassword(inst.databaseFile()));
    data::saveSetting(data::setting::DataType, QStringLiteral("Remote"));
    data::saveSetting(data::setting::DriveZ, host.path());
    // Registration is cleared and done again so the Remote data type takes effect, and the caption
    // is recomputed for the new mode.
    data::clearDataSourceRegistration();
    data::registerDataSourceForCurrentMode();
    appContext().databaseMenuCaption = data::databaseMenuCaption(data::currentMode());

    MDIForm1 w;
    w.load();
    w.activate();
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral("..非本机数据库..     登录人员：系统管理员")));
    EXPECT_FALSE(w.menuAction(QStringLiteral("mnuOptimizeData"))->isEnabled());
    EXPECT_TRUE(w.menuAction(QStringLiteral("mnuWebData"))->isEnabled());
    EXPECT_EQ(w.menuAction(QStringLiteral("mnuWebData"))->text(), QStringLiteral("选择本地数据库"));
}

TEST_F(MainWindowTest, StartUpRemindersRunOnceInTheirOrder)
{
    QStringList ran;
    for (const char *name : {"mnuTryoutQ", "mnuAtterm", "mnuBirthday"})
        registerCommand(QString::fromLatin1(name), [&ran, name] { ran << QString::fromLatin1(name); });
    AppContext &ctx = appContext();
    ctx.probationAlarmOn = ctx.contractAlarmOn = ctx.birthdayAlarmOn = true;
    MDIForm1 w;
    w.activate();
    // activate runs twice, yet each reminder appears once in the listed order, with three beeps
    // counted over both calls.
    w.activate();
    EXPECT_EQ(ran, (QStringList{"mnuTryoutQ", "mnuAtterm", "mnuBirthday"}));
    EXPECT_EQ(ui.beeps, 3);
}

TEST_F(MainWindowTest, AnUnreadableBackgroundIsReportedAndStopsTheActivation)
{
    QStringList ran;
    registerCommand(QStringLiteral("mnuAtterm"), [&] { ran << QStringLiteral("contract"); });
    appContext().contractAlarmOn = true;
    MDIForm1 w;
    // The named picture does not exist, but its path, with .jpg added, is still stored as the
    // background setting.
    w.useDeliveredPicture(QStringLiteral("不存在的图片"));
    EXPECT_TRUE(data::getSetting(data::setting::BackgroundPicture).endsWith(QStringLiteral("/不存在的图片.jpg")));
    // Activation reports the unreadable picture in one untitled message and stops there: the
    // caption stays the bare program name and the contract command is never run.
    w.activate();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("不存在的图片.jpg")));
    // Why, in Chinese (the picture reader's own words are English).
    EXPECT_TRUE(ui.messages[0].text.endsWith(QStringLiteral("：文件不存在"))) << ui.messages[0].text.toStdString();
    EXPECT_TRUE(ui.messages[0].title.isEmpty());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("朔岚人事管理")) << "the caption step did not run";
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(MainWindowTest, BackgroundMenuStoresTheChosenPicture)
{
    MDIForm1 w;
    // mnustarspangled stores and loads a picture from the installation folder without asking for a
    // file.
    w.trigger(QStringLiteral("mnustarspangled"));
    EXPECT_EQ(data::getSetting(data::setting::BackgroundPicture), inst.folder() + QStringLiteral("/星光灿烂.jpg"));
    EXPECT_FALSE(w.pictureArea()->picture().isNull());

    // A cancelled file dialog (nullopt) leaves the stored picture as it was; the filter is checked
    // exactly as the dialog receives it.
    ui.answerFile(std::nullopt);
    w.trigger(QStringLiteral("mnuselect"));
    EXPECT_EQ(ui.files.back().filter, QStringLiteral("picture(*.bmp;jpg;jpeg)|*.bmp;*.jpg;*.JPEG"));
    EXPECT_EQ(data::getSetting(data::setting::BackgroundPicture), inst.folder() + QStringLiteral("/星光灿烂.jpg"));

    ui.answerFile(inst.folder() + QStringLiteral("/我的办公桌.jpg"));
    w.trigger(QStringLiteral("mnuselect"));
    EXPECT_EQ(data::getSetting(data::setting::BackgroundPicture), inst.folder() + QStringLiteral("/我的办公桌.jpg"));
}

TEST_F(MainWindowTest, APictureChosenFromTheMenuLaysTheWindowOutAnew)
{
    // The activation stopped at a background it could not load, before the
    // caption: a picture from the menu finishes it, as a closed window does.
    const QString full = QStringLiteral("朔岚人事管理 .. 测试公司..本机数据库..     登录人员：系统管理员");
    for (const char *command : {"mnusky", "mnuselect"}) {
        SCOPED_TRACE(command);
        // ui.clear resets the recorded messages for each command, so the single message counted is
        // the failed load of the missing background.
        ui.clear();
        data::saveSetting(data::setting::BackgroundPicture, inst.folder() + QStringLiteral("/不在这里.jpg"));
        MDIForm1 w;
        w.load();
        w.activate();
        ASSERT_EQ(w.windowTitle(), QStringLiteral("朔岚人事管理"));
        // Only mnuselect asks for a file, so only it needs a scripted answer.
        if (QString::fromLatin1(command) == u"mnuselect")
            ui.answerFile(inst.folder() + QStringLiteral("/我的办公桌.jpg"));
        w.trigger(QString::fromLatin1(command));
        EXPECT_EQ(w.windowTitle(), full);
        EXPECT_EQ(ui.messages.size(), 1u) << "only the picture that could not be loaded";
    }
}

// The .chm with the desktop's viewer; without one (or without the file) the
// program's own help window with the same pages, never a dead end.
TEST_F(MainWindowTest, HelpOpensTheHelpFileOrTheHelpWindow)
{
    MDIForm1 w;
    w.trigger(QStringLiteral("mnuHelp"));
    // With the fixture's default the help file opens through the desktop and no message is shown.
    EXPECT_EQ(ui.opened, QStringList{inst.folder() + QStringLiteral("/tarvichelp.chm")});
    EXPECT_TRUE(ui.messages.empty());
    // failOpening makes the next opening fail, so the second trigger has to fall back to frmHelp,
    // which the ModalScript intercepts and closes with Rejected.
    ui.failOpening();
    bool shown = false;
    {
        // The inner scope ends the ModalScript before the checks that follow it.
        test::ModalScript windows;
        windows.expect(QStringLiteral("frmHelp"), [&](QWidget *window) {
            auto *help = static_cast<frmHelp *>(window);
            shown = true;
            EXPECT_GT(help->contents()->topLevelItemCount(), 5);
            EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("朔岚人事管理")));
            return int(QDialog::Rejected);
        });
        w.trigger(QStringLiteral("mnuHelp"));
    }
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(MainWindowTest, ExitRecomputesAgesAndTheCloseBoxDoesNot)
{
    // The row starts with a stale age of 1, so any recomputation shows as a change.
    test::EmployeeRow("000001").born("1990-12-31").age(1).insert(inst);
    {
        // The window is destroyed at the end of this scope, after being closed through its close
        // box, and the age is still 1 afterwards.
        MDIForm1 w;
        w.close();
    }
    EXPECT_EQ(inst.connect()->scalar(data::Query("SELECT 年龄 FROM 基本表")).toInteger(), 1);
    MDIForm1 w;
    // mnuExit recomputes the age as this year minus 1990.
    w.trigger(QStringLiteral("mnuExit"));
    EXPECT_EQ(inst.connect()->scalar(data::Query("SELECT 年龄 FROM 基本表")).toInteger(),
              data::today().year() - 1990);
}

TEST_F(MainWindowTest, TheAboutBoxShowsTheVersion)
{
    test::ModalScript windows;
    // The script answers the frmAbout window, checks its title and both labels, and returns 1 as
    // its result.
    windows.expect(QStringLiteral("frmAbout"), [](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("关于 朔岚人事管理"));
        EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("lblTitle"))->text(), QStringLiteral("朔岚人事管理 单机/网络版 V3.4.1"));
        EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("lblHint"))->text(), QStringLiteral("帮助请按 F1"));
        return 1;
    });
    MDIForm1 w;
    w.trigger(QStringLiteral("mnuAbout"));
}

} // namespace
