#pragma once

#include "training/training_records.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;
class QTreeWidget;
class QPlainTextEdit;
class QPushButton;
class QToolBar;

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
class dlgtrain : public QDialog {
    Q_OBJECT
public:
    explicit dlgtrain(std::optional<qint64> recordId, QWidget *parent = nullptr);

    // Reads the employees or the record; false (told) when it cannot.
    bool load();

    // The employees and the trainees, one row each in the columns 员工编号,
    // 姓名 and 部门.
    QTreeWidget *available() const { return List1_; }
    QTreeWidget *trainees() const { return List2_; }
    QToolBar *toolBar() const { return Toolbar1_; }

public slots:
    void addSelected();    // >
    void removeCurrent();  // <
    void removeAll();      // <<
    void save();           // 添加确认 / 修改确定

private:
    Course course() const;
    void addEntry(QTreeWidget *list, const Trainee &t);

    std::optional<qint64> recordId_;
    QToolBar *Toolbar1_;
    QLineEdit *txtCourse_;
    QLineEdit *txtProvider_;
    shell::DateBox *txtStart_;
    shell::DateBox *txtEnd_;
    QPlainTextEdit *txtRemark_;
    QComboBox *Combo1_;
    QLineEdit *txtCost_;
    QComboBox *Combo2_;
    QLineEdit *txtScore_;
    QTreeWidget *List1_;
    QTreeWidget *List2_;
    QPushButton *cmdAdd_;
    QPushButton *cmdRemove_;
    QPushButton *cmdClear_;
};

// Opens the dialog for a new course (新添培训记录, 新增) or for a record;
// true when something was written.
bool showTrainingDialog(std::optional<qint64> recordId = std::nullopt);

} // namespace pelora::training
