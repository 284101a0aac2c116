/*
 * Registers the query menu commands and runs the reminders and canned queries behind them, each by
 * filling AppContext (requestingWindow, queryTitle, currentOrderBy, currentQuery and sometimes the
 * period) and then opening the shared result window. A reminder reads its rows once to decide
 * between a message and the window and passes those rows on; its start-up switch is cleared after
 * it has run. The change queries let the user pick a period first, defaulting to the current
 * month. The reminder options dialog and the attendance-day prompt store their values both in
 * AppContext and in the settings.
 */
#include "queries/ui/query_commands.h"

#include "data/connection.h"
#include "data/data_source.h"
#include "data/dates.h"
#include "data/db_error.h"
#include "data/settings.h"
#include "lists/ui/list_tools_ui.h"
#include "contracts/ui/dlgContractquery.h"
#include "queries/ui/dlgAlarm.h"
#include "queries/ui/dlgQuery.h"
#include "queries/ui/frmQuery.h"
#include "rewards/ui/gldWPQuery.h"
#include "training/ui/dlgTrainquery.h"
#include "shell/app_context.h"
#include "shell/commands.h"
#include "shell/db_step.h"
#include "shell/interaction.h"
#include "shell/ui/modal.h"

#include <QApplication>

namespace pelora::queries {

namespace {

// Returns a reference into AppContext so runReminder() can clear the switch in place; the fallback
// after the switch only serves enum values outside the three cases.
bool &startUpFlag(Reminder which)
{
    shell::AppContext &ctx = shell::appContext();
    switch (which) {
    case Reminder::Birthday: return ctx.birthdayAlarmOn;
    case Reminder::Contract: return ctx.contractAlarmOn;
    case Reminder::Probation: return ctx.probationAlarmOn;
    }
    return ctx.birthdayAlarmOn;
}

// Enum values outside the three cases get 0 days ahead.
int daysAhead(Reminder which)
{
    const shell::AppContext &ctx = shell::appContext();
    switch (which) {
    case Reminder::Birthday: return ctx.birthdayDays;
    case Reminder::Contract: return ctx.contractDays;
    case Reminder::Probation: return ctx.probationDays;
    }
    return 0;
}

// Sets what the reminder hands to the result window and gives its query.
data::Query prepareReminder(Reminder which, int days)
{
    shell::AppContext &ctx = shell::appContext();
    const QDate today = data::today();
    switch (which) {
    // The birthday reminder clears the ordering, so its rows read here are shown as they are;
    // contract and probation leave currentOrderBy as it stands, and frmQuery then reads again when
    // an order is pending.
    case Reminder::Birthday:
        ctx.requestingWindow = QString::fromUtf16(BirthdayRequester);
        ctx.currentOrderBy.clear();
        return birthdayReminderQuery(today, days);
    case Reminder::Contract:
        ctx.requestingWindow = QString::fromUtf16(ContractRequester);
        ctx.queryTitle = contractQueryTitle(days);
        // The contract period runs from today to today plus the days ahead: with 30 days, from
        // today through the day 30 days on. It is left in AppContext along with the query.
        ctx.periodStart = today;
        ctx.periodEnd = today.addDays(days);
        return contractReminderQuery(ctx.periodEnd, ctx.maySeeSalaries());
    case Reminder::Probation:
        // The probation reminder uses the contract requester, so its result window behaves as the
        // contract family's.
        ctx.requestingWindow = QString::fromUtf16(ContractRequester);
        ctx.queryTitle = probationQueryTitle(days);
        return probationReminderQuery(today, days, ctx.maySeeSalaries());
    }
    return {};
}

} // namespace

void runReminder(Reminder which)
{
    const int days = daysAhead(which);
    const data::Query query = prepareReminder(which, days);
    // Read once: whether there are rows, and the rows the window shows.
    auto rows = shell::readDbStep([&] { return data::openConnection()->select(query); });
    // A failed read gives no rows and no message from this function.
    if (!rows)
        return;
    const ReminderTexts texts = reminderTexts(which, days);
    bool &flag = startUpFlag(which);
    // With no rows the message depends on whether the reminder was switched on at start-up, and
    // the switch is cleared either way, so only the first run after start-up uses the switched-on
    // texts.
    if (rows->rowCount() == 0) {
        shell::say(flag ? texts.noneSwitchedOn : texts.none, texts.boxTitle, shell::Icon::Information);
        flag = false;
        return;
    }
    if (flag) {
        flag = false;
        shell::say(texts.foundSwitchedOn, texts.boxTitle, shell::Icon::Information);
    }
    shell::AppContext &ctx = shell::appContext();
    ctx.queryTitle = texts.resultTitle;
    ctx.currentQuery = query;
    // The rows just read are passed on so the window does not read them a second time.
    showQueryResult(std::move(*rows));
}

void runBirthdayReminder()
{
    runReminder(Reminder::Birthday);
}

void runContractReminder()
{
    runReminder(Reminder::Contract);
}

void runProbationReminder()
{
    runReminder(Reminder::Probation);
}

void runChangeQuery(ChangeQuery which)
{
    shell::AppContext &ctx = shell::appContext();
    ctx.requestingWindow = QString::fromUtf16(ChangeQueryRequester);
    // The picker opens on the current month; pickPeriod() may change periodStart and periodEnd,
    // and a cancel there stops the query.
    const MonthPeriod month = monthOf(data::today());
    ctx.periodStart = month.start;
    ctx.periodEnd = month.end;
    if (!lists::pickPeriod())
        return;
    const auto kinds = shell::readDbStep([&] { return changeQueryKinds(*data::openConnection(), which); });
    if (!kinds)
        return;
    // Set again after the picker, so the result window gets the change query family whatever ran
    // in the picker; the query and title use the period as picked.
    ctx.requestingWindow = QString::fromUtf16(ChangeQueryRequester);
    ctx.currentOrderBy.clear();
    ctx.currentQuery = changeRecordQuery(*kinds, ctx.periodStart, ctx.periodEnd);
    ctx.queryTitle = changeQueryTitle(which, ctx.periodStart, ctx.periodEnd);
    showQueryResult();
}

void runWithoutContractQuery()
{
    shell::AppContext &ctx = shell::appContext();
    ctx.requestingWindow = QString::fromUtf16(WithoutContractRequester);
    ctx.queryTitle = QString::fromUtf16(WithoutContractTitle);
    ctx.currentOrderBy.clear();
    ctx.currentQuery = withoutContractQuery();
    showQueryResult();
}

void showReminderOptions()
{
    dlgAlarm dialog(QApplication::activeWindow());
    dialog.load();
    shell::runModal(&dialog);
}

void setAttendanceDay()
{
    shell::AppContext &ctx = shell::appContext();
    shell::InputRequest request;
    request.prompt = QString::fromUtf16(AttendanceDayPrompt);
    request.text = QString::number(ctx.attendanceDay);
    const std::optional<QString> answer = shell::interaction().input(request);
    // A cancelled prompt or text that attendanceDayFromText() does not accept leaves the day
    // unchanged in both AppContext and the settings.
    if (!answer)
        return;
    const std::optional<int> day = attendanceDayFromText(*answer);
    if (!day)
        return;
    // AppContext takes the new day before the setting is saved, so it holds even if saving fails.
    ctx.attendanceDay = *day;
    shell::runStep([&] { data::saveSetting(data::setting::AttendanceDay, QString::number(*day)); });
}

void registerQueryCommands()
{
    using shell::registerCommand;
    registerCommand(QStringLiteral("mnuQuery"), [] { runArchiveQuery(); });
    for (ChangeQuery which : {ChangeQuery::NewArrivals, ChangeQuery::Transfers, ChangeQuery::Leavers,
                              ChangeQuery::Retirees, ChangeQuery::Reinstated})
        registerCommand(changeQueryMenuItem(which), [which] { runChangeQuery(which); });
    registerCommand(QStringLiteral("mnuuncontract"), [] { runWithoutContractQuery(); });
    // The training query, the training-cost summary and the reward query
    // hand their query over to the result window.
    registerCommand(QStringLiteral("mnuTrainQ"), [] {
        // The training dialog runs in two modes (false for the query, true for the cost summary);
        // when it returns true, showQueryResult() still shows nothing unless currentQuery is set.
        if (training::runTrainingQueryDialog(false))
            showQueryResult();
    });
    registerCommand(QStringLiteral("mnuTotaljf"), [] {
        if (training::runTrainingQueryDialog(true))
            showQueryResult();
    });
    registerCommand(QStringLiteral("mnuContactQ"), [] {
        if (contracts::runContractQueryDialog())
            showQueryResult();
    });
    registerCommand(QStringLiteral("mnuJCQ"), [] {
        // The reward query's family, caption and cleared order are set before its dialog, which
        // only has to leave the query.
        shell::AppContext &ctx = shell::appContext();
        ctx.requestingWindow = QStringLiteral("奖惩查询");
        ctx.queryTitle = QStringLiteral("奖惩查询");
        ctx.currentOrderBy.clear();
        if (rewards::runRewardQueryDialog())
            showQueryResult();
    });
    // The three reminders share runReminder(); their menu names come from reminderMenuItem().
    for (Reminder which : {Reminder::Birthday, Reminder::Contract, Reminder::Probation})
        registerCommand(reminderMenuItem(which), [which] { runReminder(which); });
    registerCommand(QStringLiteral("m15"), [] { showReminderOptions(); });
    registerCommand(QStringLiteral("mnuKqdate"), [] { setAttendanceDay(); });
}

} // namespace pelora::queries
