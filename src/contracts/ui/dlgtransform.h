#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace pelora::shell {
class DateBox;
}

namespace pelora::contracts {

// The regularisation dialog "员工转正" for selectedEmployeeNo: the date and the
// pay from that date. 确定转正 writes the pay into 工资表, marks the employee
// regular in 基本表 and adds the 工资变动表 record, all together; a date or an
// amount that is no date or number is refused before anything is written,
// and a failure leaves the dialog open with what was typed.
class dlgtransform : public QDialog {
    Q_OBJECT
public:
    explicit dlgtransform(QWidget *parent = nullptr);

    void confirm(); // 确定转正

    QLineEdit *box(const QString &name) const; // 员工编号, 员工姓名, 工资级别, 基本工资, ...
    shell::DateBox *dateBox() const { return txtDate_; }
    // The total of the new pay as it is now.
    double total() const;

private:
    void recompute();
    bool eventFilter(QObject *watched, QEvent *e) override;

    QLineEdit *txtEmployeeNo_;
    QLineEdit *txtName_;
    shell::DateBox *txtDate_;
    QLineEdit *txtGrade_;
    QLineEdit *amounts_[4];
    QLabel *lblTotal_;
};

void showTransformDialog();

} // namespace pelora::contracts
