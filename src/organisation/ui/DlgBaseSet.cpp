/*
 * A dialog for editing the code tables: on the left a list of the table entries, on the right a
 * grid of the chosen table's rows. It opens on the table named by the application context's
 * codeTableName, or on the first entry when that name is none of them. Switching tables and
 * closing both pass through settlePending, which ends the cell edit and asks whether to save
 * pending changes. switching_ mutes listRowChanged while the dialog moves the list's current item
 * itself. Edits stay pending in the grid model until 保存编辑 writes them, and the table is then read
 * again in code order.
 */
#include "organisation/ui/DlgBaseSet.h"

#include "data/data_source.h"
#include "organisation/code_tables.h"
#include "shell/ui/placement.h"
#include "shell/ui/tool_bar.h"
#include "shell/app_context.h"
#include "shell/fonts.h"
#include "shell/db_step.h"
#include "shell/interaction.h"
#include "shell/ui/list_grid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QToolBar>
#include <QVBoxLayout>

namespace pelora::organisation {

namespace {

// The role under which each list item keeps its entry's key.
constexpr int KeyRole = Qt::UserRole;

// A small table: a sheet with a coloured head row and ruled rows. The entry
// shown in the grid has a warm head and a pencil.
QIcon tableIcon(bool selected)
{
    QIcon icon;
    // Each size is drawn on the same 16-unit coordinates, scaled to the pixmap.
    for (int size : {16, 32}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        const QColor outline = selected ? QColor(0x9c, 0x55, 0x00) : QColor(0x4a, 0x62, 0x86);
        p.setPen(QPen(outline, 0.9));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 1.2, 1.2);
        p.setPen(Qt::NoPen);
        p.setBrush(selected ? QColor(0xf0, 0x9a, 0x1e) : QColor(0x5b, 0x8c, 0xd0));
        p.drawRect(QRectF(2, 3, 12, 2.6));
        p.setPen(QPen(QColor(0xb8, 0xc2, 0xd0), 0.7));
        for (double y : {8.0, 10.5})
            p.drawLine(QPointF(2.3, y), QPointF(13.7, y));
        p.drawLine(QPointF(6.0, 5.6), QPointF(6.0, 13.2));
        if (selected) {
            // The pencil across the lower right corner.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xe0, 0x4b, 0x2a));
            const QPointF body[] = {{9.2, 14.6}, {15.2, 8.6}, {16.0, 9.4}, {10.0, 15.4}};
            p.drawPolygon(body, 4);
            p.setBrush(QColor(0x40, 0x30, 0x20));
            const QPointF tip[] = {{9.2, 14.6}, {10.0, 15.4}, {8.6, 16.0}};
            p.drawPolygon(tip, 3);
        }
        p.end();
        icon.addPixmap(pm, QIcon::Normal);
        // The Selected mode uses the same pixmap, so the list's highlight does not swap the
        // picture.
        icon.addPixmap(pm, QIcon::Selected);
    }
    return icon;
}

const QIcon &ordinaryIcon()
{
    // Built once and shared by every item.
    static const QIcon icon = tableIcon(false);
    return icon;
}

const QIcon &selectedIcon()
{
    static const QIcon icon = tableIcon(true);
    return icon;
}

} // namespace

DlgBaseSet::DlgBaseSet(QWidget *parent) : QDialog(parent)
{
    shell::shapeFixedDialog(this, QStringLiteral("DlgBaseSet"), QStringLiteral("基本代码设置"));
    setFont(shell::songTi(10.5));

    const CodeTableEntry *entry = findCodeTable(shell::appContext().codeTableName);
    // The fallback assumes codeTableEntries is not empty.
    if (!entry)
        entry = &codeTableEntries().front();
    table_ = entry->table;

    toolBar_ = shell::makeToolBar(this, {
        {u"添加记录", QStyle::SP_FileDialogNewFolder, [this] { addRecord(); }},
        {u"删除记录", QStyle::SP_TrashIcon, [this] { deleteRecord(); }},
        {u"保存编辑", QStyle::SP_DialogSaveButton, [this] { saveEdits(); }},
        {u"撤销编辑", QStyle::SP_DialogResetButton, [this] { undoEdits(); }},
        {u"关闭窗口", QStyle::SP_DialogCloseButton, [this] { closeWindow(); }, true},
    });

    tableList_ = new QListWidget(this);
    tableList_->setObjectName(QStringLiteral("ListView1"));
    tableList_->setIconSize(QSize(16, 16));
    tableList_->setSpacing(1);
    tableList_->setFixedWidth(150);
    for (const CodeTableEntry &e : codeTableEntries()) {
        // The item text is the table name, which the dialog later matches against table_.table.
        auto *item = new QListWidgetItem(ordinaryIcon(), e.table.table, tableList_);
        item->setData(KeyRole, e.key);
    }

    tableTitle_ = new QLabel(this);
    tableTitle_->setObjectName(QStringLiteral("Label1"));
    tableTitle_->setAlignment(Qt::AlignCenter);
    tableTitle_->setFont(shell::songTi(9));

    fg_ = new shell::ListGrid(this);
    fg_->setEditable(true);
    fg_->horizontalHeader()->setStretchLastSection(true);
    fg_->setMinimumSize(380, 330);

    auto *right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(tableTitle_);
    right->addWidget(fg_);
    auto *body = new QHBoxLayout;
    body->setSpacing(8);
    body->addWidget(tableList_);
    body->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(toolBar_);
    layout->addLayout(body);

    // The table of codeTableName, selected and scrolled into view.
    for (int i = 0; i < tableList_->count(); ++i) {
        QListWidgetItem *item = tableList_->item(i);
        if (item->text() == table_.table) {
            // currentRowChanged is connected only further down, so this selection does not go
            // through chooseTable.
            switching_ = true;
            tableList_->setCurrentItem(item);
            switching_ = false;
            tableList_->scrollToItem(item);
            markSelected(item);
        }
    }
    tableTitle_->setText(table_.table);
    readTable();
    connect(tableList_, &QListWidget::currentRowChanged, this, &DlgBaseSet::listRowChanged);

    shell::fixSize(this);
    shell::placeCentred(this);
}

QAction *DlgBaseSet::toolButton(const QString &caption) const
{
    return shell::findToolButton(toolBar_, caption);
}

void DlgBaseSet::markSelected(QListWidgetItem *chosen)
{
    for (int i = 0; i < tableList_->count(); ++i) {
        QListWidgetItem *item = tableList_->item(i);
        item->setIcon(item == chosen ? selectedIcon() : ordinaryIcon());
    }
}

bool DlgBaseSet::readTable(const QString &currentCode)
{
    data::ResultSet rows;
    // When the connection step fails, the grid keeps what it showed and false is returned.
    if (!shell::runOnConnection([&](data::Connection &c) { rows = readCodeTable(c, table_); }))
        return false;
    fg_->setResultSet(std::move(rows));
    shell::ListGridModel *m = fg_->gridModel();
    // Prepared after every load, on the model that now holds the new rows, so its edits go to
    // table_.
    prepareCodeTableModel(*m, table_);
    const int code = m->columnIndex(table_.codeColumn);
    if (code >= 0)
        fg_->setColumnWidthTwips(code, 1300);
    // Puts the cursor back on the first row whose code matches, if there is one.
    if (!currentCode.isEmpty() && code >= 0) {
        for (int r = 0; r < m->rowCount(); ++r) {
            if (m->value(r, code).toText() == currentCode) {
                fg_->setCurrentRowIndex(r);
                break;
            }
        }
    }
    return true;
}

void DlgBaseSet::listRowChanged(int row)
{
    // Ignores changes to the current row that the dialog makes itself.
    if (switching_)
        return;
    QListWidgetItem *item = tableList_->item(row);
    // chooseTable refuses when the name is not an entry, when the user cancels, or when saving
    // fails; the list then goes back to the table shown.
    if (item && chooseTable(item->text()))
        return;
    // The table shown stays: so does its entry in the list.
    switching_ = true;
    for (int i = 0; i < tableList_->count(); ++i)
        if (tableList_->item(i)->text() == table_.table)
            tableList_->setCurrentRow(i);
    switching_ = false;
}

bool DlgBaseSet::chooseTable(const QString &table)
{
    const CodeTableEntry *entry = findCodeTable(table);
    if (!entry)
        return false;
    // Picking the table already shown asks nothing and reads it again.
    if (entry->table.table != table_.table && !settlePending())
        return false;
    table_ = entry->table;
    for (int i = 0; i < tableList_->count(); ++i) {
        QListWidgetItem *item = tableList_->item(i);
        if (item->text() == table_.table) {
            markSelected(item);
            // Moves the current item only when it differs, under the guard so no second switch
            // starts.
            if (tableList_->currentItem() != item) {
                switching_ = true;
                tableList_->setCurrentItem(item);
                switching_ = false;
            }
        }
    }
    tableTitle_->setText(table_.table);
    readTable();
    return true;
}

bool DlgBaseSet::settlePending()
{
    // An unfinished cell edit, one the grid does not accept, stops the switch or the close.
    if (!fg_->finishEditing())
        return false;
    if (!fg_->gridModel()->hasPendingChanges())
        return true;
    const shell::Message question{QStringLiteral("%1 中有尚未保存的修改，是否先保存？").arg(table_.table), windowTitle(),
                                  shell::Icon::Question, shell::Buttons::YesNoCancel, shell::Answer::Yes};
    switch (shell::interaction().message(question)) {
    // Yes saves, and a failed save keeps the dialog where it is. No goes on and leaves the pending
    // changes behind. Cancel, or any other answer, stops.
    case shell::Answer::Yes: return save();
    case shell::Answer::No: return true;
    default: return false;
    }
}

void DlgBaseSet::addRecord()
{
    if (!fg_->finishEditing())
        return;
    shell::ListGridModel *m = fg_->gridModel();
    // Proposed before the row is added, from the codes already in the model, pending ones
    // included.
    const QString code = proposeCode(*m, table_);
    const int row = fg_->addRow();
    const int codeColumn = m->columnIndex(table_.codeColumn);
    // When no code can be proposed, the code cell is left blank for the user to fill in.
    if (codeColumn >= 0 && !code.isEmpty())
        m->setValue(row, codeColumn, data::Value(code));
    // Ready for the value: the code is there already.
    const int valueColumn = m->columnIndex(table_.valueColumn);
    // The cursor goes to the value column, or to the code column when the table has no value
    // column.
    const int column = valueColumn >= 0 ? valueColumn : codeColumn;
    if (column >= 0) {
        fg_->selectionModel()->setCurrentIndex(m->index(row, column), QItemSelectionModel::ClearAndSelect);
        fg_->scrollTo(m->index(row, column));
    }
    fg_->setFocus();
    fg_->editCurrentCell();
}

void DlgBaseSet::deleteRecord()
{
    // No current row (an empty table): nothing to delete, nothing to say.
    if (fg_->currentRowIndex() < 0)
        return;
    fg_->deleteCurrentRow();
}

bool DlgBaseSet::save()
{
    shell::ListGridModel *m = fg_->gridModel();
    // With nothing pending, returns true without opening a connection.
    if (!m->hasPendingChanges())
        return true;
    // A failure leaves the changes pending, to be corrected and saved again.
    return shell::runOnConnection([&](data::Connection &c) { m->saveAll(c); });
}

void DlgBaseSet::saveEdits()
{
    if (!fg_->finishEditing())
        return;
    shell::ListGridModel *m = fg_->gridModel();
    if (!m->hasPendingChanges())
        return;
    const int code = m->columnIndex(table_.codeColumn);
    const int row = fg_->currentRowIndex();
    // The current row's code is remembered so the reread, now ordered by code, can find the same
    // row again.
    const QString current = row >= 0 && code >= 0 ? m->value(row, code).toText() : QString();
    if (save())
        readTable(current); // in the order of the codes again
}

void DlgBaseSet::undoEdits()
{
    // Any open cell editor is cancelled first, then every pending change in the model is dropped.
    fg_->cancelEditing();
    fg_->gridModel()->discardAll();
}

void DlgBaseSet::closeWindow()
{
    // Closing goes through reject, so it asks about pending changes exactly as Escape does.
    reject();
}

void DlgBaseSet::reject()
{
    if (!settlePending())
        return; // the window stays with its changes
    QDialog::reject();
}

} // namespace pelora::organisation
