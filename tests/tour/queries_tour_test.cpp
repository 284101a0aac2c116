/*
 * Photographs the query and reminder windows. Before each new frmQuery is built, hand writes the
 * requester, title and query into the shared context and clears the order. In this way one window
 * class shows the archive query, the leavers over twelve months, employees without a contract, and
 * the contract, probation and birthday reminders. The fixture registers the query list rows, sets
 * the user to 系统管理员 and grants rights 1 to 6. The test also fills in the archive query dialog and
 * the reminder options dialog before snapping them.
 */
#include "data/connection.h"
#include "data/dates.h"
#include "queries/canned_queries.h"
#include "queries/list_rows.h"
#include "queries/reminders.h"
#include "queries/ui/dlgAlarm.h"
#include "queries/ui/dlgQuery.h"
#include "queries/ui/frmQuery.h"
#include "shell/app_context.h"
#include "shell/ui/list_grid.h"
#include "shell/ui/tool_bar.h"
#include "tour.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace pelora;

namespace {

class QueriesTour : public tour::DemoTour {
protected:
    void SetUp() override
    {
        DemoTour::SetUp();
        queries::registerQueryListRows();
        shell::AppContext &ctx = shell::appContext();
        ctx.currentUser = QStringLiteral("系统管理员");
        for (int r = 1; r <= 6; ++r)
            ctx.userRights[r] = true;
    }
    // Clearing currentOrderBy means no order left by an earlier step carries into the next window.
    static void hand(const char16_t *requester, const QString &title, const data::Query &q)
    {
        shell::AppContext &ctx = shell::appContext();
        ctx.requestingWindow = QString::fromUtf16(requester);
        ctx.queryTitle = title;
        ctx.currentQuery = q;
        ctx.currentOrderBy.clear();
    }
};

TEST_F(QueriesTour, TheArchiveQueryAndItsResults)
{
    const QSize size(1240, 720);
    {
        queries::dlgQuery d;
        d.load();
        d.findChild<QComboBox *>(QStringLiteral("cbo在职状态"))->setCurrentText(QStringLiteral("离职"));
        // Controls are found by object name, and findChild returns null when no child matches, so
        // these lines depend on the dialog keeping these exact names.
        d.findChild<QComboBox *>(QStringLiteral("cbo学历1"))->setCurrentIndex(2);
        d.findChild<QComboBox *>(QStringLiteral("cbo学历2"))->setCurrentIndex(4);
        d.fieldBox(0)->setCurrentText(QStringLiteral("姓名"));
        d.operatorBox(0)->setCurrentText(QStringLiteral("包含字符"));
        d.valueBox(0)->setText(QStringLiteral("文"));
        d.fieldBox(1)->setCurrentText(QStringLiteral("出生日期"));
        d.valueBox(1)->setText(QStringLiteral("1970/01/01"));
        d.secondValueBox(1)->setText(QStringLiteral("1989-12-31"));
        d.fieldBox(2)->setCurrentText(QStringLiteral("基本工资"));
        d.valueBox(2)->setText(QStringLiteral("2000"));
        tour::snap(&d, QStringLiteral("80-查询档案项目选择"));
    }
    hand(queries::ArchiveQueryRequester, QString::fromUtf16(queries::ArchiveQueryTitle),
         queries::archiveQuery({}, true));
    shell::appContext().archiveStatus = QStringLiteral("所有");
    {
        queries::frmQuery w;
        tour::snap(&w, QStringLiteral("81-员工档案查询"), size);
    }

    const QDate today = data::today();
    // month is the period holding the date one month before today, November 2026 on the tour's
    // day; starting eleven months before its start and ending at its end gives twelve months.
    const queries::MonthPeriod month = queries::monthOf(today.addMonths(-1));
    auto c = inst.connect();
    hand(queries::ChangeQueryRequester,
         queries::changeQueryTitle(queries::ChangeQuery::Leavers, month.start.addMonths(-11), month.end),
         queries::changeRecordQuery(queries::changeQueryKinds(*c, queries::ChangeQuery::Leavers),
                                    month.start.addMonths(-11), month.end));
    {
        queries::frmQuery w;
        tour::snap(&w, QStringLiteral("82-离职人员查询"), size);
    }
    hand(queries::WithoutContractRequester, QString::fromUtf16(queries::WithoutContractTitle),
         queries::withoutContractQuery());
    {
        queries::frmQuery w;
        tour::snap(&w, QStringLiteral("83-查询未签合同员工"), size);
    }
}

TEST_F(QueriesTour, TheRemindersAndTheirOptions)
{
    const QSize size(1240, 720);
    const QDate today = data::today();
    // The contract cutoff is 30 days after today, and the same 30 selects the wording of the
    // result title.
    hand(queries::ContractRequester, queries::reminderTexts(queries::Reminder::Contract, 30).resultTitle,
         queries::contractReminderQuery(today.addDays(30), true));
    {
        queries::frmQuery w;
        tour::snap(&w, QStringLiteral("84-合同到期提醒"), size);
        QMenu *print = shell::findToolMenu(w.toolBar(), QStringLiteral("打印"));
        ASSERT_NE(print, nullptr);
        // The print menu is popped up near the window's top and snapped, then hidden so it does
        // not stay open while the next window is built.
        print->popup(w.mapToGlobal(QPoint(420, 40)));
        tour::snap(print, QStringLiteral("85-合同到期提醒-打印"));
        print->hide();
    }
    hand(queries::ContractRequester, queries::reminderTexts(queries::Reminder::Probation, 30).resultTitle,
         queries::probationReminderQuery(today, 30, true));
    {
        queries::frmQuery w;
        tour::snap(&w, QStringLiteral("86-试用期到期提醒"), size);
    }
    hand(queries::BirthdayRequester, queries::reminderTexts(queries::Reminder::Birthday, 30).resultTitle,
         queries::birthdayReminderQuery(today, 30));
    {
        queries::frmQuery w;
        tour::snap(&w, QStringLiteral("87-生日提醒"), size);
    }
    shell::AppContext &ctx = shell::appContext();
    // The day counts are set before dlgAlarm is created and loaded; the test gives the dialog its
    // values only through the shared context.
    ctx.birthdayDays = 7;
    ctx.contractDays = 30;
    ctx.probationDays = 15;
    {
        queries::dlgAlarm d;
        d.load();
        d.switchBox(1)->setChecked(true);
        tour::snap(&d, QStringLiteral("88-系统提醒选项"));
    }
}

} // namespace
