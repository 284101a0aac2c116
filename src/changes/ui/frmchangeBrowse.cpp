/*
 * Runs the change-record browse window on ListWindowBase. The constructor passes the window row
 * and the tool-bar layout, then seeds AppContext with the starting period, the all-kinds filter
 * and no ordering before the first list is read. listQuery builds the list from AppContext's kind
 * filter and period, the leave kinds held here and the clicked department; each filter, period or
 * tree change clears the ordering and rebuilds. The add and modify commands set
 * AppContext::changeDialogMode and the selected keys, run the dialog of the kind, clear the mode
 * and widen the period so the saved record stays listed.
 */
#include "changes/ui/frmchangeBrowse.h"

#include "changes/change_journal.h"
#include "changes/change_records.h"
#include "changes/list_rows.h"
#include "changes/ui/change_windows.h"
#include "data/connection.h"
#include "data/data_source.h"
#include "data/dates.h"
#include "data/db_error.h"
#include "lists/list_tools.h"
#include "lists/ui/list_tools_ui.h"
#include "shell/app_context.h"
#include "shell/commands.h"
#include "shell/db_step.h"
#include "shell/interaction.h"
#include "shell/ui/list_grid.h"
#include "shell/ui/modal.h"

#include <QApplication>

#include <algorithm>
#include <limits>

namespace pelora::changes {

namespace {

// The dialogs open in edit mode on this text of changeDialogMode and in new mode on the next one;
// each caller clears the mode after its dialog returns.
const QString kEditMode = QStringLiteral("修改");
const QString kNewMode = QStringLiteral("新增");

// Describes the window to ListWindowBase: its names for the list tools, the department tree, the
// open button, the export and report kind, and the personnel right needed by each of 新增, 修改 and
// 删除.
lists::ListWindowRow changeBrowseRow()
{
    lists::ListWindowRow row;
    row.window = QString::fromUtf16(ChangeBrowseWindow);
    row.requester = QString::fromUtf16(ChangeBrowseRequester);
    row.caption = QStringLiteral("员工变动记录浏览");
    row.departmentTree = true;
    row.openButton = QStringLiteral("修改");
    row.exportFile = reports::ListExport::ChangeBrowse;
    row.reportKind = QStringLiteral("人事变动");
    row.rights = {{QStringLiteral("新增"), {shell::PersonnelRight}},
                  {QStringLiteral("修改"), {shell::PersonnelRight}},
                  {QStringLiteral("删除"), {shell::PersonnelRight}}};
    return row;
}

// What the window starts from: the whole journal (30 days up to today when
// it is empty) and the leave kinds, read on one connection.
struct Start {
    lists::Period period;
    QStringList leaveKinds;
};
Start startingPoint()
{
    const QDate today = data::today();
    // The 30-day fallback stays when the journal gives no valid start or the connection step
    // fails; in the failing case the leave kinds also stay empty.
    Start start{{today.addDays(-30), today}, {}};
    shell::runOnConnection([&](data::Connection &c) {
        const lists::Period span = lists::dateSpan(c, QStringLiteral("调动记录"), QStringLiteral("变动日期"));
        // Only the start is checked; once it is valid, the span's end is taken as given.
        if (span.start.isValid())
            start.period = span;
        start.leaveKinds = leaveKindsForList(c);
    });
    return start;
}

} // namespace

frmchangeBrowse::frmchangeBrowse(QWidget *parent)
    : ListWindowBase(changeBrowseRow(),
                     {
                         shell::standardButton(shell::StandardButton::DepartmentTree, [this] { toggleTree(); }),
                         {u"浏览选项", QStyle::SP_FileDialogListView, {}, false,
                          {{u"界面字段控制", [this] { chooseColumns(); }},
                           {nullptr, {}},
                           {u"新增员工", [this] { chooseKind(kindText(ChangeKind::Hire)); }},
                           {u"调动记录", [this] { chooseKind(kindText(ChangeKind::Transfer)); }},
                           {u"离职记录", [this] { chooseKind(QString::fromUtf16(LeaveRecords)); }},
                           {u"复职记录", [this] { chooseKind(kindText(ChangeKind::Reinstatement)); }},
                           {u"显示以上所有类别", [this] { chooseKind(QString::fromUtf16(AllKinds)); }},
                           {nullptr, {}},
                           {u"变动时段范围设定", [this] { choosePeriod(); }},
                           {u"显示当月记录", [this] { showCurrentMonth(); }}}},
                         {u"新增", QStyle::SP_FileIcon, {}, true,
                          {{u"新员工入职", [this] { addNewEmployee(); }},
                           {u"员工调动", [this] { addTransfer(); }},
                           {u"离职登记", [this] { addLeave(); }},
                           {u"复职登记", [this] { addReinstatement(); }}}},
                         {u"修改", QStyle::SP_FileDialogContentsView, [this] { modify(); }},
                         {u"删除", QStyle::SP_TrashIcon, [this] { deleteRecord(); }},
                         shell::standardButton(shell::StandardButton::Find, [this] { findRow(); }),
                         shell::standardButton(shell::StandardButton::Export, [this] { exportList(); }),
                         {u"打印", QStyle::SP_FileDialogDetailedView, [this] { printWindowList(); }},
                         shell::standardButton(shell::StandardButton::Close, [this] { close(); }),
                     },
                     parent)
{
    shell::AppContext &ctx = shell::appContext();
    const Start start = startingPoint();
    ctx.periodStart = start.period.start;
    ctx.periodEnd = start.period.end;
    leaveKinds_ = start.leaveKinds;
    // The window starts on all kinds, and the cleared ordering makes the first list unsorted.
    ctx.changeKindFilter = QString::fromUtf16(AllKinds);
    ctx.currentOrderBy.clear();
    activate(); // the first list fits the columns to their texts
    listGrid()->setFocus();
}

frmchangeBrowse::~frmchangeBrowse() = default;

// --- the list -------------------------------------------------------------------

data::Query frmchangeBrowse::listQuery() const
{
    const shell::AppContext &ctx = shell::appContext();
    // Until the root is clicked every department code ("J..."), so records
    // without a department are left out.
    const QString code = !departmentCode().isEmpty() ? departmentCode() : wholeCompany_ ? QString() : QStringLiteral("J");
    // For example, code is "J" before any tree click, empty after a click on the root, and the
    // department's own code after a click on a department.
    return changeListQuery(ctx.changeKindFilter, leaveKinds_, ctx.periodStart, ctx.periodEnd, code);
}

void frmchangeBrowse::becomeActive()
{
    // A kind added to 离职类别表 shows under 离职记录 from now on.
    if (const auto kinds = shell::readDbStep([] { return leaveKindsForList(*data::openConnection()); }))
        leaveKinds_ = *kinds;
    activate();
}

void frmchangeBrowse::rebuild()
{
    // Dropping the ordering first is why a header sort is lost on every rebuild.
    shell::appContext().currentOrderBy.clear();
    becomeActive();
}

void frmchangeBrowse::nodeClicked(const QString &code, const QString &name, bool isRoot)
{
    // It is recorded before the base handles the click, so any list that the base reads through
    // listQuery already sees the new value.
    wholeCompany_ = isRoot;
    shell::appContext().currentOrderBy.clear();
    ListWindowBase::nodeClicked(code, name, isRoot);
}

void frmchangeBrowse::activated()
{
    setPanel(1, data::dateText(data::today()));
    setPanel(2, nodeName());
    showPanels();
}

void frmchangeBrowse::treeClicked()
{
    setPanel(2, nodeName());
    showPanels();
}

void frmchangeBrowse::showPanels()
{
    const shell::AppContext &ctx = shell::appContext();
    // The count is the grid's row count at the moment this runs, so it is correct only after the
    // list has been read.
    setPanel(3, QStringLiteral("记录数=%1").arg(listGrid()->rowCount()));
    setPanel(4, QStringLiteral("工作状态类别=")
                    + (ctx.changeKindFilter == QStringView(AllKinds) ? QStringLiteral("所有") : ctx.changeKindFilter));
    setPanel(5, QStringLiteral("统计时段=") + data::dateText(ctx.periodStart) + QStringLiteral("至")
                    + data::dateText(ctx.periodEnd) + QStringLiteral("止"));
}

// --- 浏览选项 ----------------------------------------------------------------------

void frmchangeBrowse::chooseKind(const QString &filter)
{
    // The filter is kept in AppContext, where listQuery reads it, and rebuild also reads the leave
    // kinds again.
    shell::appContext().changeKindFilter = filter;
    rebuild();
}

void frmchangeBrowse::periodChanged()
{
    rebuild();
}

// --- what a dialog saved stays in view ----------------------------------------------

namespace {

qint64 lastRecordId()
{
    // It returns 0 when the read fails, so keepAddedInView then looks at every record from ID 1
    // on.
    return shell::readDbStep([] { return lastChangeRecordId(*data::openConnection()); }).value_or(0);
}

} // namespace

void frmchangeBrowse::keepInView(qint64 firstId, qint64 lastId)
{
    const auto dates = shell::readDbStep([&] { return changeDatesOf(*data::openConnection(), firstId, lastId); });
    // The period is left as it is when the read fails or the ID range holds no dated record.
    if (!dates || !dates->first.isValid())
        return;
    shell::AppContext &ctx = shell::appContext();
    // The period only widens. An invalid bound takes the record date, and a bound is moved only
    // when a record falls outside it; e.g. with a period of 1 May to 31 May and records dated 3
    // June, the start stays and the end moves to 3 June.
    if (!ctx.periodStart.isValid() || dates->first < ctx.periodStart)
        ctx.periodStart = dates->first;
    if (!ctx.periodEnd.isValid() || dates->second > ctx.periodEnd)
        ctx.periodEnd = dates->second;
}

void frmchangeBrowse::keepAddedInView(qint64 lastBefore)
{
    // The range runs from the ID after lastBefore to the largest qint64; e.g. lastBefore 120 gives
    // every record from ID 121 up.
    keepInView(lastBefore + 1, std::numeric_limits<qint64>::max());
}

// --- 新增 --------------------------------------------------------------------------

void frmchangeBrowse::addNewEmployee()
{
    // The last ID is read before the card opens, so keepAddedInView can select the records written
    // after it.
    const qint64 before = lastRecordId();
    shell::AppContext &ctx = shell::appContext();
    ctx.changeDialogMode = kNewMode;
    // No employee is preselected for a new card.
    ctx.selectedEmployeeNo.clear();
    // The card, then the record window of the employee it saved.
    shell::runWindowCommand(QString::fromUtf16(shell::NewEmployeeCommand));
    ctx.changeDialogMode.clear();
    // This runs whether or not anything was saved; when nothing was added and the read gives no
    // valid date, the period is left as it is.
    keepAddedInView(before);
    rebuild();
}

void frmchangeBrowse::addTransfer()
{
    const qint64 before = lastRecordId();
    // A cancelled picker skips the dialog, but the list is still rebuilt below.
    if (lists::pickEmployee(lists::PickMode::Transfer)) {
        shell::appContext().changeDialogMode = kNewMode;
        // The period is widened only when the dialog reports that it was accepted.
        if (showTransferDialog())
            keepAddedInView(before);
        shell::appContext().changeDialogMode.clear();
    }
    rebuild();
}

void frmchangeBrowse::addLeave()
{
    const qint64 before = lastRecordId();
    if (lists::pickEmployee(lists::PickMode::Leave)) {
        shell::appContext().changeDialogMode = kNewMode;
        if (showLeaveDialog())
            keepAddedInView(before);
        shell::appContext().changeDialogMode.clear();
    }
    rebuild();
}

void frmchangeBrowse::addReinstatement()
{
    const qint64 before = lastRecordId();
    if (lists::pickEmployee(lists::PickMode::Reinstatement)) {
        shell::appContext().changeDialogMode = kNewMode;
        // Reinstatement opens the same dialog as leave, which takes its mode from the employee's
        // 状态.
        if (showLeaveDialog())
            keepAddedInView(before);
        shell::appContext().changeDialogMode.clear();
    }
    rebuild();
}

// --- 修改 and 删除 -------------------------------------------------------------------

void frmchangeBrowse::modify()
{
    const QString number = currentCell(u"记录编号");
    // The first two characters of the number choose the dialog; e.g. a number starting with
    // kindPrefix(ChangeKind::Transfer) opens the transfer dialog, and a number with any other
    // prefix opens nothing.
    const QString prefix = number.left(2);
    const bool known = prefix == kindPrefix(ChangeKind::Transfer) || prefix == kindPrefix(ChangeKind::Hire)
                       || prefix == kindPrefix(ChangeKind::Leave) || prefix == kindPrefix(ChangeKind::Reinstatement);
    if (!known)
        return; // a number of no kind opens nothing
    shell::AppContext &ctx = shell::appContext();
    ctx.changeDialogMode = kEditMode;
    ctx.selectedRecordKey = number;
    ctx.savedPosition = listGrid()->currentRowIndex();
    // The ID is read before the dialog runs, so keepInView can find the record afterwards even if
    // its row moves or drops out of the list.
    const qint64 id = listGrid()->gridModel()->value(ctx.savedPosition, u"ID").toInteger();
    // Leave and reinstatement numbers both reach showLeaveDialog through the final else.
    openThenActivate([&] {
        if (prefix == kindPrefix(ChangeKind::Transfer))
            showTransferDialog();
        else if (prefix == kindPrefix(ChangeKind::Hire))
            shell::runWindowCommand(QString::fromUtf16(shell::HireRecordCommand));
        else
            showLeaveDialog();
        ctx.changeDialogMode.clear();
        // A date moved out of the period keeps the record in view.
        keepInView(id, id);
    });
}

void frmchangeBrowse::deleteRecord()
{
    shell::ListGrid *fg = listGrid();
    const int position = fg->currentRowIndex();
    // Nothing is deleted when the list is empty or there is no current row.
    if (fg->rowCount() == 0 || position < 0)
        return;
    shell::AppContext &ctx = shell::appContext();
    ctx.savedPosition = position;
    const qint64 id = fg->gridModel()->value(position, u"ID").toInteger();
    // The question defaults to No, so accepting the default does not delete.
    if (!shell::askYesNo(deleteChangeRecordQuestion(currentCell(u"姓名")), {}, shell::Icon::Critical, shell::Answer::No))
        return;
    // The result of the connection step is not checked; the list is read again either way.
    shell::runOnConnection([id](data::Connection &c) { deleteChangeRecord(c, id); });
    activate();
    // The row after the deleted one takes its place; the last row when the
    // deleted one was last.
    if (fg->rowCount() > 0)
        fg->setCurrentRowIndex(std::min(position, fg->rowCount() - 1));
}

// --- entry points ---------------------------------------------------------------------

void showChangeBrowse()
{
    frmchangeBrowse window(QApplication::activeWindow());
    shell::runModal(&window);
}

void registerChangeCommands()
{
    using shell::registerCommand;
    registerCommand(QStringLiteral("mnuChangeBrowse"), [] { showChangeBrowse(); });
    // Builds one command per picker mode: the picker first, then the dialog in new mode under an
    // hourglass, with the mode cleared afterwards. The dialog's result is not used, and no window
    // is refreshed.
    const auto pickThen = [](lists::PickMode mode, bool (*dialog)()) {
        return [mode, dialog] {
            if (!lists::pickEmployee(mode))
                return;
            shell::AppContext &ctx = shell::appContext();
            ctx.changeDialogMode = kNewMode;
            shell::MainWindowHourglass hourglass;
            dialog();
            ctx.changeDialogMode.clear();
        };
    };
    registerCommand(QStringLiteral("mnuChange"), pickThen(lists::PickMode::Transfer, showTransferDialog));
    registerCommand(QStringLiteral("mnuOffjob"), pickThen(lists::PickMode::Leave, showLeaveDialog));
    registerCommand(QStringLiteral("mnuRainstatement"), pickThen(lists::PickMode::Reinstatement, showLeaveDialog));
}

} // namespace pelora::changes
