/*
 * Checks dlgCompany, opened through the mnuCompeny command under a ModalScript whose script fills
 * its txt boxes and presses its buttons. SetUp registers the organisation commands afresh and
 * stores known company info; TearDown clears the commands. Each test compares what is stored, the
 * app context's companyName, and the root of a DepartmentTree built afterwards.
 */
#include "organisation/ui/department_tree.h"
#include "organisation/ui/dlgCompany.h"
#include "organisation/ui/organisation_commands.h"
#include "shell/commands.h"

#include "organisation_fixture.h"

#include <QAction>
#include <QLineEdit>

using namespace pelora;
using namespace pelora::organisation;
using pelora::test::ModalScript;
using pelora::test::OrganisationTest;

namespace {

class CompanyDialog : public OrganisationTest {
protected:
    void SetUp() override
    {
        OrganisationTest::SetUp();
        shell::clearCommands();
        registerOrganisationCommands();
        storeCompanyInfo(*inst.connect(), {test::kCompany, QStringLiteral("0571-1234"), QStringLiteral("文三路 1 号")});
    }
    // Clearing the commands keeps this fixture's registrations out of other tests.
    void TearDown() override { shell::clearCommands(); }

    // Opens the dialog from the menu; the script types and presses.
    void run(const std::function<void(dlgCompany &)> &script)
    {
        ModalScript windows;
        windows.expect(QStringLiteral("dlgCompany"), [&](QWidget *w) {
            script(*static_cast<dlgCompany *>(w));
            // The dialog's own result is handed back, so whatever its buttons set carries through
            // to the command.
            return static_cast<QDialog *>(w)->result();
        });
        EXPECT_TRUE(shell::runCommand(QStringLiteral("mnuCompeny")));
    }
    static QLineEdit *box(dlgCompany &d, const char16_t *name)
    {
        return d.findChild<QLineEdit *>(QStringLiteral("txt") + QString::fromUtf16(name));
    }
    // A missing record reads as an empty CompanyInfo.
    CompanyInfo stored() { return readCompanyInfo(*inst.connect()).value_or(CompanyInfo{}); }
};

TEST_F(CompanyDialog, ShowsTheRootRowAndStoresWhatIsConfirmed)
{
    run([](dlgCompany &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("公司名称"));
        EXPECT_EQ(box(d, u"公司名称")->text(), test::kCompany);
        EXPECT_EQ(box(d, u"公司电话")->text(), QStringLiteral("0571-1234"));
        EXPECT_EQ(box(d, u"公司地址")->text(), QStringLiteral("文三路 1 号"));
        box(d, u"公司名称")->setText(QStringLiteral("朔岚科技有限公司"));
        box(d, u"公司地址")->setText(QStringLiteral("文三路 9 号"));
        d.toolButton(QStringLiteral("确定"))->trigger();
    });
    EXPECT_EQ(stored(), (CompanyInfo{QStringLiteral("朔岚科技有限公司"), QStringLiteral("0571-1234"),
                                     QStringLiteral("文三路 9 号")}));
    EXPECT_EQ(shell::appContext().companyName, QStringLiteral("朔岚科技有限公司"));
    // Every tree from then on.
    DepartmentTree tree(QStringLiteral("人事管理"));
    EXPECT_EQ(tree.rootItem()->text(0), QStringLiteral("朔岚科技有限公司"));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(CompanyDialog, AnEmptyNameIsStoredEmptyAndTheTreesShowAnEmptyRoot)
{
    run([](dlgCompany &d) {
        box(d, u"公司名称")->clear();
        d.toolButton(QStringLiteral("确定"))->trigger();
    });
    EXPECT_TRUE(stored().name.isEmpty());
    // The empty name is stored in the level '0' row of 部门表; that row stays in the table.
    EXPECT_EQ(text(data::Query("SELECT count(*) FROM 部门表 WHERE 级别 = '0' AND 部门名称 = ''")), QStringLiteral("1"));
    EXPECT_TRUE(shell::appContext().companyName.isEmpty());
    DepartmentTree tree(QStringLiteral("人事管理"));
    EXPECT_TRUE(tree.rootItem()->text(0).isEmpty());
}

TEST_F(CompanyDialog, CancelWritesNothing)
{
    run([](dlgCompany &d) {
        box(d, u"公司名称")->setText(QStringLiteral("别的公司"));
        d.toolButton(QStringLiteral("取消返回"))->trigger();
        EXPECT_EQ(d.result(), QDialog::Rejected);
    });
    EXPECT_EQ(stored().name, test::kCompany);
    EXPECT_EQ(shell::appContext().companyName, test::kCompany);
}

TEST_F(CompanyDialog, AFailureWhileReadingLeavesTheBoxesEmptyAndOneWhileStoringKeepsTheDialog)
{
    // With 部门表 emptied there is nothing to read: the boxes stay empty and no message is shown.
    inst.connect()->execute(data::Query("DELETE FROM 部门表"));
    run([&](dlgCompany &d) {
        EXPECT_TRUE(box(d, u"公司名称")->text().isEmpty());
        EXPECT_TRUE(ui.messages.empty());
        // Renaming the table while the dialog is open makes the store fail. That gives one
        // message, the dialog is not accepted, and companyName keeps the old name.
        inst.connect()->execute(data::Query("ALTER TABLE 部门表 RENAME TO 部门表_旧"));
        box(d, u"公司名称")->setText(QStringLiteral("朔岚"));
        d.toolButton(QStringLiteral("确定"))->trigger();
        EXPECT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(d.result(), QDialog::Accepted);
    });
    EXPECT_EQ(shell::appContext().companyName, test::kCompany);
}

TEST_F(CompanyDialog, TheDepartmentCommandOpensTheDepartmentWindow)
{
    ModalScript windows;
    windows.expect(QStringLiteral("frmDepartment"), [](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("部门设置"));
        return 0;
    });
    EXPECT_TRUE(shell::runCommand(QStringLiteral("mnuDepartmentSet")));
}

} // namespace
