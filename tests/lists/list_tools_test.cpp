/*
 * Tests the list tools behind the browse and query windows: header and dialog sorting, the columns
 * each tool offers, stored column visibility, row finding, the employee picker and period ranges.
 * Most tests reset the shared application context first. applyHeaderSort, sizeColumnArrays and the
 * period helpers read and write its order text, column arrays, rights and period fields, so
 * leftovers from one test would change the next. Database tests build a TestInstallation, connect
 * to it and insert rows through the row builders before calling the tool. Expected orderings pass
 * through test::orderingText before they are compared.
 */
#include "archive/employee_list.h"
#include "lists/list_tools.h"
#include "lists/test_windows.h"
#include "data/connection.h"
#include "data/dates.h"
#include "shell/app_context.h"
#include "shell/list_grid_model.h"
#include "support/engines.h"
#include "support/row_builders.h"
#include "support/test_installation.h"
#include "support/window_fixture.h"

#include <gtest/gtest.h>

using namespace pelora;
using lists::FindOptions;

namespace {

// --- header sort and sort dialog ------------------------------------------------------

TEST(HeaderSort, EachClickOnAColumnTurnsItsDirection)
{
    // Resetting clears the column arrays and the current order, so the clicks below start from a
    // known state.
    shell::resetAppContext();
    shell::AppContext &ctx = shell::appContext();
    // Sizing sets every direction flag to false (the StoredChoice test checks this). So the first
    // click on column 1 flips it to descending, the second back to ascending and the third to
    // descending again.
    lists::sizeColumnArrays(ctx, QString::fromUtf16(windows::Contract), 3);
    const QString window = QString::fromUtf16(windows::Contract);
    QStringList orders;
    for (int click = 0; click < 3; ++click) {
        ASSERT_TRUE(lists::applyHeaderSort(ctx, window, 1, u"姓名"_qs));
        // currentOrderBy is replaced by each click, not appended to, so one entry is kept per
        // click.
        orders << ctx.currentOrderBy;
    }
    EXPECT_EQ(orders, (QStringList{test::orderingText(" ORDER BY 姓名 COLLATE pinyin desc"),
                                   test::orderingText(" ORDER BY 姓名 COLLATE pinyin"),
                                   test::orderingText(" ORDER BY 姓名 COLLATE pinyin desc")}));

    // Each column keeps its own direction until the arrays are sized again.
    ASSERT_TRUE(lists::applyHeaderSort(ctx, window, 0, u"合同编号"_qs));
    // Column 0 has its own flag, still false, so its first click gives desc. Column 1 then goes on
    // from its third click (desc) to ascending.
    EXPECT_EQ(ctx.currentOrderBy, test::orderingText(u" ORDER BY 合同编号 COLLATE pinyin desc"_qs));
    ASSERT_TRUE(lists::applyHeaderSort(ctx, window, 1, u"姓名"_qs));
    EXPECT_EQ(ctx.currentOrderBy, test::orderingText(u" ORDER BY 姓名 COLLATE pinyin"_qs));
    // Sizing again resets every flag, so column 1 starts over at desc.
    lists::sizeColumnArrays(ctx, window, 3);
    ASSERT_TRUE(lists::applyHeaderSort(ctx, window, 1, u"姓名"_qs));
    EXPECT_EQ(ctx.currentOrderBy, test::orderingText(u" ORDER BY 姓名 COLLATE pinyin desc"_qs));

    // A column beyond the sized arrays still sorts.
    ASSERT_TRUE(lists::applyHeaderSort(ctx, window, 7, u"备注"_qs));
    // Index 7 lies past the three sized flags, yet the call succeeds and behaves like a fresh
    // column: it gives a descending order.
    EXPECT_EQ(ctx.currentOrderBy, test::orderingText(u" ORDER BY 备注 COLLATE pinyin desc"_qs));
}

TEST(HeaderSort, QualifiesTheNamesTheWindowsJoinMakesAmbiguous)
{
    using namespace windows;
    // Each case gives a window, the query title (empty where the window does not use it), the
    // clicked column and the expected order.
    const struct {
        const char16_t *window;
        const char *title;
        const char *column;
        const char *orderBy; // after the first click (descending)
    } cases[] = {
        {Browse, "", "部门级码", " ORDER BY 基本表.部门级码 COLLATE pinyin desc"},
        {Browse, "", "员工编号", " ORDER BY 员工编号 COLLATE pinyin desc"},
        {ChangeBrowse, "", "部门级码", " ORDER BY 部门级码 COLLATE pinyin desc"},
        {BankAccount, "", "员工编号", " ORDER BY 工资表.员工编号 COLLATE pinyin desc"},
        {RewardPunish, "", "员工编号", " ORDER BY 奖惩表.员工编号 COLLATE pinyin desc"},
        {Train, "", "员工编号", " Order By 培训管理.员工编号 COLLATE pinyin desc"},
        {Train, "", "ID", " Order By 培训管理.ID COLLATE pinyin desc"},
        {Salary, "", "部门名称", " ORDER BY 部门表.部门名称 COLLATE pinyin desc"},
        {Query, "员工档案查询", "学历", " ORDER BY 基本表.学历 COLLATE pinyin desc"},
        {Query, "2024-01-01~2024-01-31 内部调动人员", "姓名", " ORDER BY 调动记录.姓名 COLLATE pinyin desc"},
        {Query, "合同查询", "部门级码", " ORDER BY 合同表.部门级码 COLLATE pinyin desc"},
        {Query, "查询未签合同员工", "员工编号", " ORDER BY 基本表.员工编号 COLLATE pinyin desc"},
        {Query, "培训记录查询", "员工姓名", " ORDER BY 培训管理.员工姓名 COLLATE pinyin desc"},
        {Query, "奖惩查询", "部门名称", " ORDER BY 部门表.部门名称 COLLATE pinyin desc"},
        {Query, "生日提醒", "员工编号", " ORDER BY 员工编号 COLLATE pinyin desc"},
        // A name that is no plain name is quoted.
        {ChangeBrowse, "", "期限(年)", " ORDER BY \"期限(年)\" COLLATE pinyin desc"},
    };
    // The context is reset for each case, so every click is the first on column 0 and always gives
    // desc.
    for (const auto &c : cases) {
        shell::resetAppContext();
        shell::AppContext &ctx = shell::appContext();
        // For the Query window only the title differs, and it picks the table that qualifies the
        // name. For example, 学历 under 员工档案查询 becomes 基本表.学历, while 生日提醒 leaves 员工编号 bare.
        ctx.queryTitle = QString::fromUtf8(c.title);
        ASSERT_TRUE(lists::applyHeaderSort(ctx, QString::fromUtf16(c.window), 0, QString::fromUtf8(c.column)))
            << c.title;
        EXPECT_EQ(ctx.currentOrderBy, test::orderingText(QString::fromUtf8(c.orderBy))) << c.column << " " << c.title;
    }

    // The training cost summary is not sorted by its headers.
    shell::resetAppContext();
    // A title containing 培训经费查询 marks the cost summary, whose headers do not sort.
    shell::appContext().queryTitle = u"2024-01-01至2024-12-31 培训经费查询"_qs;
    shell::appContext().currentOrderBy = u" ORDER BY 部门级码"_qs;
    EXPECT_FALSE(lists::applyHeaderSort(shell::appContext(), QString::fromUtf16(Query), 0, u"部门名称"_qs));
    EXPECT_EQ(shell::appContext().currentOrderBy, u" ORDER BY 部门级码"_qs);
}

TEST(SortDialog, OrdersByTheChosenColumnsQualifiedForTheRequester)
{
    // Four choice slots, as in the dialog; an empty string means no column was chosen in that
    // slot.
    const struct {
        const char *requester;
        QStringList choices;
        const char *orderBy;
    } cases[] = {
        {"人事管理", {"员工编号", "", "姓名", "年龄"}, " ORDER BY 基本表.员工编号 COLLATE pinyin,基本表.姓名 COLLATE pinyin,年龄 COLLATE pinyin"},
        {"人事管理", {"年龄", "年龄", "", ""}, " ORDER BY 年龄 COLLATE pinyin,年龄 COLLATE pinyin"},
        {"合同查询", {"部门名称", "员工编号", "部门级码", ""}, " ORDER BY 部门表.部门级码 COLLATE pinyin,合同表.员工编号 COLLATE pinyin,基本表.部门级码 COLLATE pinyin"},
        {"普通培训查询", {"员工编号", "", "", ""}, " ORDER BY 培训管理.员工编号 COLLATE pinyin"},
        {"奖惩查询", {"员工编号", "", "", ""}, " ORDER BY 奖惩表.员工编号 COLLATE pinyin"},
        {"人事变动查询", {"员工编号", "", "", ""}, " ORDER BY 调动记录.员工编号 COLLATE pinyin"},
        {"生日提醒", {"员工编号", "姓名", "", ""}, " ORDER BY 员工编号 COLLATE pinyin,姓名 COLLATE pinyin"},
        {"人事管理", {"", "", "", ""}, ""},
    };
    // Empty slots are skipped, a repeated column is kept twice, and all-empty choices give an
    // empty text. The requester decides the qualification; under 合同查询, for example, 部门名称 orders by
    // 部门表.部门级码.
    for (const auto &c : cases)
        EXPECT_EQ(lists::sortDialogOrderBy(QString::fromUtf8(c.requester), c.choices),
                  test::orderingText(QString::fromUtf8(c.orderBy)))
            << c.requester;
}

// --- what the tools offer -----------------------------------------------------------------

TEST(OfferedColumns, FollowTheRequesterTable)
{
    using lists::ListTool;
    shell::resetAppContext();
    const QStringList target{"甲", "乙"};
    // Counts how often a tool asks the window for its own columns.
    int asked = 0;
    const auto targetColumns = [&] {
        ++asked;
        return target;
    };
    // The column chooser for 人事管理 takes the window's columns from the callback, which raises asked
    // to 1.
    EXPECT_EQ(lists::offeredColumns(ListTool::ColumnChooser, u"人事管理"_qs, targetColumns), target);
    // The find dialog for 奖惩查询 uses a fixed list and never calls the callback, so asked stays at
    // 1.
    EXPECT_EQ(lists::offeredColumns(ListTool::FindDialog, u"奖惩查询"_qs, targetColumns),
              (QStringList{"员工编号", "姓名", "部门名称", "奖惩日期", "奖惩类别", "次数", "提案人", "事件发生日期",
                           "奖惩说明"}));
    EXPECT_EQ(asked, 1) << "a fixed list does not ask the window";

    // The sort dialog for 人事管理 offers a fixed list of 29 columns, from 员工编号 to 是否转正.
    const QStringList sortColumns = lists::offeredColumns(ListTool::SortDialog, u"人事管理"_qs, targetColumns);
    EXPECT_EQ(sortColumns.size(), 29);
    EXPECT_EQ(sortColumns.front(), u"员工编号"_qs);
    EXPECT_EQ(sortColumns.back(), u"是否转正"_qs);

    // The chooser for 变动管理 offers 11 columns and ends with 部门级码.
    const QStringList change = lists::offeredColumns(ListTool::ColumnChooser, u"变动管理"_qs, targetColumns);
    EXPECT_EQ(change.size(), 11);
    EXPECT_EQ(change.back(), u"部门级码"_qs);

    // The contract salaries only for those who may see salaries.
    const auto contract = [&](ListTool tool) {
        return lists::offeredColumns(tool, u"合同管理"_qs, targetColumns);
    };
    // Without rights the contract chooser has 15 columns, and the find list leaves out 转正工资.
    EXPECT_EQ(contract(ListTool::ColumnChooser).size(), 15);
    EXPECT_FALSE(contract(ListTool::FindDialog).contains(u"转正工资"_qs));
    // SalaryRight or BrowseRight, each on its own, adds two columns (15 to 17). 试用期工资 lands at
    // index 12, 部门级码 stays last and the find list then ends with 备注.
    for (int right : {shell::SalaryRight, shell::BrowseRight}) {
        shell::resetAppContext();
        shell::appContext().userRights[right] = true;
        const QStringList chooser = contract(ListTool::ColumnChooser);
        EXPECT_EQ(chooser.size(), 17);
        EXPECT_EQ(chooser.indexOf(u"试用期工资"_qs), 12);
        EXPECT_EQ(chooser.back(), u"部门级码"_qs);
        EXPECT_EQ(contract(ListTool::FindDialog).back(), u"备注"_qs);
    }
    // Rights set in the loop would otherwise stay in the shared context for later tests.
    shell::resetAppContext();
}

TEST(OfferedColumns, TheCostSummarySortsByTheColumnsOfItsTable)
{
    // The column callback is empty here, so the summary's six sort columns come from its table in
    // the installation, not from the window.
    test::TestInstallation inst;
    EXPECT_EQ(lists::offeredColumns(lists::ListTool::SortDialog, u"培训经费查询"_qs, {}),
              (QStringList{"部门名称", "经费小计", "培训人数", "及格人数", "平均成绩", "部门级码"}));
    // targetWindow maps a requester to its window name; an unknown requester gives an empty
    // string.
    EXPECT_EQ(lists::targetWindow(u"培训经费查询"_qs), QString::fromUtf16(windows::Query));
    EXPECT_EQ(lists::targetWindow(u"人事管理"_qs), QString::fromUtf16(windows::Browse));
    EXPECT_TRUE(lists::targetWindow(u"没有这个窗口"_qs).isEmpty());
}

// --- stored column choices ------------------------------------------------------------------

class StoredChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell::resetAppContext();
        // Each test gets a fresh installation, so stored choices never carry over between tests.
        c = inst.connect();
    }
    test::TestInstallation inst;
    std::unique_ptr<data::Connection> c;
};

TEST_F(StoredChoice, IsReadBackAsStoredAndOnlyTrueShowsAColumn)
{
    // Thirty-three flags for personbrowse, three of them cleared, are stored and then read back
    // unchanged.
    std::vector<bool> chosen(33, true);
    chosen[1] = chosen[14] = chosen[32] = false;
    lists::storeColumnChoice(*c, u"personbrowse"_qs, chosen);
    EXPECT_EQ(lists::readColumnChoice(*c, u"personbrowse"_qs, 33), chosen);

    c->execute(data::Query("UPDATE visibledTable SET w3 = NULL WHERE wname = 'personbrowse'"));
    chosen[3] = false;
    // A NULL flag reads back as false, so only a stored true shows a column.
    EXPECT_EQ(lists::readColumnChoice(*c, u"personbrowse"_qs, 33), chosen) << "an empty flag hides its column";

    // The employee browse window sizes its arrays from the stored row.
    shell::AppContext &ctx = shell::appContext();
    // Five true flags are preset to show that sizing replaces them with 33 false ones.
    ctx.columnSortDescending.assign(5, true);
    // For the employee browse window, visibility comes from the stored personbrowse row.
    lists::sizeColumnArrays(ctx, QString::fromUtf16(windows::Browse), 33);
    EXPECT_EQ(ctx.columnVisibility, chosen);
    EXPECT_EQ(ctx.columnSortDescending, std::vector<bool>(33, false));
    // The Query window has no stored row here, so all 4 columns are visible.
    lists::sizeColumnArrays(ctx, QString::fromUtf16(windows::Query), 4);
    EXPECT_EQ(ctx.columnVisibility, std::vector<bool>(4, true));
}

TEST_F(StoredChoice, FlagsBeyondTheListKeepTheirValues)
{
    // w11 and w12 are preset. Storing 11 flags writes only w0 to w10, so reading 13 returns those
    // two as they were.
    c->execute(data::Query("UPDATE visibledTable SET w11 = ?, w12 = ? WHERE wname = 'changebrowse'", {false, true}));
    std::vector<bool> chosen(11, false);
    chosen[0] = true;
    lists::storeColumnChoice(*c, u"changebrowse"_qs, chosen);
    const std::vector<bool> all = lists::readColumnChoice(*c, u"changebrowse"_qs, 13);
    EXPECT_EQ(std::vector<bool>(all.begin(), all.begin() + 11), chosen);
    EXPECT_FALSE(all[11]);
    EXPECT_TRUE(all[12]);
    // More list columns than the table keeps: the extra flags are not stored.
    lists::storeColumnChoice(*c, u"changebrowse"_qs, std::vector<bool>(40, true));
    EXPECT_EQ(lists::readColumnChoice(*c, u"changebrowse"_qs, 33), std::vector<bool>(33, true));
}

TEST_F(StoredChoice, AMissingRowShowsAllAndIsWrittenAgain)
{
    c->execute(data::Query("DELETE FROM visibledTable WHERE wname = 'changebrowse'"));
    // With the row deleted, reading gives as many true flags as were asked for, and storing
    // creates the row again.
    EXPECT_EQ(lists::readColumnChoice(*c, u"changebrowse"_qs, 3), std::vector<bool>(3, true));
    lists::storeColumnChoice(*c, u"changebrowse"_qs, {true, false, true});
    EXPECT_EQ(lists::readColumnChoice(*c, u"changebrowse"_qs, 3), (std::vector<bool>{true, false, true}));
}

// --- finding -------------------------------------------------------------------------------------

// Three rows: a number, a name, a note that may be empty and a department.
data::ResultSet findRows()
{
    using data::Kind;
    // One text column for each of number, name, note and department.
    data::ResultSetBuilder b({{u"员工编号"_qs, Kind::Text, {}, {}},
                              {u"姓名"_qs, Kind::Text, {}, {}},
                              {u"备注"_qs, Kind::Text, {}, {}},
                              {u"部门名称"_qs, Kind::Text, {}, {}}});
    const char *rows[][4] = {{"0001", "张三", nullptr, "销售部"},
                             {"0002", "李四", "A B", "生产部"},
                             {"0003", "王五", "ABC", "销售部二组"}};
    for (const auto &r : rows) {
        for (const char *cell : r)
            cell ? b.addText(QString::fromUtf8(cell)) : b.addNull();
        b.endRow();
    }
    return b.take();
}

TEST(Find, RowTextsAndMatches)
{
    // findRow searches through the grid model, not the raw result set.
    shell::ListGridModel model;
    model.setResultSet(findRows());
    // from is the first row searched; row is the expected index, or -1 when no row matches.
    const struct {
        const char *text;
        const char *column; // empty: all columns
        bool whole;
        int from;
        int row;
    } cases[] = {
        {"销售部", "", false, 0, 0},
        {"销售部", "", false, 1, 2},
        {"销售部", "", true, 1, -1},      // only part of 销售部二组
        {"0001", "", true, 0, 0},         // whole value of the first column
        {"销售部二组", "", true, 0, 2},   // whole value of the last column
        {"销售", "", true, 0, -1},        // a part is no whole value
        {"四 A", "", false, 0, 1},        // the row text runs on over the columns
        {"abc", "", false, 0, -1},        // case counts
        {"", "", false, 1, 1},            // an empty text matches the first row searched
        {"", "备注", false, 0, 1},        // ... but never an empty value
        {"A", "备注", true, 0, 1},        // a word of a value
        {"A", "备注", false, 2, 2},
        {"A", "姓名", false, 0, -1},
        {"0002", "职位", false, 0, -1},   // a column the list does not have
        {"0001", "", false, 3, -1},       // past the end
    };
    for (const auto &c : cases) {
        FindOptions o;
        o.text = QString::fromUtf8(c.text);
        // Leaving column unset searches all columns.
        if (*c.column)
            o.column = QString::fromUtf8(c.column);
        o.wholeWord = c.whole;
        // findRow returns the first matching row at or after from.
        EXPECT_EQ(lists::findRow(model, o, c.from), c.row)
            << "\"" << c.text << "\" in " << (*c.column ? c.column : "所有列") << " from " << c.from;
    }
    FindOptions whole;
    whole.text = u"x"_qs;
    whole.wholeWord = true;
    // In whole-word mode the search text gets one space on each side, so "x" becomes " x ".
    EXPECT_EQ(lists::findSearchText(whole), u" x "_qs);
}

// --- the employee picker --------------------------------------------------------------------------

class Picker : public ::testing::Test {
protected:
    void SetUp() override
    {
        c = inst.connect();
        // Seven employees are inserted out of number order, each with a status, a confirmed flag
        // and an optional contract.
        const struct {
            const char *no, *name, *status;
            bool regular;
            bool contract;
        } people[] = {
            {"0004", "赵六", "退休", true, false},     {"0001", "张三", "在职", true, true},
            {"0003", "王五", "请辞", false, false},    {"0002", "李四", "在职", false, false},
            {"0005", "Smith", "在职", false, true},   {"0006", "钱七", "在职", true, false},
            {"0007", "孙八", "病假", false, false},
        };
        for (const auto &p : people) {
            const QString no = QString::fromLatin1(p.no);
            test::EmployeeRow(no).name(p.name).status(p.status).confirmed(p.regular).insert(*c);
            if (p.contract)
                test::ContractRow(no).number(QStringLiteral("C") + no).name(p.name).insert(*c);
        }
    }
    QStringList numbers(const char *mode)
    {
        QStringList out;
        // Keeps only the numbers, in the order readPickerEntries returns them.
        for (const lists::PickerEntry &e : lists::readPickerEntries(*c, QString::fromUtf8(mode)))
            out << e.number;
        return out;
    }
    test::TestInstallation inst;
    std::unique_ptr<data::Connection> c;
};

TEST_F(Picker, ListsWhomTheOperationAllows)
{
    const struct {
        const char *mode;
        QStringList numbers;
    } cases[] = {
        {"档案维护", {"0001", "0002", "0003", "0004", "0005", "0006", "0007"}},
        {"调动", {"0001", "0002", "0003", "0004", "0005", "0006", "0007"}},
        {"离职", {"0001", "0002", "0005", "0006"}},
        {"复职", {"0003", "0004"}},
        {"新签合同", {"0002", "0006"}},
        {"转正", {"0002", "0003", "0005", "0007"}},
    };
    // Each mode's list comes back sorted by number. 离职 keeps the 在职 staff (0001, 0002, 0005 and
    // 0006). 复职 keeps the 请辞 and 退休 staff. 新签合同 keeps 在职 staff without a contract. 转正 keeps
    // everyone not confirmed, whatever their status.
    for (const auto &m : cases)
        EXPECT_EQ(numbers(m.mode), m.numbers) << m.mode;

    const auto entries = lists::readPickerEntries(*c, u"离职"_qs);
    // The number is padded to ten characters before the name: "0001" plus six spaces, then 张三.
    EXPECT_EQ(entries.front().text, u"0001      张三"_qs);
    EXPECT_EQ(entries.front().name, u"张三"_qs);
}

TEST_F(Picker, ReinstatementWithoutLeaveKindsUsesTheFourLeaveLibraries)
{
    c->execute(data::Query("DELETE FROM 离职类别表"));
    // With the leave-kind table empty, reinstatement falls back to four fixed kinds.
    EXPECT_EQ(lists::reinstatementKinds(*c), (QStringList{"请辞", "退休", "停薪留职", "外调"}));
    EXPECT_EQ(numbers("复职"), (QStringList{"0003", "0004"}));
    // Once the table has a row, its kinds replace that fallback, so only 0007 (病假) can be
    // reinstated.
    test::CodeRow(QStringLiteral("离职类别表"), QStringLiteral("01"), QStringLiteral("病假")).insert(*c);
    EXPECT_EQ(numbers("复职"), QStringList{"0007"});
}

TEST(PickerEntries, TheFirstEntryContainingTheTypedText)
{
    const std::vector<lists::PickerEntry> entries = {
        {"0100", "SMITH", lists::pickerEntryText("0100", "SMITH")},
        {"1001", "张三", lists::pickerEntryText("1001", "张三")},
        {"1002", "王五", lists::pickerEntryText("1002", "王五")},
    };
    // firstEntryContaining matches a substring of each entry's text: "00" first occurs in entry 0,
    // "02" only in 1002's text, and the search is case-sensitive, so "smith" misses "SMITH".
    EXPECT_EQ(lists::firstEntryContaining(entries, u"00"_qs), 0);
    EXPECT_EQ(lists::firstEntryContaining(entries, u"张"_qs), 1);
    EXPECT_EQ(lists::firstEntryContaining(entries, u"02"_qs), 2);
    EXPECT_EQ(lists::firstEntryContaining(entries, u"smith"_qs), -1);
    EXPECT_EQ(lists::firstEntryContaining(entries, u"9"_qs), -1);
}

// --- periods -------------------------------------------------------------------------------------------

class Periods : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Today is pinned to 2024-03-10 for the date defaults. TearDown clears the pin again.
        test::resetSharedState(QDate(2024, 3, 10));
        c = inst.connect();
        test::EmployeeRow("0001").name(u"张三").insert(*c);
    }
    void TearDown() override { test::resetSharedState(); }
    test::TestInstallation inst;
    std::unique_ptr<data::Connection> c;
};

TEST_F(Periods, AlldateSpansTheWindowsDatesOrLeavesThePeriod)
{
    shell::AppContext &ctx = shell::appContext();
    ctx.periodStart = QDate(2020, 1, 1);
    ctx.periodEnd = QDate(2020, 12, 31);
    using namespace windows;
    // With no dated rows yet, alldate returns false and leaves the context's period alone.
    for (const char16_t *w : {Contract, Train, RewardPunish}) {
        EXPECT_FALSE(lists::alldate(*c, ctx, QString::fromUtf16(w)));
        EXPECT_EQ(ctx.periodStart, QDate(2020, 1, 1));
        EXPECT_EQ(ctx.periodEnd, QDate(2020, 12, 31));
    }
    for (const char *d : {"2023-05-01", "2021-02-03", "2022-11-30"})
        test::RewardRow("0001").on(d).insert(*c);
    // The three reward dates, inserted out of order, span from the earliest (2021-02-03) to the
    // latest (2023-05-01).
    EXPECT_TRUE(lists::alldate(*c, ctx, QString::fromUtf16(RewardPunish)));
    EXPECT_EQ(ctx.periodStart, QDate(2021, 2, 3));
    EXPECT_EQ(ctx.periodEnd, QDate(2023, 5, 1));
    EXPECT_FALSE(lists::alldate(*c, ctx, QString::fromUtf16(Browse))) << "a window without dates";
}

TEST_F(Periods, ThePeriodPickerStartsAtTheJournalForTheChangeBrowse)
{
    shell::AppContext &ctx = shell::appContext();
    ctx.periodStart = QDate(2020, 1, 1);
    ctx.periodEnd = QDate(2020, 12, 31);
    // With no change records, the picker ends today (2024-03-10) and starts 2024-02-09, 30 days
    // earlier. The context's 2020 period is ignored.
    lists::Period p = lists::periodPickerStart(ctx, u"变动管理"_qs);
    EXPECT_EQ(p.start, QDate(2024, 2, 9));
    EXPECT_EQ(p.end, QDate(2024, 3, 10));

    for (const char *d : {"2019-07-01", "2018-01-15"})
        test::ChangeRecordRow("0001").on(d).number(d).insert(*c);
    // With records, the picker spans the earliest to the latest record date instead.
    p = lists::periodPickerStart(ctx, u"变动管理"_qs);
    EXPECT_EQ(p.start, QDate(2018, 1, 15));
    EXPECT_EQ(p.end, QDate(2019, 7, 1));

    // Every other requester starts from the context's period, unchanged.
    for (const char *requester : {"合同管理", "培训管理", "奖惩管理", "人事变动查询", "人事查询"}) {
        p = lists::periodPickerStart(ctx, QString::fromUtf8(requester));
        EXPECT_EQ(p.start, QDate(2020, 1, 1)) << requester;
        EXPECT_EQ(p.end, QDate(2020, 12, 31)) << requester;
    }
}

// --- orderings the database accepts -------------------------------------------------------------------

TEST(Orderings, TheDatabaseTakesTheQualifiedOrderings)
{
    test::TestInstallation inst;
    auto c = inst.connect();
    const data::Query list = archive::employeeListQuery(u"在职"_qs, {}, {});
    // Each run appends one ordering to a copy of the employee list query. A rejected ordering
    // throws data::DbError.
    const auto run = [&](const QString &orderBy) {
        data::Query q = list;
        q.append(orderBy);
        c->select(q);
    };
    shell::resetAppContext();
    shell::AppContext &ctx = shell::appContext();
    // Nothing is sized after the reset, yet column 27 sorts. Under Browse, 部门级码 is qualified as
    // 基本表.部门级码.
    ASSERT_TRUE(lists::applyHeaderSort(ctx, QString::fromUtf16(windows::Browse), 27, u"部门级码"_qs));
    EXPECT_NO_THROW(run(ctx.currentOrderBy));
    EXPECT_NO_THROW(run(lists::sortDialogOrderBy(u"人事管理"_qs, {"部门名称", "部门名称", "姓名", "员工编号"})));
    // The server takes the name of the one output column; the file needs its table.
    if (test::currentEngine() == test::Engine::File) {
        EXPECT_THROW(run(u" ORDER BY 部门级码"_qs), data::DbError) << "the name both tables have needs its table";
    }
}

} // namespace
