// The import window as the clerk uses it: browsing and opening, the panel
// filled by header names, the check's questions and where a No leaves the
// buttons, and the account at the end.

#include "archive/ui/archive_commands.h"
#include "archive/ui/dlgNewIntroduction.h"
#include "data/paths.h"
#include "shell/commands.h"
#include "support/window_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace pelora;
using namespace pelora::archive;
using shell::Answer;

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(PELORA_ARCHIVE_FIXTURES "/") + QString::fromUtf8(name);
}

class ImportDialog : public test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        test::insertStaff(*inst.connect(), 2);
    }
    void open(dlgNewIntroduction &d, const char *workbook)
    {
        ui.answerFile(fixture(workbook));
        d.cmdBrowse_Click();
        d.cmdOpen_Click();
    }
    qint64 employees() { return inst.connect()->scalar(data::Query("SELECT count(*) FROM 基本表")).toInteger(); }
};

} // namespace

TEST_F(ImportDialog, OpeningFillsThePanelByHeaderNames)
{
    dlgNewIntroduction d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("从Excel中导入数据"));
    EXPECT_FALSE(d.checkButton()->isEnabled());
    EXPECT_FALSE(d.importButton()->isEnabled());

    // No workbook, or not one by its name: told, nothing opened.
    for (const char *path : {"", "名单.xlsx"}) {
        d.pathBox()->setText(QString::fromUtf8(path));
        d.cmdOpen_Click();
    }
    EXPECT_EQ(ui.messageTexts(), (QStringList(2, QStringLiteral("没有确定文件或文件格式不对，请先浏览定位文件！"))));
    EXPECT_FALSE(d.checkButton()->isEnabled());

    open(d, "staff_xlwt.xls");
    ASSERT_EQ(ui.files.size(), 1u);
    EXPECT_EQ(ui.files[0].startFolder, data::reportFolder());
    EXPECT_EQ(ui.files[0].filter, QStringLiteral("(*.XLS)|*.XLS"));
    EXPECT_EQ(d.pathBox()->text(), QDir::toNativeSeparators(fixture("staff_xlwt.xls")));
    EXPECT_TRUE(d.checkButton()->isEnabled());
    EXPECT_EQ(d.columnChoice(RowDepartment)->currentText(), QStringLiteral("部门名称"));
    EXPECT_EQ(d.columnChoice(RowJoined)->currentText(), QStringLiteral("-不确定-"));
    EXPECT_EQ(d.columnChoice(RowJoined)->itemText(0), QStringLiteral("-不确定-"));
    EXPECT_EQ(d.columnChoice(RowJoined)->count(), 1 + 9) << "the placeholder and the sheet's columns";

    // Browsing again disables the check until a workbook is opened.
    ui.answerFile(std::nullopt);
    d.cmdBrowse_Click();
    EXPECT_FALSE(d.checkButton()->isEnabled());
}

TEST_F(ImportDialog, ARequiredRowLeftOpenIsToldWithTwoBeeps)
{
    dlgNewIntroduction d;
    open(d, "staff_libreoffice.xls");
    d.cmdCheck_Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("您的Excel文件中可能没有《员工编号》")));
    EXPECT_EQ(ui.beeps, 2);
    EXPECT_TRUE(d.checkButton()->isEnabled()) << "the person may choose the columns and check again";
}

TEST_F(ImportDialog, ANoEndsTheCheckAndLeavesBothButtonsOff)
{
    dlgNewIntroduction d;
    open(d, "staff_xlwt.xls");
    ui.answer(Answer::Yes); // the empty name: go on
    ui.answer(Answer::No);  // the unknown department: stop
    d.cmdCheck_Click();
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_FALSE(d.checkButton()->isEnabled());
    EXPECT_FALSE(d.importButton()->isEnabled());

    // Numbers entered as numbers: one OK box, and the check is over.
    ui.clear();
    open(d, "staff_numeric_numbers.xls");
    d.cmdCheck_Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].buttons, shell::Buttons::Ok);
    EXPECT_FALSE(d.importButton()->isEnabled());
}

TEST_F(ImportDialog, GoingOnPastTheErrorsImportsTheGoodRowsAndAccountsForTheRest)
{
    dlgNewIntroduction d;
    open(d, "staff_xlwt.xls");
    for (int i = 0; i < 7; ++i)
        ui.answer(Answer::Yes);
    ui.answer(Answer::No); // the verdict: give up for now
    d.cmdCheck_Click();
    EXPECT_EQ(ui.messages.back().text, importGiveUpText());
    EXPECT_FALSE(d.importButton()->isEnabled());

    ui.clear();
    open(d, "staff_xlwt.xls");
    for (int i = 0; i < 8; ++i)
        ui.answer(Answer::Yes);
    d.cmdCheck_Click();
    ASSERT_EQ(ui.messages.size(), 8u);
    EXPECT_EQ(ui.messages[7].text, importVerdictQuestion());
    ASSERT_TRUE(d.importButton()->isEnabled());

    ui.clear();
    d.cmdImport_Click();
    // The status 离退 of 100006 was told as undefined: that row is left out.
    EXPECT_EQ(employees(), 2 + 2);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("导入数据完成！\n新增员工 2 名，更新员工 1 名，未导入 6 行。")));
    EXPECT_FALSE(d.isVisible());
}

TEST_F(ImportDialog, TheBrowseWindowsImportButtonOpensIt)
{
    test::ModalScript windows;
    windows.expect(QStringLiteral("dlgNewIntroduction"), [](QWidget *) { return 0; });
    shell::clearCommands();
    registerArchiveCommands();
    shell::runWindowCommand(QString::fromUtf16(shell::ImportEmployeesCommand));
    shell::clearCommands();
    EXPECT_EQ(windows.opened, QStringList{QStringLiteral("dlgNewIntroduction")});
}
