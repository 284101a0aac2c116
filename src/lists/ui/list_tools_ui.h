#pragma once

// The list tools as the list windows call them. Each opens its dialog
// modally for AppContext::requestingWindow (the pickers for the fields named)
// and leaves its result in AppContext.

#include "lists/list_tools.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace pelora::lists {

// The column chooser DlgView1Control; true after 确定 (the target window
// then shows the chosen columns).
bool showColumnChooser();

// The sort dialog dlgOrderby; true after 确定 with currentOrderBy set. The
// caller runs its list again.
bool showSortDialog();

// The find dialog dlgSSearch; a found row is the target's current row and
// savedPosition.
void showFindDialog();

// The employee the picker returns.
struct PickedEmployee {
    QString number;
    QString name;
};
// The employee picker dlgSelectperson for an operation (dialogMode := its
// text): the employee picked, or nothing. selectedEmployeeNo and
// selectedEmployeeName hold him too (both empty when none was picked).
std::optional<PickedEmployee> pickEmployee(PickMode mode);

// The period picker dlgSelectdate; true after 确定 with periodStart and
// periodEnd set, false with the period as it was.
bool pickPeriod();

// The column names of the list of the window that answers for a requester;
// without such a window open, those of currentQuery.
std::function<QStringList()> targetColumnsOf(const QString &requester);

// The columns a tool offers the requester; nothing when they could not be
// read (the failure has been shown).
std::optional<QStringList> offeredColumnsFor(ListTool tool, const QString &requester);

// The common frame of the list tools' dialogs: object name, caption, a
// fixed size with only a close box.
void shapeDialog(QDialog *dialog, const char *objectName, const char16_t *caption);

// The window the list tools' dialogs belong to: the requester's list
// window, else the active window.
QWidget *dialogParentFor(const QString &requester);

} // namespace pelora::lists
