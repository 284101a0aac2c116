#pragma once

#include "lists/ui/list_window_base.h"

namespace pelora::contracts {

// The contract browse window "劳动合同浏览": the contracts of 合同表 whose
// final expiry lies in the period, of the department subtree clicked and of
// the status chosen (none until the window first becomes active, then
// "生效"), newest number first. From here contracts are signed, renewed and
// modified (the contract dialog), made effective or void, deleted, exported
// and printed, and the probations ending soon are listed. Each time it opens
// or a contract dialog closes the indefinite-contract rule is applied; after
// a dialog the totals are recomputed and the list shows every department and
// every expiry date again. It answers the list tools as "合同管理".
class frmContract : public lists::ListWindowBase {
    Q_OBJECT
public:
    explicit frmContract(QWidget *parent = nullptr);
    ~frmContract() override;

    data::Query listQuery() const override;
    void nodeClicked(const QString &code, const QString &name, bool isRoot) override;

    // --- 浏览选项 ------------------------------------------------------------------
    void chooseStatus(const QString &status); // 生效合同 / 失效合同
    void showProbationEnds();                 // 试用期到期提醒

    // --- tool bar ------------------------------------------------------------------
    void signContract();  // 新签合同
    void renewContract(); // 续签合同
    void modifyContract(); // 修改, double click, Enter
    void setStatus(const QString &status); // 合同生效 / 合同失效
    void deleteContract(); // 删除
    void printRenewalForm(); // 打印 / 合同续签/终止确认表

    const QString &statusFilter() const { return status_; }

protected:
    void activated() override;
    void treeClicked() override;
    void periodChanged() override;

private:
    // The indefinite-contract rule, then the list again.
    void becomeActive();
    // After a contract dialog: totals, every expiry date, every department.
    void afterDialog();
    // The contract dialog in the mode for the current row's employee.
    void openCurrent(const QString &mode);
    void rebuild();
    void showPanels();

    QString status_;
    bool resetStatus_ = false;      // becoming active after a window: status back to 生效
    bool probation_ = false;        // the probation reminder is listed
    bool everyDepartment_ = false;  // after a dialog: no department condition
};

void showContractBrowse();
// The main menu's contract commands: 合同浏览/维护 (F4), 新签合同, 员工转正.
void registerContractCommands();

} // namespace pelora::contracts
