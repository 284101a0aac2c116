/*
 * Drives the department picker dialog through ModalScript. Each test opens it with
 * pickDepartment(), scripts clicks and buttons inside the expected window, and then checks two
 * things: the pick the function returns, and the code and name it leaves in the shared app
 * context. SetUp gives a tree of J001, J002 and J002001 under the company, plus a previous pick of
 * J001 行政部 asked for by 变动管理. Every pick also checks that the picker puts requestingWindow back as
 * it found it.
 */
#include "organisation/ui/department_tree.h"
#include "organisation/ui/dlgSelectDeppartment.h"

#include "organisation_fixture.h"

#include <QPushButton>
#include <QTest>

using namespace pelora;
using namespace pelora::organisation;
using pelora::test::ModalScript;
using pelora::test::OrganisationTest;

namespace {

class DepartmentPicker : public OrganisationTest {
protected:
    void SetUp() override
    {
        OrganisationTest::SetUp();
        // J002001 sits below J002, so the tree has a second level to click into as well as the
        // company node.
        departments({{"J001", u"行政部"}, {"J002", u"生产部"}, {"J002001", u"一车间"}});
        shell::AppContext &ctx = shell::appContext();
        ctx.requestingWindow = QStringLiteral("变动管理");
        // A previous pick, so the tests can tell a pick that is kept from one that is emptied.
        ctx.pickedDepartmentCode = QStringLiteral("J001");
        ctx.pickedDepartmentName = QStringLiteral("行政部");
    }

    // Opens the picker; in it, clicks the node (none: no click) and presses
    // the button. The picker's result.
    bool pick(const char *code, const char *button)
    {
        // The lambda runs inside the modal dialog once it opens and hands back the dialog's own
        // result, read after the button press.
        ModalScript windows;
        windows.expect(QStringLiteral("dlgSelectDeppartment"), [&](QWidget *w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("选择部门"));
            // While the picker is open it stands as the requesting window; once it closes, the
            // requester set in SetUp must be back.
            EXPECT_EQ(shell::appContext().requestingWindow, QStringLiteral("选择部门"));
            auto *tree = w->findChild<DepartmentTree *>(QStringLiteral("TreeView1"));
            EXPECT_NE(tree->itemForCode(QStringLiteral("J002001")), nullptr);
            // A null code skips the click, so only the button decides the outcome.
            if (code)
                tree->clickCode(QString::fromLatin1(code));
            w->findChild<QPushButton *>(QString::fromLatin1(button))->click();
            return static_cast<QDialog *>(w)->result();
        });
        // has_value() is the pick: an accepted dialog gives a department, a cancel gives none.
        const bool chosen = pickDepartment().has_value();
        EXPECT_EQ(shell::appContext().requestingWindow, QStringLiteral("变动管理"));
        return chosen;
    }
    std::pair<QString, QString> picked() const
    {
        return {shell::appContext().pickedDepartmentCode, shell::appContext().pickedDepartmentName};
    }
    static std::pair<QString, QString> pair(const char *code, const char16_t *name)
    {
        return {QString::fromLatin1(code), QString::fromUtf16(name)};
    }
};

TEST_F(DepartmentPicker, TheClickedNodeIsThePick)
{
    EXPECT_TRUE(pick("J002001", "cmdSelect"));
    EXPECT_EQ(picked(), pair("J002001", u"一车间"));

    // The company: "J" and its name.
    shell::appContext().companyName = QStringLiteral("朔岚科技");
    // The company node's code is the bare prefix J, and its name follows companyName at the time
    // the picker opens.
    EXPECT_TRUE(pick("J", "cmdSelect"));
    EXPECT_EQ(picked(), pair("J", u"朔岚科技"));

    // Nothing clicked: what was picked before.
    EXPECT_TRUE(pick(nullptr, "cmdSelect"));
    EXPECT_EQ(picked(), pair("J", u"朔岚科技"));
}

TEST_F(DepartmentPicker, CancellingEmptiesThePickUnlessAChangeRecordIsEdited)
{
    // Only the 修改 mode keeps the earlier pick after a cancel. 新增 and an empty mode clear both code
    // and name, whether or not a node was clicked first.
    const struct {
        const char16_t *mode;
        const char *clicked;
        std::pair<QString, QString> result;
    } cases[] = {
        {u"新增", nullptr, {}},
        {u"新增", "J002", {}},
        {u"", "J002", {}},
        {u"修改", nullptr, pair("J001", u"行政部")},
        {u"修改", "J002", pair("J001", u"行政部")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.mode).toStdString() + (c.clicked ? c.clicked : "-"));
        shell::appContext().changeDialogMode = QString::fromUtf16(c.mode);
        // Each case starts again from the J001 pick, since the case before may have cleared it.
        shell::appContext().pickedDepartmentCode = QStringLiteral("J001");
        shell::appContext().pickedDepartmentName = QStringLiteral("行政部");
        EXPECT_FALSE(pick(c.clicked, "cmdCancel"));
        EXPECT_EQ(picked(), c.result);
    }
}

TEST_F(DepartmentPicker, TheCloseBoxCancelsAndADoubleClickPicks)
{
    {
        ModalScript windows;
        windows.expect(QStringLiteral("dlgSelectDeppartment"), [](QWidget *w) {
            w->show();
            w->findChild<DepartmentTree *>()->clickCode(QStringLiteral("J002"));
            // Closing without a button leaves the result unaccepted, so the pick is emptied even
            // though J002 was clicked first.
            w->close();
            return static_cast<QDialog *>(w)->result();
        });
        EXPECT_FALSE(pickDepartment());
    }
    EXPECT_EQ(picked(), (std::pair<QString, QString>{}));
    EXPECT_EQ(shell::appContext().requestingWindow, QStringLiteral("变动管理"));

    ModalScript windows;
    windows.expect(QStringLiteral("dlgSelectDeppartment"), [](QWidget *w) {
        auto *tree = w->findChild<DepartmentTree *>();
        w->show();
        // reveal expands J002 so that J002001 has a visible rectangle to aim at. The single click
        // selects it, and the double-click accepts and hides the dialog.
        tree->reveal(QStringLiteral("J002001"));
        const QRect r = tree->visualItemRect(tree->itemForCode(QStringLiteral("J002001")));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_FALSE(w->isVisible());
        return static_cast<QDialog *>(w)->result();
    });
    const std::optional<PickedDepartment> department = pickDepartment();
    ASSERT_TRUE(department);
    EXPECT_EQ(std::pair(department->code, department->name), pair("J002001", u"一车间"));
    // The department comes back as the return value and is also left in the app context.
    EXPECT_EQ(picked(), pair("J002001", u"一车间"));
}

} // namespace
