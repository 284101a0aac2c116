#include "shell/ui/frmUser1.h"

#include "shell/ui/tool_bar.h"

#include "data/data_source.h"
#include "shell/db_step.h"
#include "shell/interaction.h"
#include "shell/users.h"
#include "shell/ui/login_windows.h"
#include "shell/ui/placement.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace pelora::shell {

namespace {

const QString kNameColumn = QStringLiteral("用户名");
const QString kPasswordColumn = QStringLiteral("密码");

} // namespace

// --- the grid -------------------------------------------------------------------

UserListGrid::UserListGrid(QWidget *parent) : ListGrid(parent)
{
    // The cell whose editor opens; beforeEdit comes just before it does.
    connect(this, &ListGrid::beforeEdit, this, [this](int row, int column, bool *) {
        if (state() != EditingState)
            editing_ = QPersistentModelIndex(gridModel()->index(row, column));
    });
}

bool UserListGrid::refuses(QWidget *editor) const
{
    if (!editor || !editing_.isValid())
        return false;
    if (gridModel()->columnName(editing_.column()) != kPasswordColumn)
        return false;
    const auto *line = qobject_cast<QLineEdit *>(editor);
    return line && isPasswordEditRefused(*gridModel(), editing_.row(), line->text());
}

void UserListGrid::keepInEdit(QWidget *editor)
{
    // A click elsewhere may have moved the current cell already.
    if (editing_.isValid() && currentIndex() != QModelIndex(editing_))
        selectionModel()->setCurrentIndex(editing_, QItemSelectionModel::ClearAndSelect);
    editor->setFocus();
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->selectAll();
}

bool UserListGrid::passwordEditMayEnd()
{
    if (!isEditing() || !editing_.isValid())
        return true;
    QWidget *editor = indexWidget(editing_);
    if (!refuses(editor))
        return true;
    say(QStringLiteral("密码不能为空"));
    keepInEdit(editor);
    return false;
}

void UserListGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (hint != QAbstractItemDelegate::RevertModelCache && refuses(editor)) {
        // One message per attempt to leave: the message box itself takes the
        // focus from the editor, and a click on another cell arrives both as
        // the editor losing its focus and as a change of the current cell.
        if (!telling_ && !justRefused_) {
            telling_ = true;
            say(QStringLiteral("密码不能为空"));
            telling_ = false;
            justRefused_ = true;
            QTimer::singleShot(0, this, [this] { justRefused_ = false; });
        }
        keepInEdit(editor);
        return;
    }
    ListGrid::closeEditor(editor, hint);
    if (state() != EditingState)
        editing_ = QPersistentModelIndex();
}

// --- the window -------------------------------------------------------------------

frmUser1::frmUser1(QWidget *parent) : QDialog(parent)
{
    shapeFixedDialog(this, QStringLiteral("frmUser1"), QStringLiteral("用户管理"));

    toolBar_ = makeToolBar(this, {
                                      {u"添加用户", QStyle::SP_FileDialogNewFolder, [this] { addUser(); }},
                                      {u"删除用户", QStyle::SP_TrashIcon, [this] { deleteUser(); }},
                                      {u"保存编辑", QStyle::SP_DialogSaveButton, [this] { saveEdits(); }},
                                      {u"撤销编辑", QStyle::SP_DialogResetButton, [this] { undoEdit(); }},
                                      {u"关闭窗口", QStyle::SP_DialogCloseButton, [this] { closeWindow(); }, true},
                                  });

    fg_ = new UserListGrid(this);
    fg_->setEditable(true);
    connect(fg_, &ListGrid::cellEdited, this, &frmUser1::cellEdited);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(toolBar_);
    layout->addWidget(fg_);

    setMinimumSize(ListGrid::twipsToPixels(10400, this), ListGrid::twipsToPixels(5400, this));
    fixSizeAndCentre(this);
}

QAction *frmUser1::toolButton(const QString &caption) const
{
    return findToolButton(toolBar_, caption);
}

void frmUser1::load()
{
    readList();
    // Widths in the proportions of the list: names and passwords wider than
    // the check boxes of the rights.
    for (int c = 0; c < fg_->gridModel()->columnCount(); ++c)
        fg_->setColumnWidthTwips(c, c == 0 ? 2000 : c == 1 ? 1500 : 1200);
    fg_->setFocus();
}

void frmUser1::readList()
{
    if (!runOnConnection([&](data::Connection &c) { fg_->setResultSet(readUserList(c)); }))
        return;
    prepareUserListModel(*fg_->gridModel());
    ListGridModel *m = fg_->gridModel();
    for (const QString &name : {kNameColumn, kPasswordColumn})
        fg_->setColumnEditsOnEntry(m->columnIndex(name), true);
}

void frmUser1::cellEdited(int row, int column)
{
    applyRightsExclusivity(*fg_->gridModel(), row, column);
}

void frmUser1::setEditsOnEntry(bool on)
{
    ListGridModel *m = fg_->gridModel();
    for (const QString &name : {kNameColumn, kPasswordColumn})
        fg_->setColumnEditsOnEntry(m->columnIndex(name), on);
}

void frmUser1::addUser()
{
    if (!fg_->passwordEditMayEnd() || !fg_->finishEditing())
        return;
    ListGridModel *m = fg_->gridModel();
    const int name = m->columnIndex(kNameColumn);
    if (name < 0)
        return;
    // The grid takes the focus before the editor opens: focus given to the
    // grid afterwards would leave the editor open without it, and what the
    // person types would go to whatever cell is current.
    fg_->setFocus();
    // The new row is entered at its name: no edit opens on the way there.
    setEditsOnEntry(false);
    const int row = fg_->addRow();
    setEditsOnEntry(true);
    fg_->selectionModel()->setCurrentIndex(m->index(row, name), QItemSelectionModel::ClearAndSelect);
    if (!fg_->isEditing())
        fg_->editCurrentCell();
    if (QWidget *editor = fg_->indexWidget(m->index(row, name)))
        editor->setFocus();
}

void frmUser1::deleteUser()
{
    if (fg_->currentRowIndex() < 0)
        return;
    fg_->deleteCurrentRow();
    if (saveUserList(*fg_->gridModel()))
        readList();
}

void frmUser1::saveEdits()
{
    if (!fg_->passwordEditMayEnd() || !fg_->finishEditing())
        return;
    if (saveUserList(*fg_->gridModel()))
        readList();
}

void frmUser1::undoEdit()
{
    fg_->cancelEditing();
    ListGridModel *m = fg_->gridModel();
    const int row = fg_->currentRowIndex();
    // A new row goes whole; the cell that becomes current opens no editor.
    setEditsOnEntry(false);
    if (row >= 0)
        m->discardRow(row);
    setEditsOnEntry(true);
    fg_->cancelEditing();
    // Reading the list again would drop what is still pending in other rows.
    if (!m->hasPendingChanges())
        readList();
}

void frmUser1::closeWindow()
{
    fg_->cancelEditing();
    reject();
}

} // namespace pelora::shell
