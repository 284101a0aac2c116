#pragma once

#include "lists/ui/list_window_base.h"

class QSplitter;

namespace pelora::shell {
class ListGrid;
}

namespace pelora::salary {

// The salary archive window (档案工资浏览): the current salaries by
// department with the contract salaries and the regularisation date, and
// below them the change history of the employee of the current row. It adds
// and modifies changes through dlgSaraly, derives every current salary
// again (刷新), and adjusts the whole staff's pay through a workbook.
class frmSalary : public lists::ListWindowBase {
    Q_OBJECT
public:
    explicit frmSalary(QWidget *parent = nullptr);
    ~frmSalary() override;

    data::Query listQuery() const override;
    // The lower grid: the changes of the current employee, newest first.
    shell::ListGrid *changeGrid() const { return fg1_; }

    // --- buttons ----------------------------------------------------------------
    void addChange();      // 新增
    void modifyChanges();  // 修改
    void refreshAll();     // 刷新
    void findEmployee();   // 查找
    void exportSalaries(); // 导出工资总表
    void exportAllChanges(); // 导出工资变动总表
    void exportAdjustmentSheet(); // 输出工资调整草表
    void importAdjustments();     // 批量工资调整
    void cancelBatch();           // 取消批量导入
    void printSalaries();         // 档案工资表
    void printAllChanges();       // 工资变动表

protected:
    void activated() override;
    void treeClicked() override;
    void headerSorted() override;
    void currentRowChanged(int row) override;

private:
    void openDialog(const QString &mode);
    void showChanges();
    void showPanels();
    // Before a button: the current row, to come back to after it.
    void rememberRow();
    // After a drop-down item: the list again at the row current before, and
    // the panels.
    void afterItem();

    shell::ListGrid *fg1_;
    QSplitter *split_;
    bool following_ = false; // the change list follows the current row
};

void showSalaryWindow();
// The main menu's salary commands (档案薪资管理, 员工银行帐号).
void registerSalaryCommands();

} // namespace pelora::salary
