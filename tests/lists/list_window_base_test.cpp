#include "data/connection.h"
#include "lists/list_tools.h"
#include "lists/ui/list_window_base.h"
#include "shell/app_context.h"
#include "shell/ui/list_grid.h"
#include "shell/ui/modal.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace pelora;

namespace {

// A list window that is nothing but its row, its query and two buttons of
// its own: the departments, without a tree.
class DepartmentList : public lists::ListWindowBase {
public:
    static lists::ListWindowRow row()
    {
        lists::ListWindowRow r;
        r.window = QStringLiteral("frmDepartmentList");
        r.requester = QStringLiteral("部门清单");
        r.caption = QStringLiteral("部门清单");
        r.openButton = QStringLiteral("修改");
        r.rights = {{QStringLiteral("删除"), {shell::PersonnelRight}}};
        return r;
    }
    DepartmentList()
        : ListWindowBase(row(), {{u"修改", QStyle::SP_FileIcon, [this] { ++opened; }},
                                 {u"删除", QStyle::SP_TrashIcon, [this] { ++deleted; }},
                                 {u"查找", QStyle::SP_FileDialogInfoView, [this] { findRow(); }}})
    {
        activate();
    }
    data::Query listQuery() const override
    {
        return data::Query("SELECT 部门级码, 部门名称 FROM 部门表 WHERE length(部门级码) > ?", {qint64(1)});
    }
    int opened = 0;
    int deleted = 0;
};

class ListWindowBaseTest : public test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        c = inst.connect();
        for (const char *code : {"J901", "J902", "J903"})
            test::DepartmentRow(QString::fromLatin1(code)).insert(*c);
        shell::appContext().currentOrderBy = QStringLiteral(" ORDER BY 部门级码");
    }
    std::unique_ptr<data::Connection> c;
};

TEST_F(ListWindowBaseTest, AWindowIsItsRowItsQueryAndItsButtons)
{
    DepartmentList w;
    EXPECT_EQ(w.objectName(), QStringLiteral("frmDepartmentList"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("部门清单"));
    EXPECT_EQ(lists::ListWindow::forRequester(QStringLiteral("部门清单")), nullptr) << "no requester row registered";
    EXPECT_EQ(lists::ListWindow::named(QStringLiteral("frmDepartmentList")), &w);
    EXPECT_EQ(shell::appContext().requestingWindow, QStringLiteral("部门清单"));
    const int departments = c->select(w.listQuery()).rowCount();
    ASSERT_GE(departments, 3);
    EXPECT_EQ(w.listGrid()->rowCount(), departments);
    EXPECT_EQ(shell::appContext().currentQuery.sql(), w.listQuery().sql()) << "the list query is the current query";

    // No tree without it in the row; five sunken panels all the same.
    EXPECT_EQ(w.tree(), nullptr);
    EXPECT_EQ(w.splitter(), nullptr);
    const auto panels = w.findChild<QStatusBar *>(QStringLiteral("StatusBar1"))->findChildren<QLabel *>();
    EXPECT_EQ(panels.size(), 5);
    for (const QLabel *p : panels)
        EXPECT_EQ(p->frameShadow(), QFrame::Sunken);

    // The rights of the row; the Delete key goes through the button.
    EXPECT_FALSE(w.action(u"删除")->isEnabled());
    w.listGrid()->setCurrentRowIndex(1);
    QTest::keyClick(w.listGrid(), Qt::Key_Delete);
    EXPECT_EQ(w.deleted, 0) << "a disabled button is not pressed by its key";
    shell::appContext().userRights[shell::PersonnelRight] = true;
    shell::appContext().savedPosition = 1;
    w.activate();
    EXPECT_EQ(w.listGrid()->currentRowIndex(), 1) << "the row current before";
    QTest::keyClick(w.listGrid(), Qt::Key_Delete);
    EXPECT_EQ(w.deleted, 1);

    // Enter opens the current row through the row's button.
    QTest::keyClick(w.listGrid(), Qt::Key_Return);
    EXPECT_EQ(w.opened, 1);
}

TEST_F(ListWindowBaseTest, AMissingButtonIsAFaultNamingItsCaption)
{
    DepartmentList w;
    try {
        w.action(u"导出");
        FAIL() << "no exception";
    } catch (const std::logic_error &e) {
        EXPECT_NE(std::string(e.what()).find("导出"), std::string::npos) << e.what();
    }
}

// The column arrays are shared by all windows: a window gets back the
// columns it showed when it is active again, whatever another window or
// dialog left in them; a window opened anew shows every column.
TEST_F(ListWindowBaseTest, AWindowKeepsItsColumnChoiceOverActivations)
{
    shell::AppContext &ctx = shell::appContext();
    DepartmentList w;
    ASSERT_EQ(ctx.columnVisibility, std::vector<bool>(2, true));
    ctx.columnVisibility = {true, false}; // as the column chooser leaves them
    ctx.columnSortDescending = {false, true};
    w.GridcolunmVisible();
    ASSERT_TRUE(w.listGrid()->isColumnHidden(1));

    ctx.columnVisibility.assign(7, true); // another window's list
    ctx.columnSortDescending.assign(7, false);
    w.activate();
    EXPECT_TRUE(w.listGrid()->isColumnHidden(1));
    EXPECT_EQ(ctx.columnVisibility, (std::vector<bool>{true, false}));
    EXPECT_EQ(ctx.columnSortDescending, (std::vector<bool>{false, true}));

    DepartmentList fresh;
    EXPECT_FALSE(fresh.listGrid()->isColumnHidden(1));
    EXPECT_EQ(ctx.columnVisibility, std::vector<bool>(2, true));
}

} // namespace
