/*
 * Binds main-menu command names to archive windows through shell::registerCommand. Each handler
 * runs when its command fires and takes its inputs from the shared app context.
 */
#include "archive/ui/archive_commands.h"

#include "archive/ui/archive_windows.h"
#include "archive/ui/dlgNewIntroduction.h"
#include "lists/personnel_libraries.h"
#include "lists/ui/list_tools_ui.h"
#include "shell/app_context.h"
#include "shell/commands.h"
#include "shell/ui/modal.h"

namespace pelora::archive {

void registerArchiveCommands()
{
    using shell::registerCommand;
    registerCommand(QStringLiteral("mnuBrowse"), [] { showEmployeeBrowse(); });
    // Registers one command per personnel library; each lambda captures its own status by value,
    // so it keeps that status after the loop ends.
    for (const lists::PersonnelLibrary &l : lists::personnelLibraries())
        registerCommand(l.menuItem, [status = l.status] { chooseLibraryFromMenu(status); });
    registerCommand(QStringLiteral("mnuPersonAdd"), [] { addEmployee(); });
    // Several command names lead to the same addEmployee flow.
    registerCommand(QStringLiteral("mnuNewperson"), [] { addEmployee(); });
    registerCommand(QString::fromUtf16(shell::NewEmployeeCommand), [] { addEmployee(); });
    registerCommand(QString::fromUtf16(shell::HireRecordCommand), [] { showHireRecordCard(); });
    registerCommand(QStringLiteral("mnuFileMaintence"), [] {
        // The record window opens only after an employee was picked, with the hourglass held while
        // it loads.
        if (!lists::pickEmployee(lists::PickMode::RecordMaintenance))
            return;
        shell::MainWindowHourglass hourglass;
        showPersonDetail(false);
    });
    registerCommand(QString::fromUtf16(shell::ImportEmployeesCommand), [] { showImportDialog(); });
    registerCommand(QStringLiteral("mnuEditnumber"), [] {
        // Same shape as record maintenance: pick first, and open nothing if the pick is cancelled.
        if (!lists::pickEmployee(lists::PickMode::NumberMaintenance))
            return;
        shell::MainWindowHourglass hourglass;
        showNumberDialog();
    });
}

} // namespace pelora::archive
