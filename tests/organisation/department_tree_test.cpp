/*
 * Checks how DepartmentTree builds and drives its tree of department codes. Rows are sorted by
 * code under a root coded "J", which is named after the app context's company name, and a row
 * whose parent is absent hangs under its nearest existing ancestor. A click or a keyboard move
 * highlights the node and emits departmentClicked. Refilling keeps the selection and the
 * highlight. fillDepartmentTree reaches a live tree through its requesting name. An unreadable
 * table is reported through the fixture's ui recorder, and the tree keeps only the root.
 */
#include "organisation/ui/department_tree.h"

#include "organisation_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace pelora;
using namespace pelora::organisation;
using pelora::test::OrganisationTest;
using pelora::test::treeShape;

namespace {

// Adds nothing to OrganisationTest, so each test gets the fixture's database, its root row and its
// ui recorder of messages and inputs.
class DepartmentTreeTest : public OrganisationTest {};

TEST_F(DepartmentTreeTest, TheCompanyOverItsDepartmentsInTheOrderOfTheirCodes)
{
    // Rows go in out of order, with J002 before J001 and J002002 before J002001, so the expected
    // shape proves the tree sorts by code rather than by insertion.
    departments({{"J002", u"生产部"},
                 {"J001", u"行政部"},
                 {"J002002", u"二车间"},
                 {"J002001", u"一车间"},
                 {"J002001001", u"甲班"},
                 {"J003", u"销售部"}});
    shell::appContext().companyName = QStringLiteral("朔岚科技");
    DepartmentTree tree(QStringLiteral("人事管理"));
    EXPECT_EQ(tree.objectName(), QStringLiteral("TreeView1"));
    // treeShape writes code, a space and the name, indented two spaces per depth, so J002001001 at
    // depth three is indented six spaces.
    EXPECT_EQ(treeShape(tree), (QStringList{"J 朔岚科技", "  J001 行政部", "  J002 生产部", "    J002001 一车间",
                                            "      J002001001 甲班", "    J002002 二车间", "  J003 销售部"}));
    // The last node added (the deepest level's last) is visible: its
    // ancestors are open.
    EXPECT_TRUE(tree.itemForCode(QStringLiteral("J002001"))->isExpanded());
    EXPECT_TRUE(tree.itemForCode(QStringLiteral("J002"))->isExpanded());
    EXPECT_TRUE(tree.rootItem()->isExpanded());
    // A freshly built tree highlights nothing until something is clicked.
    EXPECT_TRUE(tree.highlightedCode().isEmpty());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DepartmentTreeTest, AnEmptyCompanyNameGivesAnEmptyRoot)
{
    shell::appContext().companyName.clear();
    DepartmentTree tree(QStringLiteral("人事管理"));
    // With an empty company name the root text is the code "J" followed by a space and nothing
    // else.
    EXPECT_EQ(treeShape(tree), QStringList{"J "});
}

TEST_F(DepartmentTreeTest, ADepartmentWhoseParentIsMissingStandsUnderItsNearestAncestor)
{
    // J001002001 has no J001002 above it, so it should land under J001 and sort between J001001
    // and J001003 by code. J009001 has no ancestor but the root.
    departments({{"J001", u"行政部"},
                 {"J001001", u"秘书科"},
                 {"J001003", u"档案科"},
                 {"J001002001", u"失散组"}, // J001002 is missing
                 {"J009001", u"孤立科"}});  // J009 is missing
    DepartmentTree tree(QStringLiteral("人事管理"));
    EXPECT_EQ(treeShape(tree), (QStringList{"J 测试公司", "  J001 行政部", "    J001001 秘书科", "    J001002001 失散组",
                                            "    J001003 档案科", "  J009001 孤立科"}));
    // The tooltip names the immediate parent code that is absent, J001002, and not the ancestor
    // the node was placed under.
    EXPECT_EQ(tree.itemForCode(QStringLiteral("J001002001"))->toolTip(0),
              QStringLiteral("上级部门（部门级码 J001002）不存在"));
    EXPECT_TRUE(tree.itemForCode(QStringLiteral("J001001"))->toolTip(0).isEmpty());
}

TEST_F(DepartmentTreeTest, AClickHighlightsTheNodeAndReportsIt)
{
    departments({{"J001", u"行政部"}, {"J002", u"生产部"}});
    DepartmentTree tree(QStringLiteral("人事管理"));
    // Each emission carries the code, the name, and a flag that is false for J002 and true for the
    // root.
    QSignalSpy clicked(&tree, &DepartmentTree::departmentClicked);

    tree.clickCode(QStringLiteral("J002"));
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0][0].toString(), QStringLiteral("J002"));
    EXPECT_EQ(clicked[0][1].toString(), QStringLiteral("生产部"));
    EXPECT_FALSE(clicked[0][2].toBool());
    EXPECT_EQ(tree.highlightedCode(), QStringLiteral("J002"));
    EXPECT_EQ(tree.selectedCode(), QStringLiteral("J002"));

    // A mouse click on the root, as a person makes it.
    tree.show();
    // The widget is shown first so that visualItemRect returns real geometry for the simulated
    // mouse click.
    const QRect r = tree.visualItemRect(tree.rootItem());
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(clicked.size(), 2);
    EXPECT_EQ(clicked[1][0].toString(), QStringLiteral("J"));
    EXPECT_EQ(clicked[1][1].toString(), test::kCompany);
    EXPECT_TRUE(clicked[1][2].toBool());

    // The icons: the highlight on the node clicked last only.
    const QImage h = DepartmentTree::highlightIcon().pixmap(16).toImage();
    const QImage d = DepartmentTree::departmentIcon().pixmap(16).toImage();
    EXPECT_NE(h, d);
    for (const char *code : {"J", "J001", "J002"}) {
        const QImage icon = tree.itemForCode(QString::fromLatin1(code))->icon(0).pixmap(16).toImage();
        EXPECT_EQ(icon, QString::fromLatin1(code) == u"J" ? h : d) << code;
    }

    // Moving with the keyboard counts as a click.
    QTest::keyClick(&tree, Qt::Key_Down);
    ASSERT_EQ(clicked.size(), 3);
    EXPECT_EQ(clicked[2][0].toString(), QStringLiteral("J001"));

    // Filling again keeps the selected node and the highlight.
    tree.fill();
    EXPECT_EQ(tree.selectedCode(), QStringLiteral("J001"));
    EXPECT_EQ(tree.highlightedCode(), QStringLiteral("J001"));
    EXPECT_EQ(tree.itemForCode(QStringLiteral("J001"))->icon(0).pixmap(16).toImage(), h);
}

// J002 is inserted after both trees are built, so only a tree refilled through its name can show
// it.
TEST_F(DepartmentTreeTest, FillingByRequestingNameReachesTheTreeOfThatWindow)
{
    departments({{"J001", u"行政部"}});
    DepartmentTree browse(QStringLiteral("人事管理"));
    DepartmentTree contracts(QStringLiteral("合同管理"));
    departments({{"J002", u"生产部"}});

    EXPECT_TRUE(fillDepartmentTree(QStringLiteral("人事管理")));
    EXPECT_NE(browse.itemForCode(QStringLiteral("J002")), nullptr);
    EXPECT_EQ(contracts.itemForCode(QStringLiteral("J002")), nullptr);
    EXPECT_FALSE(fillDepartmentTree(QStringLiteral("奖惩管理")));
    {
        DepartmentTree rewards(QStringLiteral("奖惩管理"));
        EXPECT_TRUE(fillDepartmentTree(QStringLiteral("奖惩管理")));
    }
    EXPECT_FALSE(fillDepartmentTree(QStringLiteral("奖惩管理")));
}

TEST_F(DepartmentTreeTest, AnUnreadableDatabaseIsReportedAndLeavesTheRoot)
{
    departments({{"J001", u"行政部"}});
    // Gone under another name (the server refuses to drop a table others refer to).
    inst.connect()->execute(data::Query("ALTER TABLE 部门表 RENAME TO 部门表_旧"));
    DepartmentTree tree(QStringLiteral("人事管理"));
    EXPECT_EQ(treeShape(tree), QStringList{"J 测试公司"});
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_FALSE(ui.messages[0].text.isEmpty());
}

} // namespace
