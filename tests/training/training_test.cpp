// Training records and rewards/punishments: their stores and their windows.

#include "data/connection.h"
#include "data/result_set.h"
#include "data/work_tables.h"
#include "lists/list_tools.h"
#include "rewards/list_rows.h"
#include "rewards/reward_records.h"
#include "rewards/ui/dlgRewardPunish.h"
#include "rewards/ui/frmRewardPunish.h"
#include "shell/app_context.h"
#include "shell/interaction.h"
#include "shell/ui/date_box.h"
#include "shell/ui/list_grid.h"
#include "shell/ui/tool_bar.h"
#include "support/window_fixture.h"
#include "training/list_rows.h"
#include "training/training_queries.h"
#include "training/training_records.h"
#include "training/ui/dlgTrainquery.h"
#include "rewards/ui/gldWPQuery.h"
#include "training/ui/dlgtrain.h"
#include "training/ui/frmTrain.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>

using namespace pelora;
using namespace Qt::StringLiterals;
using test::ModalScript;

namespace {

// Fixture shared by every test: it registers the training and reward list rows, opens a
// connection, seeds three departments and three employees (one of them retired), and sets the
// company name and the personnel right in the shared app context.
class Records : public test::WindowTest {
protected:
    // The date given here is what the code under test takes as today: it gives the current month
    // 2005-02, the default end of a query period and the date of a new reward record.
    Records() : WindowTest(QDate(2005, 2, 10)) {}
    void SetUp() override
    {
        WindowTest::SetUp();
        training::registerTrainingListRows();
        rewards::registerRewardListRows();
        // The fixture's own session; a test that needs a second, independent session calls
        // inst.connect() again.
        c = inst.connect();
        // Department codes nest by prefix: J001001 lies under J001, and the bare prefix "J" is
        // used below to mean every department of the company.
        test::DepartmentRow("J001").name(u"行政部").insert(*c);
        test::DepartmentRow("J001001").name(u"文秘科").insert(*c);
        test::DepartmentRow("J002").name(u"生产部").insert(*c);
        test::EmployeeRow("000001").name(u"张三").department("J001001").insert(*c);
        test::EmployeeRow("000002").name(u"李四").department("J002").insert(*c);
        // 000003 is retired, so the training dialog offers only 000001 and 000002 as trainees.
        test::EmployeeRow("000003").name(u"王五").department("J001").status(u"退休").insert(*c);
        shell::AppContext &ctx = shell::appContext();
        ctx.companyName = u"朔岚示范有限公司"_qs;
        // With this right the list windows enable add, change and delete; one test clears it to
        // check that they are disabled.
        ctx.userRights[shell::PersonnelRight] = true;
    }

    // Runs raw SQL on the fixture's session to read back what the store wrote.
    data::ResultSet rows(const char *sql) { return c->select(data::Query(sql)); }
    // Builds a trainee from number, name and department code; the department name is left empty.
    static training::Trainee trainee(const char *no, const char16_t *name, const char *code)
    {
        return {QString::fromLatin1(no), QString::fromUtf16(name), {}, QString::fromLatin1(code)};
    }

    // Replaced by a fresh connection in each SetUp.
    std::unique_ptr<data::Connection> c;
};

// --- training: the store -------------------------------------------------------------

TEST_F(Records, ACourseForSeveralTraineesWritesOneRecordEachWithTheirOwnNameAndDepartment)
{
    // The cost is typed with a unit, the score is empty, and the remark holds an apostrophe, so
    // each must pass through quoting and parsing intact.
    training::Course course{u"安全生产"_qs, u"讲座"_qs, u"安监局"_qs, u"1200元"_qs, {}, u"及格"_qs,
                            u"O'Brien 讲"_qs, QDate(2005, 1, 3), QDate(2005, 1, 7)};
    // 000001 appears twice; entries are not merged, so three rows are written, each with its own
    // trainee's name and department code.
    training::addCourse(*c, course,
                        {trainee("000001", u"张三", "J001001"), trainee("000002", u"李四", "J002"),
                         trainee("000001", u"张三", "J001001")});
    const data::ResultSet rs = rows("SELECT 员工编号, 员工姓名, 部门级码, 培训课程, 培训经费, 成绩, 备注, 结束日期 "
                                    "FROM 培训管理 ORDER BY ID");
    ASSERT_EQ(rs.rowCount(), 3);
    EXPECT_EQ(rs.text(1, 0), u"000002"_qs);
    EXPECT_EQ(rs.text(1, 1), u"李四"_qs);
    EXPECT_EQ(rs.text(1, 2), u"J002"_qs);
    EXPECT_EQ(rs.text(2, 3), u"安全生产"_qs);
    EXPECT_EQ(rs.value(0, 4).toNumber(), 1200.0); // the leading number of "1200元"
    EXPECT_TRUE(rs.value(0, 5).isNull());          // an empty score is null, not 0
    EXPECT_EQ(rs.text(0, 6), u"O'Brien 讲"_qs);
    EXPECT_EQ(rs.value(0, 7).toDate(), QDate(2005, 1, 7));
}

TEST_F(Records, ACourseWithARefusedTraineeWritesNothingAndNamesHim)
{
    // Only the dates are filled; every other course field is empty.
    training::Course course{u"消防"_qs, {}, {}, {}, {}, {}, {}, QDate(2005, 1, 3), QDate(2005, 1, 7)};
    // 000009 is no employee: the reference refuses his record.
    try {
        // 000001 is valid but 000009 is not; the final count of 0 shows that the whole call is
        // undone, so no partial set of records is left behind.
        training::addCourse(*c, course, {trainee("000001", u"张三", "J001001"), trainee("000009", u"无名", "J002")});
        FAIL() << "the unknown employee was accepted";
    } catch (const training::TraineeFailed &e) {
        // The error message must name the refused trainee by number and name so the clerk can see
        // who failed.
        EXPECT_TRUE(e.message().contains(u"000009 无名"_qs)) << e.message().toStdString();
    }
    EXPECT_EQ(rows("SELECT count(*) FROM 培训管理").value(0, 0).toInteger(), 0);
}

TEST_F(Records, AChangedCourseKeepsItsEmployeeAndClearsAnEmptiedScore)
{
    // Stored with cost 300, score 88 and department code J001001.
    test::TrainingRow("000001").name(u"张三").course(u"旧课").cost(300).score(88).department(u"J001001"_qs)
        .to(QDate(2004, 6, 1)).insert(*c);
    const qint64 id = rows("SELECT ID FROM 培训管理").value(0, 0).toInteger();
    // Reading the record resolves the department code to its name, here 文秘科 for J001001, and gives
    // the score back as text.
    auto record = training::readTrainingRecord(*c, id);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->trainee.departmentName, u"文秘科"_qs);
    EXPECT_EQ(record->course.score, u"88"_qs);
    training::Course changed = record->course;
    changed.course = u"新课"_qs;
    changed.score.clear();
    // Only the course part changes: the employee number and stored department code stay, the cost
    // stays 300, and the cleared score is written as null.
    training::updateCourse(*c, id, changed);
    const data::ResultSet rs = rows("SELECT 培训课程, 成绩, 培训经费, 员工编号, 部门级码 FROM 培训管理");
    EXPECT_EQ(rs.text(0, 0), u"新课"_qs);
    EXPECT_TRUE(rs.value(0, 1).isNull());
    EXPECT_EQ(rs.value(0, 2).toNumber(), 300.0);
    EXPECT_EQ(rs.text(0, 3), u"000001"_qs);
    EXPECT_EQ(rs.text(0, 4), u"J001001"_qs);
}

TEST_F(Records, TheTrainingListGoesByTheEmployeesDepartmentNow)
{
    // Stored under J002, but the employee is in J001001 now.
    test::TrainingRow("000001").course(u"甲"_qs).department(u"J002"_qs).to(QDate(2005, 1, 7)).insert(*c);
    // 000002 is stored under J002 and still works there; its record ends in 2004.
    test::TrainingRow("000002").course(u"乙"_qs).department(u"J002"_qs).to(QDate(2004, 1, 7)).insert(*c);
    // Each case gives a department code prefix, an optional period on the end date, and the
    // expected row count.
    struct Case {
        const char *code;
        QDate start, end;
        int rows;
    } cases[] = {
        {"J001", {}, {}, 1},
        {"J002", {}, {}, 1},
        {"J", {}, {}, 2},
        {"J", QDate(2005, 1, 1), QDate(2005, 1, 31), 1},
        {"J002", QDate(2005, 1, 1), QDate(2005, 1, 31), 0},
    };
    // J001 finds 000001's record because he now works in J001001, even though it was stored under
    // J002. J002 finds only 000002's. J finds both. January 2005 keeps only the record ending
    // 2005-01-07, so J002 in that month finds nothing.
    for (const Case &k : cases)
        EXPECT_EQ(c->select(training::trainingListQuery(QString::fromLatin1(k.code), k.start, k.end)).rowCount(), k.rows)
            << k.code;
}

// --- training: the windows ----------------------------------------------------------------

TEST_F(Records, TheTrainingDialogAddsACourseForTheChosenTrainees)
{
    // Built without a record, the dialog starts empty and saving adds new courses.
    training::dlgtrain d(std::nullopt);
    ASSERT_TRUE(d.load());
    EXPECT_EQ(d.windowTitle(), u"培训记录  新增/修改"_qs);
    // Those in service only.
    ASSERT_EQ(d.available()->topLevelItemCount(), 2);
    d.findChild<QLineEdit *>(u"txt课程"_qs)->setText(u"安全生产"_qs);
    d.findChild<QLineEdit *>(u"txt经费"_qs)->setText(u"500"_qs);

    // Nothing chosen: refused, nothing written.
    ui.expectBox(u"请先在左边的名单中选择参加培训的人员，再按“>”加入右边。");
    // With no trainee chosen, save shows the expected box, writes nothing and leaves the dialog
    // unaccepted.
    d.save();
    EXPECT_NE(d.result(), QDialog::Accepted);

    d.available()->topLevelItem(0)->setSelected(true);
    d.available()->topLevelItem(1)->setSelected(true);
    // Adding the same two selected people twice gives four entries; duplicates are kept, so each
    // person would get two records.
    d.addSelected();
    d.addSelected();
    ASSERT_EQ(d.trainees()->topLevelItemCount(), 4);
    d.trainees()->setCurrentItem(d.trainees()->topLevelItem(3));
    // Removing the last entry makes the new last entry, index 2, the current one.
    d.removeCurrent();
    EXPECT_EQ(d.trainees()->indexOfTopLevelItem(d.trainees()->currentItem()), 2); // the new last entry
    d.save();
    EXPECT_EQ(ui.messages.back().text, u"培训资料添加成功"_qs);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Three entries remain, each written with cost 500: 3 × 500 = 1500.
    EXPECT_EQ(rows("SELECT count(*) FROM 培训管理").value(0, 0).toInteger(), 3);
    EXPECT_EQ(rows("SELECT sum(培训经费) FROM 培训管理").value(0, 0).toNumber(), 1500.0);
}

// Number, name and department stand in columns of their own, so that a
// three-character name does not push its department out of line.
TEST_F(Records, TheTraineeListsShowTheirPartsInColumns)
{
    // A four-character name checks that the name column is sized to fit its longest entry.
    test::EmployeeRow("000004").name(u"欧阳明月").department("J002").insert(*c);
    training::dlgtrain d(std::nullopt);
    ASSERT_TRUE(d.load());
    QTreeWidget *available = d.available();
    // Three in service now (000001, 000002, 000004); the retired 000003 is still left out.
    ASSERT_EQ(available->topLevelItemCount(), 3);
    ASSERT_EQ(available->columnCount(), 3);
    EXPECT_EQ(available->headerItem()->text(2), u"部门"_qs);
    for (int r = 0; r < available->topLevelItemCount(); ++r)
        available->topLevelItem(r)->setSelected(true);
    d.addSelected();
    // The available list and the chosen list use the same three columns: number, name and
    // department name.
    for (QTreeWidget *list : {available, d.trainees()}) {
        ASSERT_EQ(list->topLevelItemCount(), 3);
        const QTreeWidgetItem *four = list->topLevelItem(2);
        EXPECT_EQ(four->text(0), u"000004"_qs);
        EXPECT_EQ(four->text(1), u"欧阳明月"_qs);
        EXPECT_EQ(four->text(2), u"生产部"_qs);
        // The department column shows the name looked up from the code, 文秘科 for J001001.
        EXPECT_EQ(list->topLevelItem(0)->text(2), u"文秘科"_qs);
        // The name column is wide enough for the longest name.
        EXPECT_GE(list->columnWidth(1), list->fontMetrics().horizontalAdvance(u"欧阳明月"_qs));
    }
}

TEST_F(Records, TheTrainingDialogReadsTheCostAsAClerkTypedItAndRefusesAnythingElse)
{
    // Thousands separators, full-width digits, a currency sign and a trailing unit are accepted;
    // text before the number or a number in words is refused.
    const struct {
        const char16_t *cost;
        std::optional<double> stored; // nothing: refused, nothing written
    } cases[] = {
        {u"3,500", 3500}, {u"３５００", 3500}, {u"¥1,200.50", 1200.5}, {u"1200元", 1200},
        {u"约1200", std::nullopt}, {u"三千", std::nullopt},
    };
    // Each case builds its own dialog with one trainee, so exactly one row is written when the
    // cost is accepted.
    for (const auto &k : cases) {
        const QString cost = QString::fromUtf16(k.cost);
        training::dlgtrain d(std::nullopt);
        ASSERT_TRUE(d.load());
        d.findChild<QLineEdit *>(u"txt课程"_qs)->setText(u"安全生产"_qs);
        d.findChild<QLineEdit *>(u"txt经费"_qs)->setText(cost);
        d.available()->topLevelItem(0)->setSelected(true);
        d.addSelected();
        d.save();
        ASSERT_FALSE(ui.messages.empty()) << cost.toStdString();
        if (k.stored) {
            EXPECT_EQ(ui.messages.back().text, u"培训资料添加成功"_qs) << cost.toStdString();
            const data::ResultSet stored = rows("SELECT 培训经费 FROM 培训管理");
            ASSERT_EQ(stored.rowCount(), 1) << cost.toStdString();
            EXPECT_EQ(stored.value(0, 0).toNumber(), *k.stored) << cost.toStdString();
        } else {
            // The refusal quotes the typed text back exactly as entered.
            EXPECT_EQ(ui.messages.back().text, u"培训经费“"_qs + cost + u"”不是有效的金额，请输入数字。"_qs);
            EXPECT_NE(d.result(), QDialog::Accepted);
            EXPECT_EQ(rows("SELECT count(*) FROM 培训管理").value(0, 0).toInteger(), 0) << cost.toStdString();
        }
        // Clearing the captured messages and the table keeps one case's output from satisfying the
        // checks of the next case.
        ui.clear();
        c->execute(data::Query("DELETE FROM 培训管理"));
    }
}

TEST_F(Records, TheTrainingWindowListsChangesAndDeletes)
{
    test::TrainingRow("000001").name(u"张三").course(u"甲"_qs).to(QDate(2004, 3, 1)).insert(*c);
    test::TrainingRow("000002").name(u"李四").course(u"乙"_qs).to(QDate(2005, 1, 7)).insert(*c);
    // The window opens on every record, and the period panel spans the earliest to the latest end
    // date found, 2004-03-01 to 2005-01-07.
    training::frmTrain w;
    EXPECT_EQ(w.windowTitle(), u"培训管理"_qs);
    EXPECT_EQ(w.listGrid()->rowCount(), 2);
    // Panel 2 shows the company name until a department node is clicked; then it shows that
    // department.
    EXPECT_EQ(w.panelText(2), u"朔岚示范有限公司"_qs);
    EXPECT_EQ(w.panelText(3), u"记录数=2"_qs);
    EXPECT_EQ(w.panelText(5), u"查询时段=2004-03-01至2005-01-07止"_qs);

    // The current month comes from the fixture date 2005-02-10, giving 2005-02-01 to 2005-02-28;
    // this panel text uses a colon where the whole-span text uses "=".
    w.showCurrentMonth(); // 2005-02: none
    EXPECT_EQ(w.listGrid()->rowCount(), 0);
    EXPECT_EQ(w.panelText(5), u"查询时段:2005-02-01至2005-02-28止"_qs);
    w.showWholeSpan();
    EXPECT_EQ(w.listGrid()->rowCount(), 2);

    // Clicking J001 keeps only records of employees now under J001 by prefix, so only 000001's
    // remains.
    w.nodeClicked(u"J001"_qs, u"行政部"_qs, false);
    EXPECT_EQ(w.listGrid()->rowCount(), 1);
    EXPECT_EQ(w.panelText(2), u"部门=行政部"_qs);

    {
        // The script intercepts the dialog named dlgtrain when modifyRecord opens it and runs the
        // lambda in place of a user; the lambda's return value becomes the dialog's result.
        ModalScript windows;
        windows.expect(u"dlgtrain"_qs, [](QWidget *d) {
            // In change mode the toolbar offers 修改确定 and the add button is disabled.
            EXPECT_EQ(shell::findToolButton(d->findChild<QToolBar *>(), u"修改确定"_qs) != nullptr, true);
            EXPECT_FALSE(d->findChild<QPushButton *>(u"cmdAdd"_qs)->isEnabled());
            d->findChild<QLineEdit *>(u"txt课程"_qs)->setText(u"甲二"_qs);
            auto *dialog = static_cast<training::dlgtrain *>(d);
            dialog->save();
            return dialog->result();
        });
        // The change lands on 000001's record, the only row left after the department filter, as
        // the check below confirms.
        w.modifyRecord();
    }
    EXPECT_EQ(rows("SELECT 培训课程 FROM 培训管理 WHERE 员工编号 = '000001'").text(0, 0), u"甲二"_qs);

    // The scripted Yes answers the confirmation; the prompt names the employee of the row being
    // deleted, and one record remains afterwards.
    ui.answer(shell::Answer::Yes);
    w.deleteRecord();
    EXPECT_EQ(ui.messages.back().text, u"是否要永久性删除员工  张三  的本条变动记录，\n删除后该将无法恢复！"_qs);
    EXPECT_EQ(rows("SELECT count(*) FROM 培训管理").value(0, 0).toInteger(), 1);
}

TEST_F(Records, EditingButtonsNeedThePersonnelRight)
{
    // The right is cleared before either window is built; in both, add, change and delete are then
    // disabled, while export stays enabled.
    shell::appContext().userRights[shell::PersonnelRight] = false;
    training::frmTrain train;
    rewards::frmRewardPunish reward;
    for (lists::ListWindowBase *w : {static_cast<lists::ListWindowBase *>(&train),
                                     static_cast<lists::ListWindowBase *>(&reward)})
        for (const char16_t *caption : {u"新增", u"修改", u"删除"})
            EXPECT_FALSE(w->action(caption)->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(train.action(u"导出")->isEnabled());
}

// --- training: the query and the cost summary --------------------------------------------

TEST_F(Records, TheTrainingQueryConditions)
{
    test::TrainingRow("000001").name(u"张三").course(u"安全"_qs).cost(500).from(QDate(2005, 1, 3)).insert(*c);
    test::TrainingRow("000001").name(u"张三").course(u"消防"_qs).from(QDate(2004, 1, 3)).insert(*c); // no cost
    test::TrainingRow("000002").name(u"李四").course(u"安全"_qs).cost(800).from(QDate(2005, 6, 1)).insert(*c);
    using training::TrainingConditions;
    // When the chosen department name equals this company name, the department condition covers
    // every department.
    const QString company = u"朔岚示范有限公司"_qs;
    // Conditions are positional: department name, department code, include sub-departments, name,
    // course, lowest cost, highest cost, start from, start to.
    struct Case {
        const char *what;
        TrainingConditions k;
        int rows;
    } cases[] = {
        {"default cost range drops a record without a cost", {{}, {}, false, {}, {}, u"0"_qs, u"99999.99"_qs, {}, {}}, 2},
        {"an emptied lower cost takes them all", {{}, {}, false, {}, {}, {}, u"99999.99"_qs, {}, {}}, 3},
        {"a lower cost alone is an equality", {{}, {}, false, {}, {}, u"500元"_qs, {}, {}, {}}, 1},
        {"a cost range typed with separators", {{}, {}, false, {}, {}, u"600"_qs, u"1,000"_qs, {}, {}}, 1},
        {"the company is every department", {company, u"J"_qs, false, {}, {}, {}, {}, {}, {}}, 3},
        {"a department by its name only", {u"行政部"_qs, u"J001"_qs, false, {}, {}, {}, {}, {}, {}}, 0},
        {"a department with its sub-departments", {u"行政部"_qs, u"J001"_qs, true, {}, {}, {}, {}, {}, {}}, 2},
        {"name and course", {{}, {}, false, u"张三"_qs, u"安全"_qs, {}, {}, {}, {}}, 1},
        {"a start date from", {{}, {}, false, {}, {}, {}, {}, QDate(2005, 1, 1), {}}, 2},
        {"a start date range", {{}, {}, false, {}, {}, {}, {}, QDate(2005, 1, 1), QDate(2005, 3, 1)}, 1},
        {"an end date alone is ignored", {{}, {}, false, {}, {}, {}, {}, {}, QDate(2004, 3, 1)}, 3},
        {"hostile text is only text", {{}, {}, false, u"' OR 1=1 --"_qs, {}, {}, {}, {}, {}}, 0},
    };
    // The default cost range drops the record with no cost. A lower cost alone is an equality,
    // with "500元" read as 500. 600 to "1,000" keeps only the 800. J001 without the sub-department
    // flag matches nothing here; with it, 000001's two records match. An end date without a start
    // date is ignored. Quote-laden text is matched as a literal name and finds nothing.
    for (const Case &k : cases)
        EXPECT_EQ(c->select(training::trainingQuery(k.k, company)).rowCount(), k.rows) << k.what;
}

TEST_F(Records, TheCostSummaryPerDepartmentDownToTheChosenLevel)
{
    // Stored under J001001 though 000002 works in J002 now: counted for J001001.
    const QDate on(2005, 1, 10);
    // The record's stored department decides where it is counted, so 000002's record counts for
    // J001001.
    test::TrainingRow("000001").result(u"优秀"_qs).score(80).cost(100).department(u"J001001"_qs).from(on).insert(*c);
    test::TrainingRow("000002").result(u"不及格"_qs).score(0).department(u"J001001"_qs).from(on).insert(*c);
    test::TrainingRow("000001").score(90).cost(50.5).department(u"J001"_qs).from(on).insert(*c);
    test::TrainingRow("000002").cost(7).department(u"J002"_qs).from(QDate(2004, 1, 1)).insert(*c); // outside
    // Level 2 keeps rows down to the second level: the company total (code J), J001 and J001001.
    // J002's only record lies outside January 2005, so it has no row.
    training::summariseTrainingCosts(*c, QDate(2005, 1, 1), QDate(2005, 1, 31), 2);
    const data::ResultSet rs = c->select(data::Query(
        "SELECT 部门名称, 经费小计, 培训人数, 及格人数, 平均成绩, 部门级码 FROM 培训经费 ORDER BY 部门级码"));
    ASSERT_EQ(rs.rowCount(), 3);
    EXPECT_EQ(rs.text(0, 0), u"公司所有部门"_qs);
    EXPECT_EQ(rs.text(0, 5), u"J"_qs);
    // Names are indented with one space per level below the total.
    EXPECT_EQ(rs.text(1, 0), u" 行政部"_qs);
    EXPECT_EQ(rs.text(2, 0), u"  文秘科"_qs);
    for (int r : {0, 1}) {
        // Cost 100 + 50.5 = 150.5, since the record without a cost adds nothing; 3 trainees, 2 of
        // them passed, and the average is (80 + 90) / 2 = 85.
        EXPECT_DOUBLE_EQ(rs.value(r, 1).toNumber(), 150.5);
        EXPECT_EQ(rs.value(r, 2).toInteger(), 3);
        EXPECT_EQ(rs.value(r, 3).toInteger(), 2);
        EXPECT_DOUBLE_EQ(rs.value(r, 4).toNumber(), 85.0); // the 0 is not counted
    }
    EXPECT_EQ(rs.value(2, 2).toInteger(), 2);
    // J001001 has only the two records stored under it, and the score of 0 is again left out of
    // the average, giving 80.
    EXPECT_DOUBLE_EQ(rs.value(2, 4).toNumber(), 80.0);

    // The window shows the average with one decimal; the value stays a number.
    data::Query shown = training::trainingCostSummaryQuery();
    shown.append(u" ORDER BY 部门级码"_qs);
    const data::ResultSet window = c->select(shown);
    ASSERT_EQ(window.rowCount(), 3);
    EXPECT_EQ(window.text(0, 4), u"85.0"_qs);
    EXPECT_EQ(window.text(2, 4), u"80.0"_qs);
    EXPECT_EQ(window.text(0, 1), u"150.5"_qs);
    EXPECT_DOUBLE_EQ(window.value(0, 4).toNumber(), 85.0);

    // A period without records: the total row alone, zeros and no average.
    training::summariseTrainingCosts(*c, QDate(2000, 1, 1), QDate(2000, 1, 31), 3);
    const data::ResultSet none = c->select(data::Query("SELECT 部门名称, 培训人数, 平均成绩 FROM 培训经费"));
    ASSERT_EQ(none.rowCount(), 1);
    EXPECT_EQ(none.text(0, 0), u"公司所有部门"_qs);
    EXPECT_EQ(none.value(0, 1).toInteger(), 0);
    EXPECT_TRUE(none.value(0, 2).isNull());
}

// Two sessions summarise different periods at the same time, and each reads back only its own
// figures from the summary table.
TEST_F(Records, TwoClerksSummingUpAtOnceEachKeepTheirOwnFigures)
{
    test::TrainingRow("000001").cost(100).department(u"J001001"_qs).from(QDate(2005, 1, 10)).insert(*c);
    test::TrainingRow("000002").cost(7).department(u"J002"_qs).from(QDate(2004, 1, 10)).insert(*c);
    const auto figures = [](data::Connection &on) {
        data::Query q = training::trainingCostSummaryQuery();
        q.append(u" ORDER BY 部门级码"_qs);
        const data::ResultSet rs = on.select(q);
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.text(r, 0) + u'=' + QString::number(rs.value(r, 1).toNumber());
        return out;
    };
    auto a = inst.connect();
    auto b = inst.connect();
    // a sums January 2005 at level 2 (100 in J001001); b sums 2004 at level 1 (7 in J002).
    training::summariseTrainingCosts(*a, QDate(2005, 1, 1), QDate(2005, 1, 31), 2);
    training::summariseTrainingCosts(*b, QDate(2004, 1, 1), QDate(2004, 12, 31), 1);
    EXPECT_EQ(figures(*a), (QStringList{u"公司所有部门=100"_qs, u" 行政部=100"_qs, u"  文秘科=100"_qs}));
    EXPECT_EQ(figures(*b), (QStringList{u"公司所有部门=7"_qs, u" 生产部=7"_qs}));
}

TEST_F(Records, TheTrainingQueryDialogHandsOverOrLeavesNothing)
{
    test::TrainingRow("000001").name(u"张三").course(u"安全"_qs).cost(500).from(QDate(2005, 1, 3))
        .department(u"J001001"_qs).insert(*c);
    shell::AppContext &ctx = shell::appContext();
    {
        // With false, run hands the ordinary training query to the app context, where the result
        // window reads the requesting window, title and query.
        training::dlgTrainquery d(false);
        ASSERT_TRUE(d.load());
        d.run();
        EXPECT_EQ(ctx.requestingWindow, u"普通培训查询"_qs);
        EXPECT_EQ(ctx.queryTitle, u"培训记录查询"_qs);
        EXPECT_EQ(c->select(ctx.currentQuery).rowCount(), 1);
    }
    {
        training::dlgTrainquery d(true);
        ASSERT_TRUE(d.load());
        // In cost mode Combo1 is disabled.
        EXPECT_FALSE(d.findChild<QComboBox *>(u"Combo1"_qs)->isEnabled());
        // Only the start date is typed; the end date defaults to the fixture date 2005-02-10, as
        // the title shows.
        d.findChild<shell::DateBox *>(u"Text1"_qs)->setText(u"2005-01-01"_qs);
        d.run();
        EXPECT_EQ(ctx.requestingWindow, u"培训经费查询"_qs);
        EXPECT_EQ(ctx.queryTitle, u"2005-01-01至2005-02-10 培训经费查询"_qs);
        EXPECT_EQ(ctx.currentOrderBy, u" ORDER BY 部门级码"_qs);
        // Read where the result window reads it: the summary's work session.
        EXPECT_EQ(data::workSession(QString::fromUtf16(training::TrainingCostSession))->select(ctx.currentQuery).rowCount(),
                  2); // the total and 行政部 (一级部门)
    }
    {
        training::dlgTrainquery d(false);
        ASSERT_TRUE(d.load());
        // Rejecting clears the context's query even though the run above had set it, so no stale
        // query reaches the result window.
        d.reject();
        EXPECT_TRUE(ctx.currentQuery.sql().isEmpty());
    }
}

// --- rewards and punishments ----------------------------------------------------------------

TEST_F(Records, TheRewardQueryTakesTheDatesAndAnyOfTheTickedCategories)
{
    test::RewardRow("000001").on(QDate(2004, 5, 1)).kind(u"嘉奖"_qs).insert(*c);
    test::RewardRow("000001").on(QDate(2004, 8, 1)).kind(u"警告"_qs).insert(*c);
    test::RewardRow("000002").on(QDate(2005, 1, 1)).kind(u"记功"_qs).insert(*c);
    // The category text holds a quote and SQL syntax; it must be matched only as literal text.
    test::RewardRow("000002").on(QDate(2005, 1, 2)).kind(u"嘉奖' OR 1=1 --"_qs).insert(*c);
    // Categories are combined with OR, an empty list applies no category filter, and both dates
    // are inclusive.
    struct Case {
        QDate start, end;
        QStringList categories;
        int rows;
    } cases[] = {
        {QDate(2004, 1, 1), QDate(2005, 12, 31), {}, 4},
        {QDate(2004, 1, 1), QDate(2005, 12, 31), {u"嘉奖"_qs, u"记功"_qs}, 2},
        {QDate(2004, 6, 1), QDate(2005, 12, 31), {u"嘉奖"_qs}, 0},
        {QDate(2004, 5, 1), QDate(2004, 5, 1), {}, 1}, // inclusive
        {QDate(2004, 1, 1), QDate(2005, 12, 31), {u"嘉奖' OR 1=1 --"_qs}, 1},
    };
    // From 2004-06-01 no record is exactly 嘉奖: the plain one is dated earlier and the quoted one
    // is a different text, so the result is 0.
    for (const Case &k : cases)
        EXPECT_EQ(c->select(rewards::rewardQuery(k.start, k.end, k.categories)).rowCount(), k.rows)
            << k.categories.join(u',').toStdString();
}

TEST_F(Records, TheRewardQueryDialogWantsBothDatesOrNone)
{
    test::RewardRow("000001").on(QDate(2004, 5, 1)).kind(u"嘉奖"_qs).insert(*c);
    test::RewardRow("000002").on(QDate(2005, 1, 1)).kind(u"记功"_qs).insert(*c);
    shell::AppContext &ctx = shell::appContext();
    rewards::gldWPQuery d;
    ASSERT_TRUE(d.load());
    // Only the end date is given: run shows the date prompt, stays unaccepted and hands over no
    // query.
    d.endBox()->setText(u"2005-01-01"_qs);
    ui.expectBox(u"请输入日期");
    d.run();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_TRUE(ctx.currentQuery.sql().isEmpty());

    d.endBox()->clear();
    // With both dates cleared no date filter applies.
    d.run(); // both empty: every record
    EXPECT_EQ(c->select(ctx.currentQuery).rowCount(), 2);

    // A fresh dialog, once cancelled, clears the query that the run above left in the context.
    rewards::gldWPQuery cancelled;
    ASSERT_TRUE(cancelled.load());
    cancelled.reject();
    EXPECT_TRUE(ctx.currentQuery.sql().isEmpty());
}

TEST_F(Records, ARewardIsAddedForThePickedEmployeeAndChanged)
{
    test::RewardRow("000002").on(QDate(2004, 5, 1)).kind(u"嘉奖"_qs).insert(*c);
    rewards::frmRewardPunish w;
    EXPECT_EQ(w.listGrid()->rowCount(), 1);

    // The picker cancelled: nothing written.
    {
        ModalScript windows;
        // The employee picker is rejected, so addRecord writes nothing.
        windows.expect(u"dlgSelectperson"_qs, [](QWidget *) { return int(QDialog::Rejected); });
        w.addRecord();
    }
    EXPECT_EQ(rows("SELECT count(*) FROM 奖惩表").value(0, 0).toInteger(), 1);

    // Opened directly for 000001, so the picker is bypassed; the name box is filled from the
    // employee table.
    rewards::dlgRewardPunish d(u"000001"_qs, std::nullopt);
    ASSERT_TRUE(d.load());
    EXPECT_EQ(d.windowTitle(), u"新增奖惩记录 "_qs);
    EXPECT_EQ(d.findChild<QLineEdit *>(u"Text2"_qs)->text(), u"张三"_qs);
    auto *category = d.findChild<QComboBox *>(u"Combo1"_qs);
    EXPECT_GT(category->count(), 0); // the categories of the code table
    category->setEditText(u"记功"_qs);
    d.findChild<QPlainTextEdit *>(u"Text5"_qs)->setPlainText(u"抢修设备"_qs);
    d.save();
    EXPECT_EQ(ui.messages.back().text, u"新增奖惩记录完成！"_qs);
    const data::ResultSet rs =
        rows("SELECT 员工编号, 奖惩类别, 奖惩日期, 次数, 提案人 FROM 奖惩表 WHERE 奖惩说明 = '抢修设备'");
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.text(0, 0), u"000001"_qs);
    EXPECT_EQ(rs.text(0, 1), u"记功"_qs);
    // No date was entered, so the record takes the fixture date 2005-02-10.
    EXPECT_EQ(rs.value(0, 2).toDate(), QDate(2005, 2, 10));
    EXPECT_EQ(rs.value(0, 3).toInteger(), 1); // the table's default
    EXPECT_EQ(rs.text(0, 4), QString());       // an empty proposer stays an empty text

    // Reloading over the whole span brings the new record into the list, giving two rows.
    w.showWholeSpan();
    EXPECT_EQ(w.listGrid()->rowCount(), 2);
}

} // namespace
