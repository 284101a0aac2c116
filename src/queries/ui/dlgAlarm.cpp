/*
 * Edits the three reminder options: days ahead and an on/off switch for birthdays, contract
 * expiries and probation ends. Row index 0 to 2 ties kRows (label, widget name, setting keys) to
 * the matching fields of the shared application context through contextContextFields. load fills
 * the widgets from the context's days and the stored switches. confirm reads the days, saves all
 * six settings in one step, and only when that succeeds writes them into the context and closes.
 */
#include "queries/ui/dlgAlarm.h"

#include "data/settings.h"
#include "queries/reminders.h"
#include "shell/app_context.h"
#include "shell/db_step.h"
#include "shell/interaction.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <stdexcept>

namespace pelora::queries {

namespace {

struct AlarmRow {
    const char16_t *label;
    const char16_t *name;
    data::setting::Key days;
    data::setting::Key on;
};

// The order must match the cases of contextContextFields, so that row r's settings and context
// fields belong to the same reminder.
const AlarmRow kRows[] = {
    {u"生日提醒选项", u"Birthday", data::setting::BirthdayDays, data::setting::BirthdayAlarm},
    {u"合同到期提醒", u"Contract", data::setting::ContractDays, data::setting::ContractAlarm},
    {u"试用期到期提醒", u"Probation", data::setting::ProbationDays, data::setting::ProbationAlarm},
};

struct ContextFields {
    int *days;
    bool *on;
};
ContextFields contextContextFields(int row)
{
    shell::AppContext &ctx = shell::appContext();
    switch (row) {
    case 0: return {&ctx.birthdayDays, &ctx.birthdayAlarmOn};
    case 1: return {&ctx.contractDays, &ctx.contractAlarmOn};
    // Covers row 2 and any other index.
    default: return {&ctx.probationDays, &ctx.probationAlarmOn};
    }
}

} // namespace

dlgAlarm::dlgAlarm(QWidget *parent) : OptionDialog(parent, "dlgAlarm", QStringLiteral("系统提醒选项"), Options)
{
    QWidget *fields = panel();
    setPanelMargins({20, 16, 20, 18});
    form()->setHorizontalSpacing(12);
    form()->setVerticalSpacing(12);
    for (int r = 0; r < 3; ++r) {
        const QString name = QString::fromUtf16(kRows[r].name);
        auto *label = new QLabel(QString::fromUtf16(kRows[r].label), fields);
        label->setStyleSheet(QStringLiteral("font-weight: bold;"));
        label->setMinimumWidth(130);
        days_[r] = new QLineEdit(fields);
        // Names such as txtDaysBirthday and chkAlarmContract come from each row's name.
        days_[r]->setObjectName(QStringLiteral("txtDays") + name);
        days_[r]->setMaximumWidth(70);
        days_[r]->setAlignment(Qt::AlignRight);
        auto *daysLabel = new QLabel(QStringLiteral("提前天数"), fields);
        daysLabel->setBuddy(days_[r]);
        switches_[r] = new QCheckBox(QStringLiteral("是否启用提醒"), fields);
        switches_[r]->setObjectName(QStringLiteral("chkAlarm") + name);
        auto *line = new QHBoxLayout;
        line->setSpacing(12);
        line->addWidget(daysLabel);
        line->addWidget(days_[r]);
        line->addWidget(switches_[r]);
        addRow(label, line);
    }
    form()->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    finishLayout();
}

dlgAlarm::~dlgAlarm() = default;

void dlgAlarm::load()
{
    for (int r = 0; r < 3; ++r) {
        const ContextFields s = contextContextFields(r);
        // Days come from the context, but each switch is read from its stored setting (off when
        // unset), and that value also replaces the context flag.
        days_[r]->setText(QString::number(*s.days));
        // The switches as stored: one that ran at start-up is on again.
        *s.on = data::settingYesNo(kRows[r].on, false);
        switches_[r]->setChecked(*s.on);
    }
    days_[0]->setFocus();
    days_[0]->selectAll();
}

void dlgAlarm::confirm()
{
    int days[3];
    // Parsed before saving, so the same numbers are saved and taken over; a text without a number
    // becomes 0.
    for (int r = 0; r < 3; ++r)
        days[r] = daysFromText(days_[r]->text());
    const bool saved = shell::runStep([&] {
        for (int r = 0; r < 3; ++r) {
            data::saveSetting(kRows[r].days, QString::number(days[r]));
            data::saveSetting(kRows[r].on, data::yesNoText(switches_[r]->isChecked()));
        }
    });
    // When the step fails, the context keeps its old values and the dialog stays open.
    if (!saved)
        return; // nothing is taken over; the dialog keeps what was typed
    // The context changes only after every setting has been saved.
    for (int r = 0; r < 3; ++r) {
        const ContextFields s = contextContextFields(r);
        *s.days = days[r];
        *s.on = switches_[r]->isChecked();
    }
    accept();
}

} // namespace pelora::queries
