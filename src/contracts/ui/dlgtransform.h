#pragma once

#include "forms/ui/row_dialog.h"

class QLabel;
class QLineEdit;

namespace pelora::shell {
class DateBox;
}

namespace pelora::forms {
class AmountBox;
}

namespace pelora::contracts {

// The regularisation dialog "员工转正" of one employee: the date and the pay
// from that date. 确定转正 writes the pay into 工资表, marks the employee
// regular in 基本表 and adds the 工资变动表 record, all together; a date or an
// amount that is no date or number is refused before anything is written,
// and a failure leaves the dialog open with what was typed. 确定转正 is the
// dialog's save (confirm()).
class dlgtransform : public forms::RowDialog {
    Q_OBJECT
public:
    explicit dlgtransform(const QString &employeeNo, QWidget *parent = nullptr);

    QLineEdit *box(const QString &name) const; // 员工编号, 员工姓名, 工资级别, 基本工资, ...
    shell::DateBox *dateBox() const { return regularFromBox_; }
    // The total of the new pay as it is now.
    double total() const;

protected:
    bool store(data::Connection &c, const forms::Row &values) override;
    void stored() override;

private:
    void recompute();

    QLineEdit *employeeNoBox_;
    QLineEdit *nameBox_;
    shell::DateBox *regularFromBox_;
    QLineEdit *gradeBox_;
    forms::AmountBox *payBoxes_[4];
    QLabel *totalLabel_;
};

// Opens the dialog for the employee.
void showTransformDialog(const QString &employeeNo);

} // namespace pelora::contracts
