#pragma once

#include "archive/employee_numbers.h"
#include "changes/change_records.h"
#include "forms/ui/field_binder.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace pelora::shell {
class DateBox;
}
namespace pelora::organisation {
class DepartmentField;
}

namespace pelora::archive {

// The new-employee card (新添员工入职单) and, in edit mode, the editor of a
// hire record (修改员工入职单).
//
// New mode: the number (typed, or drawn by 自动编号 in the default width set
// with 默认宽度), the name, the department (pickedDepartmentName and
// pickedDepartmentCode, chosen through the department picker), the hire date
// and 调入新职工; 填写档案表 writes the employee (and with 调入新职工 the hire
// record) and leaves his number in selectedEmployeeNo. An employee may be
// saved without a department after the user confirmed it (he is stored with
// no department code and not listed by the windows that go by department).
//
// Edit mode: the hire record selectedRecordKey; only the date and the
// department change, and 修改确认 writes them into the record and into the
// employee's archive.
class dlgAddnewperson : public QDialog {
    Q_OBJECT
public:
    enum class Mode { New, Edit };
    explicit dlgAddnewperson(Mode mode, QWidget *parent = nullptr);
    ~dlgAddnewperson() override;

    // Edit mode: reads the hire record selectedRecordKey. False (the user has
    // been told) when it cannot be read.
    bool load();

    Mode mode() const { return mode_; }
    QToolBar *toolBar() const { return toolBar_; }

public slots:
    void cmdAutoNumber_Click();   // 自动编号
    void cmdDefaultWidth_Click(); // 默认宽度
    void chooseDepartment();      // the department box or its button
    void saveNewEmployee();       // 填写档案表
    void confirmEdit();           // 修改确认
    void reject() override;       // 取消返回, Esc, the close box

private:
    void hireFlagClicked();
    bool hireDateGiven(); // the date required for a hire (told and focused when missing)

    Mode mode_;
    changes::HireRecord record_; // edit mode: the record as loaded
    // The number 自动编号 proposed last and where it came from.
    QString proposedNumber_;
    NumberProposal proposal_;
    forms::FieldBinder fields_;
    QToolBar *toolBar_;
    QLineEdit *txtNumber_;
    QPushButton *cmdAutoNumber_;
    QPushButton *cmdDefaultWidth_;
    QLineEdit *txtName_;
    organisation::DepartmentField *department_;
    shell::DateBox *txtDate_;
    QCheckBox *chkNewHire_;
    QLabel *lblRecordNo_;
    QLineEdit *txtRecordNo_;
};

} // namespace pelora::archive
