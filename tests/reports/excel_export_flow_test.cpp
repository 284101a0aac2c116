// The export of a list window: file names, the question, what goes into the
// workbook, colours, failures; and a workbook loaded back into a grid.

#include "reports/ui/excel_export_flow.h"
#include "reports/xls_reader.h"

#include "app/admin/export_commands.h"
#include "data/data_source.h"
#include "data/paths.h"
#include "data/update_all.h"
#include "support/window_fixture.h"
#include "workbook_check.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace pelora;
using data::Kind;
using reports::ListExport;
using shell::ListGrid;

namespace {

// Two staff rows that between them use every column kind (text, number, date, yes/no), so the
// export checks can see how each kind is written and read back.
data::ResultSet staff()
{
    data::ResultSetBuilder b({{QStringLiteral("员工编号"), Kind::Text, {}, {}},
                              {QStringLiteral("姓名"), Kind::Text, {}, {}},
                              {QStringLiteral("培训经费"), Kind::Number, {}, {}},
                              {QStringLiteral("开始日期"), Kind::Date, {}, {}},
                              {QStringLiteral("是否转正"), Kind::YesNo, {}, {}}});
    const struct {
        const char16_t *no, *name;
        double cost;
        QDate start;
        bool regular;
    } rows[] = {{u"0001", u"张三", 1200, QDate(2007, 3, 1), true}, {u"0002", u"李四", 880.5, QDate(2008, 1, 15), false}};
    // The add calls must follow the column order given to the builder: text, text, number, date,
    // yes/no. endRow then closes the row, so each row needs exactly five calls.
    for (const auto &r : rows) {
        b.addText(QStringView(r.no));
        b.addText(QStringView(r.name));
        b.addNumber(r.cost);
        b.addDate(r.start);
        b.addYesNo(r.regular);
        b.endRow();
    }
    return b.take();
}

// Each test starts with a grid holding staff() and a known pair of highlight colours, so it can
// compare the grid's colours after an export and see whether they came back.
class ExportFlowTest : public test::WindowTest {
protected:
    ListGrid grid;
    const ListGrid::HighlightColors red{Qt::red, Qt::yellow};

    void SetUp() override
    {
        WindowTest::SetUp();
        grid.setResultSet(staff());
        grid.setHighlightColors(red);
    }
    // The message shows the program folder with native separators and then a literal "/report/"
    // with forward slashes. The expected text must be built the same way.
    static QString folderInMessage() { return QDir::toNativeSeparators(data::programFolder()) + QStringLiteral("/report/"); }
};

// The file name and the question of each kind of export: prefixed files
// take the window's status text (the company name when the window has just
// opened, "部门=" and the department after a click in its tree).
TEST_F(ExportFlowTest, FileNamesAndQuestionsFollowTheExportTable)
{
    const struct {
        reports::ExportFile file;
        QString status;
        QString fileName;
        QString messageName;
    } cases[] = {
        {reports::exportFile(ListExport::Training), "测试公司", "测试公司培训记录.xls", "测试公司培训记录.XLS"},
        {reports::exportFile(ListExport::Training), "部门=销售部", "部门=销售部培训记录.xls", "部门=销售部培训记录.XLS"},
        {reports::exportFile(ListExport::EmployeeBrowse), "测试公司", "测试公司 人事基本信息表.xls", "测试公司 人事基本信息表.xls"},
        {reports::exportFile(ListExport::ChangeBrowse), "部门=财务部", "部门=财务部人员变动统计.xls", "部门=财务部人员变动统计.XLS"},
        {reports::exportFile(ListExport::Contracts), "测试公司", "测试公司员工合同签订记录.xls", "测试公司员工合同签订记录.XLS"},
        {reports::exportFile(ListExport::Rewards), "测试公司", "测试公司员工奖惩记录.xls", "测试公司员工奖惩记录.XLS"},
        {reports::exportFile(ListExport::Salary), "测试公司", "测试公司员工档案工资总表.xls", "测试公司员工档案工资总表.XLS"},
        {reports::exportFile(ListExport::SalaryChanges), "测试公司", "测试公司员工工资变动总表.xls", "测试公司员工工资变动总表.XLS"},
        // no prefix, whatever the status text says
        {reports::exportFile(ListExport::BankAccounts), "部门=销售部", "员工银行帐号.xls", "员工银行帐号.XLS"},
        {reports::queryResultExport(QStringLiteral("生日提醒")), "测试公司", "生日提醒.xls", "生日提醒.XLS"},
    };
    // Each case clears the recorded messages and answers No, so the file is written but never
    // opened. That is why ui.opened must still be empty after the loop.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fileName.toStdString());
        ui.clear();
        ui.answer(shell::Answer::No);
        reports::exportGridToExcel(grid, c.file, c.status);
        EXPECT_TRUE(QFile::exists(data::reportFolder() + u'/' + c.fileName));
        ASSERT_EQ(ui.messages.size(), 1u);
        // Most exports name the file with an upper-case "XLS" in the question, while the file on
        // disk ends in ".xls". EmployeeBrowse keeps the lower case in both.
        EXPECT_EQ(ui.messages[0].text,
                  QStringLiteral("导出文件<") + c.messageName + QStringLiteral("> 已经保存在") + folderInMessage()
                      + QStringLiteral("文件夹内，现在是否打开？"));
        EXPECT_EQ(ui.messages[0].title, QStringLiteral("朔岚人事管理"));
        EXPECT_EQ(ui.messages[0].buttons, shell::Buttons::YesNo);
        EXPECT_EQ(ui.messages[0].icon, shell::Icon::None);
    }
    EXPECT_TRUE(ui.opened.isEmpty());
}

TEST_F(ExportFlowTest, WritesTheShownColumnsAfterTheRowHeaderColumn)
{
    // Hiding column 2 leaves four shown columns. They land at workbook columns 1 to 4, and column
    // 0 is kept for the grid's row-header column.
    grid.setColumnHidden(2, true); // 培训经费 chosen away
    // With Yes, the saved file is handed on to be opened, which is what ui.opened records.
    ui.answer(shell::Answer::Yes);
    reports::exportGridToExcel(grid, ListExport::Training, QStringLiteral("测试公司"));
    const QString file = data::reportFolder() + QStringLiteral("/测试公司培训记录.xls");
    EXPECT_EQ(ui.opened, QStringList{file});
    EXPECT_EQ(grid.highlightColors().background, red.background);
    EXPECT_EQ(grid.highlightColors().foreground, red.foreground);

    // xlrdCells lists the sheet as "name, rows, columns" and then one "row, column, type, value"
    // per cell. Here there are 3 rows (the header plus two staff) and 5 columns (the row header
    // plus four shown). No cell appears in column 0. Dates keep the date type, and yes/no values
    // are written as booleans.
    EXPECT_EQ(test::xlrdCells(file),
              (QStringList{"sheet\tSheet1\t3\t5", "0\t1\ttext\t员工编号", "0\t2\ttext\t姓名", "0\t3\ttext\t开始日期",
                           "0\t4\ttext\t是否转正", "1\t1\ttext\t0001", "1\t2\ttext\t张三", "1\t3\tdate\t2007-03-01",
                           "1\t4\tbool\tTRUE", "2\t1\ttext\t0002", "2\t2\ttext\t李四", "2\t3\tdate\t2008-01-15",
                           "2\t4\tbool\tFALSE"}));
    // The highlight colours belong to the grid only: the workbook must carry no cell fills.
    EXPECT_FALSE(test::xlrdHasFills(file));

    // Loaded back into a grid, the cells sit in their positions.
    ListGrid back;
    // The count excludes the header row. The cells come back in the same columns, so the first
    // data column is 1 again.
    EXPECT_EQ(reports::loadWorkbookIntoGrid(back, file), 2);
    EXPECT_EQ(back.cellText(0, 1), QStringLiteral("0001"));
    EXPECT_EQ(back.cellText(1, 2), QStringLiteral("李四"));
    EXPECT_EQ(back.cellText(1, 3), QStringLiteral("2008-01-15"));
}

// With no rows the sheet has just the header: 1 row and 3 columns, the row-header column plus the
// two named ones.
TEST_F(ExportFlowTest, AnEmptyListStillGivesTheHeaderRow)
{
    data::ResultSetBuilder b({{QStringLiteral("员工编号"), Kind::Text, {}, {}}, {QStringLiteral("代发银行"), Kind::Text, {}, {}}});
    grid.setResultSet(b.take());
    ui.answer(shell::Answer::No);
    reports::exportGridToExcel(grid, ListExport::BankAccounts, QString());
    EXPECT_EQ(test::xlrdCells(data::reportFolder() + QStringLiteral("/员工银行帐号.xls")),
              (QStringList{"sheet\tSheet1\t1\t3", "0\t1\ttext\t员工编号", "0\t2\ttext\t代发银行"}));
}

// Each failure is shown; a file that was not saved is not offered; the
// colours come back in any case.
TEST_F(ExportFlowTest, FailuresAreShownAndTheColoursComeBack)
{
    // With the report folder gone the save fails. No question is asked, so no answer is set; a
    // single Ok message names the folder.
    ASSERT_TRUE(QDir(data::reportFolder()).removeRecursively());
    reports::exportGridToExcel(grid, ListExport::Training, QStringLiteral("测试公司"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].buttons, shell::Buttons::Ok);
    EXPECT_TRUE(ui.messages[0].text.contains(QDir::toNativeSeparators(data::reportFolder())));
    EXPECT_EQ(grid.highlightColors().background, red.background);

    // Second failure: the folder exists again and Yes is chosen, but opening fails. The message
    // names the file, and the file itself stays on disk.
    ASSERT_TRUE(QDir().mkpath(data::reportFolder()));
    ui.clear();
    ui.answer(shell::Answer::Yes);
    ui.failOpening();
    reports::exportGridToExcel(grid, ListExport::Training, QStringLiteral("测试公司"));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].buttons, shell::Buttons::Ok);
    EXPECT_TRUE(ui.messages[1].text.contains(QStringLiteral("测试公司培训记录.xls")));
    EXPECT_TRUE(QFile::exists(data::reportFolder() + QStringLiteral("/测试公司培训记录.xls")));
    EXPECT_EQ(grid.highlightColors().background, red.background);
}

// A missing workbook raises WorkbookError with the Missing condition, not a generic failure. The
// grid keeps the two rows it had before the call.
TEST_F(ExportFlowTest, LoadingAMissingWorkbookIsToldApart)
{
    try {
        reports::loadWorkbookIntoGrid(grid, data::reportFolder() + QStringLiteral("/员工银行帐号.xls"));
        FAIL() << "loaded";
    } catch (const reports::WorkbookError &e) {
        EXPECT_EQ(e.condition(), reports::WorkbookCondition::Missing);
    }
    EXPECT_EQ(grid.rowCount(), 2); // the list it had
}

// pelora-admin export writes the in-service browse list as the grid export
// writes it; read-xls prints what the reader sees.
TEST_F(ExportFlowTest, AdminExportAndReadBack)
{
    // Five staff rows give the in-service list something to export. The command returns 0 on
    // success, and on failure the error text is shown.
    test::insertStaff(*inst.connect(), 5);
    const QString file = QDir(inst.folder()).filePath(QStringLiteral("list.xls"));
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    ASSERT_EQ(admin::exportCommand({QStringLiteral("export"), QStringLiteral("--list"), QStringLiteral("employees"),
                                    QStringLiteral("--out"), file},
                                   out, err),
              0)
        << errText.toStdString();
    // The expected row count joins to the department table, so only in-service staff whose
    // department exists are counted.
    const int inService = static_cast<int>(
        inst.connect()
            ->scalar(data::Query("SELECT count(*) FROM 基本表 b JOIN 部门表 d ON d.部门级码 = b.部门级码 WHERE b.状态 = ?",
                                 {QStringLiteral("在职")}))
            .toInteger());
    ASSERT_GT(inService, 0);

    const reports::Sheet sheet = reports::readWorkbook(file);
    // 34 columns is the untitled row-header column plus 33 list columns. The reader names the
    // untitled one F1.
    ASSERT_EQ(sheet.rows.columnCount(), 34);
    EXPECT_EQ(sheet.rows.column(0).name, QStringLiteral("F1")); // the row-header column
    EXPECT_EQ(sheet.rows.column(1).name, QStringLiteral("员工编号"));
    EXPECT_EQ(sheet.rows.column(1).kind, Kind::Text);
    EXPECT_EQ(sheet.rows.column(5).kind, Kind::Date); // 出生日期
    EXPECT_EQ(sheet.rows.rowCount(), inService);

    outText.clear();
    // read-xls prints a line of column names, then a line of column kinds, then one line per row.
    // That gives inService + 2 lines in all.
    ASSERT_EQ(admin::readXlsCommand({QStringLiteral("read-xls"), file}, out, err), 0);
    out.flush();
    const QStringList lines = outText.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), inService + 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("F1\t员工编号\t姓名\t年龄\t")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("文本\t文本\t文本\t数字\t文本\t日期\t")));
    EXPECT_EQ(lines[2].split(u'\t').size(), 34);

    errText.clear();
    // A path that does not exist makes read-xls exit with 1 and write its reason to the error
    // stream.
    EXPECT_EQ(admin::readXlsCommand({QStringLiteral("read-xls"), file + QStringLiteral(".没有")}, out, err), 1);
    EXPECT_FALSE(errText.isEmpty());
}

} // namespace
