/*
 * Connects the list tools (column chooser, sort, find, period and employee pick) to their dialogs
 * for whichever window asked. Each dialog opened by runForRequester is parented by the requester
 * name in appContext().requestingWindow. dialogParentFor and targetColumnsOf look that name up as
 * a ListWindow, and fall back to the active window or to the shared currentQuery. The dialogs are
 * opened only after their load succeeds. The boolean results report acceptance, or, for
 * pickEmployee, whether an employee number was set.
 */
#include "archive/ui/list_tools_ui.h"

#include "archive/list_tools.h"
#include "archive/ui/DlgView1Control.h"
#include "archive/ui/dlgOrderby.h"
#include "archive/ui/dlgSSearch.h"
#include "archive/ui/dlgSelectdate.h"
#include "archive/ui/dlgSelectperson.h"
#include "archive/ui/list_window.h"
#include "data/data_source.h"
#include "shell/app_context.h"
#include "shell/interaction.h"
#include "shell/ui/modal.h"
#include "shell/ui/placement.h"

#include <QApplication>

namespace pelora::archive {

std::function<QStringList()> targetColumnsOf(const QString &requester)
{
    // The requester is captured by value, and the lookup waits until the function is called, so
    // the columns come from the window as it is at that moment.
    return [requester]() -> QStringList {
        if (const ListWindow *w = ListWindow::forRequester(requester))
            return w->listColumnNames();
        // Without a matching list window, the columns of the shared current query are used; an
        // empty query gives an empty list.
        const data::Query &q = shell::appContext().currentQuery;
        if (q.isEmpty())
            return {};
        auto c = data::openConnection();
        return queryColumnNames(*c, q);
    };
}

std::optional<QStringList> offeredColumnsFor(ListTool tool, const QString &requester)
{
    try {
        // A database error is told, and nullopt is returned so callers can tell a failure from an
        // empty column list.
        return offeredColumns(tool, requester, targetColumnsOf(requester));
    } catch (const data::DbError &e) {
        shell::say(e.description());
        return std::nullopt;
    }
}

void shapeDialog(QDialog *dialog, const char *objectName, const char16_t *caption)
{
    shell::shapeFixedDialog(dialog, QString::fromLatin1(objectName), QString::fromUtf16(caption));
}

QWidget *dialogParentFor(const QString &requester)
{
    // The list widget is used only while it is visible. Otherwise the dialog hangs off the active
    // window.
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
    // When load fails, the dialog is never shown and the result is false.
    if (!dialog.load())
        return false;
    shell::runModal(&dialog);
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

// The selection is cleared before the dialog opens, so true means only that this dialog set an
// employee number. The mode reaches the dialog through the shared context.
bool pickEmployee(const QString &dialogMode)
{
    shell::AppContext &ctx = shell::appContext();
    ctx.dialogMode = dialogMode;
    ctx.selectedEmployeeNo.clear();
    ctx.selectedEmployeeName.clear();
    dlgSelectperson dialog(QApplication::activeWindow());
    // The load result is not checked here; the dialog is shown either way.
    dialog.load();
    shell::runModal(&dialog);
    return !ctx.selectedEmployeeNo.isEmpty();
}

bool pickPeriod()
{
    return runForRequester<dlgSelectdate>();
}

} // namespace pelora::archive
