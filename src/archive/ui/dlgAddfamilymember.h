#pragma once

#include "archive/ui/record_fields.h"

class QComboBox;
class QLineEdit;

namespace pelora::archive {

// A family member or social relation of the employee selectedEmployeeNo
// ([家庭成员 社会关系] 维护): a new row, or with editingExistingRow the row
// selectedRowId, filled in when the dialog opens. "确  定" writes the row
// (an empty birth date as null) and closes; "取  消" closes without writing.
class dlgAddfamilymember : public RowDialog {
    Q_OBJECT
public:
    explicit dlgAddfamilymember(QWidget *parent = nullptr);

protected:
    bool store() override;

private:
    QLineEdit *txtName_;
    QComboBox *txtRelation_;
    shell::DateBox *txtBirth_;
    QLineEdit *txtEmployer_;
    QLineEdit *txtPost_;
    QLineEdit *txtPolitical_;
    QLineEdit *txtPhone_;
};

} // namespace pelora::archive
