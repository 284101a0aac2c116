/*
 * Builds and runs the employee record window: a tool bar, a tab strip and a stack of three pages
 * (the basic page in a scroll area, the résumé text, and one list page shared by the five list
 * tabs). tab_ holds the shown tab's number; loadTab fills that page from the database and clears
 * changed_, while markChanged sets changed_ only when loading_ is off. Leaving a tab, closing and
 * saving all go through AskUpdate or writePending, which write only the basic page's or the
 * résumé's edits. List rows are written by their row dialogs or deleted here, and the grid is read
 * again after each. showPersonDetail opens the window modal or modeless.
 */
#include "archive/ui/frmPersonDetail.h"

#include "archive/ui/archive_windows.h"
#include "archive/ui/dlgAddfamilymember.h"
#include "archive/ui/dlgCareer.h"
#include "archive/ui/record_basic_page.h"
#include "data/data_source.h"
#include "reports/person_forms.h"
#include "reports/ui/frmPerson_print.h"
#include "shell/app_context.h"
#include "shell/db_step.h"
#include "shell/fonts.h"
#include "shell/interaction.h"
#include "shell/ui/list_grid.h"
#include "shell/ui/modal.h"
#include "shell/ui/placement.h"
#include "shell/ui/tool_bar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <array>

namespace pelora::archive {

namespace {

// The tabs in the order of the strip.
constexpr std::array<int, 7> kStripOrder = {frmPersonDetail::Basic,       frmPersonDetail::Resume,
                                            frmPersonDetail::Family,      frmPersonDetail::WorkHistory,
                                            frmPersonDetail::Changes,     frmPersonDetail::Training,
                                            frmPersonDetail::Rewards};

// Finds a tab number's position on the strip by a linear search of kStripOrder. For example,
// Resume (7) is at index 1 and Family (2) at index 2. A number that is not in the table gives 0,
// the 基本信息 tab.
int stripIndex(int tab)
{
    for (int i = 0; i < static_cast<int>(kStripOrder.size()); ++i)
        if (kStripOrder[i] == tab)
            return i;
    return 0;
}

// Told by saveRecord to users without PersonnelRight.
const QString kSaveRefused = QStringLiteral("修改档案资料要慎重，必须由人事主管亲自来做，您只能浏览。");

} // namespace

// --- building ----------------------------------------------------------------------

frmPersonDetail::frmPersonDetail(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmPersonDetail"));
    setFont(shell::uiFont());
    const shell::AppContext &ctx = shell::appContext();
    // The person is fixed when the window is built. A later change of selectedEmployeeNo does not
    // move this window to another employee.
    employeeNo_ = ctx.selectedEmployeeNo;

    toolBar_ = shell::makeToolBar(this, {
        {u"保存记录", QStyle::SP_DialogSaveButton, [this] { saveRecord(); }},
        {u"取消编辑", QStyle::SP_DialogResetButton, [this] { cancelEdit(); }},
        {u"打印", QStyle::SP_FileDialogDetailedView, [this] { printRecord(); }},
        {u"关闭窗口", QStyle::SP_DialogCloseButton, [this] { closeWindow(); }, true},
    });
    // The save action also answers the platform's standard save key.
    toolButton(QStringLiteral("保存记录"))->setShortcut(QKeySequence::Save);
    toolButton(QStringLiteral("保存记录"))->setToolTip(QStringLiteral("保存记录 (Ctrl+S)"));

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("TabStrip1"));
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    // The captions follow kStripOrder, so strip index i shows tab kStripOrder[i]. The two lists
    // must be changed together.
    for (const char16_t *caption : {u"基本信息", u"个人简历", u"家庭成员/社会关系", u"工作历程", u"变动记录",
                                    u"培训记录", u"奖惩记录"})
        tabs_->addTab(QString::fromUtf16(caption));

    pages_ = new QStackedWidget(this);
    pages_->setFrameShape(QFrame::StyledPanel);

    // Pages are added in a fixed order: 0 is the basic page, 1 the résumé and 2 the list page.
    // loadTab selects pages by these indices.
    auto *scroll = new QScrollArea(pages_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    basicPage_ = new RecordBasicPage;
    // Edits on the basic page and in the résumé both arrive in markChanged. It ignores the signals
    // that loadTab raises while it fills them.
    connect(basicPage_, &RecordBasicPage::edited, this, &frmPersonDetail::markChanged);
    scroll->setWidget(basicPage_);
    pages_->addWidget(scroll);

    txtResume_ = new QPlainTextEdit(pages_);
    txtResume_->setObjectName(QStringLiteral("txt个人简历"));
    txtResume_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(txtResume_, &QPlainTextEdit::textChanged, this, &frmPersonDetail::markChanged);
    pages_->addWidget(txtResume_);

    listPage_ = new QWidget(pages_);
    cmdAdd_ = new QPushButton(QStringLiteral("新  增 "), listPage_);
    cmdAdd_->setObjectName(QStringLiteral("cmdAdd"));
    cmdModify_ = new QPushButton(QStringLiteral("修  改"), listPage_);
    cmdModify_->setObjectName(QStringLiteral("cmdModify"));
    cmdDelete_ = new QPushButton(QStringLiteral("删  除"), listPage_);
    cmdDelete_->setObjectName(QStringLiteral("cmdDelete"));
    fg_ = new shell::ListGrid(listPage_);
    fg_->setObjectName(QStringLiteral("fg"));
    fg_->setEditable(false);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(cmdAdd_);
    buttons->addWidget(cmdModify_);
    buttons->addWidget(cmdDelete_);
    buttons->addStretch(1);
    auto *listLayout = new QVBoxLayout(listPage_);
    listLayout->setContentsMargins(8, 8, 8, 8);
    listLayout->setSpacing(6);
    listLayout->addLayout(buttons);
    listLayout->addWidget(fg_, 1);
    pages_->addWidget(listPage_);
    connect(cmdAdd_, &QPushButton::clicked, this, &frmPersonDetail::addRow);
    connect(cmdModify_, &QPushButton::clicked, this, &frmPersonDetail::modifyRow);
    connect(cmdDelete_, &QPushButton::clicked, this, &frmPersonDetail::deleteRow);
    // A double click or Enter opens the row only on the family and work-history tabs, and only for
    // users with PersonnelRight; otherwise it does nothing.
    connect(fg_, &shell::ListGrid::rowActivated, this, [this] {
        if (mayEditList())
            modifyRow();
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addSpacing(4);
    layout->addWidget(tabs_);
    layout->addWidget(pages_, 1);
    connect(tabs_, &QTabBar::currentChanged, this, &frmPersonDetail::tabClicked);

    // Enter in a field presses no button.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    // Opening: the lists, the record, the photo, the first tab.
    basicPage_->fillChoices();
    // tab_ starts at Basic, so this reads the record. Because opened_ is still false, the photo is
    // shown with any problem told.
    loadTab();
    // Set only after the first load, so later loads of the basic page show the photo silently.
    opened_ = true;
    // When no record was found, the name kept in the shared context is used instead.
    const QString name = record_ ? record_->value(QStringLiteral("姓名")).toText() : ctx.selectedEmployeeName;
    setWindowTitle(QStringLiteral("员工档案资料  ") + name);
    // Cleared again so that the window opens with nothing pending.
    changed_ = false;

    resize(1190, 660);
    shell::placeCentred(this);
}

frmPersonDetail::~frmPersonDetail() = default;

QAction *frmPersonDetail::toolButton(const QString &caption) const
{
    return shell::findToolButton(toolBar_, caption);
}

// --- showing -----------------------------------------------------------------------

void frmPersonDetail::tabClicked(int index)
{
    // switching_ stops the currentChanged raised while the strip is set back below from being
    // treated as a click. An index of -1 means no tab is current.
    if (switching_ || index < 0)
        return;
    // Turns the strip index into a tab number. A click on the tab already shown does nothing.
    const int tab = kStripOrder[index];
    if (tab == tab_)
        return;
    // By the time this signal arrives, the strip has already moved. If the person cancels, or the
    // save fails, the strip must be put back by hand.
    if (!AskUpdate()) {
        // Staying: the strip shows the tab with the pending edits again.
        switching_ = true;
        tabs_->setCurrentIndex(stripIndex(tab_));
        switching_ = false;
        return;
    }
    // tab_ changes only after AskUpdate, so writePending saves the data of the tab that is being
    // left.
    tab_ = tab;
    loadTab();
}

// Takes the same path as a click, through currentChanged and tabClicked. If the tab is already
// current, no signal fires and true is returned.
bool frmPersonDetail::showTab(int tab)
{
    tabs_->setCurrentIndex(stripIndex(tab));
    return tab_ == tab;
}

void frmPersonDetail::loadTab()
{
    // While loading_ is set, the change signals raised by filling the widgets are not counted as
    // edits.
    loading_ = true;
    switch (tab_) {
    case Basic:
        pages_->setCurrentIndex(0);
        loadRecord();
        // A photo that cannot be shown is told when the window opens.
        basicPage_->showPhoto(!opened_);
        break;
    case Resume:
        pages_->setCurrentIndex(1);
        // The résumé is read whole into the text box, and its textChanged signal falls under
        // loading_.
        shell::runOnConnection([this](data::Connection &c) { txtResume_->setPlainText(readResume(c, employeeNo_)); });
        break;
    default:
        // All five list tabs share page 2. rerunList reads the list that listOfTab picks for tab_.
        pages_->setCurrentIndex(2);
        rerunList();
        break;
    }
    // The list buttons follow the right that saving needs.
    cmdAdd_->setEnabled(mayEditList());
    cmdModify_->setEnabled(mayEditList());
    cmdDelete_->setEnabled(mayEditList());
    loading_ = false;
    // Anything set during filling is dropped, so a freshly loaded tab never counts as edited.
    changed_ = false;
}

void frmPersonDetail::loadRecord()
{
    std::optional<ContractSummary> contract;
    // Cleared first so that a read which does not reach the assignment leaves no earlier record
    // behind.
    record_.reset();
    shell::runOnConnection([&](data::Connection &c) {
        record_ = readPersonRecord(c, employeeNo_);
        contract = readContractSummary(c, employeeNo_);
    });
    // Without a record, showRecord disables the whole page and shows no contract.
    basicPage_->showRecord(record_, contract);
}

void frmPersonDetail::markChanged()
{
    if (!loading_)
        changed_ = true;
}

// --- saving ----------------------------------------------------------------------

bool frmPersonDetail::writePending()
{
    std::optional<forms::Row> changes;
    // On Basic, pendingChanges returns nothing when the values are refused, for example over the
    // birth date; it has already told the person, so the save stops here. Other tabs skip this
    // step.
    if (tab_ == Basic && !(changes = basicPage_->pendingChanges()))
        return false;
    try {
        if (tab_ == Basic) {
            // With no record, or no changed column, nothing is written and the call still counts
            // as a success.
            if (record_ && !changes->empty()) {
                auto c = data::openConnection();
                writePersonChanges(*c, employeeNo_, *changes);
            }
        } else if (tab_ == Resume) {
            auto c = data::openConnection();
            writeResume(*c, employeeNo_, txtResume_->toPlainText());
        }
    } catch (const data::DbError &e) {
        // A value the column cannot hold is told with the engine's number.
        if (e.condition() == data::DbCondition::CheckViolation)
            shell::say(QString::number(e.engineCode()) + u' ' + e.description());
        else
            shell::reportDbError(e);
        // In both branches the failure has already been told, so callers only have to keep the
        // window and the pending state.
        return false;
    }
    return true;
}

bool frmPersonDetail::AskUpdate()
{
    // Nothing pending: the caller may go on without a question.
    if (!changed_)
        return true;
    // For a viewer there is no question: the typed values are dropped and the caller goes on.
    if (!shell::hasRight(shell::PersonnelRight)) {
        changed_ = false; // a viewer's typing is dropped
        return true;
    }
    // Yes writes, and a failed write keeps changed_ set and returns false. No drops the edits,
    // which the next loadTab or the close then discards. Any other answer, such as cancel, stays.
    switch (shell::askSaveChanges()) {
    case shell::Answer::Yes:
        if (!writePending())
            return false; // the edits stay, and so does the window
        // Two beeps mark a successful save, the same as in saveRecord.
        shell::interaction().beep();
        shell::interaction().beep();
        break;
    case shell::Answer::No: break;
    default: return false;
    }
    changed_ = false;
    return true;
}

void frmPersonDetail::saveRecord()
{
    // A viewer is told and the pending flag is cleared, so leaving afterwards asks nothing. The
    // typed values stay shown until the next loadTab.
    if (!shell::hasRight(shell::PersonnelRight)) {
        shell::say(kSaveRefused);
        changed_ = false;
        return;
    }
    // Derived years shown but not stored are saved as well, even with no
    // edit of the person's.
    if (!changed_ && !(tab_ == Basic && basicPage_->yearsOutdated()))
        return;
    // A failed write is already told by writePending. changed_ stays set, so leaving will ask
    // again.
    if (!writePending())
        return; // the edits stay pending
    shell::interaction().beep();
    shell::interaction().beep();
    changed_ = false;
    // After a basic save the page is read again, so it shows the stored values. The saved years,
    // photo and status also become the new baseline for pendingChanges. The résumé is not read
    // again.
    if (tab_ == Basic)
        loadTab();
}

// Reloading the page drops its edits. List tabs hold nothing pending, so only the flag is cleared.
void frmPersonDetail::cancelEdit()
{
    if (tab_ == Basic || tab_ == Resume)
        loadTab();
    changed_ = false;
}

void frmPersonDetail::printRecord()
{
    // The card shows the record as stored; the window stays open beneath it.
    shell::appContext().selectedEmployeeNo = employeeNo_;
    // selectedEmployeeNo is set back to this window's person first, because the shared value may
    // have changed while a modeless window was open.
    reports::openPersonPrint(QString::fromUtf16(reports::ArchiveCardKind), this);
}

void frmPersonDetail::closeWindow()
{
    // Goes through reject, so 关闭窗口 asks about pending edits exactly as Esc and the close box do.
    reject();
}

void frmPersonDetail::reject()
{
    // AskUpdate returning false (cancelled, or a failed save) keeps the dialog open.
    if (!AskUpdate())
        return; // the window stays with the pending edits
    QDialog::reject();
}

// --- the lists ----------------------------------------------------------------------

PersonList frmPersonDetail::listOfTab() const
{
    // default also covers Basic and Resume. The callers reach this only on list tabs: from
    // loadTab's default branch, or behind mayEditList.
    switch (tab_) {
    case Family: return PersonList::Family;
    case WorkHistory: return PersonList::WorkHistory;
    case Changes: return PersonList::Changes;
    case Training: return PersonList::Training;
    default: return PersonList::Rewards;
    }
}

void frmPersonDetail::rerunList()
{
    data::ResultSet rs;
    shell::runOnConnection([&](data::Connection &c) { rs = readPersonList(c, listOfTab(), employeeNo_); });
    // The column count is read, and the id column looked up, before rs is moved into the grid.
    const int columns = rs.columnCount();
    // On the family and work-history tabs the id column is kept but hidden, because modifyRow and
    // deleteRow read the row id from it. The other lists show every column.
    const int id = listTabEditable() ? rs.columnIndex(u"id") : -1;
    fg_->setResultSet(std::move(rs));
    // One flag per column. For example, with five columns and id at index 0, the flags are {false,
    // true, true, true, true}.
    std::vector<bool> visible(static_cast<size_t>(columns), true);
    if (id >= 0)
        visible[static_cast<size_t>(id)] = false;
    fg_->setColumnVisibility(visible);
    fg_->fitColumnsToContents();
}

void frmPersonDetail::openRowDialog(std::optional<qint64> rowId)
{
    // A rowId of nullopt asks the dialog for a new row for this employee.
    const forms::RowTarget row{employeeNo_, rowId};
    // Only the two editable tabs get here: Family uses dlgAddfamilymember, and work history uses
    // dlgCareer.
    if (tab_ == Family) {
        dlgAddfamilymember dialog(row, this);
        shell::runModal(&dialog);
    } else {
        dlgCareer dialog(row, this);
        shell::runModal(&dialog);
    }
    // The list is read again however the dialog closed, so the grid always shows what is stored.
    rerunList();
}

bool frmPersonDetail::mayEditList() const
{
    // Both the tab and the right are checked, so that a button or a double click never edits the
    // changes, training or rewards lists.
    return listTabEditable() && shell::hasRight(shell::PersonnelRight);
}

void frmPersonDetail::addRow()
{
    if (mayEditList())
        openRowDialog(std::nullopt);
}

void frmPersonDetail::modifyRow()
{
    // An empty grid, or no current row, does nothing. The id comes from the hidden id column that
    // rerunList keeps on these tabs.
    if (!mayEditList() || fg_->rowCount() == 0 || fg_->currentRowIndex() < 0)
        return;
    openRowDialog(fg_->gridModel()->value(fg_->currentRowIndex(), u"id").toInteger());
}

void frmPersonDetail::deleteRow()
{
    if (!mayEditList() || fg_->rowCount() == 0 || fg_->currentRowIndex() < 0)
        return;
    // The question defaults to No, so Enter does not delete.
    if (!shell::askYesNo(QStringLiteral("确实要删除选定的记录？"), {}, shell::Icon::Question, shell::Answer::No))
        return;
    const qint64 id = fg_->gridModel()->value(fg_->currentRowIndex(), u"id").toInteger();
    // The row is deleted by its id from the list of the current tab, and then the grid is read
    // again.
    shell::runOnConnection([&](data::Connection &c) { deletePersonListRow(c, listOfTab(), id); });
    rerunList();
}

// --- the entry point ------------------------------------------------------------------

void showPersonDetail(bool modal)
{
    // Modal: the window lives on the stack, and runModal returns once it has closed.
    if (modal) {
        frmPersonDetail window(shell::mainWindow());
        shell::runModal(&window);
        return;
    }
    // Left open beside the main window; the main window re-activates when it goes.
    auto *window = new frmPersonDetail(shell::mainWindow());
    // WA_DeleteOnClose frees the window when it closes. That emits destroyed, which tells the
    // shell through notifyWindowClosed.
    window->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(window, &QObject::destroyed, [] { shell::notifyWindowClosed(); });
    window->show();
}

} // namespace pelora::archive
