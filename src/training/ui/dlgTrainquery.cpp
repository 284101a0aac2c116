#include "training/ui/dlgTrainquery.h"

#include "data/dates.h"
#include "data/work_tables.h"
#include "organisation/ui/dlgSelectDeppartment.h"
#include "shell/app_context.h"
#include "shell/ui/locked_box.h"
#include "shell/db_step.h"
#include "shell/fonts.h"
#include "shell/interaction.h"
#include "shell/ui/date_box.h"
#include "shell/ui/modal.h"
#include "shell/ui/placement.h"
#include "shell/ui/tool_bar.h"
#include "training/training_queries.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelora::training {

dlgTrainquery::dlgTrainquery(bool summary, QWidget *parent) : QDialog(parent)
{
    shell::shapeFixedDialog(this, QStringLiteral("dlgTrainquery"), QStringLiteral("培训记录查询选项"));
    setFont(shell::uiFont());
    auto *bar = shell::makeToolBar(this, {
                                             {u"查询", QStyle::SP_FileDialogContentsView, [this] { run(); }},
                                             {u"取消返回", QStyle::SP_DialogCancelButton, [this] { reject(); }},
                                         });

    auto *fields = new QWidget(this);
    auto *grid = new QGridLayout(fields);
    grid->setContentsMargins(16, 10, 16, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    int row = 0;
    const auto label = [&](const char16_t *text, QWidget *buddy) {
        auto *l = new QLabel(QString::fromUtf16(text), fields);
        l->setBuddy(buddy);
        grid->addWidget(l, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    };
    const auto range = [&](QWidget *from, QWidget *to) {
        auto *line = new QHBoxLayout;
        line->addWidget(from, 1);
        line->addWidget(new QLabel(QStringLiteral("至"), fields));
        line->addWidget(to, 1);
        return line;
    };

    txtDepartment_ = new QLineEdit(fields);
    txtDepartment_->setObjectName(QStringLiteral("txt部门"));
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
    label(u"部门", cmdDepartment_);
    grid->addLayout(departmentLine, row++, 1);

    Combo1_ = new QComboBox(fields);
    Combo1_->setObjectName(QStringLiteral("Combo1"));
    Combo1_->setEditable(true);
    label(u"员工姓名", Combo1_);
    grid->addWidget(Combo1_, row++, 1);
    Combo2_ = new QComboBox(fields);
    Combo2_->setObjectName(QStringLiteral("Combo2"));
    Combo2_->setEditable(true);
    label(u"培训课程", Combo2_);
    grid->addWidget(Combo2_, row++, 1);
    Text2_ = new QLineEdit(QStringLiteral("0"), fields);
    Text2_->setObjectName(QStringLiteral("Text2"));
    Text3_ = new QLineEdit(QStringLiteral("99999.99"), fields);
    Text3_->setObjectName(QStringLiteral("Text3"));
    label(u"培训费用", Text2_);
    grid->addLayout(range(Text2_, Text3_), row++, 1);

    summaryFrame_ = new QFrame(fields);
    summaryFrame_->setObjectName(QStringLiteral("fraSummary"));
    auto *frameGrid = new QGridLayout(summaryFrame_);
    frameGrid->setContentsMargins(6, 6, 6, 6);
    Text1_ = new shell::DateBox(summaryFrame_);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setEmptyAllowed(true);
    Text4_ = new shell::DateBox(summaryFrame_);
    Text4_->setObjectName(QStringLiteral("Text4"));
    Text4_->setEmptyAllowed(true);
    auto *dates = new QLabel(QStringLiteral("开课日期"), summaryFrame_);
    dates->setBuddy(Text1_);
    frameGrid->addWidget(dates, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    frameGrid->addLayout(range(Text1_, Text4_), 0, 1);
    chkSummary_ = new QCheckBox(QStringLiteral("培训经费汇总    统计至:"), summaryFrame_);
    chkSummary_->setObjectName(QStringLiteral("chkSummary"));
    Combo3_ = new QComboBox(summaryFrame_);
    Combo3_->setObjectName(QStringLiteral("Combo3"));
    Combo3_->addItems({QStringLiteral("一级部门"), QStringLiteral("二级部门"), QStringLiteral("三级部门"),
                       QStringLiteral("四级部门"), QStringLiteral("五级部门")});
    auto *summaryLine = new QHBoxLayout;
    summaryLine->addWidget(chkSummary_);
    summaryLine->addWidget(Combo3_);
    summaryLine->addStretch();
    frameGrid->addLayout(summaryLine, 1, 1);
    grid->addWidget(summaryFrame_, row++, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    connect(chkSummary_, &QCheckBox::toggled, this, &dlgTrainquery::summaryToggled);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(fields);
    txtDepartment_->setMinimumWidth(220);

    chkSummary_->setChecked(summary);
    summaryToggled(summary);
    shell::appContext().currentQuery = {};
    shell::fixSize(this);
    shell::placeOnOwner(this, parentWidget());
}

bool dlgTrainquery::load()
{
    QStringList names;
    QStringList courses;
    if (!shell::runOnConnection([&](data::Connection &c) {
            names = trainedEmployeeNames(c);
            courses = trainingCourses(c);
        }))
        return false;
    Combo1_->addItems(names);
    Combo1_->setCurrentIndex(-1);
    Combo2_->addItems(courses);
    Combo2_->setCurrentIndex(-1);
    return true;
}

void dlgTrainquery::summaryToggled(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{txtDepartment_, cmdDepartment_, chkSub_, Combo1_, Combo2_,
                                                       Text2_, Text3_})
        w->setEnabled(!on);
    summaryFrame_->setFrameStyle(on ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    summaryFrame_->setStyleSheet(on ? QStringLiteral("QFrame#fraSummary { border: 2px solid #d08000; }") : QString());
}

bool dlgTrainquery::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == txtDepartment_ && e->type() == QEvent::MouseButtonRelease && txtDepartment_->isEnabled()) {
        chooseDepartment();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void dlgTrainquery::chooseDepartment()
{
    if (const auto picked = organisation::pickDepartmentForQuery()) {
        txtDepartment_->setText(picked->name);
        departmentCode_ = picked->code;
    }
}

void dlgTrainquery::run()
{
    if (!Text1_->check() || !Text4_->check())
        return;
    shell::AppContext &ctx = shell::appContext();
    if (!chkSummary_->isChecked()) {
        ctx.requestingWindow = QString::fromUtf16(TrainingQueryRequester);
        ctx.queryTitle = QStringLiteral("培训记录查询");
        ctx.currentOrderBy.clear();
        const TrainingConditions conditions{txtDepartment_->text(), departmentCode_,
                                            chkSub_->isChecked(),   Combo1_->currentText().trimmed(),
                                            Combo2_->currentText().trimmed(), Text2_->text(),
                                            Text3_->text(),         Text1_->date(),
                                            Text4_->date()};
        ctx.currentQuery = trainingQuery(conditions, ctx.companyName);
        accept();
        return;
    }
    // The summary's period: the dates typed or picked, today where none.
    const QDate today = data::today();
    const QDate start = Text1_->date().isValid() ? Text1_->date() : today;
    const QDate end = Text4_->date().isValid() ? Text4_->date() : today;
    const int depth = Combo3_->currentIndex() + 1;
    // Made in the work session the result window reads it through.
    if (!shell::runDbStep([&] {
            summariseTrainingCosts(*data::workSession(QString::fromUtf16(TrainingCostSession)), start, end, depth);
        }))
        return; // told; nothing was changed and the dialog stays
    ctx.requestingWindow = QString::fromUtf16(TrainingCostRequester);
    ctx.queryTitle = data::dateText(start) + QStringLiteral("至") + data::dateText(end) + QStringLiteral(" 培训经费查询");
    ctx.currentOrderBy = QStringLiteral(" ORDER BY 部门级码");
    ctx.currentQuery = trainingCostSummaryQuery();
    accept();
}

void dlgTrainquery::reject()
{
    shell::appContext().currentQuery = {};
    QDialog::reject();
}

bool runTrainingQueryDialog(bool summary)
{
    dlgTrainquery dialog(summary, QApplication::activeWindow());
    shell::appContext().currentQuery = {};
    if (!dialog.load())
        return false;
    return shell::runModal(&dialog) == QDialog::Accepted && !shell::appContext().currentQuery.sql().isEmpty();
}

} // namespace pelora::training
