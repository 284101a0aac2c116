// pelora: the program.

#include "archive/ui/archive_commands.h"
#include "data/process_guard.h"
#include "organisation/ui/organisation_commands.h"
#include "shell/ui/startup_ui.h"

#include <QApplication>

int main(int argc, char **argv)
{
    pelora::data::protectProcessMemory();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pelora"));
    QApplication::setApplicationVersion(QStringLiteral(PELORA_VERSION));
    // The windows of the subsystems behind the commands of the main menu.
    pelora::organisation::registerOrganisationCommands();
    pelora::archive::registerArchiveCommands();
    return pelora::shell::startUp(app);
}
