/*
 * Implements the list-tool entry points, which open modal dialogs for a requesting list window and
 * hand back their results through the shared AppContext. A dialog that serves a window is parented
 * to that window when it is visible, and to the active window otherwise. A dialog whose load()
 * returns false is never shown. Column names come from the requester's open list window, or else
 * from a fresh query of currentQuery. The employee picker works only through AppContext:
 * dialogMode is set and the selected-employee fields are cleared before it opens, and they are
 * read back after it closes.
 */
#include "lists/ui/list_tools_ui.h"

#include "lists/list_tools.h"
#include "lists/ui/DlgView1Control.h"
#include "lists/ui/dlgOrderby.h"
#include "lists/ui/dlgSSearch.h"
#include "lists/ui/dlgSelectdate.h"
#include "lists/ui/dlgSelectperson.h"
#include "lists/ui/list_window.h"
#include "data/data_source.h"
#include "shell/app_context.h"
#include "shell/db_step.h"
#include "shell/interaction.h"
#include "shell/ui/modal.h"
#include "shell/ui/placement.h"

#include <QApplication>

namespace pelora::lists {

std::function<QStringList()> targetColumnsOf(const QString &requester)
{
    // The requester is captured by value, and the window is looked up only when the function is
    // called, so it reflects the windows open at that moment.
    return [requester]() -> QStringList {
        if (const ListWindow *w = ListWindow::forRequester(requester))
            return w->listColumnNames();
        const data::Query &q = shell::appContext().currentQuery;
        // An empty currentQuery yields no columns and opens no connection.
        if (q.isEmpty())
            return {};
        auto c = data::openConnection();
        return queryColumnNames(*c, q);
    };
}

std::optional<QStringList> offeredColumnsFor(ListTool tool, const QString &requester)
{
    // Reading the columns may query the database, so the whole read runs as a readDbStep; its
    // empty result stands for a failed read.
    return shell::readDbStep([&] { return offeredColumns(tool, requester, targetColumnsOf(requester)); });
}

void shapeDialog(QDialog *dialog, const char *objectName, const char16_t *caption)
{
    shell::shapeFixedDialog(dialog, QString::fromLatin1(objectName), QString::fromUtf16(caption));
}

QWidget *dialogParentFor(const QString &requester)
{
    // A hidden list window is passed over, so the dialog is never parented to an invisible widget.
    if (const ListWindow *w = ListWindow::forRequester(requester))
        if (QWidget *widget = w->listWidget(); widget && widget->isVisible())
            return widget;
    return QApplication::activeWindow();
}

namespace {

// Opens one of the dialogs that serve the requesting window; true after 确定.
template <typename Dialog>
bool runForRequester()
{
    Dialog dialog(dialogParentFor(shell::appContext().requestingWindow));
    // load() runs before anything is shown; false means the dialog is never displayed and the tool
    // reports no success.
    if (!dialog.load())
        return false;
    shell::runModal(&dialog);
    // Accepted only when the dialog closed through 确定; closing it any other way gives false.
    return dialog.result() == QDialog::Accepted;
}

} // namespace

bool showColumnChooser()
{
    return runForRequester<DlgView1Control>();
}

bool showSortDialog()
{
    return runForRequester<dlgOrderby>();
}

void showFindDialog()
{
    runForRequester<dlgSSearch>();
}

std::optional<PickedEmployee> pickEmployee(PickMode mode)
{
    shell::AppContext &ctx = shell::appContext();
    ctx.dialogMode = pickModeText(mode);
    // Both fields are cleared first, so an empty number after the dialog closes means nothing was
    // picked, including after a cancel.
    ctx.selectedEmployeeNo.clear();
    ctx.selectedEmployeeName.clear();
    dlgSelectperson dialog(QApplication::activeWindow());
    dialog.load();
    shell::runModal(&dialog);
    if (ctx.selectedEmployeeNo.isEmpty())
        return std::nullopt;
    return PickedEmployee{ctx.selectedEmployeeNo, ctx.selectedEmployeeName};
}

bool pickPeriod()
{
    return runForRequester<dlgSelectdate>();
}

} // namespace pelora::lists
