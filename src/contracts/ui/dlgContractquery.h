#pragma once

#include "forms/ui/option_dialog.h"
#include "shell/app_context.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace pelora::contracts {

// The contract query options "劳动合同查询选项": the number, employee, name
// and category, and six ranges each ticked on by its check box (the two
// salary ranges only for a user who may see salaries). 确定 hands over the
// query of the contracts meeting them (the columns by the same right);
// 取消返回 hands nothing over. A range whose ends are no dates or numbers is
// refused and the dialog stays.
class dlgContractquery : public forms::OptionDialog {
    Q_OBJECT
public:
    explicit dlgContractquery(bool maySeeSalaries = shell::appContext().maySeeSalaries(), QWidget *parent = nullptr);

    void run(); // 确定
    void confirm() override { run(); }

    QLineEdit *box(const QString &name) const;   // 合同编号, 员工编号, 员工姓名
    QComboBox *kindBox() const { return cboKind_; }
    // The check box of a range ("开始日期", ...) and its two boxes.
    QCheckBox *rangeCheck(const QString &caption) const;
    QLineEdit *rangeFrom(const QString &caption) const;
    QLineEdit *rangeTo(const QString &caption) const;

private:
    const bool maySeeSalaries_;
    QComboBox *cboKind_;
};

// Opens the dialog; the query handed over, or nothing.
std::optional<forms::QueryChoice> runContractQueryDialog();

} // namespace pelora::contracts
