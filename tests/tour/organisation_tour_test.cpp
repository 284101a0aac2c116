/*
 * Opens the organisation windows on the seeded demo installation and saves a picture of each: the
 * department window before and after its cmdChangeCode button is clicked, the department picker,
 * the base code window and the company dialog. Each window sits in its own block, so it is
 * destroyed before the next one opens, and the test ends by expecting ui.messages to be empty.
 */
#include "app/admin/seed.h"
#include "data/connection.h"
#include "organisation/departments.h"
#include "organisation/ui/department_tree.h"
#include "organisation/ui/DlgBaseSet.h"
#include "organisation/ui/dlgCompany.h"
#include "organisation/ui/dlgSelectDeppartment.h"
#include "organisation/ui/frmDepartment.h"
#include "shell/app_context.h"
#include "shell/fonts.h"
#include "support/scripted_interaction.h"
#include "support/test_installation.h"
#include "tour.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace pelora;

namespace {

class OrganisationTour : public tour::DemoTour {
protected:
    // A department two levels down that has a head, for the boxes to show.
    QString secondLevelDepartment()
    {
        // OFFSET 1 skips the first seven-character code, so the second in code order is taken;
        // fewer than two such rows give no row and the fallback J001.
        const data::ResultSet rs = inst.connect()->select(
            data::Query("SELECT 部门级码 FROM 部门表 WHERE length(部门级码) = 7 ORDER BY 部门级码 LIMIT 1 OFFSET 1"));
        return rs.rowCount() ? rs.text(0, 0) : QStringLiteral("J001");
    }
};

TEST_F(OrganisationTour, DepartmentsCodeTablesAndCompany)
{
    const QString department = secondLevelDepartment();
    {
        organisation::frmDepartment w;
        w.tree()->clickCode(department);
        tour::snap(&w, QStringLiteral("30-部门设置"));
        w.findChild<QPushButton *>(QStringLiteral("cmdChangeCode"))->click();
        tour::snap(&w, QStringLiteral("31-部门设置-修改代码"));
    }
    {
        organisation::dlgSelectDeppartment picker;
        picker.tree()->clickCode(department);
        tour::snap(&picker, QStringLiteral("32-选择部门"));
    }
    {
        // Set before DlgBaseSet is created; the dialog takes no table name as an argument, only
        // this shared value.
        shell::appContext().codeTableName = QStringLiteral("学历表");
        organisation::DlgBaseSet w;
        tour::snap(&w, QStringLiteral("33-基本代码设置"));
    }
    {
        organisation::dlgCompany w;
        tour::snap(&w, QStringLiteral("34-公司名称"));
    }
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
