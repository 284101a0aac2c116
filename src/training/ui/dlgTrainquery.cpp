/*
 * The option dialog of the training query, in two modes. In plain mode it builds trainingQuery
 * from the department, name, course, cost and start-date fields. In summary mode the other fields
 * are disabled, the cost summary is built in the TrainingCostSession work session, and the query
 * reading it is handed back. runTrainingQueryDialog clears the current query, calls load to fill
 * the name and course lists before the dialog is shown, and returns the chosen query only when the
 * dialog is accepted.
 */
#include "training/ui/dlgTrainquery.h"

#include "data/dates.h"
#include "data/work_tables.h"
#include "organisation/ui/dlgSelectDeppartment.h"
#include "shell/app_context.h"
#include "shell/ui/locked_box.h"
#include "shell/db_step.h"
#include "shell/interaction.h"
#include "shell/ui/date_box.h"
#include "shell/ui/modal.h"
#include "training/training_queries.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace pelora::training {

namespace {

// Two boxes of a range, "至" between them.
QHBoxLayout *range(QWidget *from, QWidget *to)
{
    auto *line = new QHBoxLayout;
    line->addWidget(from, 1);
    // The label's parent is taken from the from-box, so that box must already have a parent
    // widget.
    line->addWidget(new QLabel(QStringLiteral("至"), from->parentWidget()));
    line->addWidget(to, 1);
    return line;
}

} // namespace

dlgTrainquery::dlgTrainquery(bool summary, const QString &companyName, QWidget *parent)
    : OptionDialog(parent, "dlgTrainquery", QStringLiteral("培训记录查询选项"), Search), companyName_(companyName)
{
    QWidget *fields = panel();

    txtDepartment_ = new QLineEdit(fields);
    txtDepartment_->setObjectName(QStringLiteral("txt部门"));
    // The box takes neither focus nor typing; a click on it is caught by eventFilter and opens the
    // picker, so departmentCode_ changes only through chooseDepartment.
    shell::showLocked(txtDepartment_);
    txtDepartment_->setCursor(Qt::PointingHandCursor);
    txtDepartment_->setFocusPolicy(Qt::NoFocus);
    txtDepartment_->setToolTip(QStringLiteral("点击选择部门"));
    txtDepartment_->installEventFilter(this);
    cmdDepartment_ = new QToolButton(fields);
    cmdDepartment_->setObjectName(QStringLiteral("cmdDepartment"));
    cmdDepartment_->setText(QStringLiteral("…"));
    cmdDepartment_->setToolTip(QStringLiteral("选择部门"));
    connect(cmdDepartment_, &QToolButton::clicked, this, &dlgTrainquery::chooseDepartment);
    chkSub_ = new QCheckBox(QStringLiteral("包括下级部门"), fields);
    chkSub_->setObjectName(QStringLiteral("chkSub"));
    auto *departmentLine = new QHBoxLayout;
    departmentLine->addWidget(txtDepartment_, 1);
    departmentLine->addWidget(cmdDepartment_);
    departmentLine->addWidget(chkSub_);
    auto *departmentLabel = new QLabel(QStringLiteral("部门"), fields);
    departmentLabel->setBuddy(cmdDepartment_);
    addRow(departmentLabel, departmentLine);

    employeeNameBox_ = new QComboBox(fields);
    employeeNameBox_->setObjectName(QStringLiteral("Combo1"));
    employeeNameBox_->setEditable(true);
    addRow(QStringLiteral("员工姓名"), employeeNameBox_);
    courseBox_ = new QComboBox(fields);
    courseBox_->setObjectName(QStringLiteral("Combo2"));
    courseBox_->setEditable(true);
    addRow(QStringLiteral("培训课程"), courseBox_);
    // The defaults "0" and "99999.99" mean a cost range condition applies unless the clerk clears
    // the from-box.
    costFromBox_ = new QLineEdit(QStringLiteral("0"), fields);
    costFromBox_->setObjectName(QStringLiteral("Text2"));
    costToBox_ = new QLineEdit(QStringLiteral("99999.99"), fields);
    costToBox_->setObjectName(QStringLiteral("Text3"));
    auto *costLabel = new QLabel(QStringLiteral("培训费用"), fields);
    costLabel->setBuddy(costFromBox_);
    addRow(costLabel, range(costFromBox_, costToBox_));

    summaryFrame_ = new QFrame(fields);
    summaryFrame_->setObjectName(QStringLiteral("fraSummary"));
    auto *frameForm = new QFormLayout(summaryFrame_);
    frameForm->setContentsMargins(6, 6, 6, 6);
    frameForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    frameForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    startFromBox_ = new shell::DateBox(summaryFrame_);
    startFromBox_->setObjectName(QStringLiteral("Text1"));
    startFromBox_->setEmptyAllowed(true);
    startToBox_ = new shell::DateBox(summaryFrame_);
    startToBox_->setObjectName(QStringLiteral("Text4"));
    startToBox_->setEmptyAllowed(true);
    auto *datesLabel = new QLabel(QStringLiteral("开课日期"), summaryFrame_);
    datesLabel->setBuddy(startFromBox_);
    frameForm->addRow(datesLabel, range(startFromBox_, startToBox_));
    chkSummary_ = new QCheckBox(QStringLiteral("培训经费汇总    统计至:"), summaryFrame_);
    chkSummary_->setObjectName(QStringLiteral("chkSummary"));
    summaryDepthBox_ = new QComboBox(summaryFrame_);
    summaryDepthBox_->setObjectName(QStringLiteral("Combo3"));
    // Item index i stands for level i+1, which run passes on as the summary depth.
    summaryDepthBox_->addItems({QStringLiteral("一级部门"), QStringLiteral("二级部门"), QStringLiteral("三级部门"),
                                QStringLiteral("四级部门"), QStringLiteral("五级部门")});
    auto *summaryLine = new QHBoxLayout;
    summaryLine->addWidget(chkSummary_);
    summaryLine->addWidget(summaryDepthBox_);
    summaryLine->addStretch();
    frameForm->addRow(QString(), summaryLine);
    addRow(summaryFrame_);
    connect(chkSummary_, &QCheckBox::toggled, this, &dlgTrainquery::summaryToggled);
    txtDepartment_->setMinimumWidth(220);

    // summaryToggled is also called directly because toggled is not emitted when the checked state
    // does not change, e.g. for a false initial value.
    chkSummary_->setChecked(summary);
    summaryToggled(summary);
    finishLayout();
}

bool dlgTrainquery::load()
{
    QStringList names;
    QStringList courses;
    // If the connection step fails, the function returns false and the lists stay empty, so the
    // caller does not show the dialog.
    if (!shell::runOnConnection([&](data::Connection &c) {
            names = trainedEmployeeNames(c);
            courses = trainingCourses(c);
        }))
        return false;
    employeeNameBox_->addItems(names);
    // Index -1 leaves the editable box empty, so by default there is no name condition; the same
    // holds for the course box below.
    employeeNameBox_->setCurrentIndex(-1);
    courseBox_->addItems(courses);
    courseBox_->setCurrentIndex(-1);
    return true;
}

void dlgTrainquery::summaryToggled(bool on)
{
    // Only the date boxes and the summary controls stay usable in summary mode.
    for (QWidget *w : std::initializer_list<QWidget *>{txtDepartment_, cmdDepartment_, chkSub_, employeeNameBox_,
                                                       courseBox_, costFromBox_, costToBox_})
        w->setEnabled(!on);
    summaryFrame_->setFrameStyle(on ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    summaryFrame_->setStyleSheet(on ? QStringLiteral("QFrame#fraSummary { border: 2px solid #d08000; }") : QString());
}

bool dlgTrainquery::eventFilter(QObject *watched, QEvent *e)
{
    // Only a release on the enabled box opens the picker, and the event is consumed.
    if (watched == txtDepartment_ && e->type() == QEvent::MouseButtonRelease && txtDepartment_->isEnabled()) {
        chooseDepartment();
        return true;
    }
    return OptionDialog::eventFilter(watched, e);
}

void dlgTrainquery::chooseDepartment()
{
    // If the picker is cancelled, the previous name and code both stay.
    if (const auto picked = organisation::pickDepartmentForQuery()) {
        txtDepartment_->setText(picked->name);
        departmentCode_ = picked->code;
    }
}

void dlgTrainquery::run()
{
    // Each date box's check runs first, so an invalid date stops the run before any query is
    // built.
    if (!startFromBox_->check() || !startToBox_->check())
        return;
    if (!chkSummary_->isChecked()) {
        const TrainingConditions conditions{
            .departmentName = txtDepartment_->text(),
            .departmentCode = departmentCode_,
            .withSubDepartments = chkSub_->isChecked(),
            .employeeName = employeeNameBox_->currentText().trimmed(),
            .course = courseBox_->currentText().trimmed(),
            .costFrom = costFromBox_->text(),
            .costTo = costToBox_->text(),
            .startFrom = startFromBox_->date(),
            .startTo = startToBox_->date(),
        };
        acceptQuery({QString::fromUtf16(TrainingQueryRequester), QStringLiteral("培训记录查询"), {},
                     trainingQuery(conditions, companyName_)});
        return;
    }
    // The summary's period: the dates typed or picked, today where none.
    const QDate today = data::today();
    // A missing date is replaced by today, so with neither given the period is today alone.
    const QDate start = startFromBox_->date().isValid() ? startFromBox_->date() : today;
    const QDate end = startToBox_->date().isValid() ? startToBox_->date() : today;
    const int depth = summaryDepthBox_->currentIndex() + 1;
    // Made in the work session the result window reads it through.
    if (!shell::runDbStep([&] {
            // The summary is written on the work session's connection, which is the one the result
            // window later reads 培训经费 through.
            summariseTrainingCosts(*data::workSession(QString::fromUtf16(TrainingCostSession)), start, end, depth);
        }))
        return; // told; nothing was changed and the dialog stays
    // The ordering is passed as a separate text rather than being part of
    // trainingCostSummaryQuery.
    acceptQuery({QString::fromUtf16(TrainingCostRequester),
                 data::dateText(start) + QStringLiteral("至") + data::dateText(end) + QStringLiteral(" 培训经费查询"),
                 QStringLiteral(" ORDER BY 部门级码"), trainingCostSummaryQuery()});
}

std::optional<forms::QueryChoice> runTrainingQueryDialog(bool summary)
{
    // The current query is cleared first, so a failed load or a cancelled dialog leaves no query
    // behind.
    shell::appContext().currentQuery = {};
    dlgTrainquery dialog(summary, shell::appContext().companyName, QApplication::activeWindow());
    if (!dialog.load() || shell::runModal(&dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenQuery();
}

} // namespace pelora::training
