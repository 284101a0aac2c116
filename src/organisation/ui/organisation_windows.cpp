/*
 * Each function builds its window on the stack with the active window as parent and runs it
 * through runModal, so the window is destroyed when the function returns.
 */
#include "organisation/ui/organisation_windows.h"

#include "organisation/ui/DlgBaseSet.h"
#include "organisation/ui/dlgCompany.h"
#include "organisation/ui/frmDepartment.h"
#include "shell/ui/modal.h"

#include <QApplication>

namespace pelora::organisation {

void showDepartmentWindow()
{
    frmDepartment window(QApplication::activeWindow());
    shell::runModal(&window);
}

void showCodeTableEditor()
{
    DlgBaseSet window(QApplication::activeWindow());
    shell::runModal(&window);
}

void showCompanyDialog()
{
    dlgCompany dialog(QApplication::activeWindow());
    shell::runModal(&dialog);
}

} // namespace pelora::organisation
