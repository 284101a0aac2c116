#pragma once

#include "salary/salary_records.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace pelora::shell {
class DateBox;
class ListGrid;
}

namespace pelora::salary {

// The change dialog (新增/修改调资记录) of one employee: his panel of basic
// and contract data, the boxes of a new change, and his changes in a grid
// that edits them in place. Every saved change derives his current salary.
// Reads salaryDialogMode ("AddNew" or "Repaire"), selectedEmployeeNo and
// selectedEmployeeName.
class dlgSaraly : public QDialog {
    Q_OBJECT
public:
    explicit dlgSaraly(QWidget *parent = nullptr);
    ~dlgSaraly() override;

    shell::ListGrid *grid() const { return fg_; }
    QAction *action(const char16_t *caption) const;

    void deleteRecord();     // 删除记录
    void editRecords();      // 修改记录
    void saveEdits();        // 修改保存
    void saveNew();          // 新增保存
    void regularise();       // 按合同试用期转正

    // Closing asks before edits of the grid not yet saved are dropped.
    void reject() override;

private:
    void loadPanel();
    void loadGrid();
    void updateTotal();
    Amounts typedAmounts() const;
    // After the history changed: the current salary, or the questions when
    // no change is left.
    void deriveOrAsk(bool changesLeft);

    QString employeeNo_;
    EmployeePanel panel_;
    QToolBar *toolBar_;
    QLineEdit *no_, *name_, *joined_, *probationSalary_, *probationDays_, *regularSalary_, *probationEnd_,
        *regularOn_;
    QCheckBox *regular_;
    QPushButton *regularise_;
    shell::DateBox *date_;
    QLineEdit *basic_, *post_, *level_, *other_, *total_;
    shell::ListGrid *fg_;
};

// Opens the dialog modally.
void showSalaryDialog();

} // namespace pelora::salary
