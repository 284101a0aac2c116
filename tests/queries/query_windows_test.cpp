/*
 * Drives the query windows end to end on the QueryArchive fixture: the result window frmQuery, the
 * archive query dialog dlgQuery, the menu commands that chain a dialog to a result window, the
 * canned change queries and the reminders. Windows pass work on through the shared app context: a
 * dialog or test sets requestingWindow, queryTitle and currentQuery, and frmQuery reads them when
 * it is built, so they must be set before the window is created. ModalScript runs a lambda inside
 * each expected modal window, and ui records messages and inputs and takes the replies set with
 * answer and answerInput.
 */
#include "query_fixture.h"

#include "contracts/contract_store.h"
#include "contracts/ui/dlgContractquery.h"
#include "data/salary_columns.h"
#include "rewards/ui/gldWPQuery.h"
#include "training/ui/dlgTrainquery.h"
#include "support/row_builders.h"
#include "data/data_source.h"
#include "data/paths.h"
#include "data/settings.h"
#include "lists/list_tools.h"
#include "lists/ui/DlgView1Control.h"
#include "lists/ui/dlgSSearch.h"
#include "lists/ui/dlgSelectdate.h"
#include "queries/canned_queries.h"
#include "queries/list_rows.h"
#include "queries/reminders.h"
#include "queries/result_window.h"
#include "queries/ui/dlgAlarm.h"
#include "queries/ui/dlgQuery.h"
#include "queries/ui/frmQuery.h"
#include "queries/ui/query_commands.h"
#include "shell/app_context.h"
#include "shell/commands.h"
#include "shell/ui/MDIForm1.h"
#include "shell/ui/date_box.h"
#include "shell/ui/list_grid.h"
#include "shell/ui/modal.h"
#include "shell/ui/tool_bar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

#include <functional>
#include <string>

#include <gtest/gtest.h>

using namespace pelora;
using namespace pelora::queries;
using shell::Answer;
using test::ModalScript;

namespace {

// Registers the query list rows once for the whole test program, before any test runs; gtest takes
// ownership of the environment.
class QueryListRows : public ::testing::Environment {
public:
    void SetUp() override { registerQueryListRows(); }
};
[[maybe_unused]] const ::testing::Environment *const registration =
    ::testing::AddGlobalTestEnvironment(new QueryListRows);

const QString kCompany = QStringLiteral("测试公司");

// Today is 2005-06-01; the user 张科员 holds the browse right.
class QueryWindows : public test::QueryArchive {
protected:
    void SetUp() override
    {
        QueryArchive::SetUp();
        shell::AppContext &ctx = shell::appContext();
        ctx.companyName = kCompany;
        ctx.currentUser = QStringLiteral("张科员");
        // The browse right is one of the two rights that let a user see salaries, so by default
        // these tests see salary columns; tests about hiding them change the rights.
        ctx.userRights[shell::BrowseRight] = true;
    }
    void TearDown() override
    {
        // Commands registered by a test are cleared, so the next test starts without them.
        shell::clearCommands();
        QueryArchive::TearDown();
    }

    // The archive query handed to the result window.
    static void handArchiveQuery(const data::Query &condition = {})
    {
        shell::AppContext &ctx = shell::appContext();
        ctx.requestingWindow = QString::fromUtf16(ArchiveQueryRequester);
        ctx.queryTitle = QString::fromUtf16(ArchiveQueryTitle);
        // true includes the salary columns, which gives the 44 columns the window tests count.
        ctx.currentQuery = archiveQuery(condition, true);
    }
    static QStringList column(const frmQuery &w, const char16_t *name)
    {
        QStringList out;
        const shell::ListGridModel *m = w.listGrid()->gridModel();
        // Read by column name, in the grid's row order, so after a sort the list follows the new
        // order.
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->value(r, QStringView(name)).toText();
        return out;
    }
    static int columnIndex(const frmQuery &w, const char16_t *name)
    {
        // Returns -1 when the result has no such column, which the salary tests use to check that
        // a column is absent.
        return w.listGrid()->gridModel()->resultSet().columnNames().indexOf(QString::fromUtf16(name));
    }
    template <class W>
    static W *child(const QWidget &w, const char16_t *name)
    {
        W *f = w.findChild<W *>(QString::fromUtf16(name));
        // A missing child fails the check and comes back as null.
        EXPECT_NE(f, nullptr) << QString::fromUtf16(name).toStdString();
        return f;
    }
    // The result window expected once, with a check of what it shows.
    static void expectResult(ModalScript &windows, std::function<void(frmQuery &)> check = {})
    {
        // Expects the window by its object name; the check runs while it is open, and 0 stands as
        // its result.
        windows.expect(QStringLiteral("frmQuery"), [check](QWidget *w) {
            if (check)
                check(*static_cast<frmQuery *>(w));
            return 0;
        });
    }
};

// --- the result window ---------------------------------------------------------------

TEST_F(QueryWindows, TheResultWindowShowsTheQueryUnderItsTitle)
{
    handArchiveQuery();
    shell::appContext().archiveStatus = QStringLiteral("所有");
    frmQuery w;
    EXPECT_EQ(w.windowTitle(), u"员工档案查询"_qs);
    // Six rows: the archive query without a condition lists the six employees the join keeps.
    EXPECT_EQ(w.listGrid()->rowCount(), 6);
    EXPECT_EQ(w.panelText(1), u"2005-06-01"_qs);
    EXPECT_EQ(w.panelText(2), kCompany);
    EXPECT_EQ(w.panelText(3), u"记录数=6"_qs);
    // The fourth panel shows archiveStatus as set above.
    EXPECT_EQ(w.panelText(4), u"在职状态：所有"_qs);
    // One visibility entry for each of the 44 columns.
    EXPECT_EQ(shell::appContext().columnVisibility.size(), 44u);
    QStringList captions;
    for (QAction *a : w.toolBar()->actions())
        if (!a->isSeparator())
            captions << a->text();
    EXPECT_EQ(captions, (QStringList{u"打开档案"_qs, u"显示字段"_qs, u"查找"_qs, u"排序"_qs, u"导出"_qs, u"打印"_qs,
                                     u"关闭"_qs}));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);

    // A query without rows: the header only.
    shell::appContext().currentQuery = archiveQuery(data::Query("基本表.姓名 = ?", {u"无此人"_qs}), true);
    frmQuery empty;
    EXPECT_EQ(empty.listGrid()->rowCount(), 0);
    EXPECT_EQ(empty.panelText(3), u"记录数=0"_qs);
    EXPECT_EQ(empty.listGrid()->gridModel()->columnCount(), 44);
}

TEST_F(QueryWindows, AQueryTheDatabaseRefusesIsToldAndTheWindowOpensEmpty)
{
    shell::AppContext &ctx = shell::appContext();
    ctx.requestingWindow = QString::fromUtf16(ArchiveQueryRequester);
    ctx.queryTitle = QString::fromUtf16(ArchiveQueryTitle);
    ctx.currentQuery = data::Query("SELECT 没有的列 FROM 基本表");
    frmQuery w;
    // The refused query is reported in one message, and the window still opens, with no rows.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_FALSE(ui.messages[0].text.isEmpty());
    EXPECT_EQ(w.listGrid()->rowCount(), 0);
}

TEST_F(QueryWindows, HeaderSortQualifiesByTitleAndHiddenColumnsStayHidden)
{
    handArchiveQuery();
    frmQuery w;
    shell::AppContext &ctx = shell::appContext();
    const int number = columnIndex(w, u"员工编号");
    // A header click writes the qualified column into currentOrderBy and sorts. The first click
    // sorts descending, so 000009, the highest number listed, comes first.
    emit w.listGrid()->headerClicked(number);
    EXPECT_TRUE(ctx.currentOrderBy.contains(u"基本表.员工编号"_qs)) << ctx.currentOrderBy.toStdString();
    EXPECT_EQ(column(w, u"员工编号").front(), u"000009"_qs) << "descending first";
    emit w.listGrid()->headerClicked(columnIndex(w, u"学历"));
    EXPECT_TRUE(ctx.currentOrderBy.contains(u"基本表.学历"_qs)) << ctx.currentOrderBy.toStdString();

    // The column chooser hides 姓名; it stays hidden after a sort, a find and
    // the window's becoming active again.
    const int name = columnIndex(w, u"姓名");
    {
        ModalScript windows;
        windows.expect(QStringLiteral("DlgView1Control"), [&](QWidget *d) {
            auto *chooser = static_cast<lists::DlgView1Control *>(d);
            chooser->setTicked(name, false);
            chooser->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
            return chooser->result();
        });
        w.action(u"显示字段")->trigger();
    }
    EXPECT_FALSE(w.listGrid()->isColumnVisible(name));
    emit w.listGrid()->headerClicked(number);
    EXPECT_FALSE(w.listGrid()->isColumnVisible(name)) << "after a header sort";
    {
        ModalScript windows;
        windows.expect(QStringLiteral("dlgSSearch"), [&](QWidget *d) {
            // The find dialog moves the current row to the match and is then closed with its own
            // button.
            d->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(u"赵六"_qs);
            d->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
            d->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
            return 0;
        });
        w.action(u"查找")->trigger();
    }
    EXPECT_FALSE(w.listGrid()->isColumnVisible(name)) << "after a find";
    EXPECT_EQ(column(w, u"姓名")[w.listGrid()->currentRowIndex()], u"赵六"_qs);
    EXPECT_FALSE(ctx.columnSortDescending.empty());
}

TEST_F(QueryWindows, ExportIsNamedAfterTheCaption)
{
    shell::AppContext &ctx = shell::appContext();
    ctx.requestingWindow = QString::fromUtf16(WithoutContractRequester);
    ctx.queryTitle = QString::fromUtf16(WithoutContractTitle);
    ctx.currentQuery = withoutContractQuery();
    frmQuery w;
    // No contracts exist here, so all six employees in service are listed: 000001, 000002 and
    // 000005 to 000008.
    EXPECT_EQ(w.listGrid()->rowCount(), 6);
    // No is set as the reply to any question raised while exporting; the file is written all the
    // same.
    ui.answer(Answer::No);
    w.action(u"导出")->trigger();
    // The file is named after the window title and placed in the report folder.
    EXPECT_TRUE(QFile::exists(data::reportFolder() + QStringLiteral("/查询未签合同员工.xls")));
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_TRUE(ui.messages.back().text.startsWith(u"导出文件<查询未签合同员工."_qs))
        << ui.messages.back().text.toStdString();
}

TEST_F(QueryWindows, PrintingIsForContractExpiryListsOnly)
{
    handArchiveQuery();
    {
        frmQuery w;
        // The archive query gets no print menu, only the plain action, which shows
        // NoDirectPrintMessage.
        EXPECT_EQ(shell::findToolMenu(w.toolBar(), u"打印"_qs), nullptr);
        w.action(u"打印")->trigger();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, QString::fromUtf16(NoDirectPrintMessage));
    }

    test::ContractRow("000001").expires("2005-06-03").insert(*c);
    test::ContractRow("000002").expires("2005-06-05").insert(*c);
    shell::AppContext &ctx = shell::appContext();
    ctx.requestingWindow = QStringLiteral("合同查询");
    ctx.queryTitle = QStringLiteral("合同到期提醒(提前7天)");
    // Both contracts expire by 2005-06-08, the reminder's end, so the print query holds two rows.
    ctx.currentQuery = contractReminderQuery(QDate(2005, 6, 8), true);
    frmQuery w;
    ASSERT_NE(shell::findToolMenu(w.toolBar(), u"打印"_qs), nullptr);
    {
        ModalScript windows;
        windows.expect(QStringLiteral("frmprint"), [&](QWidget *) {
            EXPECT_EQ(ctx.printKind, u"合同到期名单"_qs);
            EXPECT_EQ(c->select(ctx.printQuery).rowCount(), 2);
            return 0;
        });
        shell::findToolMenuItem(w.toolBar(), u"打印"_qs, u"打印合同到期名单"_qs)->trigger();
    }
    QString printed;
    // The renewal form command is registered here as a lambda that records the employee and print
    // kind it is called with.
    shell::registerCommand(QString::fromUtf16(shell::RenewalFormCommand),
                           [&] { printed = ctx.selectedEmployeeNo + u'/' + ctx.printKind; });
    // The row is chosen by employee number, since its position depends on the sort.
    w.listGrid()->setCurrentRowIndex(column(w, u"员工编号").indexOf(u"000002"_qs));
    shell::findToolMenuItem(w.toolBar(), u"打印"_qs, u"打印个人续签合同确认表"_qs)->trigger();
    EXPECT_EQ(printed, u"000002/合同续签/终止确认表"_qs);
}

TEST_F(QueryWindows, OpenRecordShowsTheCurrentEmployeeAndClosingForgetsTheOrdering)
{
    handArchiveQuery();
    frmQuery w;
    shell::AppContext &ctx = shell::appContext();
    // Picked by number; the row position alone would not say which employee it is.
    w.listGrid()->setCurrentRowIndex(column(w, u"员工编号").indexOf(u"000004"_qs));
    {
        ModalScript windows;
        windows.expect(QStringLiteral("frmPersonDetail"), [&](QWidget *) {
            EXPECT_EQ(ctx.selectedEmployeeNo, u"000004"_qs);
            return 0;
        });
        // Activating the row opens the person detail window for the current employee; afterwards
        // the grid is back on the same row.
        emit w.listGrid()->rowActivated(w.listGrid()->currentRowIndex());
    }
    EXPECT_EQ(column(w, u"员工编号")[w.listGrid()->currentRowIndex()], u"000004"_qs) << "back on its row";

    emit w.listGrid()->headerClicked(1);
    EXPECT_FALSE(ctx.currentOrderBy.isEmpty());
    // Closing clears the ordering and the requester from the app context, so the next result
    // window starts unsorted and without a requester.
    w.action(u"关闭")->trigger();
    EXPECT_TRUE(ctx.currentOrderBy.isEmpty());
    EXPECT_TRUE(ctx.requestingWindow.isEmpty());

    // The training cost summary lists departments: no record to open.
    registerResultFamilies();
    ctx.requestingWindow = QStringLiteral("培训经费查询");
    ctx.queryTitle = QStringLiteral("培训经费查询");
    ctx.currentQuery = data::Query("SELECT 部门名称 FROM 部门表");
    frmQuery summary;
    EXPECT_FALSE(summary.action(u"打开档案")->isEnabled());
}

// --- the archive query dialog ---------------------------------------------------------

TEST_F(QueryWindows, TheDialogStartsWithItsListsAndProposesRanges)
{
    dlgQuery d;
    // load() fills the lists and sets the starting choices, matching startingConditions:
    // subdepartments included and 请辞 ticked.
    d.load();
    EXPECT_EQ(d.windowTitle(), u"查询档案项目选择"_qs);
    EXPECT_TRUE(child<QRadioButton>(d, u"opt包括下属部门")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(d, u"chk请辞")->isChecked());
    EXPECT_EQ(child<QComboBox>(d, u"cbo学历1")->itemText(1), u"博士研究生"_qs);
    EXPECT_EQ(child<QComboBox>(d, u"cbo担任职务")->count(), 14);
    // 41 fields and 9 operators, one more entry each than queryFields() and operatorTexts() hold.
    EXPECT_EQ(d.fieldBox(0)->count(), 41);
    EXPECT_EQ(d.operatorBox(0)->count(), 9);

    d.show();
    auto *hint = child<QLabel>(d, u"lblDateHint");
    EXPECT_FALSE(hint->isVisible());
    // Choosing a date field proposes 介于 and shows the second value box and the date hint.
    d.fieldBox(1)->setCurrentText(u"出生日期"_qs);
    EXPECT_EQ(d.operatorBox(1)->currentText(), u"介于"_qs);
    EXPECT_TRUE(d.secondValueBox(1)->isVisible());
    EXPECT_TRUE(hint->isVisible());
    d.valueBox(1)->setText(u"1980-01-01"_qs);
    // Switching to a text field clears the operator and the typed value, and hides the second box
    // and the hint again.
    d.fieldBox(1)->setCurrentText(u"姓名"_qs);
    EXPECT_EQ(d.operatorBox(1)->currentText(), QString());
    EXPECT_TRUE(d.valueBox(1)->text().isEmpty());
    EXPECT_FALSE(d.secondValueBox(1)->isVisible());
    EXPECT_FALSE(hint->isVisible());
    d.operatorBox(1)->setCurrentText(u"介于"_qs);
    EXPECT_TRUE(d.secondValueBox(1)->isVisible());
    d.operatorBox(1)->setCurrentText(u"="_qs);
    EXPECT_FALSE(d.secondValueBox(1)->isVisible());

    auto *state = child<QComboBox>(d, u"cbo在职状态");
    EXPECT_FALSE(child<QCheckBox>(d, u"chk外调")->isVisible());
    // The leave kind boxes are visible only while the state is 离职.
    state->setCurrentText(u"离职"_qs);
    EXPECT_TRUE(child<QCheckBox>(d, u"chk外调")->isVisible());
    EXPECT_EQ(child<QCheckBox>(d, u"chk停薪留职")->text(), u"停薪留职 "_qs);
}

TEST_F(QueryWindows, AValueThatDoesNotFitKeepsTheDialogOpenWithItsConditions)
{
    dlgQuery d;
    d.load();
    d.fieldBox(0)->setCurrentText(u"姓名"_qs);
    d.operatorBox(0)->setCurrentText(u"包含字符"_qs);
    d.valueBox(0)->setText(u"李"_qs);
    d.fieldBox(1)->setCurrentText(u"出生日期"_qs);
    d.valueBox(1)->setText(u"2000/13/45"_qs);
    // runQuery builds the conditions from the boxes. A refusal is shown as a warning naming row 2,
    // and the dialog stays open with every value as typed.
    d.runQuery();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(u"第2行附加条件："_qs)) << ui.messages[0].text.toStdString();
    EXPECT_EQ(ui.messages[0].icon, shell::Icon::Warning);
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.valueBox(0)->text(), u"李"_qs);
    EXPECT_EQ(d.valueBox(1)->text(), u"2000/13/45"_qs);

    d.valueBox(1)->setText(u"1980/02/05"_qs);
    // Now valid: 李四 (000002) is the only in-service employee born on 1980-02-05 with 李 in the
    // name, and the dialog records the state it asked for, 在职.
    d.runQuery();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    shell::AppContext &ctx = shell::appContext();
    EXPECT_EQ(ctx.archiveStatus, u"在职"_qs);
    EXPECT_EQ(numbersOf(ctx.currentQuery), QStringList{u"000002"_qs});
    // No parameter's text appears in the SQL, so the typed values reach the database only as bound
    // values.
    for (const data::Value &v : ctx.currentQuery.params())
        EXPECT_FALSE(ctx.currentQuery.sql().contains(v.toText())) << "bound, not written";
}

// Whether a text a window offers names a salary: a salary column, or a
// caption of one (合同期工资).
bool namesSalary(const QString &text)
{
    return data::isSalaryColumn(text) || text.contains(u"工资"_qs);
}

// The salary texts a dialog offers: its field lists, check boxes and labels.
QStringList offeredSalaries(const QWidget &w)
{
    QStringList out;
    // Keeps each salary text once, gathered from combo items, check box texts and labels; the sort
    // makes the list comparable with the expected ones.
    const auto note = [&](const QString &text) {
        if (namesSalary(text) && !out.contains(text))
            out << text;
    };
    for (const QComboBox *box : w.findChildren<QComboBox *>())
        for (int i = 0; i < box->count(); ++i)
            note(box->itemText(i));
    for (const QCheckBox *box : w.findChildren<QCheckBox *>())
        note(box->text());
    for (const QLabel *label : w.findChildren<QLabel *>())
        note(label->text());
    out.sort();
    return out;
}

// Every query dialog as a user holding one right only: the salary fields
// and ranges are offered, listed and found only with the 工资修改权 (1) or
// the 浏览权 (4) right.
TEST_F(QueryWindows, SalariesAreOfferedAndListedOnlyToThoseWhoMaySeeThem)
{
    registerQueryCommands();
    test::ContractRow("000001").name(u"张三").kind(u"固定期限").firstSigned("2004-01-01").expires("2007-01-01")
        .set(u"试用期工资", 1500.0).set(u"转正工资", 2200.0).insert(*c);
    test::TrainingRow("000001").name(u"张三").course(u"安全").from("2005-05-01").insert(*c);
    // window is the dialog opened before the result window. It is null for mnuuncontract, which
    // goes straight to its result. The salaries are written in the sorted order offeredSalaries
    // returns.
    const struct Dialog {
        const char *command;
        const char *window; // the dialog before the result window
        std::function<void(QWidget *)> run;
        QStringList salaries; // what the dialog offers to those who may see salaries
    } dialogs[] = {
        {"mnuQuery", "dlgQuery", [](QWidget *w) { static_cast<dlgQuery *>(w)->runQuery(); },
         {u"其它补贴"_qs, u"基本工资"_qs, u"岗位工资"_qs, u"工资级别"_qs, u"核算"_qs, u"级别工资"_qs}},
        {"mnuContactQ", "dlgContractquery", [](QWidget *w) { static_cast<contracts::dlgContractquery *>(w)->run(); },
         {u"合同期工资"_qs, u"试用期工资"_qs}},
        {"mnuTrainQ", "dlgTrainquery", [](QWidget *w) { static_cast<training::dlgTrainquery *>(w)->run(); }, {}},
        {"mnuJCQ", "gldWPQuery", [](QWidget *w) { static_cast<rewards::gldWPQuery *>(w)->run(); }, {}},
        {"mnuNuewcome", "dlgSelectdate",
         [](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click(); }, {}},
        {"mnuuncontract", nullptr, {}, {}},
    };
    // Rights 1 to 6, one at a time; all rights are cleared first, so only that one holds.
    for (int right = 1; right <= 6; ++right) {
        shell::AppContext &ctx = shell::appContext();
        for (bool &r : ctx.userRights)
            r = false;
        ctx.userRights[right] = true;
        // Only the salary and browse rights may see salaries. Any other right must get no salary
        // text in the dialog, no salary column in the result and none among the find dialog's
        // columns.
        const bool maySee = right == shell::SalaryRight || right == shell::BrowseRight;
        for (const Dialog &d : dialogs) {
            SCOPED_TRACE("right " + std::to_string(right) + " " + d.command);
            ModalScript windows;
            if (d.window) {
                windows.expect(QString::fromLatin1(d.window), [&](QWidget *w) {
                    EXPECT_EQ(offeredSalaries(*w), maySee ? d.salaries : QStringList());
                    d.run(w);
                    return static_cast<QDialog *>(w)->result();
                });
            }
            expectResult(windows, [&](frmQuery &w) {
                const QStringList columns = w.listGrid()->gridModel()->resultSet().columnNames();
                QStringList salaryColumns;
                for (const QString &column : columns)
                    if (namesSalary(column))
                        salaryColumns << column;
                if (!maySee) {
                    EXPECT_EQ(salaryColumns, QStringList());
                }
                // The columns the find dialog would offer for this requester, worked out from the
                // result's columns.
                const QStringList found = lists::offeredColumns(lists::ListTool::FindDialog, ctx.requestingWindow,
                                                                [&] { return columns; });
                for (const QString &column : found)
                    EXPECT_TRUE(maySee || !namesSalary(column)) << column.toStdString();
            });
            shell::runCommand(QString::fromLatin1(d.command));
        }
    }
}

// A salary condition that reaches the archive query anyway (the field is not
// offered) is refused, naming its row; the dialog keeps its conditions.
TEST_F(QueryWindows, ASalaryConditionWithoutTheRightIsRefusedWithItsRow)
{
    shell::AppContext &ctx = shell::appContext();
    // With only the personnel right, maySeeSalaries() is false.
    ctx.userRights[shell::BrowseRight] = false;
    ctx.userRights[shell::PersonnelRight] = true;
    ArchiveConditions cond = startingConditions();
    cond.free[1] = {u"其它补贴"_qs, u"介于"_qs, u"641"_qs, u"641"_qs};
    // The same conditions are refused for this user and built for a user who may see salaries; row
    // 2 is free[1].
    auto built = archiveCondition(cond, ctx.maySeeSalaries());
    ASSERT_TRUE(std::holds_alternative<ConditionProblem>(built));
    EXPECT_EQ(std::get<ConditionProblem>(built).row, 2);
    EXPECT_EQ(std::get<ConditionProblem>(built).text, u"第2行附加条件："_qs + QString::fromUtf16(SalaryConditionRefused));
    EXPECT_TRUE(std::holds_alternative<data::Query>(archiveCondition(cond, true)));

    contracts::ContractConditions pay;
    pay.probationPay = std::pair{1500.0, 1500.0};
    // The contract query builder refuses pay conditions without the right by throwing.
    EXPECT_THROW(contracts::contractQuery(pay, false), std::invalid_argument);
    EXPECT_FALSE(contracts::contractQuery(pay, true).sql().isEmpty());
}

TEST_F(QueryWindows, ThoseWhoMaySeeSalariesMayAskAboutThem)
{
    const auto ask = [&] {
        dlgQuery d;
        d.load();
        // 离职 with only 请辞 ticked: 000003 earns 2000 but is 外调, so 000004, with 2500, is the only
        // one from 2000 to 2600.
        child<QComboBox>(d, u"cbo在职状态")->setCurrentText(u"离职"_qs);
        d.fieldBox(2)->setCurrentText(u"基本工资"_qs);
        d.valueBox(2)->setText(u"2000"_qs);
        d.secondValueBox(2)->setText(u"2600"_qs);
        d.runQuery();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        return numbersOf(shell::appContext().currentQuery);
    };
    EXPECT_EQ(ask(), QStringList{u"000004"_qs}) << "请辞 only, as ticked";
    // Run again under the user 系统管理员, with the same list and no message.
    shell::appContext().currentUser = QStringLiteral("系统管理员");
    EXPECT_EQ(ask(), QStringList{u"000004"_qs});
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(QueryWindows, NoLeaveKindOrCancelling)
{
    dlgQuery d;
    d.load();
    // With no leave kind, the dialog refuses with the builder's text and title and stays open.
    child<QCheckBox>(d, u"chk请辞")->setChecked(false);
    d.runQuery();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, u"选择离职种类,可复选或单选。"_qs);
    EXPECT_EQ(ui.messages[0].title, u"查询"_qs);
    EXPECT_NE(d.result(), QDialog::Accepted);

    shell::appContext().currentQuery = data::Query("SELECT 1");
    // cancel() clears any query left in the app context, so nothing is handed on.
    d.cancel();
    EXPECT_TRUE(shell::appContext().currentQuery.isEmpty());
}

TEST_F(QueryWindows, TheDepartmentComesFromThePicker)
{
    dlgQuery d;
    d.load();
    {
        ModalScript windows;
        // The picker is answered by setting the pick in the app context and accepting.
        windows.expect(QStringLiteral("dlgSelectDeppartment"), [](QWidget *) {
            shell::AppContext &ctx = shell::appContext();
            ctx.pickedDepartmentCode = u"J002001"_qs;
            ctx.pickedDepartmentName = u"办公室"_qs;
            return int(QDialog::Accepted);
        });
        d.chooseDepartment();
    }
    // The dialog shows the name and clears the shared pick; the query below shows it kept the
    // code.
    EXPECT_EQ(child<QLineEdit>(d, u"txt所属部门")->text(), u"办公室"_qs);
    EXPECT_TRUE(shell::appContext().pickedDepartmentCode.isEmpty());
    child<QRadioButton>(d, u"opt不包括下属部门")->setChecked(true);
    child<QComboBox>(d, u"cbo在职状态")->setCurrentText(u"所有"_qs);
    d.runQuery();
    // Without subdepartments, by code J002001: only 000004, not 000002 of the other 办公室.
    EXPECT_EQ(numbersOf(shell::appContext().currentQuery), QStringList{u"000004"_qs});
}

TEST_F(QueryWindows, TheMenuCommandRunsDialogThenResultAndKeepsTheLibrary)
{
    registerQueryCommands();
    shell::AppContext &ctx = shell::appContext();
    // A state set beforehand, to see that running the query leaves it as it was.
    ctx.archiveStatus = QStringLiteral("退休");
    {
        ModalScript windows;
        windows.expect(QStringLiteral("dlgQuery"), [](QWidget *w) {
            auto *d = static_cast<dlgQuery *>(w);
            d->findChild<QComboBox *>(QStringLiteral("cbo性别"))->setCurrentText(u"女"_qs);
            d->runQuery();
            return d->result();
        });
        expectResult(windows, [](frmQuery &w) {
            EXPECT_EQ(w.windowTitle(), u"员工档案查询"_qs);
            EXPECT_EQ(w.listGrid()->rowCount(), 1);
            // While the result is open, the state is the dialog's 在职. The one woman in service is
            // 000002.
            EXPECT_EQ(w.panelText(4), u"在职状态：在职"_qs);
        });
        EXPECT_TRUE(shell::runCommand(QStringLiteral("mnuQuery")));
    }
    // After the command, archiveStatus is 退休 again.
    EXPECT_EQ(ctx.archiveStatus, u"退休"_qs);
    {
        ModalScript windows; // cancelled: no result window
        windows.expect(QStringLiteral("dlgQuery"), [](QWidget *w) {
            static_cast<dlgQuery *>(w)->cancel();
            return int(QDialog::Rejected);
        });
        shell::runCommand(QStringLiteral("mnuQuery"));
    }
    EXPECT_EQ(ctx.archiveStatus, u"退休"_qs);
}

// --- the canned queries ---------------------------------------------------------------

TEST_F(QueryWindows, ChangeQueriesOfferTheMonthFirst)
{
    registerQueryCommands();
    test::ChangeRecordRow("000002").says(u"内部调动").on("2005-05-10").insert(*c);
    test::ChangeRecordRow("000004").says(u"请辞").on("2005-06-10").insert(*c);
    shell::AppContext &ctx = shell::appContext();
    {
        ModalScript windows;
        // The date dialog starts on the month of today, 2005-06-01 to 2005-06-30.
        windows.expect(QStringLiteral("dlgSelectdate"), [](QWidget *w) {
            auto *start = w->findChild<shell::DateBox *>(QStringLiteral("txtStart"));
            auto *end = w->findChild<shell::DateBox *>(QStringLiteral("txtEnd"));
            EXPECT_EQ(start->date(), QDate(2005, 6, 1));
            EXPECT_EQ(end->date(), QDate(2005, 6, 30));
            w->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
            return int(QDialog::Accepted);
        });
        expectResult(windows, [](frmQuery &w) {
            EXPECT_EQ(w.windowTitle(), u"2005-06-01~2005-06-30 离职人员"_qs);
            EXPECT_EQ(column(w, u"员工编号"), QStringList{u"000004"_qs});
        });
        // 000004's 请辞 on 06-10 falls in June, so it is listed.
        shell::runCommand(QStringLiteral("mnuLeave"));
    }
    {
        ModalScript windows;
        windows.expect(QStringLiteral("dlgSelectdate"), [](QWidget *w) {
            // Only the start is changed; the end stays 06-30, and the title shows both.
            w->findChild<shell::DateBox *>(QStringLiteral("txtStart"))->setText(u"2005-05-01"_qs);
            w->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
            return int(QDialog::Accepted);
        });
        expectResult(windows, [](frmQuery &w) {
            EXPECT_EQ(w.windowTitle(), u"2005-05-01~2005-06-30 内部调动人员"_qs);
            EXPECT_EQ(column(w, u"员工编号"), QStringList{u"000002"_qs});
            EXPECT_EQ(shell::appContext().requestingWindow, u"人事变动查询"_qs);
        });
        shell::runCommand(QStringLiteral("mnuChangequery"));
    }
    {
        ModalScript windows; // cancelled: nothing is listed
        windows.expect(QStringLiteral("dlgSelectdate"), [](QWidget *w) {
            w->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
            return int(QDialog::Rejected);
        });
        shell::runCommand(QStringLiteral("mnuNuewcome"));
    }
    EXPECT_EQ(ctx.queryTitle, u"2005-05-01~2005-06-30 内部调动人员"_qs) << "nothing ran";
    {
        ModalScript windows;
        expectResult(windows, [](frmQuery &w) {
            EXPECT_EQ(w.windowTitle(), u"查询未签合同员工"_qs);
            EXPECT_EQ(w.listGrid()->rowCount(), 6);
        });
        // mnuuncontract opens no dialog. With no contracts, the six employees in service are
        // listed.
        shell::runCommand(QStringLiteral("mnuuncontract"));
    }
}

// --- the reminders -----------------------------------------------------------------------

TEST_F(QueryWindows, AReminderSaysWhatItFoundAndSwitchesItselfOff)
{
    registerQueryCommands();
    shell::AppContext &ctx = shell::appContext();
    ctx.birthdayDays = 7;
    // Nobody has a birthday from 1 to 8 June.
    ctx.birthdayAlarmOn = true;
    shell::runCommand(QStringLiteral("mnuBirthday"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, u"生日提醒功能已打开，最近 7 天内没有员工生日！"_qs);
    EXPECT_EQ(ui.messages[0].title, u"生日提醒功能"_qs);
    // The alarm switches itself off after one run, and a run with it off gives the shorter
    // message.
    EXPECT_FALSE(ctx.birthdayAlarmOn);
    shell::runCommand(QStringLiteral("mnuBirthday"));
    EXPECT_EQ(ui.messages.back().text, u"最近 7 天内没有员工生日！"_qs);

    // A birthday on 06-08, the last of the seven days after today.
    test::EmployeeRow("000011").department("J001").born("1970-06-08").insert(*c);
    ui.clear();
    ctx.birthdayAlarmOn = true;
    {
        ModalScript windows;
        expectResult(windows, [&](frmQuery &w) {
            EXPECT_EQ(ui.messages.size(), 1u) << "the message comes first";
            EXPECT_FALSE(ctx.birthdayAlarmOn);
            EXPECT_EQ(w.windowTitle(), u"生日提醒(提前7天)"_qs);
            EXPECT_EQ(column(w, u"员工编号"), QStringList{u"000011"_qs});
        });
        shell::runCommand(QStringLiteral("mnuBirthday"));
    }
    EXPECT_EQ(ui.messages.back().text, u"生日提醒功能已打开，最近 7 天内有员工生日！"_qs);
}

TEST_F(QueryWindows, ContractAndProbationRemindersLeaveOutSalariesWithoutTheRight)
{
    registerQueryCommands();
    shell::AppContext &ctx = shell::appContext();
    // No rights at all, so no salary columns may appear.
    ctx.userRights = {};
    ctx.contractDays = 7;
    ctx.probationDays = 7;
    // The contract expired before today and still gives a row. The first signing on 2005-03-03
    // plus 90 days is 2005-06-01, today, inside the seven days.
    test::ContractRow("000001").expires("2004-03-01").firstSigned("2005-03-03").probationDays(90).insert(*c);
    {
        ModalScript windows;
        expectResult(windows, [&](frmQuery &w) {
            EXPECT_EQ(w.windowTitle(), u"合同到期提醒(提前7天)"_qs);
            EXPECT_EQ(ctx.periodEnd, QDate(2005, 6, 8));
            EXPECT_EQ(columnIndex(w, u"试用期工资"), -1);
            EXPECT_EQ(columnIndex(w, u"转正工资"), -1);
            EXPECT_EQ(w.listGrid()->rowCount(), 1);
            EXPECT_NE(shell::findToolMenu(w.toolBar(), u"打印"_qs), nullptr);
        });
        expectResult(windows, [&](frmQuery &w) {
            EXPECT_EQ(w.windowTitle(), u"试用期到期提醒(提前7天)"_qs);
            EXPECT_EQ(columnIndex(w, u"转正工资"), -1);
            EXPECT_EQ(w.listGrid()->rowCount(), 1);
        });
        shell::runCommand(QStringLiteral("mnuAtterm"));
        shell::runCommand(QStringLiteral("mnuTryoutQ"));
    }
}

TEST_F(QueryWindows, AtStartUpTheRemindersRunInTheirOrderEachOnce)
{
    registerQueryCommands();
    // 000011's birthday on 06-02, contract end on 06-03 and probation ending 90 days after
    // 2005-03-03 (06-01) give each reminder one row.
    test::EmployeeRow("000011").department("J001").born("1970-06-02").insert(*c);
    test::ContractRow("000011").expires("2005-06-03").firstSigned("2005-03-03").probationDays(90).insert(*c);
    shell::AppContext &ctx = shell::appContext();
    ctx.birthdayDays = ctx.contractDays = ctx.probationDays = 7;
    // Switched on both in memory and in the stored settings.
    ctx.probationAlarmOn = ctx.contractAlarmOn = ctx.birthdayAlarmOn = true;
    for (const data::setting::Key key :
         {data::setting::ProbationAlarm, data::setting::ContractAlarm, data::setting::BirthdayAlarm})
        data::saveSetting(key, QStringLiteral("True"));
    data::registerDataSourceForCurrentMode();
    QStringList titles;
    {
        ModalScript windows;
        for (int i = 0; i < 3; ++i)
            expectResult(windows, [&](frmQuery &w) { titles << w.windowTitle(); });
        shell::MDIForm1 main;
        // Activated twice, yet each reminder runs once: probation first, then contract, then
        // birthday.
        main.activate();
        main.activate();
    }
    EXPECT_EQ(titles, (QStringList{u"试用期到期提醒(提前7天)"_qs, u"合同到期提醒(提前7天)"_qs, u"生日提醒(提前7天)"_qs}));
    EXPECT_EQ(ui.messageTexts(), (QStringList{u"试用期到期提醒功能已打开，最近 7 天内有员工试用期到期！"_qs,
                                              u"合同到期提醒功能已打开，最近 7 天内有员工合同到期！"_qs,
                                              u"生日提醒功能已打开，最近 7 天内有员工生日！"_qs}));
}

TEST_F(QueryWindows, ReminderOptionsReadTheSwitchesAgainAndStoreWhatIsTyped)
{
    data::saveSetting(data::setting::ContractAlarm, QStringLiteral("True"));
    shell::AppContext &ctx = shell::appContext();
    ctx.birthdayDays = 7;
    ctx.contractDays = 10;
    ctx.probationDays = 3;
    // Off in memory while the stored setting says True; load() reads the setting again.
    ctx.contractAlarmOn = false; // ran at start-up
    dlgAlarm d;
    d.load();
    EXPECT_EQ(d.windowTitle(), u"系统提醒选项"_qs);
    EXPECT_EQ(d.daysBox(1)->text(), u"10"_qs);
    EXPECT_TRUE(d.switchBox(1)->isChecked());
    EXPECT_TRUE(ctx.contractAlarmOn) << "on again in memory";

    // 2.5天 is stored as 2 and abc as 0, as the checks below show.
    d.daysBox(0)->setText(u"2.5天"_qs);
    d.daysBox(1)->setText(u"abc"_qs);
    d.daysBox(2)->setText(u"30"_qs);
    d.switchBox(0)->setChecked(true);
    d.switchBox(1)->setChecked(false);
    d.confirm();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(ctx.birthdayDays, 2);
    EXPECT_EQ(ctx.contractDays, 0);
    EXPECT_EQ(ctx.probationDays, 30);
    EXPECT_TRUE(ctx.birthdayAlarmOn);
    EXPECT_FALSE(ctx.contractAlarmOn);
    EXPECT_EQ(data::getSetting(data::setting::BirthdayDays), u"2"_qs);
    EXPECT_EQ(data::getSetting(data::setting::ProbationDays), u"30"_qs);
    EXPECT_EQ(data::getSetting(data::setting::BirthdayAlarm), u"True"_qs);
    EXPECT_EQ(data::getSetting(data::setting::ContractAlarm), u"False"_qs);
}

TEST_F(QueryWindows, TheAttendanceDayTakesOnlyADayOfTheMonth)
{
    shell::AppContext &ctx = shell::appContext();
    ctx.attendanceDay = 31;
    // An out-of-range, non-numeric, cancelled or empty answer leaves 31 in memory, stores nothing
    // and shows no message.
    for (const std::optional<QString> &answer :
         {std::optional<QString>(u"32"_qs), std::optional<QString>(u"0"_qs), std::optional<QString>(u"月底"_qs),
          std::optional<QString>(), std::optional<QString>(u""_qs)}) {
        ui.answerInput(answer);
        setAttendanceDay();
        EXPECT_EQ(ctx.attendanceDay, 31);
    }
    EXPECT_TRUE(data::getSetting(data::setting::AttendanceDay).isEmpty());
    ASSERT_FALSE(ui.inputs.empty());
    EXPECT_EQ(ui.inputs[0].prompt, u"请输入考勤结算日（可在1~31日之间选择）"_qs);
    // The prompt offers the current day as its starting text.
    EXPECT_EQ(ui.inputs[0].text, u"31"_qs);
    EXPECT_TRUE(ui.messages.empty());

    // A day from 1 to 31 is kept and stored.
    ui.answerInput(u"15"_qs);
    setAttendanceDay();
    EXPECT_EQ(ctx.attendanceDay, 15);
    EXPECT_EQ(data::getSetting(data::setting::AttendanceDay), u"15"_qs);
}

} // namespace

// The query and option dialogs on the keyboard, through the real widgets:
// Enter in a field runs 确定/查询 and hands the query over, Esc hands
// nothing over; a cancelled reward query leaves the period as it was.
TEST_F(QueryWindows, QueryDialogsRunOnEnterAndHandNothingOverOnEscape)
{
    test::RewardRow("000001").on(QDate(2004, 5, 1)).kind(u"嘉奖"_qs).insert(*c);
    // A fresh dialog is made for each key, so Enter and Escape each start from a dialog that has
    // not run.
    const struct Case {
        const char *name;
        std::function<std::unique_ptr<forms::OptionDialog>()> make;
        const char *field; // the field Enter is pressed in
    } cases[] = {
        {"contracts", [] { return std::make_unique<contracts::dlgContractquery>(); }, "txt员工姓名"},
        {"training",
         [] {
             auto d = std::make_unique<training::dlgTrainquery>(false);
             EXPECT_TRUE(d->load());
             return d;
         },
         "Text2"},
        {"rewards",
         [] {
             auto d = std::make_unique<rewards::gldWPQuery>();
             EXPECT_TRUE(d->load());
             return d;
         },
         "Text1"},
    };
    shell::AppContext &ctx = shell::appContext();
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            // Cleared first, so any query found afterwards was handed over by this dialog.
            ctx.currentQuery = {};
            std::unique_ptr<forms::OptionDialog> d = k.make();
            d->show();
            // Keys reach the field only once the dialog is shown on screen.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
            auto *field = d->findChild<QWidget *>(QString::fromUtf8(k.field));
            ASSERT_NE(field, nullptr);
            field->setFocus();
            QTest::keyClick(field, key);
            if (key == Qt::Key_Return) {
                EXPECT_EQ(d->result(), QDialog::Accepted);
                ASSERT_TRUE(d->chosenQuery());
                EXPECT_FALSE(ctx.currentQuery.sql().isEmpty());
                // The query in the app context is the same one the dialog reports as chosen.
                EXPECT_EQ(ctx.currentQuery.sql(), d->chosenQuery()->query.sql());
                EXPECT_NO_THROW(c->select(ctx.currentQuery));
            } else {
                EXPECT_EQ(d->result(), QDialog::Rejected);
                EXPECT_FALSE(d->chosenQuery());
                EXPECT_TRUE(ctx.currentQuery.sql().isEmpty());
            }
        }
    }

    // A period the rejected reward dialog must leave untouched.
    ctx.periodStart = QDate(2001, 2, 3);
    ctx.periodEnd = QDate(2001, 3, 4);
    {
        ModalScript windows;
        windows.expect(u"gldWPQuery"_qs, [](QWidget *) { return int(QDialog::Rejected); });
        EXPECT_FALSE(rewards::runRewardQueryDialog());
    }
    EXPECT_EQ(ctx.periodStart, QDate(2001, 2, 3));
    EXPECT_EQ(ctx.periodEnd, QDate(2001, 3, 4));
}
