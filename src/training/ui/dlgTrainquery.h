#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QToolButton;

namespace pelora::shell {
class DateBox;
}

namespace pelora::training {

// The training query options (培训记录查询选项). Normal mode: conditions on
// the department, the employee's name, the course, the cost and the start
// date give the result window's query ("普通培训查询", "培训记录查询"). With
// "培训经费汇总" ticked: the cost summary per department down to the chosen
// level is written into the work table 培训经费 and handed over
// ("培训经费查询"). 查询 leaves the query, its title and its family in
// AppContext; 取消返回 leaves currentQuery empty.
class dlgTrainquery : public QDialog {
    Q_OBJECT
public:
    explicit dlgTrainquery(bool summary, QWidget *parent = nullptr);

    // Fills the name and course lists; false (told) when they cannot be read.
    bool load();

    QCheckBox *summaryBox() const { return chkSummary_; }

public slots:
    void chooseDepartment(); // the department box or its button
    void run();              // 查询
    void reject() override;  // 取消返回

private:
    void summaryToggled(bool on);
    bool eventFilter(QObject *watched, QEvent *e) override;

    QString departmentCode_;
    QLineEdit *txtDepartment_;
    QToolButton *cmdDepartment_;
    QCheckBox *chkSub_;
    QComboBox *Combo1_;
    QComboBox *Combo2_;
    QLineEdit *Text2_;
    QLineEdit *Text3_;
    shell::DateBox *Text1_;
    shell::DateBox *Text4_;
    QCheckBox *chkSummary_;
    QComboBox *Combo3_;
    QFrame *summaryFrame_;
};

// Opens the dialog (summary ticked or not); true when a query was handed over.
bool runTrainingQueryDialog(bool summary);

} // namespace pelora::training
