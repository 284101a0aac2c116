// Entry points of archive windows that are still being built: each says so.
// Every function moves to the file of its window when the window lands.

#include "archive/ui/archive_windows.h"

#include "shell/interaction.h"

namespace pelora::archive {

namespace {
void notYet(const char16_t *what)
{
    shell::say(QString::fromUtf16(what) + QStringLiteral("：尚未提供。"));
}
} // namespace

void showEmployeeBrowse()
{
    notYet(u"员工浏览");
}

void chooseLibraryFromMenu(const QString &)
{
    notYet(u"选择人事库");
}

QString showNewEmployeeCard()
{
    notYet(u"新添员工入职单");
    return {};
}

void showHireRecordCard()
{
    notYet(u"修改员工入职单");
}

void addEmployee()
{
    notYet(u"添加档案");
}

void showNumberDialog()
{
    notYet(u"员工编号维护");
}

void showPersonDetail(bool)
{
    notYet(u"员工档案资料");
}

} // namespace pelora::archive
