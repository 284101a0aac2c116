/*
 * Implements the find dialog. load fills the column box with the all-columns entry and the
 * requester's offered columns, and places the dialog beside its parent. search runs findRow over
 * the target list window's grid model, starting at a given row. A hit moves the grid's current row
 * and both saved positions, then enables 下一个 and makes it the default button. A miss, or any
 * change to the search text, disables 下一个 again. 下一个 continues from the row after the grid's
 * current row, so moving the current row in the list between searches changes where the next
 * search starts.
 */
#include "lists/ui/dlgSSearch.h"

#include "lists/ui/list_tools_ui.h"
#include "lists/ui/list_window.h"
#include "shell/app_context.h"
#include "shell/interaction.h"
#include "shell/ui/list_grid.h"
#include "shell/ui/login_windows.h"
#include "shell/ui/placement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace pelora::lists {

dlgSSearch::dlgSSearch(QWidget *parent) : QDialog(parent)
{
    shapeDialog(this, "dlgSSearch", u"查找");

    hintLabel_ = new QLabel(QStringLiteral("选择列名，或在所有列中查找："), this);
    hintLabel_->setObjectName(QStringLiteral("Label1"));

    findTextBox_ = new QLineEdit(this);
    findTextBox_->setObjectName(QStringLiteral("Text1"));
    findTextBox_->setMinimumWidth(220);

    columnBox_ = new QComboBox(this);
    columnBox_->setObjectName(QStringLiteral("Combo1"));
    columnBox_->setEditable(true);
    // The box is editable, but typed text is never added as an item; it is read back through
    // currentText.
    columnBox_->setInsertPolicy(QComboBox::NoInsert);
    columnBox_->setMaxVisibleItems(20);

    wholeMatchBox_ = new QCheckBox(QStringLiteral("完全匹配"), this);
    wholeMatchBox_->setObjectName(QStringLiteral("Check1"));

    auto makeButton = [this](const char16_t *caption, const char *name) {
        auto *b = new QPushButton(QString::fromUtf16(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumWidth(84);
        return b;
    };
    cmdOK_ = makeButton(u"确定", "cmdOK");
    cmdNext_ = makeButton(u"下一个", "cmdNext");
    cmdClose_ = makeButton(u"关闭", "cmdClose");
    cmdOK_->setDefault(true);
    // 下一个 stays disabled until a search has found a row.
    cmdNext_->setEnabled(false);

    auto *textLabel = new QLabel(QStringLiteral("查找内容："), this);
    textLabel->setBuddy(findTextBox_);
    auto *columnLabel = new QLabel(QStringLiteral("所在列："), this);
    columnLabel->setBuddy(columnBox_);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->addWidget(hintLabel_, 0, 0, 1, 2);
    grid->addWidget(textLabel, 1, 0, Qt::AlignRight);
    grid->addWidget(findTextBox_, 1, 1);
    grid->addWidget(columnLabel, 2, 0, Qt::AlignRight);
    grid->addWidget(columnBox_, 2, 1);
    grid->addWidget(wholeMatchBox_, 3, 1);
    grid->setColumnStretch(1, 1);

    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdNext_);
    buttons->addWidget(cmdClose_);
    buttons->addStretch();

    auto *main = new QHBoxLayout(this);
    main->setContentsMargins(16, 14, 14, 14);
    main->setSpacing(16);
    main->addLayout(grid, 1);
    main->addLayout(buttons);

    connect(cmdOK_, &QPushButton::clicked, this, &dlgSSearch::cmdOK_Click);
    connect(cmdNext_, &QPushButton::clicked, this, &dlgSSearch::cmdNext_Click);
    connect(cmdClose_, &QPushButton::clicked, this, &dlgSSearch::cmdClose_Click);
    // textChanged also fires on programmatic changes, so any new text ends the run of matches.
    connect(findTextBox_, &QLineEdit::textChanged, this, [this] { setNextEnabled(false); });
    shell::fixSizeAndCentre(this);
}

bool dlgSSearch::load()
{
    requester_ = shell::appContext().requestingWindow;
    const std::optional<QStringList> offered = offeredColumnsFor(ListTool::FindDialog, requester_);
    if (!offered)
        return false;
    const QStringList &columns = *offered;
    columnBox_->clear();
    columnBox_->addItem(QString::fromUtf16(AllColumns));
    columnBox_->addItems(columns);
    // setEditText makes the edit field show the all-columns entry, not only select it.
    columnBox_->setEditText(QString::fromUtf16(AllColumns));

    // Beside the list, so that the row found stays in sight.
    if (const QWidget *p = parentWidget(); p && p->isVisible()) {
        const QRect frame = p->frameGeometry();
        // The top-right of the parent frame, inset by 24 pixels. For a frame whose right edge is
        // 1200 and top is 100, a 300-pixel-wide dialog goes to (876, 190).
        QPoint at(frame.right() - width() - 24, frame.top() + 90);
        if (const QScreen *s = p->screen()) {
            const QRect area = s->availableGeometry();
            // The dialog is kept inside the screen's available area. std::max keeps the upper
            // bound at or above the lower one when the dialog is wider or taller than that area.
            at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
            at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height())));
        }
        move(at);
    }
    findTextBox_->setFocus();
    return true;
}

FindOptions dlgSSearch::options() const
{
    // The column is the edit text, so a typed name that matches no listed column is still passed
    // on.
    return {findTextBox_->text(), columnBox_->currentText(), wholeMatchBox_->isChecked()};
}

void dlgSSearch::setNextEnabled(bool on)
{
    cmdNext_->setEnabled(on);
    // Enter goes on to the next match once there is one.
    cmdNext_->setDefault(on);
    cmdOK_->setDefault(!on);
}

void dlgSSearch::search(int from)
{
    ListWindow *target = ListWindow::forRequester(requester_);
    // A missing target window is treated like a search that found nothing.
    const int row = target ? findRow(*target->listGrid()->gridModel(), options(), from) : -1;
    if (row < 0) {
        shell::say(QString::fromUtf16(NoMatchMessage));
        setNextEnabled(false);
        return;
    }
    shell::ListGrid *grid = target->listGrid();
    grid->setCurrentRowIndex(row);
    // The grid and the shared context both receive the row, so either one restores it later.
    grid->setSavedPosition(row);
    shell::appContext().savedPosition = row;
    setNextEnabled(true);
}

void dlgSSearch::cmdOK_Click()
{
    search(0);
}

void dlgSSearch::cmdNext_Click()
{
    const ListWindow *target = ListWindow::forRequester(requester_);
    // When the current row is 7, the search starts at 8. Without a target, search reports no
    // match.
    search(target ? target->listGrid()->currentRowIndex() + 1 : 0);
}

void dlgSSearch::cmdClose_Click()
{
    accept();
}

} // namespace pelora::lists
