/*
 * Implements the column chooser. load reads the requesting window's offered columns into a
 * checkable list and takes each tick from the shared columnVisibility. layOutColumns sizes that
 * list as a fixed four-column grid, and clicks, the space bar and 全选/全否 change the ticks.
 * cmdOK_Click writes the ticks back to columnVisibility and asks the named list window to reapply
 * them. It also stores them through a connection when that window's entry keeps a stored choice.
 * load must run before the dialog is shown, because it records the requester that cmdOK_Click
 * later targets.
 */
#include "lists/ui/DlgView1Control.h"

#include "lists/list_tools.h"
#include "lists/ui/list_tools_ui.h"
#include "lists/ui/list_window.h"
#include "data/data_source.h"
#include "shell/app_context.h"
#include "shell/db_step.h"
#include "shell/fonts.h"
#include "shell/interaction.h"
#include "shell/ui/login_windows.h"
#include "shell/ui/placement.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace pelora::lists {

namespace {

// The grid is always four columns wide. layOutColumns adds rows as the column count grows, up to
// kMaxRows.
constexpr int kColumns = 4;
constexpr int kMaxRows = 14; // more columns than 4 x 14 scroll sideways

QPushButton *button(QWidget *parent, const char16_t *caption, const char *name)
{
    auto *b = new QPushButton(QString::fromUtf16(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Without auto-default, a focused button does not take over Enter, so Enter keeps reaching 确定,
    // the default button.
    b->setAutoDefault(false);
    return b;
}

} // namespace

DlgView1Control::DlgView1Control(QWidget *parent) : QDialog(parent)
{
    shapeDialog(this, "DlgView1Control", u"员工档界面列表选择");

    hintLabel_ = new QLabel(QStringLiteral("请在表格中要显示的列名前打钩"), this);
    hintLabel_->setObjectName(QStringLiteral("Label1"));
    hintLabel_->setFont(shell::songTi(10.5));
    hintLabel_->setAlignment(Qt::AlignCenter);

    // Newspaper columns: the names run down the first column, then the next.
    columnList_ = new QListWidget(this);
    columnList_->setObjectName(QStringLiteral("List1"));
    columnList_->setFlow(QListView::TopToBottom);
    columnList_->setWrapping(true);
    columnList_->setMovement(QListView::Static);
    columnList_->setUniformItemSizes(true);
    columnList_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Entries wrap top to bottom, so the list overflows sideways. layOutColumns decides whether
    // the horizontal bar is shown.
    columnList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The filter lets the space bar toggle the current entry; see eventFilter.
    columnList_->installEventFilter(this);
    connect(columnList_, &QListWidget::itemClicked, this, &DlgView1Control::toggle);

    cmdAll_ = button(this, u"全选", "cmdAll");
    cmdNone_ = button(this, u"全否", "cmdNone");
    cmdCancel_ = button(this, u"取消", "cmdCancel");
    cmdOK_ = button(this, u"确定", "cmdOK");
    cmdOK_->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdAll_);
    buttons->addWidget(cmdNone_);
    buttons->addStretch();
    buttons->addWidget(cmdCancel_);
    buttons->addWidget(cmdOK_);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(14, 12, 14, 12);
    main->setSpacing(10);
    main->addWidget(hintLabel_);
    main->addWidget(columnList_);
    main->addLayout(buttons);

    connect(cmdAll_, &QPushButton::clicked, this, &DlgView1Control::cmdAll_Click);
    connect(cmdNone_, &QPushButton::clicked, this, &DlgView1Control::cmdNone_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &DlgView1Control::cmdCancel_Click);
    connect(cmdOK_, &QPushButton::clicked, this, &DlgView1Control::cmdOK_Click);
}

bool DlgView1Control::load()
{
    const shell::AppContext &ctx = shell::appContext();
    requester_ = ctx.requestingWindow;
    const std::optional<QStringList> offered = offeredColumnsFor(ListTool::ColumnChooser, requester_);
    // An empty optional means the columns could not be read, and the failure has already been
    // shown.
    if (!offered)
        return false;
    const QStringList &columns = *offered;
    columnList_->clear();
    for (int i = 0; i < columns.size(); ++i) {
        auto *item = new QListWidgetItem(columns[i], columnList_);
        // The whole entry toggles (a click or the space bar), not only its box.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // Columns beyond the stored flags count as shown. With 3 stored flags and 5 columns, items
        // 3 and 4 start ticked.
        const bool shown = static_cast<std::size_t>(i) >= ctx.columnVisibility.size() || ctx.columnVisibility[i];
        item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
    }
    // A current row gives the space bar an entry to toggle from the start.
    if (columnList_->count() > 0)
        columnList_->setCurrentRow(0);
    // The list gets its fixed size here, before fixSizeAndCentre, which sizes the dialog around
    // it.
    layOutColumns();
    shell::fixSizeAndCentre(this);
    columnList_->setFocus();
    return true;
}

void DlgView1Control::layOutColumns()
{
    const QFontMetrics fm = columnList_->fontMetrics();
    const int indicator = columnList_->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, columnList_);
    // The width of "参加工作日期" is a floor, so short column names do not shrink the grid cells.
    int widest = fm.horizontalAdvance(QStringLiteral("参加工作日期"));
    for (int i = 0; i < columnList_->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(columnList_->item(i)->text()));
    const int columnWidth = indicator + widest + 28;
    const int rowHeight = std::max(fm.height(), indicator) + 8;
    const int count = std::max(columnList_->count(), 1);
    // Rows are ceil(count / 4), clamped to 4..14. For example, 30 columns give (30+3)/4 = 8 rows,
    // 5 columns give 2, raised to 4, and 70 give 18, cut to 14.
    const int rows = std::clamp((count + kColumns - 1) / kColumns, 4, kMaxRows);
    columnList_->setGridSize(QSize(columnWidth, rowHeight));
    const int frame = 2 * columnList_->frameWidth();
    // Continuing the example, 70 > 14 * 4 = 56, so the list scrolls sideways and its height adds
    // the scroll bar's.
    const bool scrolls = count > rows * kColumns;
    const int scrollBar = scrolls ? columnList_->horizontalScrollBar()->sizeHint().height() : 0;
    columnList_->setHorizontalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The width always fits exactly four cells plus the frame. The extra 4 pixels leave slack so
    // the grid does not wrap early.
    columnList_->setFixedSize(kColumns * columnWidth + frame + 4, rows * rowHeight + frame + scrollBar + 4);
}

bool DlgView1Control::isTicked(int item) const
{
    const QListWidgetItem *i = columnList_->item(item);
    return i && i->checkState() == Qt::Checked;
}

void DlgView1Control::setTicked(int item, bool on)
{
    if (QListWidgetItem *i = columnList_->item(item))
        i->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void DlgView1Control::toggle(QListWidgetItem *item)
{
    if (item)
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

bool DlgView1Control::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == columnList_ && event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        // Only a bare space is consumed. Returning true keeps the list's own space handling from
        // acting on the same key.
        if (k->key() == Qt::Key_Space && k->modifiers() == Qt::NoModifier) {
            toggle(columnList_->currentItem());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DlgView1Control::cmdAll_Click()
{
    for (int i = 0; i < columnList_->count(); ++i)
        setTicked(i, true);
    // After ticking everything, the view returns to the first entry.
    if (columnList_->count() > 0) {
        columnList_->setCurrentRow(0);
        columnList_->scrollToItem(columnList_->item(0));
    }
}

void DlgView1Control::cmdNone_Click()
{
    for (int i = 0; i < columnList_->count(); ++i)
        setTicked(i, false);
}

void DlgView1Control::cmdCancel_Click()
{
    reject();
}

void DlgView1Control::cmdOK_Click()
{
    shell::AppContext &ctx = shell::appContext();
    const int n = columnList_->count();
    // The flags are grown with true so each listed column has a slot. Flags beyond n keep their
    // values.
    if (ctx.columnVisibility.size() < static_cast<std::size_t>(n))
        ctx.columnVisibility.resize(n, true);
    // chosen is a plain copy of the ticks, handed to storeColumnChoice.
    std::vector<bool> chosen(n);
    for (int i = 0; i < n; ++i)
        ctx.columnVisibility[i] = chosen[i] = isTicked(i);

    const QString window = targetWindow(requester_);
    // When no window of that name exists, only the context flags change.
    if (ListWindow *w = ListWindow::named(window))
        w->GridcolunmVisible();
    const ListWindowEntry *entry = listWindowEntry(window);
    if (entry && entry->choice == ColumnChoice::Stored) {
        // The lambda captures by reference, which holds because runOnConnection is called and
        // finishes here.
        shell::runOnConnection([&](data::Connection &c) { storeColumnChoice(c, entry->storedRow, chosen); });
    }
    // The dialog is accepted whether or not a stored choice was written.
    accept();
}

} // namespace pelora::lists
