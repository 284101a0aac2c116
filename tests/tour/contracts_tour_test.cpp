/*
 * Snaps the labour contract windows on demo data. These are the browse window with its two
 * reminder views, the contract dialog in new, edit, renew and restricted edit modes, the query
 * options with their result window, and the confirmation dialog. Each dialog step runs only when a
 * suitable employee is found, and the choice goes through the shared context's dialog mode and
 * selected employee. SetUp registers the list rows and sets rights and a probation length first.
 */
#include "contracts/list_rows.h"
#include "contracts/ui/dlgContract.h"
#include "contracts/ui/dlgContractquery.h"
#include "contracts/ui/dlgtransform.h"
#include "contracts/ui/frmContract.h"
#include "data/connection.h"
#include "data/dates.h"
#include "queries/list_rows.h"
#include "queries/ui/frmQuery.h"
#include "shell/app_context.h"
#include "shell/ui/date_box.h"
#include "shell/ui/list_grid.h"
#include "shell/ui/tool_bar.h"
#include "tour.h"

#include <QAction>
#include <QCheckBox>
#include <QTabWidget>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace pelora;

namespace {

class ContractsTour : public tour::DemoTour {
protected:
    void SetUp() override
    {
        DemoTour::SetUp();
        contracts::registerContractListRows();
        queries::registerQueryListRows();
        shell::AppContext &ctx = shell::appContext();
        ctx.userRights[shell::ContractRight] = true;
        ctx.userRights[shell::SalaryRight] = true;
        ctx.probationDays = 30;
    }
    // Returns the first column of the first row as text; callers treat an empty text as no match
    // and skip that step.
    QString firstEmployee(const char *sql) { return inst.connect()->scalar(data::Query(sql)).toText(); }
    void open(const char16_t *mode, const QString &employee)
    {
        // Both shared fields are set before the dialog is built, so the next dialog is built after
        // them.
        shell::appContext().dialogMode = QString::fromUtf16(mode);
        shell::appContext().selectedEmployeeNo = employee;
    }
};

TEST_F(ContractsTour, ContractWindows)
{
    const QSize size(1240, 720);
    {
        contracts::frmContract w;
        tour::snap(&w, QStringLiteral("120-劳动合同浏览"), size);
        shell::findToolMenuItem(w.toolBar(), QStringLiteral("浏览选项"), QStringLiteral("当月到期合同提醒"))->trigger();
        tour::snap(&w, QStringLiteral("121-当月到期合同提醒"), size);
        shell::findToolMenuItem(w.toolBar(), QStringLiteral("浏览选项"), QStringLiteral("试用期到期提醒"))->trigger();
        tour::snap(&w, QStringLiteral("122-试用期到期提醒"), size);
    }
    // The trailing underscore keeps the name clear of the keyword unsigned. The query takes the
    // lowest in-service employee with no row in 合同表.
    const QString unsigned_ = firstEmployee(
        "SELECT min(员工编号) FROM 基本表 WHERE 状态 = '在职' "
        "AND NOT EXISTS (SELECT 1 FROM 合同表 WHERE 合同表.员工编号 = 基本表.员工编号)");
    if (!unsigned_.isEmpty()) {
        open(u"新签合同", unsigned_);
        contracts::dlgContract d;
        ASSERT_TRUE(d.load());
        tour::snap(&d, QStringLiteral("123-新增合同"));
    }
    const QString renewed = firstEmployee(
        "SELECT min(员工编号) FROM contractTable WHERE 无固定期限合同 = 1");
    if (!renewed.isEmpty()) {
        open(u"修改", renewed);
        contracts::dlgContract d;
        ASSERT_TRUE(d.load());
        tour::snap(&d, QStringLiteral("124-修改合同"));
        // The dialog is rejected before it goes out of scope, so it is closed without being
        // accepted.
        d.reject();
    }
    if (!renewed.isEmpty()) {
        open(u"续签", renewed);
        contracts::dlgContract d;
        ASSERT_TRUE(d.load());
        tour::snap(&d, QStringLiteral("125-续签合同"));
        d.reject();
    }
    if (!renewed.isEmpty()) {
        // The contract right is cleared only for this dialog and restored afterwards; the snap's
        // title marks the wage as hidden.
        shell::appContext().userRights[shell::ContractRight] = false;
        open(u"修改", renewed);
        contracts::dlgContract d;
        ASSERT_TRUE(d.load());
        tour::snap(&d, QStringLiteral("126-修改合同-工资不可见"));
        d.reject();
        shell::appContext().userRights[shell::ContractRight] = true;
    }
    {
        contracts::dlgContractquery d;
        d.rangeCheck(QStringLiteral("结止日期"))->setChecked(true);
        tour::snap(&d, QStringLiteral("127-劳动合同查询选项"));
        // Contracts ending within the next three months, into the result window.
        shell::DateBox *to = static_cast<shell::DateBox *>(d.rangeTo(QStringLiteral("结止日期")));
        to->setDate(data::today().addMonths(3));
        shell::AppContext &ctx = shell::appContext();
        // The requesting window and title are set before run(), and the result window is built
        // only after it, to show what run() produced.
        ctx.requestingWindow = QStringLiteral("合同查询");
        ctx.queryTitle = QStringLiteral("合同查询");
        d.run();
        queries::frmQuery w;
        tour::snap(&w, QStringLiteral("129-合同查询结果"), size);
    }
    // NOT 是否转正 picks the lowest-numbered employee not yet confirmed.
    const QString onProbation = firstEmployee("SELECT min(员工编号) FROM 基本表 WHERE NOT 是否转正");
    if (!onProbation.isEmpty()) {
        shell::appContext().selectedEmployeeNo = onProbation;
        contracts::dlgtransform d(onProbation);
        tour::snap(&d, QStringLiteral("128-员工转正"));
    }
}

} // namespace
