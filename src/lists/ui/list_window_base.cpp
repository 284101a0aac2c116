/*
 * Builds the common frame of a list window and implements its shared steps: rerunning the list
 * under the wait cursor, becoming active, following department-tree clicks and period choices, and
 * the shared tool-bar buttons. Construction makes the window the requesting window and resets
 * savedPosition. The derived window then calls activate(), which reruns the list, sizes and
 * applies the shared column arrays and runs the activated() hook. activate() then restores the
 * saved row and enables buttons by right. Buttons are looked up by caption, so shortcut keys,
 * rights and the open-row action depend on those captions matching the tool-bar definition.
 */
#include "lists/ui/list_window_base.h"

#include "data/dates.h"
#include "data/db_error.h"
#include "lists/list_tools.h"
#include "lists/ui/list_tools_ui.h"
#include "organisation/ui/department_tree.h"
#include "reports/ui/excel_export_flow.h"
#include "reports/ui/frmprint.h"
#include "shell/app_context.h"
#include "shell/db_step.h"
#include "shell/fonts.h"
#include "shell/interaction.h"
#include "shell/ui/list_grid.h"
#include "shell/ui/modal.h"
#include "shell/ui/placement.h"

#include <QAction>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace pelora::lists {

namespace {

// These captions are used to find the common buttons, so they must equal the captions in the
// tool-bar list.
const QString kAddNew = QStringLiteral("新增");
const QString kDelete = QStringLiteral("删除");
const QString kFind = QStringLiteral("查找");

} // namespace

ListWindowBase::ListWindowBase(ListWindowRow row, std::initializer_list<shell::ToolButton> toolBar, QWidget *parent)
    : QDialog(parent), ListWindow(row.window), row_(std::move(row))
{
    setObjectName(row_.window);
    setWindowTitle(row_.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setFont(shell::uiFont());
    // Construction already makes this window the list tools' target; activate() sets it again each
    // time the window becomes active.
    shell::appContext().requestingWindow = row_.requester;
    // A window opens at its first row: a position kept from an earlier
    // window (the row a find went to) is not this opening's.
    shell::appContext().savedPosition = -1;

    toolBar_ = shell::makeToolBar(this, toolBar);
    // Keys for the common buttons: Insert and Ctrl+F in the whole window,
    // Delete in the grid only (below).
    const std::pair<QString, QKeySequence> keys[] = {
        {kAddNew, QKeySequence(Qt::Key_Insert)},
        {kDelete, QKeySequence(Qt::Key_Delete)},
        {kFind, QKeySequence::Find},
    };
    for (const auto &[caption, key] : keys)
        if (QAction *a = shell::findToolButton(toolBar_, caption)) {
            // Delete gets no window-wide shortcut, so the key keeps its own meaning in other
            // widgets; the grid's keyPressed handler triggers 删除 instead. The tooltip still shows
            // the key.
            if (caption != kDelete) {
                a->setShortcut(key);
                a->setShortcutContext(Qt::WindowShortcut);
            }
            a->setToolTip(a->text() + QStringLiteral(" (") + key.toString(QKeySequence::NativeText)
                          + QStringLiteral(")"));
        }

    fg_ = new shell::ListGrid(this);
    fg_->setObjectName(QStringLiteral("fg"));
    fg_->setEditable(false);
    connectHeaderSort();
    // After the header sort has run (connected after it).
    connect(fg_, &shell::ListGrid::headerClicked, this, [this] { headerSorted(); });
    connect(fg_, &shell::ListGrid::currentRowChanged, this, [this](int r) { currentRowChanged(r); });
    connect(fg_, &shell::ListGrid::keyPressed, this, [this](int key, Qt::KeyboardModifiers modifiers) {
        // Only a bare Delete counts. When 删除 is disabled (for example by rights), the key does
        // nothing.
        if (key == Qt::Key_Delete && modifiers == Qt::NoModifier)
            if (QAction *remove = shell::findToolButton(toolBar_, kDelete); remove && remove->isEnabled())
                remove->trigger();
    });
    connect(fg_, &shell::ListGrid::rowActivated, this, [this](int) {
        // A window without an open button ignores Enter and double clicks. action() throws when
        // the named button is missing from the tool bar.
        if (row_.openButton.isEmpty())
            return;
        if (QAction *open = action(row_.openButton); open->isEnabled())
            open->trigger();
    });

    QWidget *centre = fg_;
    // Without a tree, the grid is the central widget itself, and splitter_ and departmentTree_
    // stay null.
    if (row_.departmentTree) {
        departmentTree_ = new organisation::DepartmentTree(row_.requester, this);
        departmentTree_->setMinimumWidth(120);
        connect(departmentTree_, &organisation::DepartmentTree::departmentClicked, this, &ListWindowBase::nodeClicked);
        splitter_ = new QSplitter(Qt::Horizontal, this);
        splitter_->setObjectName(QStringLiteral("splitter"));
        splitter_->setHandleWidth(4);
        splitter_->setChildrenCollapsible(false);
        splitter_->addWidget(departmentTree_);
        splitter_->addWidget(fg_);
        splitter_->setStretchFactor(0, 0);
        splitter_->setStretchFactor(1, 1);
        splitter_->setSizes({210, 900});
        centre = splitter_;
    }

    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("StatusBar1"));
    // The panels are indexed 0 to 4 here and 1 to 5 through panelText and setPanel. The first is
    // narrower, and each panel's stretch comes from the row.
    for (int i = 0; i < 5; ++i) {
        panels_[i] = new QLabel(statusBar_);
        panels_[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panels_[i]->setMinimumWidth(i == 0 ? 90 : 110);
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        panels_[i]->setContentsMargins(4, 1, 4, 1);
        statusBar_->addWidget(panels_[i], row_.panelStretch[i]);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(centre, 1);
    layout->addWidget(statusBar_);

    // With no screen yet, a 1280x800 area is assumed. The size is 90% of the area, capped at
    // 1280x800: a 1920x1040 area gives 1280x800, and a 1366x728 area gives 1229x655.
    const QRect area = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 800);
    resize(std::min(area.width() * 9 / 10, 1280), std::min(area.height() * 9 / 10, 800));
    shell::placeCentred(this);
    // The node name starts as the company name until a tree node is clicked.
    nodeName_ = shell::appContext().companyName;
}

ListWindowBase::~ListWindowBase() = default;

QAction *ListWindowBase::action(const QString &caption) const
{
    QAction *a = shell::findToolButton(toolBar_, caption);
    if (!a)
        throw std::logic_error(row_.window.toStdString() + ": no tool-bar button " + caption.toStdString());
    return a;
}

// --- the list -------------------------------------------------------------------

void ListWindowBase::rerunList()
{
    shell::appContext().currentQuery = listQuery();
    ListWindow::rerunList();
}

bool ListWindowBase::runListReporting()
{
    try {
        // The hourglass while the list is read; gone before a failure is shown.
        shell::BusyCursor busy;
        rerunList();
        return true;
    } catch (const data::DbError &e) {
        // When the select fails, currentQuery already holds the new listQuery(), while the grid
        // keeps its old rows.
        shell::reportDbError(e);
        return false;
    }
}

void ListWindowBase::activate()
{
    shell::AppContext &ctx = shell::appContext();
    ctx.requestingWindow = row_.requester;
    // The remaining steps run even after a reported failure, and work on whatever the grid now
    // shows.
    runListReporting();
    // This must follow the rerun, because it sizes the arrays to the grid's current column count.
    // It may read the stored choice, hence the database step.
    shell::runDbStep([&] { sizeColumnArrays(); });
    GridcolunmVisible();
    activated();
    // A savedPosition of -1, or a row beyond the rows now shown, leaves the grid's current row as
    // it is.
    if (ctx.savedPosition >= 0 && ctx.savedPosition < fg_->rowCount())
        fg_->setCurrentRowIndex(ctx.savedPosition);
    // This runs after activated(), so for the buttons listed in rights, the rights decide over
    // anything the hook enabled.
    applyRights();
}

void ListWindowBase::nodeClicked(const QString &code, const QString &name, bool isRoot)
{
    // The root clears the department code, so listQuery() lists every department.
    departmentCode_ = isRoot ? QString() : code;
    nodeName_ = name;
    // Unlike activate(), a tree click neither resizes the column arrays nor restores the saved row
    // or the rights.
    runListReporting();
    GridcolunmVisible();
    treeClicked();
}

void ListWindowBase::choosePeriod()
{
    if (pickPeriod())
        periodChanged();
}

void ListWindowBase::showCurrentMonth()
{
    shell::AppContext &ctx = shell::appContext();
    const QDate today = data::today();
    ctx.periodStart = QDate(today.year(), today.month(), 1);
    // The period runs from day 1 to the month's last day: a 30-day month gives day 1 through day
    // 30.
    ctx.periodEnd = QDate(today.year(), today.month(), today.daysInMonth());
    periodChanged();
}

void ListWindowBase::showWholeSpan()
{
    // alldate sets the period for this window's name as a database step; periodChanged then
    // rereads the list with it.
    shell::runDbStep([&] { alldate(row_.window); });
    periodChanged();
}

void ListWindowBase::periodChanged()
{
    // A new period drops the ordering, so the list comes back in its query's own order.
    shell::appContext().currentOrderBy.clear();
    activate();
}

void ListWindowBase::refreshList()
{
    runListReporting();
}

QString ListWindowBase::currentCell(const char16_t *column) const
{
    const int r = fg_->currentRowIndex();
    // With no current row (-1), the result is empty and the model is not read.
    return r < 0 ? QString() : fg_->gridModel()->value(r, QStringView(column)).toText();
}

// --- the status bar and the rights --------------------------------------------------

QString ListWindowBase::panelText(int panel) const
{
    return panel >= 1 && panel <= 5 ? panels_[panel - 1]->text() : QString();
}

void ListWindowBase::setPanel(int panel, const QString &text)
{
    // Requires a panel from 1 to 5.
    panels_[panel - 1]->setText(text);
}

void ListWindowBase::applyRights()
{
    for (const ButtonRight &r : row_.rights)
        action(r.caption)->setEnabled(std::any_of(r.anyOf.begin(), r.anyOf.end(), shell::hasRight));
}

// --- shared buttons ---------------------------------------------------------------------

void ListWindowBase::toggleTree()
{
    if (departmentTree_)
        departmentTree_->setVisible(!departmentTree_->isVisible());
}

void ListWindowBase::chooseColumns()
{
    // The chooser's result is ignored; the list is read again either way.
    showColumnChooser();
    refreshList();
}

void ListWindowBase::findRow()
{
    // The dialog may change savedPosition or currentOrderBy; activate() then applies them to the
    // list.
    openThenActivate([] { showFindDialog(); });
}

void ListWindowBase::sortList()
{
    openThenActivate([] { showSortDialog(); });
}

void ListWindowBase::exportList()
{
    if (!row_.exportFile)
        return;
    // The grid is not repainted while it is written.
    fg_->setUpdatesEnabled(false);
    // The text of panel 2 goes to the export along with the grid's rows.
    reports::exportGridToExcel(*fg_, *row_.exportFile, panelText(2));
    fg_->setUpdatesEnabled(true);
}

void ListWindowBase::printWindowList()
{
    // An empty list prints nothing and shows no message.
    if (fg_->rowCount() == 0)
        return;
    shell::AppContext &ctx = shell::appContext();
    // An empty columnVisibility also counts as having no visible column.
    if (std::none_of(ctx.columnVisibility.begin(), ctx.columnVisibility.end(), [](bool v) { return v; })) {
        shell::say(QStringLiteral("没有要打印的列：请先在“界面字段控制”中选择要显示的列。"));
        return;
    }
    // Both are set in AppContext before the preview opens; the list is read again after it closes.
    ctx.printQuery = windowListQuery();
    ctx.printKind = row_.reportKind;
    reports::openReportPreview(this);
    refreshList();
}

} // namespace pelora::lists
