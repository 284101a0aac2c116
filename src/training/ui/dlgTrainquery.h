#pragma once

#include "forms/ui/option_dialog.h"
#include "shell/app_context.h"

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
// date give the result window's query ("普通培训查询", "培训记录查询"), its
// title naming the company. With "培训经费汇总" ticked: the cost summary per
// department down to the chosen level is written into the work table 培训经费
// and handed over ("培训经费查询"). 查询 hands the query, its title and its
// family over; 取消返回 hands nothing over.
class dlgTrainquery : public forms::OptionDialog {
    Q_OBJECT
public:
    explicit dlgTrainquery(bool summary, const QString &companyName = shell::appContext().companyName,
                           QWidget *parent = nullptr);

    // Fills the name and course lists; false (told) when they cannot be read.
    bool load();

    QCheckBox *summaryBox() const { return chkSummary_; }

public slots:
    void chooseDepartment(); // the department box or its button
    void run();              // 查询
    void confirm() override { run(); }

private:
    void summaryToggled(bool on);
    bool eventFilter(QObject *watched, QEvent *e) override;

    const QString companyName_;
    QString departmentCode_;
    QLineEdit *txtDepartment_;
    QToolButton *cmdDepartment_;
    QCheckBox *chkSub_;
    QComboBox *employeeNameBox_;
    QComboBox *courseBox_;
    QLineEdit *costFromBox_;
    QLineEdit *costToBox_;
    shell::DateBox *startFromBox_;
    shell::DateBox *startToBox_;
    QCheckBox *chkSummary_;
    QComboBox *summaryDepthBox_;
    QFrame *summaryFrame_;
};

// Opens the dialog (summary ticked or not); the query handed over, or nothing.
std::optional<forms::QueryChoice> runTrainingQueryDialog(bool summary);

} // namespace pelora::training
