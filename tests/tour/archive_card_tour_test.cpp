/*
 * Drives the new-employee card in its new and edit modes, then the employee-number dialog,
 * snapping each for the tour on demo data. The dialogs get the department, record and employee
 * through AppContext fields set just before each one is built. The test ends by checking that no
 * message box appeared.
 */
#include "app/admin/seed.h"
#include "archive/ui/dlgAddnewperson.h"
#include "archive/ui/dlgModifyNumber.h"
#include "data/connection.h"
#include "organisation/departments.h"
#include "shell/app_context.h"
#include "shell/fonts.h"
#include "support/scripted_interaction.h"
#include "support/test_installation.h"
#include "tour.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace pelora;

namespace {

class ArchiveCardTour : public tour::DemoTour {
protected:
    // Each call opens a fresh connection and returns the whole result set, not only its first row.
    data::ResultSet first(const char *sql) { return inst.connect()->select(data::Query(sql)); }
};

TEST_F(ArchiveCardTour, NewEmployeeCardAndNumberDialog)
{
    {
        archive::dlgAddnewperson card(archive::dlgAddnewperson::Mode::New);
        // The auto-number button fills the employee number box, which is checked for a value at
        // the end of this block.
        card.findChild<QPushButton *>(QStringLiteral("cmdAutoNumber"))->click();
        card.findChild<QLineEdit *>(QStringLiteral("txt姓名"))->setText(QStringLiteral("林晓雯"));
        // A code length of 7 picks a department below the first level; its code and name go into
        // the shared context as the picked department.
        const data::ResultSet d = first("SELECT 部门级码, 部门名称 FROM 部门表 WHERE length(部门级码) = 7 LIMIT 1");
        shell::appContext().pickedDepartmentCode = d.text(0, 0);
        shell::appContext().pickedDepartmentName = d.text(0, 1);
        card.findChild<QLineEdit *>(QStringLiteral("txt入职日期"))->setText(QStringLiteral("2026-12-16"));
        card.findChild<QCheckBox *>(QStringLiteral("chk调入新职工"))->setChecked(true);
        tour::snap(&card, QStringLiteral("47-新添员工入职单"));
        EXPECT_FALSE(card.findChild<QLineEdit *>(QStringLiteral("txt员工编号"))->text().isEmpty());
    }
    {
        // Descending order with LIMIT 1 gives the highest JZ record number, which the edit-mode
        // card then loads.
        const data::ResultSet r =
            first("SELECT 记录编号 FROM 调动记录 WHERE 记录编号 LIKE 'JZ%' ORDER BY 记录编号 DESC LIMIT 1");
        ASSERT_EQ(r.rowCount(), 1);
        shell::appContext().changeDialogMode = QStringLiteral("修改");
        shell::appContext().selectedRecordKey = r.text(0, 0);
        archive::dlgAddnewperson card(archive::dlgAddnewperson::Mode::Edit);
        ASSERT_TRUE(card.load());
        tour::snap(&card, QStringLiteral("48-修改员工入职单"));
    }
    {
        // OFFSET 10 takes the eleventh employee in number order.
        const data::ResultSet e = first("SELECT 员工编号 FROM 基本表 ORDER BY 员工编号 LIMIT 1 OFFSET 10");
        shell::appContext().selectedEmployeeNo = e.text(0, 0);
        archive::dlgModifyNumber dialog;
        dialog.load();
        dialog.findChild<QLineEdit *>(QStringLiteral("txt新编号"))->setText(QStringLiteral("A00011"));
        tour::snap(&dialog, QStringLiteral("49-员工编号维护"));
    }
    // On failure, the texts of every collected message are joined one per line into the report.
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(u'\n').toStdString();
}

} // namespace
