// Sheets into work tables, queries into workbooks and the query export.

#include "reports/excel_export.h"
#include "reports/ui/excel_export_flow.h"
#include "reports/workbook_interchange.h"
#include "reports/xls_reader.h"
#include "reports/xls_writer.h"

#include "data/db_error.h"
#include "data/paths.h"
#include "data/work_tables.h"
#include "shell/app_context.h"
#include "support/scripted_interaction.h"
#include "support/test_installation.h"
#include "workbook_check.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace pelora;
using data::Kind;
using data::Query;
using data::Value;
using reports::WorkbookCondition;
using reports::WorkbookError;

namespace {

// Each test gets a fresh installation and connection. The members are built in declaration order,
// so inst must stay above c, which connects to it.
class InterchangeTest : public ::testing::Test {
protected:
    test::TestInstallation inst;
    std::unique_ptr<data::Connection> c = inst.connect();

    QString reportFile(const QString &name) const { return data::reportFolder() + u'/' + name; }

    // The salary adjustment sheet's table, as the salary window prepares it.
    void makeSalaryUp()
    {
        // Three rows whose change-date column is NULL throughout. The export tests rely on this to
        // check that an all-empty date column stays a date column.
        c->executeScript(QStringLiteral(
            "CREATE TABLE SALARYUP (部门名称 VARCHAR(50), 姓名 VARCHAR(20), 员工编号 VARCHAR(20), 基本工资 REAL,"
            " 岗位工资 REAL, 级别工资 REAL, 其它补贴 REAL, 变动日期 DATE);"
            "INSERT INTO SALARYUP VALUES ('销售部', '张三', '0001', 3500, 800, 200, 0, NULL);"
            "INSERT INTO SALARYUP VALUES ('财务部', '李四', '0002', 4200.5, 900, 300, 50, NULL);"
            "INSERT INTO SALARYUP VALUES ('办公室', '王五', '0003', 3000, 700, 100, 0, NULL);"));
    }
    // The tests expect this order to put 办公室 first, 财务部 second and 销售部 last.
    Query salarySheetQuery() const
    {
        return Query("SELECT 部门名称, 姓名, 员工编号, 基本工资, 岗位工资, 级别工资, 其它补贴, 变动日期 FROM SALARYUP"
                     " ORDER BY 部门名称");
    }
};

TEST_F(InterchangeTest, ASheetBecomesAWorkTableWithItsExactColumnNames)
{
    // The count is of data rows; the header row is not included.
    const qint64 rows = reports::sheetIntoWorkTable(*c, test::fixture(QStringLiteral("xlwt_types.xls")),
                                                    QStringLiteral("extable"));
    EXPECT_EQ(rows, 4);
    const data::ResultSet rs = c->select(Query("SELECT * FROM extable"));
    EXPECT_EQ(rs.columnNames(), (QStringList{QStringLiteral("员工编号"), QStringLiteral("姓名"), QStringLiteral("基本工资"),
                                             QStringLiteral("变动日期"), QStringLiteral("是否转正"), QStringLiteral("备注")}));
    // Numbers entered as text stay text; dates are dates; a text that is no
    // date reads as empty.
    EXPECT_EQ(rs.column(0).kind, Kind::Text);
    EXPECT_EQ(rs.column(2).kind, Kind::Number);
    EXPECT_EQ(rs.column(3).kind, Kind::Date);
    EXPECT_EQ(rs.value(0, 0), Value(QStringLiteral("0001")));
    EXPECT_EQ(rs.value(0, 3), Value(QDate(2007, 1, 1)));
    // The third row's date cell holds a text that is no date, so it reads as NULL.
    EXPECT_TRUE(rs.isNull(2, 3));
    EXPECT_EQ(rs.value(1, 2), Value(4200.5));

    // Made anew from another workbook: the columns of that one.
    reports::sheetIntoWorkTable(*c, test::fixture(QStringLiteral("libreoffice_types.xls")), QStringLiteral("extable"));
    // The second import replaces extable, so it has only the other workbook's columns and its 2
    // rows.
    const data::ResultSet again = c->select(Query("SELECT * FROM extable"));
    EXPECT_EQ(again.columnNames(), (QStringList{QStringLiteral("员工编号"), QStringLiteral("变动日期"),
                                                QStringLiteral("基本工资"), QStringLiteral("备注")}));
    EXPECT_EQ(again.rowCount(), 2);
}

TEST_F(InterchangeTest, AMissingWorkbookNamesTheSheetAndLeavesTheOldTable)
{
    // Fills SALARYUP with the fixture's 4 rows first, so the count afterwards shows that the
    // failed import kept the old table.
    reports::sheetIntoWorkTable(*c, test::fixture(QStringLiteral("xlwt_types.xls")), QStringLiteral("SALARYUP"));
    try {
        // No such file exists in the report folder, so this is the Missing condition.
        reports::sheetIntoWorkTable(*c, reportFile(QStringLiteral("工资调整名单.xls")), QStringLiteral("SALARYUP"));
        FAIL() << "read";
    } catch (const WorkbookError &e) {
        EXPECT_EQ(e.condition(), WorkbookCondition::Missing);
        EXPECT_TRUE(e.isMissingOrUnreadable());
        // No sheet is passed, yet the description still names sheet1$.
        EXPECT_TRUE(e.description().contains(QStringLiteral("sheet1$"))) << e.description().toStdString();
    }
    EXPECT_EQ(c->scalar(Query("SELECT count(*) FROM SALARYUP")).toInteger(), 4);
}

TEST_F(InterchangeTest, TheQueryExportAsksWithItsOwnTextAndKeepsMexcel)
{
    makeSalaryUp();
    // The test's own connection is released before the export runs and made again only after it.
    c.reset();
    test::ScriptedInteraction ui;
    // Answering No to the question means nothing is opened, which the empty ui.opened confirms.
    ui.answer(shell::Answer::No);
    reports::ExportQueryToExcel(nullptr, salarySheetQuery(), QStringLiteral("工资调整名单.xls"));

    ASSERT_EQ(ui.messages.size(), 1u);
    const shell::Message &m = ui.messages[0];
    EXPECT_EQ(m.text, QStringLiteral("导出文件<工资调整名单.xls> 已经保存在 ") + QDir::toNativeSeparators(data::programFolder())
                          + QStringLiteral("/report/文件夹内，现在是否打开？"));
    EXPECT_EQ(m.title, QStringLiteral("朔岚人事管理"));
    EXPECT_EQ(m.buttons, shell::Buttons::YesNo);
    EXPECT_EQ(m.icon, shell::Icon::None);
    EXPECT_TRUE(ui.opened.isEmpty());

    const QStringList cells = test::xlrdCells(reportFile(QStringLiteral("工资调整名单.xls")));
    ASSERT_GE(cells.size(), 9);
    // 4 rows are the header plus the three SALARYUP rows; 8 is the number of selected columns.
    EXPECT_EQ(cells[0], QStringLiteral("sheet\tSheet1\t4\t8"));
    EXPECT_EQ(cells.mid(1, 8), (QStringList{"0\t0\ttext\t部门名称", "0\t1\ttext\t姓名", "0\t2\ttext\t员工编号",
                                            "0\t3\ttext\t基本工资", "0\t4\ttext\t岗位工资", "0\t5\ttext\t级别工资",
                                            "0\t6\ttext\t其它补贴", "0\t7\ttext\t变动日期"}));
    EXPECT_TRUE(cells.contains(QStringLiteral("1\t0\ttext\t办公室")));   // the query's order
    EXPECT_TRUE(cells.contains(QStringLiteral("3\t0\ttext\t销售部")));
    // Row 2 is 财务部 once the rows are sorted; xlrd's repr prints its base salary as 4200.5.
    EXPECT_TRUE(cells.contains(QStringLiteral("2\t3\tnumber\t4200.5")));

    // Kept in the export's work session.
    c = inst.connect();
    // The exported rows stay in table Mexcel of the work session named by QueryExportSession.
    // Column 7 still has the Date kind even though every value in it is NULL.
    const data::ResultSet kept =
        data::workSession(QString::fromUtf16(reports::QueryExportSession))->select(Query("SELECT * FROM Mexcel"));
    EXPECT_EQ(kept.rowCount(), 3);
    EXPECT_EQ(kept.column(7).kind, Kind::Date);

    // The adjustment sheet reads back as the salary import needs it: the
    // empty date column stays a date column in the workbook.
    const reports::Sheet back = reports::readWorkbook(reportFile(QStringLiteral("工资调整名单.xls")));
    // Row 0 is 王五 of 办公室, so the number 0003 comes back as text with its leading zeros.
    EXPECT_EQ(back.rows.column(2).kind, Kind::Text);
    EXPECT_EQ(back.rows.text(0, 2), QStringLiteral("0003"));
}

TEST_F(InterchangeTest, ASecondQueryExportDropsTheFirstMexcel)
{
    makeSalaryUp();
    c.reset();
    test::ScriptedInteraction ui;
    ui.answer(shell::Answer::No);
    reports::ExportQueryToExcel(nullptr, salarySheetQuery(), QStringLiteral("工资调整名单.xls"));
    // Only the second question is answered Yes, so ui.opened holds just 加薪.xls.
    ui.answer(shell::Answer::Yes);
    // With parameters 2 and 3200, only the salaries 3500 and 4200.5 pass the filter. Sorted by
    // 员工编号, row 1 is 0002, whose new salary is 4200.5 × 2 = 8401.0.
    reports::ExportQueryToExcel(nullptr, Query("SELECT 员工编号, 基本工资 * ? AS 新工资 FROM SALARYUP WHERE 基本工资 > ?", {2, 3200}),
                                QStringLiteral("加薪.xls"));
    EXPECT_EQ(ui.opened, QStringList{data::reportFolder() + QStringLiteral("/加薪.xls")});

    // Kept in the export's work session.
    c = inst.connect();
    const data::ResultSet kept =
        data::workSession(QString::fromUtf16(reports::QueryExportSession))->select(Query("SELECT * FROM Mexcel ORDER BY 员工编号"));
    // Mexcel now has only the second query's columns, so the first export's table was replaced
    // rather than added to.
    EXPECT_EQ(kept.columnNames(), (QStringList{QStringLiteral("员工编号"), QStringLiteral("新工资")}));
    ASSERT_EQ(kept.rowCount(), 2);
    EXPECT_EQ(kept.value(1, 1).toNumber(), 8401.0);
}

// The question says the file was saved: a failure is shown instead.
TEST_F(InterchangeTest, AFailedQueryExportShowsWhyInsteadOfTheQuestion)
{
    makeSalaryUp();
    c.reset();
    test::ScriptedInteraction ui;
    reports::ExportQueryToExcel(nullptr, Query("SELECT 没有的列 FROM SALARYUP"), QStringLiteral("坏.xls"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].buttons, shell::Buttons::Ok);
    // A failed query leaves no file behind under the requested name.
    EXPECT_FALSE(QFile::exists(reportFile(QStringLiteral("坏.xls"))));

    // Clears the recorded messages so the next count starts from zero.
    ui.clear();
    // With the report folder gone the write itself fails. The message shown then names the folder
    // and offers only Ok.
    ASSERT_TRUE(QDir(data::reportFolder()).removeRecursively());
    reports::ExportQueryToExcel(nullptr, salarySheetQuery(), QStringLiteral("工资调整名单.xls"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains(QDir::toNativeSeparators(data::reportFolder())));
    EXPECT_EQ(ui.messages[0].buttons, shell::Buttons::Ok);
}

// The export's writing tells nothing: it throws, and the window that
// exports tells the failure or asks its question.
TEST_F(InterchangeTest, TheQueryExportWritesOrThrowsWithoutTellingAnything)
{
    makeSalaryUp();
    c.reset();
    test::ScriptedInteraction ui;
    enum class Ends { Written, DbFailure, WorkbookFailure };
    const struct {
        const char *what;
        Query select;
        bool folderGone;
        Ends ends;
    } cases[] = {
        {"written", salarySheetQuery(), false, Ends::Written},
        {"a column that is not there", Query("SELECT 没有的列 FROM SALARYUP"), false, Ends::DbFailure},
        {"no report folder", salarySheetQuery(), true, Ends::WorkbookFailure},
    };
    // The folder is removed only in the last case and never made again inside the loop, so "no
    // report folder" must stay the final entry.
    for (const auto &k : cases) {
        if (k.folderGone) {
            ASSERT_TRUE(QDir(data::reportFolder()).removeRecursively()) << k.what;
        }
        // Removes the file before each case, so the exists check reflects only that case.
        QFile::remove(reportFile(QStringLiteral("名单.xls")));
        bool dbFailure = false, workbookFailure = false;
        try {
            reports::writeQueryExport(k.select, QStringLiteral("名单.xls"));
        } catch (const data::DbError &) {
            dbFailure = true;
        } catch (const WorkbookError &) {
            workbookFailure = true;
        }
        EXPECT_EQ(dbFailure, k.ends == Ends::DbFailure) << k.what;
        EXPECT_EQ(workbookFailure, k.ends == Ends::WorkbookFailure) << k.what;
        EXPECT_EQ(QFile::exists(reportFile(QStringLiteral("名单.xls"))), k.ends == Ends::Written) << k.what;
        // writeQueryExport either writes or throws; it shows no message in any of the three cases.
        EXPECT_TRUE(ui.recordedMessages().empty()) << k.what;
    }

    // openExportQuestion only builds the message. It has no default answer, and nothing is
    // recorded as shown.
    const shell::Message question = reports::openExportQuestion(reports::queryExportQuestion(QStringLiteral("名单.xls")));
    EXPECT_EQ(question.text, reports::queryExportQuestion(QStringLiteral("名单.xls")));
    EXPECT_EQ(question.title, QStringLiteral("朔岚人事管理"));
    EXPECT_EQ(question.buttons, shell::Buttons::YesNo);
    EXPECT_EQ(question.icon, shell::Icon::None);
    EXPECT_FALSE(question.defaultAnswer.has_value());
    EXPECT_TRUE(ui.recordedMessages().empty());
}

TEST_F(InterchangeTest, AFailedOpeningIsReportedAndTheFileStays)
{
    makeSalaryUp();
    c.reset();
    test::ScriptedInteraction ui;
    ui.answer(shell::Answer::Yes);
    // The first message is the question, answered Yes; opening the file then fails, and a second
    // message names the file while the file itself stays.
    ui.failOpening();
    reports::ExportQueryToExcel(nullptr, salarySheetQuery(), QStringLiteral("工资调整名单.xls"));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[1].text.contains(QStringLiteral("工资调整名单.xls")));
    EXPECT_TRUE(QFile::exists(reportFile(QStringLiteral("工资调整名单.xls"))));
}

} // namespace
