#pragma once

#include "lists/ui/list_window_base.h"

namespace pelora::salary {

// The bank-account window (员工银行帐号): per department, each employee's
// paying bank, accounts and housing fund base, edited in the grid and
// written together by 保存; the list goes to a fixed workbook and comes back
// from it.
class frmBankAccountNum : public lists::ListWindowBase {
    Q_OBJECT
public:
    explicit frmBankAccountNum(QWidget *parent = nullptr);
    ~frmBankAccountNum() override;

    data::Query listQuery() const override;

    void save();          // 保存
    void importAccounts(); // 导入
    void printList();     // 打印

    // Closing asks before pending edits are dropped; reading the list again
    // (another department, a sort, after a find or a print) asks whether to
    // save them first.
    void reject() override;
    void rerunList() override;

protected:
    void activated() override;
    void treeClicked() override;
    void headerSorted() override;

private:
    void prepareGrid();
    // Pending edits before the list is read again: saved or dropped on the
    // person's word. False when they should have been saved and were not.
    bool settleEdits();
    void showPanels();

    QStringList banks_;
};

void showBankAccountWindow();

} // namespace pelora::salary
