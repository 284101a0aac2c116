#pragma once

#include "archive/ui/record_fields.h"

class QLineEdit;

namespace pelora::archive {

class AmountBox;

// One position of the employee's work history (工作历程维护): a new row of
// selectedEmployeeNo, or with editingExistingRow the row selectedRowId.
// "确  定" writes it (an empty date as null; 工资待遇 the leading number of
// its text, 0 when it has none) and closes; "取  消" closes without writing.
class dlgCareer : public RowDialog {
    Q_OBJECT
public:
    explicit dlgCareer(QWidget *parent = nullptr);

protected:
    bool store() override;

private:
    shell::DateBox *txtFrom_;
    shell::DateBox *txtTo_;
    QLineEdit *txtEmployer_;
    QLineEdit *txtPost_;
    QLineEdit *txtWork_;
    QLineEdit *txtReason_;
    AmountBox *txtPay_;
};

} // namespace pelora::archive
