/*
 * Builds the regularisation dialog for one employee on RowDialog: a read-only number and name, a
 * required date, and a group holding the grade and four amount boxes. The total label in the group
 * is recomputed on every text change. The constructor fills in the number, today's date and the
 * name read from the database, then sums once. On save, RowDialog calls store() with the collected
 * values; store() builds a Regularisation, counting blank amounts as 0, and passes it to
 * regularise. stored() then reports completion by number and name.
 */
#include "contracts/ui/dlgtransform.h"

#include "contracts/contract_store.h"
#include "data/data_source.h"
#include "data/dates.h"
#include "forms/field_values.h"
#include "forms/ui/field_widgets.h"
#include "shell/db_step.h"
#include "shell/interaction.h"
#include "shell/ui/date_box.h"
#include "shell/ui/modal.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace pelora::contracts {

namespace {

const QString kNo = QStringLiteral("员工编号");
const QString kName = QStringLiteral("员工姓名");
const QString kDate = QStringLiteral("转正日期");
const QString kGrade = QStringLiteral("工资级别");
// The index of each name is also its index in payBoxes_ and its field in store() (basic, post,
// level, other), so all three must be reordered together.
const char16_t *const kAmountNames[] = {u"基本工资", u"岗位工资", u"级别工资", u"其它补贴"};

} // namespace

// target().employeeNo, which store() and stored() use, is the employee number given here.
dlgtransform::dlgtransform(const QString &employeeNo, QWidget *parent)
    : RowDialog(parent, "dlgtransform", QStringLiteral("员工转正"), forms::RowTarget::newRow(employeeNo), nullptr,
                forms::saveAndReturnFrame(u"确定转正", QStyle::SP_DialogApplyButton, {0, 0, 0, 10}, 0))
{
    forms::FieldBinder &f = fields();
    QGridLayout *rows = grid();
    rows->setContentsMargins(16, 10, 16, 6);
    // The style's own spacing: a layout inside another would take the frame's.
    rows->setHorizontalSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
    rows->setVerticalSpacing(8);
    employeeNoBox_ = f.readOnly(this, kNo);
    nameBox_ = f.readOnly(this, kName);
    for (QLineEdit *b : {employeeNoBox_, nameBox_})
        b->setFocusPolicy(Qt::NoFocus); // the dialog opens on the date
    regularFromBox_ = f.date(this, kDate);
    // The regularisation date may not be left empty.
    regularFromBox_->setEmptyAllowed(false);
    place(kNo, employeeNoBox_, 0, 0);
    place(kName, nameBox_, 1, 0);
    place(kDate, regularFromBox_, 2, 0);

    auto *frame = new QGroupBox(QStringLiteral("员工转正后的待遇："), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *frameGrid = new QGridLayout(frame);
    gradeBox_ = f.text(frame, kGrade);
    forms::addLabelled(frameGrid, kGrade, gradeBox_, 0, 0);
    connect(gradeBox_, &QLineEdit::textChanged, this, &dlgtransform::recompute);
    // Each amount box is laid out one grid row below the grade, at rows 1 to 4, leaving row 5 for
    // the total.
    for (int i = 0; i < 4; ++i) {
        const QString name = QString::fromUtf16(kAmountNames[i]);
        payBoxes_[i] = f.amount(frame, name);
        forms::addLabelled(frameGrid, name, payBoxes_[i], i + 1, 0);
        connect(payBoxes_[i], &QLineEdit::textChanged, this, &dlgtransform::recompute);
    }
    totalLabel_ = new QLabel(frame);
    totalLabel_->setObjectName(QStringLiteral("lblTotal"));
    frameGrid->addWidget(totalLabel_, 5, 0, 1, 2, Qt::AlignRight);
    rows->addWidget(frame, 3, 0, 1, 2);
    rows->setColumnStretch(1, 1);
    regularFromBox_->setMinimumWidth(240);

    employeeNoBox_->setText(employeeNo);
    regularFromBox_->setDate(data::today());
    // When the read yields no name, the name box stays empty and the dialog still opens.
    if (const auto name = shell::readDbStep([&] { return readEmployeeName(*data::openConnection(), employeeNo); }))
        nameBox_->setText(*name);
    // The label is filled once before anything is typed. With all amounts blank, the total is 0.
    recompute();
    finishLayout();
}

QLineEdit *dlgtransform::box(const QString &name) const
{
    return findChild<QLineEdit *>(QStringLiteral("txt") + name);
}

// Blank or unparsable boxes add nothing. For example, 3000, blank, "abc" and 200 give 3200.
double dlgtransform::total() const
{
    double sum = 0;
    for (QLineEdit *b : payBoxes_)
        if (const auto v = forms::amountValue(b->text().trimmed()); v && !v->isNull())
            sum += v->toNumber();
    return sum;
}

void dlgtransform::recompute()
{
    totalLabel_->setText(QStringLiteral("工资总额：") + data::formatNumber(total()));
}

bool dlgtransform::store(data::Connection &c, const forms::Row &values)
{
    // A null column value counts as 0.0, so a blank amount is stored as zero.
    const auto amount = [&](const char16_t *column) {
        const data::Value v = forms::valueOf(values, QString::fromUtf16(column));
        return v.isNull() ? 0.0 : v.toNumber();
    };
    // The date is taken from the date box, not from values. The grade is trimmed, and the employee
    // comes from the target.
    const Regularisation r{.employeeNo = target().employeeNo,
                           .date = regularFromBox_->date(),
                           .grade = forms::valueOf(values, kGrade).toText().trimmed(),
                           .basic = amount(kAmountNames[0]),
                           .post = amount(kAmountNames[1]),
                           .level = amount(kAmountNames[2]),
                           .other = amount(kAmountNames[3])};
    regularise(c, r);
    // Always reports success once regularise returns.
    return true;
}

void dlgtransform::stored()
{
    shell::say(QStringLiteral("对 ") + target().employeeNo + QStringLiteral(" ") + nameBox_->text()
                   + QStringLiteral("的转正操作已完成。"),
               {}, shell::Icon::Information);
}

void showTransformDialog(const QString &employeeNo)
{
    // The dialog's result is not used.
    dlgtransform dialog(employeeNo, QApplication::activeWindow());
    shell::runModal(&dialog);
}

} // namespace pelora::contracts
