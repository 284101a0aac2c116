#include "archive/ui/frmBrowse.h"

#include "archive/employee_browse.h"
#include "archive/employee_list.h"
#include "archive/ui/archive_windows.h"
#include "archive/ui/list_tools_ui.h"
#include "data/data_source.h"
#include "data/dates.h"
#include "organisation/ui/department_tree.h"
#include "reports/ui/excel_export_flow.h"
#include "reports/ui/frmprint.h"
#include "reports/ui/print_output.h"
#include "shell/app_context.h"
#include "shell/fonts.h"
#include "shell/interaction.h"
#include "shell/ui/list_grid.h"
#include "shell/ui/modal.h"
#include "shell/ui/placement.h"
#include "shell/ui/tool_bar.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace pelora::archive {

namespace {

const QString kCaption = QStringLiteral("员工浏览");
const QString kNoPrinter = QStringLiteral("您的系统还没有配置打印机驱动程序，请参照帮助中[系统要求与安装]一节内容。");

// Tool-bar captions, as the buttons are told apart.
const QString kAddNew = QStringLiteral("新增");
const QString kRecord = QStringLiteral("档案");
const QString kDelete = QStringLiteral("删除");
const QString kImport = QStringLiteral("导入");

// The windows that come with later work say so.
void notYetProvided(const QString &what)
{
    shell::say(what + QStringLiteral("：尚未提供。"));
}

void setMainCaption(const QString &caption)
{
    if (QWidget *main = shell::mainWindow())
        main->setWindowTitle(caption);
}

} // namespace

frmBrowse::frmBrowse(QWidget *parent) : QDialog(parent), ListWindow(QString::fromUtf16(windows::Browse))
{
    setObjectName(QStringLiteral("frmBrowse"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setFont(shell::uiFont());

    shell::AppContext &ctx = shell::appContext();
    ctx.requestingWindow = QString::fromUtf16(BrowseRequester);
    if (ctx.archiveStatus.isEmpty())
        ctx.archiveStatus = QString::fromUtf16(InServiceLibrary);
    ctx.currentOrderBy = QStringLiteral(" ORDER BY 员工编号");

    Toolbar1_ = shell::makeToolBar(this, {
        {u"部门树图", QStyle::SP_DirLinkIcon, [this] { toggleTree(); }},
        {u"浏览选项", QStyle::SP_FileDialogListView, {}, false,
         {{u"界面字段控制", [this] { chooseColumns(); }},
          {nullptr, {}},
          {u"在职员工", [this] { chooseLibrary(QStringLiteral("在职")); }},
          {u"退休员工", [this] { chooseLibrary(QStringLiteral("退休")); }},
          {u"停薪留职", [this] { chooseLibrary(QStringLiteral("停薪留职")); }},
          {u"外调", [this] { chooseLibrary(QStringLiteral("外调")); }},
          {u"请辞", [this] { chooseLibrary(QStringLiteral("请辞")); }}}},
        {u"新增", QStyle::SP_FileIcon, [this] { addNew(); }, true},
        {u"档案", QStyle::SP_FileDialogContentsView, [this] { openRecord(); }},
        {u"删除", QStyle::SP_TrashIcon, [this] { deleteEmployee(); }},
        {u"查找", QStyle::SP_FileDialogInfoView, [this] { findRow(); }, true},
        {u"排序", QStyle::SP_ArrowDown, [this] { sortList(); }},
        {u"导入", QStyle::SP_ArrowLeft, [this] { importEmployees(); }, true},
        {u"导出", QStyle::SP_ArrowRight, [this] { exportList(); }},
        {u"打印", QStyle::SP_FileDialogDetailedView, {}, false,
         {{u"打印档案卡片", [this] { printCard(); }},
          {u"打印窗口信息", [this] { printWindowList(); }},
          {u"出勤采集表", [this] { printAttendance(); }},
          {u"通讯录", [this] { printAddressList(); }}}},
        {u"关闭", QStyle::SP_DialogCloseButton, [this] { close(); }, true},
    });
    // Keys for the common buttons: Insert and Ctrl+F in the whole window,
    // Delete in the grid only (below).
    const std::pair<const char16_t *, QKeySequence> keys[] = {
        {u"新增", QKeySequence(Qt::Key_Insert)},
        {u"删除", QKeySequence(Qt::Key_Delete)},
        {u"查找", QKeySequence::Find},
    };
    for (const auto &[caption, key] : keys)
        if (QAction *a = shell::findToolButton(Toolbar1_, QString::fromUtf16(caption))) {
            if (caption != kDelete) {
                a->setShortcut(key);
                a->setShortcutContext(Qt::WindowShortcut);
            }
            a->setToolTip(a->text() + QStringLiteral(" (") + key.toString(QKeySequence::NativeText)
                          + QStringLiteral(")"));
        }

    TreeView1_ = new organisation::DepartmentTree(ctx.requestingWindow, this);
    TreeView1_->setMinimumWidth(120);
    connect(TreeView1_, &organisation::DepartmentTree::departmentClicked, this, &frmBrowse::nodeClicked);

    fg_ = new shell::ListGrid(this);
    fg_->setObjectName(QStringLiteral("fg"));
    fg_->setEditable(false);
    connectHeaderSort();
    // After the header sort has run (connected after it): its ordering in panel 5.
    connect(fg_, &shell::ListGrid::headerClicked, this, [this] { showLibraryPanels(); });
    connect(fg_, &shell::ListGrid::currentRowChanged, this, &frmBrowse::rowChanged);
    connect(fg_, &shell::ListGrid::keyPressed, this, [this](int key, Qt::KeyboardModifiers modifiers) {
        if (key == Qt::Key_Delete && modifiers == Qt::NoModifier)
            if (QAction *remove = shell::findToolButton(Toolbar1_, kDelete); remove && remove->isEnabled())
                deleteEmployee();
    });
    connect(fg_, &shell::ListGrid::rowActivated, this, [this](int) {
        if (QAction *record = shell::findToolButton(Toolbar1_, kRecord); record && record->isEnabled())
            openRecord();
    });

    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("splitter"));
    splitter_->setHandleWidth(4);
    splitter_->setChildrenCollapsible(false);
    splitter_->addWidget(TreeView1_);
    splitter_->addWidget(fg_);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({210, 900});

    StatusBar1_ = new QStatusBar(this);
    StatusBar1_->setObjectName(QStringLiteral("StatusBar1"));
    const int stretch[] = {0, 3, 1, 1, 2};
    for (int i = 0; i < 5; ++i) {
        panels_[i] = new QLabel(StatusBar1_);
        panels_[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panels_[i]->setMinimumWidth(i == 0 ? 90 : 110);
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        panels_[i]->setContentsMargins(4, 1, 4, 1);
        StatusBar1_->addWidget(panels_[i], stretch[i]);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Toolbar1_);
    layout->addWidget(splitter_, 1);
    layout->addWidget(StatusBar1_);

    const QRect area = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 800);
    resize(std::min(area.width() * 9 / 10, 1280), std::min(area.height() * 9 / 10, 800));
    shell::placeCentred(this);

    nodeName_ = ctx.companyName;
    activate();
    fg_->fitColumnsToContents();
    fg_->setFocus();
}

frmBrowse::~frmBrowse() = default;

// --- the list -------------------------------------------------------------------

void frmBrowse::rerunList()
{
    shell::AppContext &ctx = shell::appContext();
    ctx.currentQuery = employeeListQuery(ctx.archiveStatus, departmentCode_, {});
    ListWindow::rerunList();
}

bool frmBrowse::runListReporting()
{
    try {
        // The hourglass while the list is read; gone before a failure is shown.
        shell::BusyCursor busy;
        rerunList();
        return true;
    } catch (const data::DbError &e) {
        shell::say(e.description());
        return false;
    }
}

void frmBrowse::activate()
{
    shell::AppContext &ctx = shell::appContext();
    ctx.requestingWindow = QString::fromUtf16(BrowseRequester);
    runListReporting();
    try {
        sizeColumnArrays();
    } catch (const data::DbError &e) {
        shell::say(e.description());
    }
    GridcolunmVisible();

    setPanel(1, data::dateText(data::today()));
    setPanel(2, nodeName_);
    setPanel(3, rowCountPanel(fg_->rowCount(), false));
    showLibraryPanels();

    if (ctx.savedPosition >= 0 && ctx.savedPosition < fg_->rowCount())
        fg_->setCurrentRowIndex(ctx.savedPosition);
    applyRights();
}

void frmBrowse::nodeClicked(const QString &code, const QString &name, bool isRoot)
{
    departmentCode_ = isRoot ? QString() : code;
    nodeName_ = name;
    runListReporting();
    GridcolunmVisible();
    setPanel(2, name);
    setPanel(3, rowCountPanel(fg_->rowCount(), true));
}

void frmBrowse::chooseLibrary(const QString &status)
{
    shell::appContext().archiveStatus = status;
    refreshList();
}

void frmBrowse::refreshList()
{
    shell::AppContext &ctx = shell::appContext();
    runListReporting();
    ctx.selectedEmployeeNo = fg_->rowCount() > 0 ? fg_->gridModel()->value(0, u"员工编号").toText() : QString();
    setMainCaption(browseLibraryCaption(ctx.archiveStatus));
    setPanel(3, rowCountPanel(fg_->rowCount(), false));
    showLibraryPanels();
}

void frmBrowse::rowChanged(int row)
{
    if (row >= 0)
        shell::appContext().selectedEmployeeNo = fg_->gridModel()->value(row, u"员工编号").toText();
}

QString frmBrowse::currentCell(const char16_t *column) const
{
    const int row = fg_->currentRowIndex();
    return row < 0 ? QString() : fg_->gridModel()->value(row, QStringView(column)).toText();
}

// --- the status bar and the rights --------------------------------------------------

QString frmBrowse::panelText(int panel) const
{
    return panel >= 1 && panel <= 5 ? panels_[panel - 1]->text() : QString();
}

void frmBrowse::setPanel(int panel, const QString &text)
{
    panels_[panel - 1]->setText(text);
}

void frmBrowse::showLibraryPanels()
{
    const shell::AppContext &ctx = shell::appContext();
    setPanel(4, libraryPanel(ctx.archiveStatus));
    setPanel(5, orderPanel(ctx.currentOrderBy));
}

void frmBrowse::applyRights()
{
    const bool personnel = shell::hasRight(shell::PersonnelRight);
    for (const QString &caption : {kAddNew, kDelete, kImport})
        shell::findToolButton(Toolbar1_, caption)->setEnabled(personnel);
    shell::findToolButton(Toolbar1_, kRecord)->setEnabled(personnel || shell::hasRight(shell::BrowseRight));
}

// --- the tool bar -------------------------------------------------------------------

template <typename F>
void frmBrowse::openThenActivate(F &&open)
{
    // The window stays on screen under the window it opens: hiding a modal
    // window would end it.
    open();
    activate();
}

void frmBrowse::toggleTree()
{
    TreeView1_->setVisible(!TreeView1_->isVisible());
}

void frmBrowse::chooseColumns()
{
    showColumnChooser();
    refreshList();
}

void frmBrowse::addNew()
{
    // The card, then the record window of the employee it saved.
    openThenActivate([] { addEmployee(); });
}

void frmBrowse::openRecord()
{
    shell::AppContext &ctx = shell::appContext();
    const QString number = currentCell(u"员工编号");
    if (number.isEmpty())
        return;
    ctx.selectedEmployeeNo = number;
    ctx.selectedEmployeeName = currentCell(u"姓名");
    ctx.savedPosition = fg_->currentRowIndex();
    openThenActivate([] { showPersonDetail(true); });
}

void frmBrowse::deleteEmployee()
{
    if (fg_->rowCount() == 0 || fg_->currentRowIndex() < 0)
        return;
    shell::AppContext &ctx = shell::appContext();
    const int position = fg_->currentRowIndex();
    ctx.savedPosition = position;
    const QString number = currentCell(u"员工编号");
    if (!shell::askYesNo(deleteEmployeeQuestion(currentCell(u"姓名")), {}, shell::Icon::Critical, shell::Answer::No))
        return;
    try {
        auto c = data::openConnection();
        archive::deleteEmployee(*c, number);
    } catch (const data::DbError &e) {
        shell::say(e.description());
    }
    activate();
    // The row after the deleted one takes its place; the last row when the
    // deleted one was last.
    if (fg_->rowCount() > 0)
        fg_->setCurrentRowIndex(std::min(position, fg_->rowCount() - 1));
}

void frmBrowse::findRow()
{
    openThenActivate([] { showFindDialog(); });
}

void frmBrowse::sortList()
{
    openThenActivate([] { showSortDialog(); });
}

void frmBrowse::importEmployees()
{
    notYetProvided(QStringLiteral("导入"));
}

void frmBrowse::exportList()
{
    // The grid is not repainted while it is written.
    fg_->setUpdatesEnabled(false);
    reports::exportGridToExcel(*fg_, reports::ListExport::EmployeeBrowse, panelText(2));
    fg_->setUpdatesEnabled(true);
}

void frmBrowse::printCard()
{
    shell::AppContext &ctx = shell::appContext();
    if (ctx.selectedEmployeeNo.isEmpty())
        return;
    ctx.printKind = QStringLiteral("履历表");
    notYetProvided(QStringLiteral("打印档案卡片"));
    refreshList();
}

void frmBrowse::printWindowList()
{
    if (fg_->rowCount() == 0)
        return;
    shell::AppContext &ctx = shell::appContext();
    if (std::none_of(ctx.columnVisibility.begin(), ctx.columnVisibility.end(), [](bool v) { return v; })) {
        shell::say(QStringLiteral("没有要打印的列：请先在“界面字段控制”中选择要显示的列。"));
        return;
    }
    ctx.printQuery = employeeListQuery(ctx.archiveStatus, departmentCode_, ctx.currentOrderBy, ctx.columnVisibility);
    ctx.printKind = QStringLiteral("人事基本信息表");
    reports::openReportPreview(this);
    refreshList();
}

void frmBrowse::printAttendance()
{
    if (fg_->rowCount() == 0)
        return;
    shell::AppContext &ctx = shell::appContext();
    ctx.printKind = QStringLiteral("考勤表");
    ctx.printDepartment = panelText(2).remove(QStringLiteral("部门="));
    notYetProvided(QStringLiteral("出勤采集表"));
    refreshList();
}

void frmBrowse::printAddressList()
{
    if (fg_->rowCount() == 0)
        return;
    shell::AppContext &ctx = shell::appContext();
    ctx.printQuery = addressListQuery(ctx.archiveStatus, departmentCode_);
    ctx.printKind = QStringLiteral("通讯录");
    reports::openReportPreview(this);
    refreshList();
}

// --- entry points ---------------------------------------------------------------------

void showEmployeeBrowse()
{
    if (!reports::printerAvailable())
        shell::say(kNoPrinter);
    frmBrowse window(QApplication::activeWindow());
    shell::runModal(&window);
}

void chooseLibraryFromMenu(const QString &status)
{
    shell::AppContext &ctx = shell::appContext();
    ctx.archiveStatus = status;
    setMainCaption(mainMenuLibraryCaption(ctx, status));
}

} // namespace pelora::archive
