#pragma once

#include "changes/change_journal.h"
#include "forms/ui/field_binder.h"

#include <QDate>
#include <QDialog>

class QComboBox;
class QToolBar;

namespace pelora::shell {
class DateBox;
}
namespace pelora::organisation {
class DepartmentField;
}

namespace pelora::changes {

// The transfer dialog (员工调动): moves an employee to another department
// and/or post, writing a transfer record (TZ, 内部调动) and the employee's
// 部门级码 and 担任职务 together. In edit mode it rewrites a transfer record;
// the employee follows only when it is his latest transfer of its month.
//
// New mode reads the employee selectedEmployeeNo, edit mode the record
// selectedRecordKey. The new department comes from the department picker
// (a click on 新部门 or the button beside it). A save without a new
// department is refused and the dialog stays: the employee must never be
// left without a department.
class dlgjobChange : public QDialog {
    Q_OBJECT
public:
    enum class Mode { New, Edit };
    explicit dlgjobChange(Mode mode, QWidget *parent = nullptr);
    ~dlgjobChange() override;

    // Fills the lists and reads the employee (iniNew) or the record
    // (iniUpdate) by the mode; false (told) when it cannot be read.
    bool load();
    bool iniNew();    // the employee of AppContext::selectedEmployeeNo, as he stands
    bool iniUpdate(); // the record of AppContext::selectedRecordKey

    Mode mode() const { return mode_; }
    QToolBar *toolBar() const { return toolBar_; }

public slots:
    void chooseDepartment(); // 新部门
    void save();             // 保存

private:
    void showRecord();

    Mode mode_;
    QDate openedOn_; // a new transfer is numbered in this month
    TransferRecord record_;
    forms::FieldBinder fields_;
    QToolBar *toolBar_;
    organisation::DepartmentField *department_;
    QComboBox *txtPost_;
    shell::DateBox *txtDate_;
};

} // namespace pelora::changes
