#pragma once

#include "archive/person_record.h"
#include "forms/ui/field_binder.h"

#include <QWidget>

#include <map>
#include <optional>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pelora::archive {

// The basic information of the record window (基本信息): the 基本表 and
// 工资表 columns of the employee on a field binder, with the department, the
// contract summary and the photo. It shows a record, tells when the person
// edits it and gives the pending edits as column values.
//
// The status and the department ask before they change (a change made here
// writes no change record); the employment shows its note; the five salary
// fields are masked to users without the salary rights and locked until
// "工资修改" is confirmed, which only users with the salary right may do (a
// masked field is never unlocked nor written).
class RecordBasicPage : public QWidget {
    Q_OBJECT
public:
    explicit RecordBasicPage(QWidget *parent = nullptr);

    // Fills the lists of the code tables (a failure is told).
    void fillChoices();
    // Shows a record with its contract summary; without one the page is
    // empty and disabled.
    void showRecord(const std::optional<PersonRecord> &record, const std::optional<ContractSummary> &contract);
    // The photo of the record shown; a picture that cannot be shown is told
    // when tellProblem.
    void showPhoto(bool tellProblem);

    // The pending edits as column values, with the derived years shown
    // where they differ from the stored ones; nothing (told) when a date or
    // an amount cannot be read or the birth date is after today.
    std::optional<forms::Row> pendingChanges();
    // The derived years shown differ from those stored (a date that was
    // stored without them, or years gone by since).
    bool yearsOutdated() const;

public slots:
    void editSalary();       // 工资修改
    void chooseDepartment(); // the button beside 所属部门
    void loadPhoto();        // 调入照片
    void clearPhoto();       // 取消照片

signals:
    // The person changed something of the record.
    void edited();

private:
    QGroupBox *group(const QString &title, const QString &name);
    // Adds a labelled field to a group's grid at the next free place.
    void place(QGridLayout *grid, int pairsPerRow, int &slot, const QString &label, QWidget *field, int span = 1);
    void fieldEdited(const QString &column);
    void statusChosen();
    void employmentChosen();
    void updateYears(const QString &dateColumn);
    void setSalaryEditable(bool on);
    // "工资修改" is for users with the salary right alone.
    static bool maySalaryBeChanged();
    void showContract(const std::optional<ContractSummary> &s);

    forms::FieldBinder fields_;
    bool hasRecord_ = false;
    QString statusShown_;                     // 状态 before a choice from its list
    std::optional<QString> pickedDepartment_; // the code picked here, saved with the record
    QString photoPath_;                       // 照片 as shown
    QString storedPhoto_;                     // 照片 as read
    QLineEdit *txtDepartment_;
    QPushButton *cmdDepartment_;
    QPushButton *cmdSalary_;
    QLabel *picPhoto_;
    QPushButton *cmdLoadPhoto_;
    QPushButton *cmdClearPhoto_;
    std::map<QString, QLineEdit *> contractBoxes_;
    std::map<QString, QString> storedYears_; // 年龄, 工龄, 本单位工龄 as read
};

} // namespace pelora::archive
