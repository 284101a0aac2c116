#pragma once

#include "forms/ui/row_dialog.h"
#include "training/training_records.h"

#include <optional>

class QComboBox;
class QLineEdit;
class QTreeWidget;
class QPlainTextEdit;
class QPushButton;

namespace pelora::shell {
class DateBox;
}

namespace pelora::training {

// The training record dialog (培训记录  新增/修改). Adding: one course for
// the employees moved from the list of those in service (List1) into the
// trainees (List2) with ">" (or a double click), "<" and "<<"; every trainee
// gets a record, all in one transaction (a refused row names its employee
// and nothing is written). Changing (`recordId` given): one record's course;
// its employee stays.
class dlgtrain : public forms::RowDialog {
    Q_OBJECT
public:
    explicit dlgtrain(std::optional<qint64> recordId, QWidget *parent = nullptr);

    // Reads the employees or the record; false (told) when it cannot.
    bool load();

    // The employees and the trainees, one row each in the columns 员工编号,
    // 姓名 and 部门.
    QTreeWidget *available() const { return inServiceList_; }
    QTreeWidget *trainees() const { return traineeList_; }

public slots:
    void addSelected();    // >
    void removeCurrent();  // <
    void removeAll();      // <<
    void save() { confirm(); } // 添加确认 / 修改确定

protected:
    bool check(const forms::Row &values) override;
    bool store(data::Connection &c, const forms::Row &values) override;
    void stored() override;

private:
    static Course course(const forms::Row &values);
    void addEntry(QTreeWidget *list, const Trainee &t);

    std::optional<qint64> recordId_;
    QLineEdit *courseBox_;
    QLineEdit *costBox_;
    QLineEdit *scoreBox_;
    QComboBox *methodBox_;
    QComboBox *resultBox_;
    QTreeWidget *inServiceList_;
    QTreeWidget *traineeList_;
    QPushButton *cmdAdd_;
    QPushButton *cmdRemove_;
    QPushButton *cmdClear_;
};

// Opens the dialog for a new course (新添培训记录, 新增) or for a record;
// true when something was written.
bool showTrainingDialog(std::optional<qint64> recordId = std::nullopt);

} // namespace pelora::training
