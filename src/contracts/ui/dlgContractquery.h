#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace pelora::contracts {

// The contract query options "劳动合同查询选项": the number, employee, name
// and category, and six ranges each ticked on by its check box. 确定 leaves
// the query of the contracts meeting them (the columns by the user's rights)
// in currentQuery; 取消返回 leaves currentQuery empty. A range whose ends are
// no dates or numbers is refused and the dialog stays.
class dlgContractquery : public QDialog {
    Q_OBJECT
public:
    explicit dlgContractquery(QWidget *parent = nullptr);

    void run();             // 确定
    void reject() override; // 取消返回

    QLineEdit *box(const QString &name) const;   // 合同编号, 员工编号, 员工姓名
    QComboBox *kindBox() const { return cboKind_; }
    // The check box of a range ("开始日期", ...) and its two boxes.
    QCheckBox *rangeCheck(const QString &caption) const;
    QLineEdit *rangeFrom(const QString &caption) const;
    QLineEdit *rangeTo(const QString &caption) const;

private:
    QComboBox *cboKind_;
};

// Opens the dialog; true when a query was handed over.
bool runContractQueryDialog();

} // namespace pelora::contracts
