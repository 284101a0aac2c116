#include "lists/ui/dlgSelectperson.h"

#include "lists/personnel_libraries.h"
#include "lists/ui/list_tools_ui.h"
#include "data/data_source.h"
#include "shell/app_context.h"
#include "shell/db_step.h"
#include "shell/interaction.h"
#include "shell/ui/login_windows.h"
#include "shell/ui/placement.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace pelora::lists {

dlgSelectperson::dlgSelectperson(QWidget *parent) : QDialog(parent)
{
    shapeDialog(this, "dlgSelectperson", u"选择员工");

    Text1_ = new QLineEdit(this);
    Text1_->setObjectName(QStringLiteral("Text1"));
    auto *typeLabel = new QLabel(QStringLiteral("直接键入员工号或姓名："), this);
    typeLabel->setBuddy(Text1_);

    model_ = new QStringListModel(this);
    List1_ = new QListView(this);
    List1_->setObjectName(QStringLiteral("List1"));
    List1_->setModel(model_);
    List1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List1_->setSelectionMode(QAbstractItemView::SingleSelection);
    List1_->setUniformItemSizes(true); // long lists stay quick
    List1_->setAlternatingRowColors(true);
    auto *listLabel = new QLabel(QStringLiteral("在列表中双击选取："), this);
    listLabel->setBuddy(List1_);
    const QFontMetrics fm = List1_->fontMetrics();
    List1_->setFixedSize(fm.horizontalAdvance(pickerEntryText(QStringLiteral("00000000"), QStringLiteral("欧阳某某某")))
                             + 60,
                         fm.height() * 18);

    QHBoxLayout *buttons = shell::okCancelRow(this, &cmdOK_, &cmdCancel_);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(16, 14, 16, 14);
    main->setSpacing(6);
    main->addWidget(typeLabel);
    main->addWidget(Text1_);
    main->addSpacing(6);
    main->addWidget(listLabel);
    main->addWidget(List1_);
    main->addSpacing(8);
    main->addLayout(buttons);

    connect(Text1_, &QLineEdit::textEdited, this, &dlgSelectperson::typed);
    connect(List1_, &QListView::clicked, this, &dlgSelectperson::entryClicked);
    // Enter in the box or the list reaches the default button 确定.
    connect(List1_, &QListView::doubleClicked, this, &dlgSelectperson::cmdOK_Click);
    connect(cmdOK_, &QPushButton::clicked, this, &dlgSelectperson::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &dlgSelectperson::cmdCancel_Click);
    shell::fixSizeAndCentre(this);
}

void dlgSelectperson::load()
{
    shell::AppContext &ctx = shell::appContext();
    if (ctx.archiveStatus.isEmpty())
        ctx.archiveStatus = QString::fromUtf16(InServiceLibrary);
    entries_.clear();
    shell::runOnConnection([&](data::Connection &c) { entries_ = readPickerEntries(c, ctx.dialogMode); });
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(entries_.size()));
    for (const PickerEntry &e : entries_)
        texts << e.text;
    model_->setStringList(texts);
    if (entries_.empty())
        shell::say(QString::fromUtf16(NoEmployeesMessage));
    Text1_->setFocus();
}

int dlgSelectperson::selectedEntry() const
{
    const QModelIndexList selected = List1_->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.front().row();
}

void dlgSelectperson::selectEntry(int entry)
{
    if (entry < 0 || entry >= model_->rowCount()) {
        List1_->clearSelection();
        return;
    }
    const QModelIndex index = model_->index(entry);
    List1_->setCurrentIndex(index);
    List1_->scrollTo(index, QAbstractItemView::PositionAtTop);
}

void dlgSelectperson::typed(const QString &text)
{
    const QString upper = text.toUpper();
    if (upper != text) {
        Text1_->setText(upper);
        Text1_->setCursorPosition(upper.size());
    }
    // A text that matches nobody chooses nobody: 确定 then picks no one
    // rather than the entry a shorter text had found.
    selectEntry(firstEntryContaining(entries_, upper));
}

void dlgSelectperson::entryClicked(const QModelIndex &index)
{
    if (index.isValid() && static_cast<std::size_t>(index.row()) < entries_.size())
        Text1_->setText(entries_[index.row()].number);
}

void dlgSelectperson::cmdOK_Click()
{
    shell::AppContext &ctx = shell::appContext();
    const int entry = selectedEntry();
    if (entry < 0) {
        reject();
        return;
    }
    ctx.selectedEmployeeNo = entries_[entry].number;
    ctx.selectedEmployeeName = entries_[entry].name.trimmed();
    accept();
}

void dlgSelectperson::cmdCancel_Click()
{
    reject();
}

void dlgSelectperson::reject()
{
    shell::AppContext &ctx = shell::appContext();
    ctx.selectedEmployeeNo.clear();
    ctx.selectedEmployeeName.clear();
    QDialog::reject();
}

} // namespace pelora::lists
