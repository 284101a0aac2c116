/*
 * Snaps the employee browse window on demo data. It covers the print and browse-option menus, a
 * first-level department picked in the tree, the window with the tree hidden, and the name column
 * sorted both ways. Before any window is built, SetUp grants the personnel right in the shared
 * context.
 */
#include "app/admin/seed.h"
#include "archive/ui/frmBrowse.h"
#include "data/connection.h"
#include "data/dates.h"
#include "organisation/departments.h"
#include "organisation/ui/department_tree.h"
#include "shell/app_context.h"
#include "shell/fonts.h"
#include "shell/ui/list_grid.h"
#include "shell/ui/tool_bar.h"
#include "support/scripted_interaction.h"
#include "support/test_installation.h"
#include "tour.h"

#include <QHeaderView>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace pelora;

namespace {

class BrowseTour : public tour::DemoTour {
protected:
    void SetUp() override
    {
        DemoTour::SetUp();
        shell::AppContext &ctx = shell::appContext();
        ctx.userRights[shell::PersonnelRight] = true;
    }

    // A first-level department with a few levels below it.
    QString firstLevelDepartment()
    {
        const data::ResultSet rs = inst.connect()->select(
            data::Query("SELECT 部门级码 FROM 部门表 WHERE length(部门级码) = 4 ORDER BY 部门级码 LIMIT 1 OFFSET 1"));
        // OFFSET 1 takes the second first-level (four-character) code. If there is none, "J001" is
        // used instead.
        return rs.rowCount() ? rs.text(0, 0) : QStringLiteral("J001");
    }
};

TEST_F(BrowseTour, TheBrowseWindow)
{
    archive::frmBrowse w;
    const QSize size(1240, 720);
    tour::snap(&w, QStringLiteral("50-员工浏览"), size);

    QMenu *print = shell::findToolMenu(w.toolBar(), QStringLiteral("打印"));
    ASSERT_NE(print, nullptr);
    auto *button = qobject_cast<QToolButton *>(
        w.toolBar()->widgetForAction(shell::findToolButton(w.toolBar(), QStringLiteral("打印"))));
    ASSERT_NE(button, nullptr);
    // mapToGlobal of (0, height) is the button's bottom-left corner, so the menu opens just under
    // the print button.
    print->popup(button->mapToGlobal(QPoint(0, button->height())));
    tour::snap(print, QStringLiteral("51-员工浏览-打印菜单"));
    // Each menu is hidden after its snap so it does not cover the next one.
    print->hide();

    QMenu *options = shell::findToolMenu(w.toolBar(), QStringLiteral("浏览选项"));
    ASSERT_NE(options, nullptr);
    options->popup(w.mapToGlobal(QPoint(80, 40)));
    tour::snap(options, QStringLiteral("52-员工浏览-浏览选项"));
    options->hide();

    w.tree()->clickCode(firstLevelDepartment());
    tour::snap(&w, QStringLiteral("53-员工浏览-部门"), size);

    // The tree is hidden for the next snap only, after the department click has already filtered
    // the list.
    w.toggleTree();
    tour::snap(&w, QStringLiteral("54-员工浏览-隐藏部门树"), size);

    // A click on the name header sorts descending (▼), the next ascending
    // (▲), by pinyin.
    const int name = w.listGrid()->gridModel()->columnIndex(QStringLiteral("姓名"));
    // columnIndex gives a negative value when the grid has no such column.
    ASSERT_GE(name, 0);
    // Emitting sectionClicked directly runs the same handler a header click would, without a real
    // mouse event.
    emit w.listGrid()->horizontalHeader()->sectionClicked(name);
    tour::snap(&w, QStringLiteral("55-员工浏览-姓名降序"), size);
    emit w.listGrid()->horizontalHeader()->sectionClicked(name);
    tour::snap(&w, QStringLiteral("56-员工浏览-姓名升序"), size);
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
