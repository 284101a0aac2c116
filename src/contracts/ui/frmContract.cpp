/*
 * The contract browse window on ListWindowBase: a row description and a button list bound to
 * members, with the list built from listQuery(). listQuery() chooses between the probation
 * reminder and the contract filter from the window flags and the period held in the app context.
 * Actions that open the contract dialog end in afterDialog(), which recomputes totals, resets the
 * expiry period, drops the probation and department conditions and becomes active again. The
 * status and delete actions save the row position in the app context, write through
 * runOnConnection and then list again. registerContractCommands wires the window and the
 * new-contract and regularisation dialogs to main menu commands.
 */
#include "contracts/ui/frmContract.h"

#include "contracts/contract_store.h"
#include "contracts/list_rows.h"
#include "contracts/ui/dlgContract.h"
#include "contracts/ui/dlgtransform.h"
#include "data/data_source.h"
#include "data/dates.h"
#include "data/db_error.h"
#include "lists/list_tools.h"
#include "lists/ui/list_tools_ui.h"
#include "organisation/ui/department_tree.h"
#include "shell/app_context.h"
#include "shell/commands.h"
#include "shell/db_step.h"
#include "shell/interaction.h"
#include "shell/ui/list_grid.h"
#include "shell/ui/modal.h"

#include <QApplication>

namespace pelora::contracts {

namespace {

// Set as the app context's order before every list build, so the largest contract number comes
// first.
const QString kOrder = QStringLiteral(" ORDER BY 合同编号 DESC");
const QString kRenewalFormKind = QStringLiteral("合同续签/终止确认表");

// Each toolbar action listed in rights needs ContractRight.
lists::ListWindowRow contractRow()
{
    lists::ListWindowRow row;
    row.window = QString::fromUtf16(ContractWindow);
    row.requester = QStringLiteral("合同管理");
    row.caption = QStringLiteral("劳动合同浏览");
    row.departmentTree = true;
    row.openButton = QStringLiteral("修改");
    row.exportFile = reports::ListExport::Contracts;
    row.reportKind = QStringLiteral("合同");
    for (const char16_t *b : {u"新签合同", u"续签合同", u"修改", u"合同生效", u"合同失效", u"删除"})
        row.rights.push_back({QString::fromUtf16(b), {shell::ContractRight}});
    return row;
}

// The period becomes every final expiry date; left as it was when there is none.
void everyExpiryDate()
{
    shell::runDbStep([] { lists::alldate(QString::fromUtf16(ContractWindow)); });
}

// The rule runs on each activation; a failure leaves the contracts as they
// were and is passed over (the list still shows).
void applyIndefiniteRule()
{
    try {
        syncIndefiniteContracts(*data::openConnection());
    } catch (const data::DbError &e) {
        data::notePassedOver("contract sync:", e.description());
    }
}

} // namespace

// The entries with a null caption sit between groups of 浏览选项 items.
frmContract::frmContract(QWidget *parent)
    : ListWindowBase(contractRow(),
                     {
                         shell::standardButton(shell::StandardButton::DepartmentTree, [this] { toggleTree(); }),
                         {u"浏览选项", QStyle::SP_FileDialogListView, {}, false,
                          {{u"界面字段控制", [this] { chooseColumns(); }},
                           {nullptr, {}},
                           {u"生效合同", [this] { chooseStatus(QString::fromUtf16(InForce)); }},
                           {u"失效合同", [this] { chooseStatus(QString::fromUtf16(Void)); }},
                           {nullptr, {}},
                           {u"选择合同到期时段", [this] { choosePeriod(); }},
                           {u"显示所有时期合同", [this] { showWholeSpan(); }},
                           {u"当月到期合同提醒", [this] { showCurrentMonth(); }},
                           {u"试用期到期提醒", [this] { showProbationEnds(); }}}},
                         {u"新签合同", QStyle::SP_FileIcon, [this] { signContract(); }, true},
                         {u"续签合同", QStyle::SP_FileDialogNewFolder, [this] { renewContract(); }},
                         {u"修改", QStyle::SP_FileDialogContentsView, [this] { modifyContract(); }},
                         {u"合同生效", QStyle::SP_DialogApplyButton, [this] { setStatus(QString::fromUtf16(InForce)); }},
                         {u"合同失效", QStyle::SP_DialogNoButton, [this] { setStatus(QString::fromUtf16(Void)); }},
                         {u"删除", QStyle::SP_TrashIcon, [this] { deleteContract(); }},
                         shell::standardButton(shell::StandardButton::Find, [this] { findRow(); }),
                         shell::standardButton(shell::StandardButton::Export, [this] { exportList(); }),
                         {u"打印", QStyle::SP_FileDialogDetailedView, {}, false,
                          {{u"打印窗口", [this] { printWindowList(); }},
                           {u"合同续签/终止确认表", [this] { printRenewalForm(); }}}},
                         shell::standardButton(shell::StandardButton::Close, [this] { close(); }),
                     },
                     parent)
{
    // The rule and the expiry period are applied before the order and the first activate(), so the
    // first list already reflects them.
    applyIndefiniteRule();
    everyExpiryDate();
    shell::appContext().currentOrderBy = kOrder;
    // resetStatus_ is true only for the span of activate(), so only an activated() call made
    // inside it puts status_ back to InForce.
    resetStatus_ = true;
    activate();
    resetStatus_ = false; // the first list fitted the columns to their texts
    listGrid()->setFocus();
}

frmContract::~frmContract() = default;

// --- the list -------------------------------------------------------------------

data::Query frmContract::listQuery() const
{
    // probation_ wins over every other condition. Otherwise, after afterDialog() everyDepartment_
    // gives an empty department code and so no department condition, until a tree node is clicked.
    const shell::AppContext &ctx = shell::appContext();
    if (probation_)
        return probationListQuery(data::today(), ctx.probationDays, ctx.maySeeSalaries());
    ContractFilter filter;
    filter.withSalaries = ctx.maySeeSalaries();
    filter.periodStart = ctx.periodStart;
    filter.periodEnd = ctx.periodEnd;
    filter.departmentCode = everyDepartment_ ? QString() : departmentCode();
    filter.status = status_;
    return contractListQuery(filter);
}

void frmContract::becomeActive()
{
    // The same pattern as the constructor: the rule first, then activate() with the status reset
    // allowed.
    applyIndefiniteRule();
    resetStatus_ = true;
    activate();
    resetStatus_ = false;
}

void frmContract::rebuild()
{
    // The position is saved only when there are rows, so an empty list keeps the earlier one.
    if (listGrid()->rowCount() > 0)
        shell::appContext().savedPosition = listGrid()->currentRowIndex();
    shell::appContext().currentOrderBy = kOrder;
    activate();
}

void frmContract::afterDialog()
{
    // Totals are recomputed first, then every expiry date; probation and the department condition
    // are dropped before the list is rebuilt.
    shell::runOnConnection([](data::Connection &c) { recomputeContractTotals(c); });
    everyExpiryDate();
    probation_ = false;
    everyDepartment_ = true;
    shell::appContext().currentOrderBy = kOrder;
    becomeActive();
}

void frmContract::nodeClicked(const QString &code, const QString &name, bool isRoot)
{
    // Clicking a node leaves both the probation list and the department-wide mode.
    probation_ = false;
    everyDepartment_ = false;
    ListWindowBase::nodeClicked(code, name, isRoot);
}

void frmContract::activated()
{
    // Panel 1 shows today's date and panel 2 the current node.
    setPanel(1, data::dateText(data::today()));
    setPanel(2, nodeName());
    showPanels();
    // Back from another window the status is 生效 again; the list shown
    // changes at its next rebuild.
    if (resetStatus_)
        status_ = QString::fromUtf16(InForce);
}

void frmContract::treeClicked()
{
    setPanel(2, nodeName());
    showPanels();
}

void frmContract::showPanels()
{
    const shell::AppContext &ctx = shell::appContext();
    // Panel 3 shows the row count and panel 4 the status, left empty when there is no status or
    // for the probation list.
    setPanel(3, QStringLiteral("记录数=%1").arg(listGrid()->rowCount()));
    // The probation list has no status condition.
    setPanel(4, status_.isEmpty() || probation_ ? QString() : QStringLiteral("合同状态='%1'").arg(status_));
    if (probation_) {
        // For example, probationDays 15 shows today to 15 days on, while a negative value shows
        // today to today.
        const QDate today = data::today();
        setPanel(5, QStringLiteral("试用期到期提醒时段=") + data::dateText(today) + QStringLiteral("至")
                        + data::dateText(today.addDays(std::max(ctx.probationDays, 0))) + QStringLiteral("止"));
    } else {
        setPanel(5, QStringLiteral("查询合同到期时段=") + data::dateText(ctx.periodStart) + QStringLiteral("至")
                        + data::dateText(ctx.periodEnd) + QStringLiteral("止"));
    }
}

// --- 浏览选项 ----------------------------------------------------------------------

void frmContract::chooseStatus(const QString &status)
{
    // Choosing a status also leaves the probation list.
    status_ = status;
    probation_ = false;
    rebuild();
}

void frmContract::periodChanged()
{
    probation_ = false;
    rebuild();
}

void frmContract::showProbationEnds()
{
    // The base class's nodeClicked is called directly: this class's override would clear
    // probation_ just set.
    if (tree())
        tree()->hide();
    probation_ = true;
    setNodeName(shell::appContext().companyName);
    ListWindowBase::nodeClicked(QString(), shell::appContext().companyName, true);
}

// --- signing, renewing, modifying -------------------------------------------------------

void frmContract::signContract()
{
    // afterDialog() runs even when no employee was picked, so the list is reset either way.
    if (listGrid()->rowCount() > 0)
        shell::appContext().savedPosition = listGrid()->currentRowIndex();
    if (lists::pickEmployee(lists::PickMode::NewContract)) {
        shell::appContext().dialogMode = QStringLiteral("新签合同");
        showContractDialog();
    }
    afterDialog();
}

void frmContract::renewContract()
{
    openCurrent(QStringLiteral("续签"));
}

void frmContract::modifyContract()
{
    openCurrent(QStringLiteral("修改"));
}

void frmContract::openCurrent(const QString &mode)
{
    // An empty employee cell means nothing is selected, and nothing happens.
    const QString employee = currentCell(u"员工编号");
    if (employee.isEmpty())
        return; // an empty list
    shell::AppContext &ctx = shell::appContext();
    ctx.dialogMode = mode;
    ctx.selectedEmployeeNo = employee;
    ctx.savedPosition = listGrid()->currentRowIndex();
    showContractDialog();
    afterDialog();
}

void frmContract::setStatus(const QString &status)
{
    const QString number = currentCell(u"合同编号");
    // The number read above is used only once this guard has passed.
    if (listGrid()->rowCount() == 0 || listGrid()->currentRowIndex() < 0)
        return;
    shell::appContext().savedPosition = listGrid()->currentRowIndex();
    const QString question = QStringLiteral("合同编号：") + number + QStringLiteral("\n员工姓名：") + currentCell(u"姓名")
                             + QStringLiteral("\n合同状态：") + currentCell(u"合同状态")
                             + (status == u"生效" ? QStringLiteral("\n确定对该合同作生效操作吗？        ")
                                                  : QStringLiteral("\n确定对该合同作失效操作吗？        "));
    if (!shell::askYesNo(question, QStringLiteral("修改合同状态"), shell::Icon::Warning, shell::Answer::No))
        return;
    shell::runOnConnection([&](data::Connection &c) { setContractStatus(c, number, status); });
    // The department condition is dropped before the list is built again.
    everyDepartment_ = true;
    rebuild();
}

void frmContract::deleteContract()
{
    shell::ListGrid *fg = listGrid();
    const int position = fg->currentRowIndex();
    if (fg->rowCount() == 0 || position < 0)
        return;
    const QString number = currentCell(u"合同编号");
    if (!shell::askYesNo(QStringLiteral("是否要永久性删除员工  ") + currentCell(u"姓名")
                             + QStringLiteral("  的本条变动记录，\n删除后该将无法恢复！"),
                         {}, shell::Icon::Critical, shell::Answer::No))
        return;
    shell::runOnConnection([&](data::Connection &c) { contracts::deleteContract(c, number); });
    // The row after the deleted one takes its place.
    shell::appContext().savedPosition = std::min(position, fg->rowCount() - 2);
    activate();
}

void frmContract::printRenewalForm()
{
    shell::ListGrid *fg = listGrid();
    const int row = fg->currentRowIndex();
    if (fg->rowCount() == 0 || row < 0)
        return;
    shell::AppContext &ctx = shell::appContext();
    ctx.savedPosition = row;
    const QDate expiry = fg->gridModel()->value(row, u"最后到期日期").toDate();
    // Printing goes ahead only when the final expiry is a valid date less than 31 days from today.
    // For example, expiry in 30 days prints, while expiry in 31 days is refused.
    if (!expiry.isValid() || expiry >= data::today().addDays(31)) {
        shell::say(QStringLiteral("离该员工合同到期日还有一个月以上，暂不打印合同续签/终止确认表。"));
        return;
    }
    ctx.selectedEmployeeNo = currentCell(u"员工编号");
    ctx.printKind = kRenewalFormKind;
    // The employee and the print kind reach the command through the app context, set just before.
    shell::runWindowCommand(QString::fromUtf16(shell::RenewalFormCommand));
    // The list is built again once the command returns.
    rebuild();
}

// --- entry points ---------------------------------------------------------------------

void showContractBrowse()
{
    // The window runs modally, parented to the active window.
    frmContract window(QApplication::activeWindow());
    shell::runModal(&window);
}

void registerContractCommands()
{
    using shell::registerCommand;
    // mnuNewcontract opens the contract dialog without the browse window, so no totals are
    // recomputed here.
    registerCommand(QStringLiteral("mnuContractBrowse"), [] { showContractBrowse(); });
    registerCommand(QStringLiteral("mnuNewcontract"), [] {
        if (!lists::pickEmployee(lists::PickMode::NewContract))
            return;
        shell::appContext().dialogMode = QStringLiteral("新签合同");
        showContractDialog();
    });
    registerCommand(QStringLiteral("mnuToformal"), [] {
        // Nothing opens when no employee is picked.
        if (const auto picked = lists::pickEmployee(lists::PickMode::EndOfProbation))
            showTransformDialog(picked->number);
    });
}

} // namespace pelora::contracts
