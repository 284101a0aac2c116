/*
 * Photographs the salary window, the salary change dialog in two modes, and the bank account
 * window, with the salary right granted and the salary list rows registered. The dialog opens in
 * Repaire mode for the employee with the most 工资变动表 rows, and in AddNew mode for the lowest 员工编号
 * in 合同表.
 */
#include "data/connection.h"
#include "salary/list_rows.h"
#include "salary/ui/dlgSaraly.h"
#include "salary/ui/frmBankAccountNum.h"
#include "salary/ui/frmSalary.h"
#include "shell/app_context.h"
#include "tour.h"

#include <gtest/gtest.h>

using namespace pelora;

namespace {

class SalaryTour : public tour::DemoTour {
protected:
    void SetUp() override
    {
        DemoTour::SetUp();
        salary::registerSalaryListRows();
        shell::appContext().userRights[shell::SalaryRight] = true;
    }
};

TEST_F(SalaryTour, SalaryAndBankAccountWindows)
{
    const QSize size(1240, 720);
    auto c = inst.connect();
    // The employee with the most changes, and one with a contract.
    const QString withHistory =
        c->scalar(data::Query("SELECT 员工编号 FROM 工资变动表 GROUP BY 员工编号 ORDER BY COUNT(*) DESC, 员工编号 LIMIT 1"))
            .toText();
    const QString withContract = c->scalar(data::Query("SELECT MIN(员工编号) FROM 合同表")).toText();
    {
        salary::frmSalary w;
        tour::snap(&w, QStringLiteral("130-档案工资浏览"), size);
    }
    shell::AppContext &ctx = shell::appContext();
    for (const auto &[no, mode, name] :
         {std::tuple{withHistory, QStringLiteral("Repaire"), QStringLiteral("131-调资记录-修改")},
          std::tuple{withContract, QStringLiteral("AddNew"), QStringLiteral("132-调资记录-新增")}}) {
        // An empty number skips that dialog instead of opening it for no employee.
        if (no.isEmpty())
            continue;
        ctx.selectedEmployeeNo = no;
        // Cleared so that a name left from an earlier step does not appear with the new number.
        ctx.selectedEmployeeName.clear();
        ctx.salaryDialogMode = mode;
        salary::dlgSaraly d;
        tour::snap(&d, name);
    }
    {
        salary::frmBankAccountNum w;
        tour::snap(&w, QStringLiteral("133-员工银行帐号"), size);
    }
}

} // namespace
