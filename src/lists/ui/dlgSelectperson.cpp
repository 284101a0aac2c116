/*
 * Implements the employee picker. load reads the picker entries for the context's dialogMode into
 * a string-list model. Typing selects the first entry that contains the upper-cased text, and
 * clicking an entry copies its number into the text box. 确定 or a double-click copies the selected
 * entry's number and trimmed name into the context and accepts. With nothing selected it rejects
 * instead, and every rejection clears both fields. The model's rows and entries_ share indices,
 * which selectedEntry and cmdOK_Click rely on.
 */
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

    typedBox_ = new QLineEdit(this);
    typedBox_->setObjectName(QStringLiteral("Text1"));
    auto *typeLabel = new QLabel(QStringLiteral("直接键入员工号或姓名："), this);
    typeLabel->setBuddy(typedBox_);

    model_ = new QStringListModel(this);
    employeeList_ = new QListView(this);
    employeeList_->setObjectName(QStringLiteral("List1"));
    employeeList_->setModel(model_);
    employeeList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    employeeList_->setSelectionMode(QAbstractItemView::SingleSelection);
    employeeList_->setUniformItemSizes(true); // long lists stay quick
    employeeList_->setAlternatingRowColors(true);
    auto *listLabel = new QLabel(QStringLiteral("在列表中双击选取："), this);
    listLabel->setBuddy(employeeList_);
    const QFontMetrics fm = employeeList_->fontMetrics();
    // The width fits a sample entry with an 8-digit number and a five-character name, plus 60
    // pixels. The height is 18 text lines.
    employeeList_->setFixedSize(fm.horizontalAdvance(pickerEntryText(QStringLiteral("00000000"), QStringLiteral("欧阳某某某")))
                             + 60,
                         fm.height() * 18);

    QHBoxLayout *buttons = shell::okCancelRow(this, &cmdOK_, &cmdCancel_);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(16, 14, 16, 14);
    main->setSpacing(6);
    main->addWidget(typeLabel);
    main->addWidget(typedBox_);
    main->addSpacing(6);
    main->addWidget(listLabel);
    main->addWidget(employeeList_);
    main->addSpacing(8);
    main->addLayout(buttons);

    connect(typedBox_, &QLineEdit::textEdited, this, &dlgSelectperson::typed);
    connect(employeeList_, &QListView::clicked, this, &dlgSelectperson::entryClicked);
    // Enter in the box or the list reaches the default button 确定.
    connect(employeeList_, &QListView::doubleClicked, this, &dlgSelectperson::cmdOK_Click);
    connect(cmdOK_, &QPushButton::clicked, this, &dlgSelectperson::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &dlgSelectperson::cmdCancel_Click);
    shell::fixSizeAndCentre(this);
}

void dlgSelectperson::load()
{
    shell::AppContext &ctx = shell::appContext();
    // An empty archiveStatus stands for the in-service library, and it is written out explicitly
    // before the entries are read.
    if (ctx.archiveStatus.isEmpty())
        ctx.archiveStatus = QString::fromUtf16(InServiceLibrary);
    // Clearing first means a failed read leaves an empty list, followed by the no-employees
    // message.
    entries_.clear();
    shell::runOnConnection([&](data::Connection &c) { entries_ = readPickerEntries(c, ctx.dialogMode); });
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(entries_.size()));
    for (const PickerEntry &e : entries_)
        texts << e.text;
    model_->setStringList(texts);
    if (entries_.empty())
        shell::say(QString::fromUtf16(NoEmployeesMessage));
    typedBox_->setFocus();
}

int dlgSelectperson::selectedEntry() const
{
    const QModelIndexList selected = employeeList_->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.front().row();
}

void dlgSelectperson::selectEntry(int entry)
{
    if (entry < 0 || entry >= model_->rowCount()) {
        employeeList_->clearSelection();
        return;
    }
    const QModelIndex index = model_->index(entry);
    employeeList_->setCurrentIndex(index);
    employeeList_->scrollTo(index, QAbstractItemView::PositionAtTop);
}

void dlgSelectperson::typed(const QString &text)
{
    // Typed text is forced to upper case before matching. setText does not emit textEdited, so
    // this does not re-enter typed.
    const QString upper = text.toUpper();
    if (upper != text) {
        typedBox_->setText(upper);
        // setText moves the cursor, so it is put back at the end for further typing.
        typedBox_->setCursorPosition(upper.size());
    }
    // A text that matches nobody chooses nobody: 确定 then picks no one
    // rather than the entry a shorter text had found.
    selectEntry(firstEntryContaining(entries_, upper));
}

void dlgSelectperson::entryClicked(const QModelIndex &index)
{
    if (index.isValid() && static_cast<std::size_t>(index.row()) < entries_.size())
        typedBox_->setText(entries_[index.row()].number);
}

void dlgSelectperson::cmdOK_Click()
{
    shell::AppContext &ctx = shell::appContext();
    const int entry = selectedEntry();
    // With no entry selected, 确定 acts as 取消, and the override of reject clears the chosen
    // employee.
    if (entry < 0) {
        reject();
        return;
    }
    // The selected row indexes entries_ directly, because the model was filled from entries_ in
    // the same order.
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
    // Both fields are cleared on every rejection, so a cancelled pick never leaves a stale
    // employee behind.
    ctx.selectedEmployeeNo.clear();
    ctx.selectedEmployeeName.clear();
    QDialog::reject();
}

} // namespace pelora::lists
