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

constexpr int kColumns = 4;
constexpr int kMaxRows = 14; // more columns than 4 x 14 scroll sideways

QPushButton *button(QWidget *parent, const char16_t *caption, const char *name)
{
    auto *b = new QPushButton(QString::fromUtf16(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

DlgView1Control::DlgView1Control(QWidget *parent) : QDialog(parent)
{
    shapeDialog(this, "DlgView1Control", u"员工档界面列表选择");

    Label1_ = new QLabel(QStringLiteral("请在表格中要显示的列名前打钩"), this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setFont(shell::songTi(10.5));
    Label1_->setAlignment(Qt::AlignCenter);

    // Newspaper columns: the names run down the first column, then the next.
    List1_ = new QListWidget(this);
    List1_->setObjectName(QStringLiteral("List1"));
    List1_->setFlow(QListView::TopToBottom);
    List1_->setWrapping(true);
    List1_->setMovement(QListView::Static);
    List1_->setUniformItemSizes(true);
    List1_->setSelectionMode(QAbstractItemView::SingleSelection);
    List1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List1_->installEventFilter(this);
    connect(List1_, &QListWidget::itemClicked, this, &DlgView1Control::toggle);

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
    main->addWidget(Label1_);
    main->addWidget(List1_);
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
    if (!offered)
        return false;
    const QStringList &columns = *offered;
    List1_->clear();
    for (int i = 0; i < columns.size(); ++i) {
        auto *item = new QListWidgetItem(columns[i], List1_);
        // The whole entry toggles (a click or the space bar), not only its box.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        const bool shown = static_cast<std::size_t>(i) >= ctx.columnVisibility.size() || ctx.columnVisibility[i];
        item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
    }
    if (List1_->count() > 0)
        List1_->setCurrentRow(0);
    layOutColumns();
    shell::fixSizeAndCentre(this);
    List1_->setFocus();
    return true;
}

void DlgView1Control::layOutColumns()
{
    const QFontMetrics fm = List1_->fontMetrics();
    const int indicator = List1_->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, List1_);
    int widest = fm.horizontalAdvance(QStringLiteral("参加工作日期"));
    for (int i = 0; i < List1_->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(List1_->item(i)->text()));
    const int columnWidth = indicator + widest + 28;
    const int rowHeight = std::max(fm.height(), indicator) + 8;
    const int count = std::max(List1_->count(), 1);
    const int rows = std::clamp((count + kColumns - 1) / kColumns, 4, kMaxRows);
    List1_->setGridSize(QSize(columnWidth, rowHeight));
    const int frame = 2 * List1_->frameWidth();
    const bool scrolls = count > rows * kColumns;
    const int scrollBar = scrolls ? List1_->horizontalScrollBar()->sizeHint().height() : 0;
    List1_->setHorizontalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    List1_->setFixedSize(kColumns * columnWidth + frame + 4, rows * rowHeight + frame + scrollBar + 4);
}

bool DlgView1Control::isTicked(int item) const
{
    const QListWidgetItem *i = List1_->item(item);
    return i && i->checkState() == Qt::Checked;
}

void DlgView1Control::setTicked(int item, bool on)
{
    if (QListWidgetItem *i = List1_->item(item))
        i->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void DlgView1Control::toggle(QListWidgetItem *item)
{
    if (item)
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

bool DlgView1Control::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == List1_ && event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Space && k->modifiers() == Qt::NoModifier) {
            toggle(List1_->currentItem());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DlgView1Control::cmdAll_Click()
{
    for (int i = 0; i < List1_->count(); ++i)
        setTicked(i, true);
    if (List1_->count() > 0) {
        List1_->setCurrentRow(0);
        List1_->scrollToItem(List1_->item(0));
    }
}

void DlgView1Control::cmdNone_Click()
{
    for (int i = 0; i < List1_->count(); ++i)
        setTicked(i, false);
}

void DlgView1Control::cmdCancel_Click()
{
    reject();
}

void DlgView1Control::cmdOK_Click()
{
    shell::AppContext &ctx = shell::appContext();
    const int n = List1_->count();
    if (ctx.columnVisibility.size() < static_cast<std::size_t>(n))
        ctx.columnVisibility.resize(n, true);
    std::vector<bool> chosen(n);
    for (int i = 0; i < n; ++i)
        ctx.columnVisibility[i] = chosen[i] = isTicked(i);

    const QString window = targetWindow(requester_);
    if (ListWindow *w = ListWindow::named(window))
        w->GridcolunmVisible();
    const ListWindowEntry *entry = listWindowEntry(window);
    if (entry && entry->choice == ColumnChoice::Stored) {
        shell::runOnConnection([&](data::Connection &c) { storeColumnChoice(c, entry->storedRow, chosen); });
    }
    accept();
}

} // namespace pelora::lists
