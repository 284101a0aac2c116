#pragma once

#include "forms/ui/row_dialog.h"

namespace pelora::archive {

// A family member or social relation of an employee ([家庭成员 社会关系]
// 维护): a new row of the employee, or his row to modify, filled in when
// the dialog opens. "确  定" writes the row (an empty birth date as null)
// and closes; "取  消" closes without writing.
class dlgAddfamilymember : public forms::RowDialog {
    Q_OBJECT
public:
    explicit dlgAddfamilymember(const forms::RowTarget &row, QWidget *parent = nullptr);
};

} // namespace pelora::archive
