// pelora: the program.

#include "archive/list_rows.h"
#include "archive/ui/archive_commands.h"
#include "changes/list_rows.h"
#include "changes/ui/change_windows.h"
#include "contracts/list_rows.h"
#include "contracts/ui/frmContract.h"
#include "data/log.h"
#include "data/process_guard.h"
#include "organisation/ui/organisation_commands.h"
#include "queries/list_rows.h"
#include "queries/ui/query_commands.h"
#include "reports/ui/frmPerson_print.h"
#include "rewards/list_rows.h"
#include "rewards/ui/frmRewardPunish.h"
#include "salary/list_rows.h"
#include "salary/ui/frmSalary.h"
#include "training/list_rows.h"
#include "training/ui/frmTrain.h"
#include "shell/ui/application.h"
#include "shell/ui/startup_trace.h"
#include "shell/ui/startup_ui.h"

#include <QApplication>

// Starts the program: hardens the process memory, creates the shell's application object, gives it
// its name and version, starts the log file and arms the trace of the first shown window. Then
// each subsystem registers the windows behind its main-menu commands, and the list-based
// subsystems register what the list tools know of their list windows. All of these registrations
// run before startUp, which receives the application object and whose result is the exit status of
// main.
int main(int argc, char **argv)
{
    pelora::data::protectProcessMemory();
    pelora::shell::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pelora"));
    QApplication::setApplicationVersion(QStringLiteral(PELORA_VERSION));
    pelora::data::startLogFile();
    pelora::shell::traceFirstWindowShown();
    // The windows of the subsystems behind the commands of the main menu.
    pelora::organisation::registerOrganisationCommands();
    pelora::archive::registerArchiveCommands();
    pelora::changes::registerChangeCommands();
    pelora::contracts::registerContractCommands();
    pelora::salary::registerSalaryCommands();
    pelora::training::registerTrainingCommands();
    pelora::rewards::registerRewardCommands();
    pelora::queries::registerQueryCommands();
    pelora::reports::registerPersonPrintCommands();
    // What the list tools know of each list window.
    pelora::archive::registerArchiveListRows();
    pelora::changes::registerChangeListRows();
    pelora::contracts::registerContractListRows();
    pelora::salary::registerSalaryListRows();
    pelora::training::registerTrainingListRows();
    pelora::rewards::registerRewardListRows();
    pelora::queries::registerQueryListRows();
    return pelora::shell::startUp(app);
}
