#include "shell/ui/startup_ui.h"

#include "data/data_source.h"
#include "data/installation.h"
#include "data/paths.h"
#include "shell/app_context.h"
#include "shell/commands.h"
#include "shell/fonts.h"
#include "shell/interaction.h"
#include "shell/startup.h"
#include "shell/translations.h"
#include "shell/ui/frmHelp.h"
#include "shell/ui/MDIForm1.h"
#include "shell/ui/app_style.h"
#include "shell/ui/qt_interaction.h"
#include "shell/ui/dlgNewInstallation.h"
#include "shell/ui/login_windows.h"
#include "shell/ui/maintenance_windows.h"
#include "shell/ui/modal.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>

namespace pelora::shell {

namespace {

// F1 in any window of the program opens the help file.
class HelpKey : public QObject {
protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F1
            && static_cast<QKeyEvent *>(e)->modifiers() == Qt::NoModifier) {
            openHelpFile();
            return true;
        }
        return false;
    }
};

void registerShellCommands()
{
    registerCommand(QStringLiteral("mnuUserIn"), [] { showLogin(); });
    registerCommand(QStringLiteral("mnuPassowrd"), [] { showPasswordDialog(); });
    registerCommand(QStringLiteral("mnuUserManage"), [] { showUserAdministration(); });
}

} // namespace

void openHelpFile()
{
    // The .chm with the desktop's viewer where there is one; otherwise the
    // same pages, built into the program, in its own help window.
    if (interaction().openExternally(helpFilePath()))
        return;
    showHelpWindow();
}

int startUp(QApplication &app)
{
    installFonts();
    // Numbers, dates and sizes in Chinese, before the first window.
    useChineseLocale();
    // Qt's standard dialogs, buttons and menus in Chinese; without the
    // catalogue the program still starts (see installQtTranslations).
    installQtTranslations(app);
    installAppStyle(app);
    static QtInteraction qtInteraction;
    setInteraction(&qtInteraction);
    app.setQuitOnLastWindowClosed(false);

    // A program folder without a whole installation: an interrupted one whose
    // database is whole is finished as it is; otherwise the installation is
    // made first.
    const QString folder = data::programFolder();
    if (data::currentMode() == data::DataMode::Local && !data::installationExists(folder)) {
        if (data::databaseState(folder) == data::DatabaseState::Usable) {
            try {
                data::InstallationOptions finish;
                finish.folder = folder;
                data::createInstallation(finish);
            } catch (const data::InstallationError &e) {
                say(e.message(), {}, Icon::Critical);
                return 1;
            }
        } else {
            dlgNewInstallation first;
            if (runModal(&first) != QDialog::Accepted)
                return 0;
        }
    }

    // 1. The data source of the current mode.
    const auto errors = data::registerDataSourceForCurrentMode();
    if (!errors.empty()) {
        for (const data::DriverError &e : errors)
            say(QStringLiteral("Error number: ") + QString::number(e.number) + u'\r' + e.description);
        return 1;
    }
    appContext().databaseMenuCaption = data::databaseMenuCaption(data::currentMode());

    // 2. The login (after a failed opening it shows the data-source dialog).
    registerMaintenanceCommands();
    if (showLogin() != LoginOutcome::LoggedIn)
        return 0;

    // 3. The help file behind F1.
    static HelpKey helpKey;
    app.installEventFilter(&helpKey);

    // 4. The main window: loading, then activation.
    registerShellCommands();
    auto *main = new MDIForm1;
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->load();
    main->show();
    main->activate();
    app.setQuitOnLastWindowClosed(true);
    return app.exec();
}

} // namespace pelora::shell
