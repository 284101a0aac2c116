#include "contracts/ui/dlgtransform.h"

#include "contracts/contract_store.h"
#include "data/data_source.h"
#include "data/dates.h"
#include "data/db_error.h"
#include "forms/field_values.h"
#include "shell/app_context.h"
#include "shell/db_step.h"
#include "shell/fonts.h"
#include "shell/interaction.h"
#include "shell/ui/date_box.h"
#include "shell/ui/locked_box.h"
#include "shell/ui/modal.h"
#include "shell/ui/placement.h"
#include "shell/ui/tool_bar.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace pelora::contracts {

namespace {

const char16_t *const kAmountNames[] = {u"基本工资", u"岗位工资", u"级别工资", u"其它补贴"};

} // namespace

dlgtransform::dlgtransform(QWidget *parent) : QDialog(parent)
{
    shell::shapeFixedDialog(this, QStringLiteral("dlgtransform"), QStringLiteral("员工转正"));
    setFont(shell::uiFont());
    auto *bar = shell::makeToolBar(this, {
                                             {u"确定转正", QStyle::SP_DialogApplyButton, [this] { confirm(); }},
                                             {u"取消返回", QStyle::SP_DialogCancelButton, [this] { reject(); }},
                                         });
    auto *fields = new QWidget(this);
    auto *grid = new QGridLayout(fields);
    grid->setContentsMargins(16, 10, 16, 6);
    grid->setVerticalSpacing(8);
    const auto named = [](QLineEdit *b, const char16_t *name) {
        b->setObjectName(QStringLiteral("txt") + QString::fromUtf16(name));
        return b;
    };
    txtEmployeeNo_ = named(new QLineEdit(fields), u"员工编号");
    txtName_ = named(new QLineEdit(fields), u"员工姓名");
    for (QLineEdit *b : {txtEmployeeNo_, txtName_}) {
        shell::showLocked(b);
        b->setFocusPolicy(Qt::NoFocus); // the dialog opens on the date
    }
    txtDate_ = new shell::DateBox(fields);
    txtDate_->setObjectName(QStringLiteral("txt转正日期"));
    int row = 0;
    for (const auto &[text, w] : {std::pair<const char16_t *, QWidget *>{u"员工编号", txtEmployeeNo_},
                                  {u"员工姓名", txtName_},
                                  {u"转正日期", txtDate_}}) {
        auto *l = new QLabel(QString::fromUtf16(text), fields);
        l->setBuddy(w);
        grid->addWidget(l, row, 0, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(w, row++, 1);
    }

    auto *frame = new QGroupBox(QStringLiteral("员工转正后的待遇："), fields);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *frameGrid = new QGridLayout(frame);
    txtGrade_ = named(new QLineEdit(frame), u"工资级别");
    auto *gradeLabel = new QLabel(QStringLiteral("工资级别"), frame);
    gradeLabel->setBuddy(txtGrade_);
    frameGrid->addWidget(gradeLabel, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    frameGrid->addWidget(txtGrade_, 0, 1);
    connect(txtGrade_, &QLineEdit::textChanged, this, &dlgtransform::recompute);
    for (int i = 0; i < 4; ++i) {
        amounts_[i] = named(new QLineEdit(frame), kAmountNames[i]);
        amounts_[i]->setAlignment(Qt::AlignRight);
        amounts_[i]->installEventFilter(this);
        auto *l = new QLabel(QString::fromUtf16(kAmountNames[i]), frame);
        l->setBuddy(amounts_[i]);
        frameGrid->addWidget(l, i + 1, 0, Qt::AlignRight | Qt::AlignVCenter);
        frameGrid->addWidget(amounts_[i], i + 1, 1);
        connect(amounts_[i], &QLineEdit::textChanged, this, &dlgtransform::recompute);
    }
    lblTotal_ = new QLabel(frame);
    lblTotal_->setObjectName(QStringLiteral("lblTotal"));
    frameGrid->addWidget(lblTotal_, 5, 0, 1, 2, Qt::AlignRight);
    grid->addWidget(frame, row++, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(fields);
    txtDate_->setMinimumWidth(240);

    const shell::AppContext &ctx = shell::appContext();
    txtEmployeeNo_->setText(ctx.selectedEmployeeNo);
    txtDate_->setDate(data::today());
    if (const auto name = shell::readDbStep(
            [&] { return readEmployeeName(*data::openConnection(), ctx.selectedEmployeeNo); }))
        txtName_->setText(*name);
    recompute();
    shell::fixSize(this);
    shell::placeOnOwner(this, parentWidget());
}

QLineEdit *dlgtransform::box(const QString &name) const
{
    return findChild<QLineEdit *>(QStringLiteral("txt") + name);
}

double dlgtransform::total() const
{
    double sum = 0;
    for (QLineEdit *b : amounts_)
        if (const auto v = forms::amountValue(b->text().trimmed()); v && !v->isNull())
            sum += v->toNumber();
    return sum;
}

void dlgtransform::recompute()
{
    lblTotal_->setText(QStringLiteral("工资总额：") + data::formatNumber(total()));
}

bool dlgtransform::eventFilter(QObject *watched, QEvent *e)
{
    // An amount box shows its text left-aligned and selected while it has
    // the focus, right-aligned otherwise.
    for (QLineEdit *b : amounts_) {
        if (watched != b)
            continue;
        if (e->type() == QEvent::FocusIn) {
            b->setAlignment(Qt::AlignLeft);
            QTimer::singleShot(0, b, &QLineEdit::selectAll);
        } else if (e->type() == QEvent::FocusOut) {
            b->setAlignment(Qt::AlignRight);
        }
    }
    return QDialog::eventFilter(watched, e);
}

void dlgtransform::confirm()
{
    if (!txtDate_->check())
        return; // told: the date is refused before anything is written
    Regularisation r;
    r.employeeNo = txtEmployeeNo_->text();
    r.date = txtDate_->date();
    r.grade = txtGrade_->text().trimmed();
    double *values[] = {&r.basic, &r.post, &r.level, &r.other};
    for (int i = 0; i < 4; ++i) {
        const QString typed = amounts_[i]->text().trimmed();
        const std::optional<data::Value> v = forms::amountValue(typed);
        if (!v) {
            shell::say(forms::notAnAmountText(typed), {}, shell::Icon::Warning);
            amounts_[i]->setFocus();
            return;
        }
        *values[i] = v->isNull() ? 0.0 : v->toNumber();
    }
    if (!shell::runOnConnection([&](data::Connection &c) { regularise(c, r); }))
        return; // nothing was written; what was typed stays
    shell::say(QStringLiteral("对 ") + r.employeeNo + QStringLiteral(" ") + txtName_->text()
                   + QStringLiteral("的转正操作已完成。"),
               {}, shell::Icon::Information);
    accept();
}

void showTransformDialog()
{
    dlgtransform dialog(QApplication::activeWindow());
    shell::runModal(&dialog);
}

} // namespace pelora::contracts
