// Two clerks importing staff lists at the same time, each on a workstation of
// its own (a connection of its own): each import reads the workbook its clerk
// opened and checked, on the database file as on the server.

#include "archive/employee_import.h"
#include "archive/ui/dlgNewIntroduction.h"
#include "reports/xls_writer.h"
#include "support/window_fixture.h"

#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pelora;
using namespace pelora::archive;
using data::Query;

namespace {

// Each test starts from a window fixture with two staff rows and departments already inserted,
// plus a temporary directory that holds the workbooks the test writes.
class ImportSessions : public test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // staffList writes into this directory, so a failed directory stops the test here rather
        // than at the first write.
        ASSERT_TRUE(dir.isValid());
        // 行政部 J001, 生产部 J002, 一车间 J002001, 销售部 J003; 000001, 000002.
        test::insertStaff(*inst.connect(), 2);
    }

    // A staff list of one new employee.
    QString staffList(const char *name, const QString &number, const QString &person, const QString &department)
    {
        // Builds a one-row workbook with the four headers that automaticMapping recognises; every
        // column is declared as text, and the status is always 在职.
        const QString path = dir.filePath(QString::fromUtf8(name));
        reports::XlsWriter w(path);
        w.setHeader({QStringLiteral("员工编号"), QStringLiteral("姓名"), QStringLiteral("部门名称"),
                     QStringLiteral("状态")});
        w.setColumnKinds({data::Kind::Text, data::Kind::Text, data::Kind::Text, data::Kind::Text});
        for (const QString &cell : {number, person, department, QStringLiteral("在职")})
            w.addText(cell);
        w.endRow();
        w.finish();
        return path;
    }
    QString nameOf(const QString &number)
    {
        // Reads through a new connection from the instance, so it sees whatever any session has
        // committed; the tests expect an empty text when no employee has the number.
        return inst.connect()->scalar(Query("SELECT 姓名 FROM 基本表 WHERE 员工编号 = ?", {number})).toText();
    }

    // Owned by the fixture, so the workbooks live for one test and are removed with the directory.
    QTemporaryDir dir;
};

} // namespace

TEST_F(ImportSessions, TwoClerksImportingAtOnceEachImportTheirOwnWorkbook)
{
    const QString listA = staffList("a.xls", QStringLiteral("100101"), QStringLiteral("甲一"), QStringLiteral("行政部"));
    const QString listB = staffList("b.xls", QStringLiteral("200201"), QStringLiteral("乙二"), QStringLiteral("生产部"));
    // Two connections from one instance stand for two workstations, each with a work table of its
    // own.
    auto a = inst.connect();
    auto b = inst.connect();

    // open A, open B, check A, check B, import A, import B
    openWorkbookIntoWorkTable(*a, listA);
    openWorkbookIntoWorkTable(*b, listB);
    const ImportMapping mapA = automaticMapping(workTableColumns(*a));
    const ImportMapping mapB = automaticMapping(workTableColumns(*b));
    EXPECT_TRUE(checkImport(*a, mapA).empty());
    EXPECT_TRUE(checkImport(*b, mapB).empty());
    const ImportOutcome outcomeA = importEmployees(*a, mapA);
    EXPECT_EQ(nameOf(QStringLiteral("100101")), QStringLiteral("甲一"));
    // Checked between the two imports, so it shows that A's import wrote only A's employee.
    EXPECT_EQ(nameOf(QStringLiteral("200201")), QString()) << "A's import took B's workbook";
    const ImportOutcome outcomeB = importEmployees(*b, mapB);

    EXPECT_EQ(outcomeA.added, 1);
    EXPECT_EQ(outcomeB.added, 1);
    EXPECT_EQ(outcomeA.updated + outcomeB.updated, 0);
    EXPECT_EQ(nameOf(QStringLiteral("200201")), QStringLiteral("乙二"));
    // 生产部 is J002 in the departments SetUp inserts, so B's row took its department code from B's
    // own workbook.
    EXPECT_EQ(inst.connect()->scalar(Query("SELECT 部门级码 FROM 基本表 WHERE 员工编号 = ?", {QStringLiteral("200201")}))
                  .toText(),
              QStringLiteral("J002"));
}

TEST_F(ImportSessions, TheWindowImportsTheWorkbookItOpenedAndChecked)
{
    const QString listA = staffList("a.xls", QStringLiteral("100101"), QStringLiteral("甲一"), QStringLiteral("行政部"));
    const QString listB = staffList("b.xls", QStringLiteral("200201"), QStringLiteral("乙二"), QStringLiteral("生产部"));
    dlgNewIntroduction d;
    ui.answerFile(listA);
    d.cmdBrowse_Click();
    d.cmdOpen_Click();
    // Meanwhile another workstation opens its own workbook.
    openWorkbookIntoWorkTable(*inst.connect(), listB);
    d.cmdCheck_Click();
    ASSERT_TRUE(d.importButton()->isEnabled());
    // And checks it, between this clerk's check and import.
    {
        auto other = inst.connect();
        openWorkbookIntoWorkTable(*other, listB);
        checkImport(*other, automaticMapping(workTableColumns(*other)));
    }
    d.cmdImport_Click();
    EXPECT_EQ(nameOf(QStringLiteral("100101")), QStringLiteral("甲一"));
    // Nobody imported B, so the dialog imported only the workbook it opened and checked.
    EXPECT_EQ(nameOf(QStringLiteral("200201")), QString());
}

TEST_F(ImportSessions, AWorkbookOpenedAfterTheCheckIsCheckedBeforeItIsImported)
{
    const QString listA = staffList("a.xls", QStringLiteral("100101"), QStringLiteral("甲一"), QStringLiteral("行政部"));
    const QString listB = staffList("b.xls", QStringLiteral("200201"), QStringLiteral("乙二"), QStringLiteral("人事部"));
    dlgNewIntroduction d;
    ui.answerFile(listA);
    d.cmdBrowse_Click();
    d.cmdOpen_Click();
    d.cmdCheck_Click();
    ASSERT_TRUE(d.importButton()->isEnabled());
    // Opening a second workbook after a successful check has to turn the import button off again.
    ui.answerFile(listB);
    d.cmdBrowse_Click();
    d.cmdOpen_Click();
    EXPECT_TRUE(d.checkButton()->isEnabled());
    EXPECT_FALSE(d.importButton()->isEnabled()) << "B was never checked";
}
