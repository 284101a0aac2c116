/*
 * Snaps the change journal browse window and the transfer and leave dialogs on demo data, in new
 * and edit modes. The shared context carries the chosen employee, the dialog mode and the record
 * key, changed between blocks in the order the dialogs need. SetUp registers the change list rows
 * and grants the personnel right before any window is built.
 */
#include "changes/list_rows.h"
#include "changes/ui/dlgLeaveEnter.h"
#include "changes/ui/dlgjobChange.h"
#include "changes/ui/frmchangeBrowse.h"
#include "data/connection.h"
#include "organisation/ui/department_tree.h"
#include "shell/app_context.h"
#include "shell/ui/tool_bar.h"
#include "tour.h"

#include <QMenu>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace pelora;

namespace {

class ChangeTour : public tour::DemoTour {
protected:
    void SetUp() override
    {
        DemoTour::SetUp();
        changes::registerChangeListRows();
        shell::appContext().userRights[shell::PersonnelRight] = true;
    }
    // The first employee of a 状态 (在职, or any leave kind when empty).
    QString employeeOf(const char *inService)
    {
        // Only null is tested, so any non-null string (here "yes") picks someone in service, and
        // nullptr picks the first employee not in service.
        const data::ResultSet rs = inst.connect()->select(data::Query(
            inService ? "SELECT 员工编号 FROM 基本表 WHERE 状态 = '在职' ORDER BY 员工编号 LIMIT 1"
                      : "SELECT 员工编号 FROM 基本表 WHERE 状态 <> '在职' ORDER BY 员工编号 LIMIT 1"));
        // An empty string is returned when no employee matches.
        return rs.rowCount() ? rs.text(0, 0) : QString();
    }
    QString latestNumber(const char *prefix)
    {
        // The prefix becomes a LIKE pattern: "TZ" gives 'TZ%', and the highest number with that
        // prefix is taken as text.
        return inst.connect()
            ->scalar(data::Query("SELECT max(记录编号) FROM 调动记录 WHERE 记录编号 LIKE ?",
                                 {QString::fromLatin1(prefix) + QStringLiteral("%")}))
            .toText();
    }
};

TEST_F(ChangeTour, TheChangeJournalWindows)
{
    {
        changes::frmchangeBrowse w;
        const QSize size(1240, 720);
        tour::snap(&w, QStringLiteral("70-员工变动记录浏览"), size);
        QMenu *options = shell::findToolMenu(w.toolBar(), QStringLiteral("浏览选项"));
        ASSERT_NE(options, nullptr);
        options->popup(w.mapToGlobal(QPoint(80, 40)));
        tour::snap(options, QStringLiteral("71-员工变动记录浏览-浏览选项"));
        options->hide();
        // Triggering the menu item switches the journal to its leave records before a department
        // is clicked.
        shell::findToolMenuItem(w.toolBar(), QStringLiteral("浏览选项"), QStringLiteral("离职记录"))->trigger();
        const data::ResultSet first = inst.connect()->select(
            data::Query("SELECT 部门级码 FROM 部门表 WHERE length(部门级码) = 4 ORDER BY 部门级码 LIMIT 1"));
        // The department is clicked only when a first-level code exists; otherwise the snap shows
        // the unfiltered list.
        if (first.rowCount())
            w.tree()->clickCode(first.text(0, 0));
        tour::snap(&w, QStringLiteral("72-员工变动记录浏览-离职记录"), size);
    }

    shell::AppContext &ctx = shell::appContext();
    ctx.selectedEmployeeNo = employeeOf("yes");
    // The new mode and the in-service employee are set before the transfer and leave dialogs load.
    ctx.changeDialogMode = QStringLiteral("新增");
    {
        changes::dlgjobChange d(changes::dlgjobChange::Mode::New);
        ASSERT_TRUE(d.load());
        tour::snap(&d, QStringLiteral("73-员工调动"));
    }
    {
        changes::dlgLeaveEnter d(false);
        ASSERT_TRUE(d.load());
        tour::snap(&d, QStringLiteral("74-员工离职"));
    }
    // The same leave dialog is now loaded for someone not in service; its snap is the
    // reinstatement one.
    ctx.selectedEmployeeNo = employeeOf(nullptr);
    {
        changes::dlgLeaveEnter d(false);
        ASSERT_TRUE(d.load());
        tour::snap(&d, QStringLiteral("75-员工复职"));
    }
    ctx.changeDialogMode = QStringLiteral("修改");
    // Edit mode loads the latest TZ record; the LZ record below is used by the leave-form edit.
    ctx.selectedRecordKey = latestNumber("TZ");
    {
        changes::dlgjobChange d(changes::dlgjobChange::Mode::Edit);
        ASSERT_TRUE(d.load());
        tour::snap(&d, QStringLiteral("76-调动单修改"));
    }
    ctx.selectedRecordKey = latestNumber("LZ");
    {
        changes::dlgLeaveEnter d(true);
        ASSERT_TRUE(d.load());
        tour::snap(&d, QStringLiteral("77-离职单修改"));
    }
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
