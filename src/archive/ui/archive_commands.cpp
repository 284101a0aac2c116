#include "archive/ui/archive_commands.h"

#include "archive/ui/archive_windows.h"
#include "archive/ui/list_tools_ui.h"
#include "shell/app_context.h"
#include "shell/commands.h"
#include "shell/ui/modal.h"

namespace pelora::archive {

void registerArchiveCommands()
{
    using shell::registerCommand;
    registerCommand(QStringLiteral("mnuBrowse"), [] { showEmployeeBrowse(); });
    const std::pair<const char *, const char16_t *> libraries[] = {
        {"mnuOn", u"在职"}, {"mnuqc", u"请辞"}, {"mnutxlz", u"停薪留职"}, {"mnuwt", u"外调"}, {"mnuRetire", u"退休"}};
    for (const auto &[item, status] : libraries) {
        const QString s = QString::fromUtf16(status);
        registerCommand(QString::fromLatin1(item), [s] { chooseLibraryFromMenu(s); });
    }
    registerCommand(QStringLiteral("mnuPersonAdd"), [] { addEmployee(); });
    registerCommand(QStringLiteral("mnuNewperson"), [] { addEmployee(); });
    registerCommand(QStringLiteral("mnuFileMaintence"), [] {
        if (!pickEmployee(QStringLiteral("档案维护")))
            return;
        shell::MainWindowHourglass hourglass;
        showPersonDetail(false);
    });
    registerCommand(QStringLiteral("mnuEditnumber"), [] {
        if (!pickEmployee(QStringLiteral("编号维护")))
            return;
        shell::MainWindowHourglass hourglass;
        showNumberDialog();
    });
}

} // namespace pelora::archive
