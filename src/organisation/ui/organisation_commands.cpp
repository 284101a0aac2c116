/*
 * Binds four main-menu command names to the organisation windows; the two code-table commands
 * first set the shared codeTableName, which is how the one editor is told which table to open.
 */
#include "organisation/ui/organisation_commands.h"

#include "organisation/ui/organisation_windows.h"
#include "shell/app_context.h"
#include "shell/commands.h"

namespace pelora::organisation {

void registerOrganisationCommands()
{
    shell::registerCommand(QStringLiteral("mnuDepartmentSet"), [] { showDepartmentWindow(); });
    shell::registerCommand(QStringLiteral("mnuBaseset2"), [] {
        shell::appContext().codeTableName = QStringLiteral("职称表");
        showCodeTableEditor();
    });
    shell::registerCommand(QStringLiteral("mnuJZLB"), [] {
        shell::appContext().codeTableName = QStringLiteral("奖惩类别表");
        showCodeTableEditor();
    });
    shell::registerCommand(QStringLiteral("mnuCompeny"), [] { showCompanyDialog(); });
}

} // namespace pelora::organisation
