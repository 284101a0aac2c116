/*
 * Implements the sort dialog. The constructor builds four labelled, choose-only combo boxes. load
 * records the requester and fills each box with that window's offered columns. cmdOK_Click passes
 * the four current texts to sortDialogOrderBy and keeps a non-empty result as currentOrderBy. load
 * must run before 确定 is used, since the ordering is built for the recorded requester.
 */
#include "lists/ui/dlgOrderby.h"

#include "lists/list_tools.h"
#include "lists/ui/list_tools_ui.h"
#include "shell/app_context.h"
#include "shell/ui/login_windows.h"
#include "shell/ui/placement.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelora::lists {

dlgOrderby::dlgOrderby(QWidget *parent) : QDialog(parent)
{
    shapeDialog(this, "dlgOrderby", u"排序设定");

    static const char16_t *const labels[] = {u"第一序列", u"第二序列", u"第三序列", u"第四序列"};
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setVerticalSpacing(8);
    form->setHorizontalSpacing(10);
    // The loop fills the fixed combos_ array, one box for each of the four sequence labels.
    for (int i = 0; i < 4; ++i) {
        auto *combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("Combo%1").arg(i + 1));
        combo->setEditable(false);
        combo->setMinimumWidth(200);
        combo->setMaxVisibleItems(20);
        combos_[i] = combo;
        form->addRow(QString::fromUtf16(labels[i]), combo);
    }

    QHBoxLayout *buttons = shell::okCancelRow(this, &cmdOK_, &cmdCancel_);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(18, 16, 18, 14);
    main->addLayout(form);
    main->addSpacing(12);
    main->addLayout(buttons);

    connect(cmdOK_, &QPushButton::clicked, this, &dlgOrderby::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &dlgOrderby::cmdCancel_Click);
    shell::fixSizeAndCentre(this);
}

bool dlgOrderby::load()
{
    requester_ = shell::appContext().requestingWindow;
    const std::optional<QStringList> offered = offeredColumnsFor(ListTool::SortDialog, requester_);
    if (!offered)
        return false;
    const QStringList &columns = *offered;
    for (int i = 0; i < 4; ++i) {
        QComboBox *combo = combos_[i];
        combo->clear();
        // Boxes 2 to 4 get a leading empty entry. Starting at index 0, they choose no column,
        // while box 1 starts on the first column.
        if (i > 0)
            combo->addItem(QString()); // "no further column"
        combo->addItems(columns);
        // The index is -1 only when box 1 has no columns at all, since boxes 2 to 4 always hold
        // the empty entry.
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    }
    combos_[0]->setFocus();
    return true;
}

void dlgOrderby::cmdOK_Click()
{
    QStringList choices;
    // All four texts are passed in list order, empty ones included. Handling the empty texts is
    // left to sortDialogOrderBy.
    for (const QComboBox *combo : combos_)
        choices << combo->currentText();
    const QString orderBy = sortDialogOrderBy(requester_, choices);
    // An empty ordering leaves currentOrderBy as it was, yet the dialog still closes as accepted.
    if (!orderBy.isEmpty())
        shell::appContext().currentOrderBy = orderBy;
    accept();
}

void dlgOrderby::cmdCancel_Click()
{
    reject();
}

} // namespace pelora::lists
