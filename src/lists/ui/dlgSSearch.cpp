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

    Label1_ = new QLabel(QStringLiteral("选择列名，或在所有列中查找："), this);
    Label1_->setObjectName(QStringLiteral("Label1"));

    Text1_ = new QLineEdit(this);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setMinimumWidth(220);

    Combo1_ = new QComboBox(this);
    Combo1_->setObjectName(QStringLiteral("Combo1"));
    Combo1_->setEditable(true);
    Combo1_->setInsertPolicy(QComboBox::NoInsert);
    Combo1_->setMaxVisibleItems(20);

    Check1_ = new QCheckBox(QStringLiteral("完全匹配"), this);
    Check1_->setObjectName(QStringLiteral("Check1"));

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
    cmdNext_->setEnabled(false);

    auto *textLabel = new QLabel(QStringLiteral("查找内容："), this);
    textLabel->setBuddy(Text1_);
    auto *columnLabel = new QLabel(QStringLiteral("所在列："), this);
    columnLabel->setBuddy(Combo1_);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->addWidget(Label1_, 0, 0, 1, 2);
    grid->addWidget(textLabel, 1, 0, Qt::AlignRight);
    grid->addWidget(Text1_, 1, 1);
    grid->addWidget(columnLabel, 2, 0, Qt::AlignRight);
    grid->addWidget(Combo1_, 2, 1);
    grid->addWidget(Check1_, 3, 1);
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
    connect(Text1_, &QLineEdit::textChanged, this, [this] { setNextEnabled(false); });
    shell::fixSizeAndCentre(this);
}

bool dlgSSearch::load()
{
    requester_ = shell::appContext().requestingWindow;
    const std::optional<QStringList> offered = offeredColumnsFor(ListTool::FindDialog, requester_);
    if (!offered)
        return false;
    const QStringList &columns = *offered;
    Combo1_->clear();
    Combo1_->addItem(QString::fromUtf16(AllColumns));
    Combo1_->addItems(columns);
    Combo1_->setEditText(QString::fromUtf16(AllColumns));

    // Beside the list, so that the row found stays in sight.
    if (const QWidget *p = parentWidget(); p && p->isVisible()) {
        const QRect frame = p->frameGeometry();
        QPoint at(frame.right() - width() - 24, frame.top() + 90);
        if (const QScreen *s = p->screen()) {
            const QRect area = s->availableGeometry();
            at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
            at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height())));
        }
        move(at);
    }
    Text1_->setFocus();
    return true;
}

FindOptions dlgSSearch::options() const
{
    return {Text1_->text(), Combo1_->currentText(), Check1_->isChecked()};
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
    const int row = target ? findRow(*target->listGrid()->gridModel(), options(), from) : -1;
    if (row < 0) {
        shell::say(QString::fromUtf16(NoMatchMessage));
        setNextEnabled(false);
        return;
    }
    shell::ListGrid *grid = target->listGrid();
    grid->setCurrentRowIndex(row);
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
    search(target ? target->listGrid()->currentRowIndex() + 1 : 0);
}

void dlgSSearch::cmdClose_Click()
{
    accept();
}

} // namespace pelora::lists
