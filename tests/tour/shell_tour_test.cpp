/*
 * Walks the program from the login window to the main window and its dialogs, saving a picture at
 * each step. The fixture seeds 300 employees on the tour's day under the installation's own
 * company name, adds three users with password x and the personnel right, and registers the data
 * source for the current mode. The handlers given to ModalScript::expect are keyed by window
 * object name and each returns the window's result. The login handler types admin and clicks cmdOK
 * before returning Accepted.
 */
#include "app/admin/seed.h"
#include "data/connection.h"
#include "data/data_source.h"
#include "data/password_hash.h"
#include "shell/app_context.h"
#include "shell/commands.h"
#include "shell/fonts.h"
#include "shell/ui/MDIForm1.h"
#include "shell/ui/login_windows.h"
#include "support/window_fixture.h"
#include "tour.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace pelora;

namespace {

// The seeded company under the name of the installation (the tour's own
// company details are not stored here), on the tour's day.
class ShellTour : public test::WindowTest {
protected:
    ShellTour() : WindowTest(tour::kTourDay, std::nullopt) {}
    void SetUp() override
    {
        WindowTest::SetUp();
        tour::installLook();
        shell::clearCommands();
        auto c = inst.connect();
        admin::SeedOptions o;
        o.employees = 300;
        o.today = tour::kTourDay;
        admin::seedDemoData(*c, o);
        for (const char *user : {"张会计", "李文员", "王经理"})
            test::UserRow(QString::fromUtf8(user))
                .password(data::hashPassword(QStringLiteral("x")))
                .right(shell::PersonnelRight)
                .insert(*c);
        data::registerDataSourceForCurrentMode();
        shell::appContext().databaseMenuCaption = data::databaseMenuCaption(data::DataMode::Local);
    }
};

TEST_F(ShellTour, LoginMainWindowUsersAndPassword)
{
    {
        test::ModalScript windows;
        windows.expect(QStringLiteral("frmLogin"), [](QWidget *w) {
            w->findChild<QComboBox *>(QStringLiteral("cmbUserName"))->setEditText(QStringLiteral("系统管理员"));
            tour::snap(w, QStringLiteral("01-登录"));
            QTest::keyClicks(w->findChild<QLineEdit *>(QStringLiteral("txtPassword")), QStringLiteral("admin"));
            tour::snap(w, QStringLiteral("01-登录-密码"));
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
            return static_cast<int>(QDialog::Accepted);
        });
        // The handler has already typed the password and clicked OK, so showLogin must report
        // LoggedIn for 系统管理员 with password admin.
        ASSERT_EQ(shell::showLogin(), shell::LoginOutcome::LoggedIn);
    }

    shell::MDIForm1 main;
    main.load();
    main.activate();
    tour::snap(&main, QStringLiteral("02-主窗口"), QSize(1280, 800));

    // The 人事管理 menu dropped down over the main window.
    auto *menu = main.menuBar()->findChild<QMenu *>(QStringLiteral("mnupersonal"));
    ASSERT_NE(menu, nullptr);
    // Making the menu's action active drops the menu down; processEvents lets it appear before it
    // is grabbed.
    main.menuBar()->setActiveAction(menu->menuAction());
    QApplication::processEvents();
    tour::snap(menu, QStringLiteral("03-人事管理菜单"));
    menu->hide();
    auto *system = main.menuBar()->findChild<QMenu *>(QStringLiteral("mnu1"));
    main.menuBar()->setActiveAction(system->menuAction());
    tour::snap(system, QStringLiteral("04-系统菜单"));
    system->hide();

    test::ModalScript windows;
    windows.expect(QStringLiteral("frmUser1"), [](QWidget *w) {
        tour::snap(w, QStringLiteral("05-用户管理"));
        return 0;
    });
    windows.expect(QStringLiteral("DlgModiPassword"), [](QWidget *w) {
        tour::snap(w, QStringLiteral("06-修改密码"));
        return 0;
    });
    windows.expect(QStringLiteral("frmAbout"), [](QWidget *w) {
        tour::snap(w, QStringLiteral("07-关于"));
        return 0;
    });
    // All three handlers are queued before the three calls that open the user window, the password
    // dialog and the about box, and each handler returns 0 once its picture is taken.
    shell::showUserAdministration();
    shell::showPasswordDialog();
    main.trigger(QStringLiteral("mnuAbout"));
}

} // namespace
