#pragma once

#include "changes/change_journal.h"
#include "forms/ui/field_binder.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolBar;

namespace pelora::shell {
class DateBox;
}

namespace pelora::changes {

// The leave/reinstatement dialog (员工离职/复职). Leave mode writes a leave
// record (LZ, 变更说明 the leave kind) and sets the employee's 状态 to the
// kind; reinstatement mode writes a reinstatement record (FZ, 复职) with the
// department and post of the return and sets 状态 back to 在职, leaving the
// employee's department and post as they are. Record and 状态 are written
// together.
//
// A new record takes its mode from the employee's 状态 (在职: leave), an
// edited one from its number (LZ: leave). The number box shows the number
// drawn for the month of the date; picking a date from the calendar draws
// one of the picked month. A new record is written with the number drawn;
// an edited one with the number in the box, and a number another record
// has is refused with the dialog kept as it was typed.
class dlgLeaveEnter : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Leave, Reinstatement };
    // edit: the record selectedRecordKey; otherwise a new record of
    // selectedEmployeeNo.
    explicit dlgLeaveEnter(bool edit, QWidget *parent = nullptr);
    ~dlgLeaveEnter() override;

    // Fills the lists, reads the employee (iniNew) or the record (iniUpdate)
    // and lays the dialog out for its mode; false (told) when it cannot be read.
    bool load();
    bool iniNew();    // a new record of AppContext::selectedEmployeeNo
    bool iniUpdate(); // the record of AppContext::selectedRecordKey

    Mode mode() const { return mode_; }
    bool isEdit() const { return edit_; }
    QToolBar *toolBar() const { return toolBar_; }

public slots:
    void chooseDepartment(); // 复职部门 (reinstatement mode)
    void datePicked(const QDate &d);
    void confirmLeave();         // 确认离职
    void confirmReinstatement(); // 确认复职

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void showRecord(const EmployeeNow &person);
    void layOutForMode();
    void drawNumber(const QDate &month);
    void showPickedDepartment();
    void store(LeaveRecord record, const QString &savedText);

    bool edit_;
    Mode mode_ = Mode::Leave;
    LeaveRecord record_;      // as read (edit) or as the employee stands (new)
    QString drawnNumber_;     // a new record is written with this number
    QString departmentCode_;  // of the department shown
    forms::FieldBinder fields_;
    QToolBar *toolBar_;
    QLabel *lblNumber_;
    QLabel *lblDate_;
    QLabel *lblDepartment_;
    QLabel *lblPost_;
    QLabel *lblKind_;
    QLineEdit *txtNumber_;
    shell::DateBox *txtDate_;
    QLineEdit *txtDepartment_;
    QComboBox *txtPost_;
    QComboBox *txtKind_;
};

} // namespace pelora::changes
