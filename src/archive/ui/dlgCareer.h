#pragma once

#include "forms/ui/row_dialog.h"

namespace pelora::archive {

// One position of an employee's work history (工作历程维护): a new row of
// the employee, or his row to modify. "确  定" writes it (an empty date as
// null; 工资待遇 the leading number of its text, 0 when it has none) and
// closes; "取  消" closes without writing.
class dlgCareer : public forms::RowDialog {
    Q_OBJECT
public:
    explicit dlgCareer(const forms::RowTarget &row, QWidget *parent = nullptr);
};

} // namespace pelora::archive
