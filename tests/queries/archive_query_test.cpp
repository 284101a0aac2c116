/*
 * Checks the archive query builder against the QueryArchive fixture. archiveCondition turns an
 * ArchiveConditions value into either a bound data::Query or a ConditionProblem that names a row,
 * a text and a title. archiveQuery wraps that condition in the full select, with or without the
 * salary columns. Most tests start from startingConditions(), change one part, and compare the
 * sorted employee numbers that numbersFor lists. The expected lists follow from the fixture's
 * table of employees.
 */
#include "query_fixture.h"

#include "queries/archive_query.h"

#include <gtest/gtest.h>

#include <variant>

using namespace pelora;
using namespace pelora::queries;

namespace {

// Sorted so that it compares equal to what numbersOf returns, which is sorted too; the order
// written in a test does not matter.
QStringList list(std::initializer_list<const char *> numbers)
{
    QStringList out;
    for (const char *n : numbers)
        out << QString::fromLatin1(n);
    out.sort();
    return out;
}

class ArchiveQuery : public test::QueryArchive {};

TEST_F(ArchiveQuery, WithoutConditionsEveryEmployeeOfTheJoinIsListed)
{
    // Not 000006 (no salary row), 000007 (an education 学历表 does not know),
    // 000008 (no department).
    EXPECT_EQ(numbersFor(startingConditions()), list({"000001", "000002", "000003", "000004", "000005", "000009"}));
}

TEST_F(ArchiveQuery, TheResultHasTheSalaryColumnsOnlyWhenAsked)
{
    const QStringList with = c->select(archiveQuery({}, true)).columnNames();
    const QStringList without = c->select(archiveQuery({}, false)).columnNames();
    // The flag adds 44 − 38 = 6 columns, the six salary names checked below.
    EXPECT_EQ(with.size(), 44);
    EXPECT_EQ(without.size(), 38);
    EXPECT_EQ(with.front(), u"部门名称"_qs);
    EXPECT_EQ(with[3], u"曾用名"_qs);
    EXPECT_EQ(with.back(), u"公积金帐号"_qs);
    for (const char16_t *salary : {u"基本工资", u"岗位工资", u"级别工资", u"其它补贴", u"核算", u"工资级别"}) {
        EXPECT_TRUE(with.contains(QString::fromUtf16(salary)));
        EXPECT_FALSE(without.contains(QString::fromUtf16(salary)));
    }
    // Without the salary columns, the bank column is fourth from the end.
    EXPECT_EQ(without[without.size() - 4], u"代发银行"_qs);
}

TEST_F(ArchiveQuery, StatesAndLeaveKinds)
{
    // 在职 lists the three in service. 所有 lists everyone with a state, 000003 (外调) included although
    // only 请辞 is ticked, and leaves out 000009, whose state is null. 离职 lists only the ticked
    // kinds. 停薪留职 carries the trailing space its check box shows in the dialog, and no employee
    // has that state, so nothing is listed.
    struct Case {
        const char16_t *state;
        QStringList kinds;
        QStringList expected;
    } cases[] = {
        {u"在职", {u"请辞"_qs}, list({"000001", "000002", "000005"})},
        {u"所有", {u"请辞"_qs}, list({"000001", "000002", "000003", "000004", "000005"})},
        {u"离职", {u"外调"_qs}, list({"000003"})},
        {u"离职", {u"请辞"_qs, u"外调"_qs}, list({"000003", "000004"})},
        {u"离职", {u"停薪留职 "_qs}, {}},
        // Any other text asks for no state.
        {u"休假", {u"请辞"_qs}, list({"000001", "000002", "000003", "000004", "000005", "000009"})},
    };
    for (const Case &k : cases) {
        ArchiveConditions cond = startingConditions();
        // State and kinds are replaced together; every other condition stays as the dialog starts.
        cond.state = QString::fromUtf16(k.state);
        cond.leaveKinds = k.kinds;
        EXPECT_EQ(numbersFor(cond), k.expected) << QString::fromUtf16(k.state).toStdString();
    }
}

TEST_F(ArchiveQuery, NoLeaveKindTickedIsRefusedWhateverTheState)
{
    ArchiveConditions cond = startingConditions();
    cond.state = u"在职"_qs;
    // An empty kind list is refused even when the state is 在职.
    cond.leaveKinds.clear();
    auto built = archiveCondition(cond, true);
    ASSERT_TRUE(std::holds_alternative<ConditionProblem>(built));
    EXPECT_EQ(std::get<ConditionProblem>(built).text, u"选择离职种类,可复选或单选。"_qs);
    EXPECT_EQ(std::get<ConditionProblem>(built).title, u"查询"_qs);
}

TEST_F(ArchiveQuery, DepartmentScopesGoByTheDepartmentPickedNotByItsName)
{
    // J001 with subdepartments takes 000001 and 000009 of J001 and 000002 of J001001; without them
    // only the first two. ExceptDepartment drops only J001's own members, so 000002 stays, while
    // ExceptSubtree drops J001001 too. Of the two departments named 办公室, J002001 holds 000004 and
    // J001001 holds 000002, so matching by name would list both.
    struct Case {
        const char *code;
        const char16_t *name;
        DepartmentScope scope;
        QStringList expected;
    } cases[] = {
        {"J001", u"行政部", DepartmentScope::WithSubdepartments, list({"000001", "000002", "000009"})},
        {"J001", u"行政部", DepartmentScope::WithoutSubdepartments, list({"000001", "000009"})},
        {"J001", u"行政部", DepartmentScope::ExceptDepartment, list({"000002", "000003", "000004", "000005"})},
        {"J001", u"行政部", DepartmentScope::ExceptSubtree, list({"000003", "000004", "000005"})},
        // Two departments are named 办公室: only the one picked counts.
        {"J002001", u"办公室", DepartmentScope::WithoutSubdepartments, list({"000004"})},
        {"J002001", u"办公室", DepartmentScope::ExceptDepartment,
         list({"000001", "000002", "000003", "000005", "000009"})},
        // The company itself always takes its whole tree.
        {"J", u"测试公司", DepartmentScope::ExceptSubtree,
         list({"000001", "000002", "000003", "000004", "000005", "000009"})},
    };
    for (const Case &k : cases) {
        ArchiveConditions cond = startingConditions();
        // Code and name are both set, as the picker leaves them; the expected lists show that the
        // code decides.
        cond.departmentCode = QString::fromLatin1(k.code);
        cond.departmentName = QString::fromUtf16(k.name);
        cond.scope = k.scope;
        EXPECT_EQ(numbersFor(cond), k.expected) << k.code << " scope " << int(k.scope);
    }
}

TEST_F(ArchiveQuery, PostSexAndEducationRangeInEitherOrder)
{
    ArchiveConditions cond = startingConditions();
    // Only 000002 and 000004 are 女 among the six the join keeps.
    cond.sex = u"女"_qs;
    EXPECT_EQ(numbersFor(cond), list({"000002", "000004"}));

    cond = startingConditions();
    // A single education matches that education alone. 000001 is 大学本科; 000006 is too, but has no
    // salary row.
    cond.educationFrom = Education{u"大学本科"_qs, u"03"_qs};
    EXPECT_EQ(numbersFor(cond), list({"000001"}));
    // The second list alone asks for nothing.
    cond = startingConditions();
    cond.educationTo = Education{u"大学本科"_qs, u"03"_qs};
    EXPECT_EQ(numbersFor(cond).size(), 6);

    // The codes order the educations. 02 to 04 covers 硕士研究生, 大学本科 and 大学专科, which are 000002,
    // 000001 and 000004, and swapping the ends gives the same list.
    const Education master{u"硕士研究生"_qs, u"02"_qs};
    const Education college{u"大学专科"_qs, u"04"_qs};
    cond = startingConditions();
    cond.educationFrom = master;
    cond.educationTo = college;
    const QStringList downwards = numbersFor(cond);
    cond.educationFrom = college;
    cond.educationTo = master;
    EXPECT_EQ(numbersFor(cond), downwards);
    EXPECT_EQ(downwards, list({"000001", "000002", "000004"}));

    // 000010 gets a salary row as well, or the join would leave him out. He is the only one with a
    // post, so he alone is listed.
    test::EmployeeRow("000010").department("J001").education(u"大学本科").post(u"主任").insert(*c);
    test::SalaryRow("000010").insert(*c);
    cond = startingConditions();
    cond.post = u"主任"_qs;
    EXPECT_EQ(numbersFor(cond), list({"000010"}));
}

TEST_F(ArchiveQuery, FreeConditionsCompareByTheFieldsKind)
{
    // Each case fills free[1], the second row. 年龄 介于 25 30 takes 000002 and 000004 (25) and 000003
    // (30), so both ends count. Spaces around 25 are trimmed, and full-width digits read as
    // numbers. A date range with no second value holds just that day. < 1975-12-1 is strict, so
    // 000003 is out. 是否转正 accepts 是 and True for yes. Contains on 年龄 matches 35, 25, 15 and 45 but
    // not 30.
    struct Case {
        const char16_t *field;
        const char16_t *op;
        const char16_t *value;
        const char16_t *second;
        QStringList expected;
    } cases[] = {
        {u"姓名", u"包含字符", u"三", u"", list({"000001"})},
        {u"姓名", u"=", u"李四", u"", list({"000002"})},
        {u"员工号", u"<>", u"000001", u"", list({"000002", "000003", "000004", "000005", "000009"})},
        // Numbers as numbers: 5 is less than 15, though "5" sorts after "15".
        {u"年龄", u">", u"5", u"", list({"000001", "000002", "000003", "000004", "000005", "000009"})},
        {u"年龄", u"介于", u"25", u"30", list({"000002", "000003", "000004"})},
        {u"年龄", u"<=", u" 25 ", u"", list({"000002", "000004", "000005"})},
        {u"基本工资", u">=", u"2500", u"", list({"000001", "000002", "000004"})},
        {u"基本工资", u"介于", u"２０００", u"３０００", list({"000001", "000003", "000004"})},
        // Dates as dates, in the forms people type.
        {u"出生日期", u"介于", u"1980/02/05", u"", list({"000002", "000004"})},
        {u"出生日期", u"<", u"1975-12-1", u"", list({"000001", "000009"})},
        {u"出生日期", u">=", u"1980年2月5日", u"", list({"000002", "000004", "000005"})},
        {u"出生日期", u"包含字符", u"-02-", u"", list({"000002", "000004"})},
        {u"是否转正", u"=", u"是", u"", list({"000001"})},
        {u"是否转正", u"<>", u"True", u"", list({"000002", "000003", "000004", "000005", "000009"})},
        {u"部门名称", u"=", u"办公室", u"", list({"000002", "000004"})},
        {u"工资级别", u"介于", u"B1", u"B9", list({"000002"})},
        {u"年龄", u"包含字符", u"5", u"", list({"000001", "000002", "000004", "000005", "000009"})},
    };
    for (const Case &k : cases) {
        ArchiveConditions cond = startingConditions();
        cond.free[1] = {QString::fromUtf16(k.field), QString::fromUtf16(k.op), QString::fromUtf16(k.value),
                        QString::fromUtf16(k.second)};
        EXPECT_EQ(numbersFor(cond), k.expected) << QString::fromUtf16(k.field).toStdString() << ' '
                                                << QString::fromUtf16(k.op).toStdString() << ' '
                                                << QString::fromUtf16(k.value).toStdString();
    }
}

TEST_F(ArchiveQuery, ThreeFreeRowsAndTheBasicConditionsAllApply)
{
    // Every row and basic condition must hold. Only 000002 is a woman born in 1980 with basic pay
    // over 3000 and 李 in her name; 000004 matches the date but earns 2500.
    ArchiveConditions cond = startingConditions();
    cond.state = u"所有"_qs;
    cond.sex = u"女"_qs;
    cond.free[0] = {u"出生日期"_qs, u"介于"_qs, u"1980-01-01"_qs, u"1980-12-31"_qs};
    cond.free[1] = {u"基本工资"_qs, u">"_qs, u"3000"_qs, {}};
    cond.free[2] = {u"姓名"_qs, u"包含字符"_qs, u"李"_qs, {}};
    EXPECT_EQ(numbersFor(cond), list({"000002"}));
    // 赵 would pick 000004, whom the salary row already excludes, so nothing is left.
    cond.free[2].value = u"赵"_qs;
    EXPECT_TRUE(numbersFor(cond).isEmpty());
}

TEST_F(ArchiveQuery, HostileTextChangesNothingButTheResult)
{
    // Each text goes into a free row, the post, the sex and the state at once. No employee matches
    // them, so every list is empty, and afterwards 基本表 still holds its nine fixture rows.
    const char16_t *hostile[] = {
        u"' OR '1'='1", u"%", u"_", u"\\", u"'); DROP TABLE 基本表; --", u"\" OR 1=1 --",
    };
    for (const char16_t *text : hostile) {
        for (const char16_t *op : {u"=", u"包含字符", u"介于", u">"}) {
            ArchiveConditions cond = startingConditions();
            cond.free[0] = {u"姓名"_qs, QString::fromUtf16(op), QString::fromUtf16(text), QString::fromUtf16(text)};
            cond.post = QString::fromUtf16(text);
            cond.sex = QString::fromUtf16(text);
            cond.state = QString::fromUtf16(text);
            EXPECT_TRUE(numbersFor(cond).isEmpty())
                << QString::fromUtf16(text).toStdString() << ' ' << QString::fromUtf16(op).toStdString();
        }
    }
    EXPECT_EQ(c->scalar(data::Query("SELECT count(*) FROM 基本表")).toInteger(), 9);

    // Wildcards in a contains value are plain characters.
    ArchiveConditions cond = startingConditions();
    // Only 百分%之_百 contains the characters % and _ themselves. If _ stood for any one character, it
    // would match every name.
    cond.free[0] = {u"姓名"_qs, u"包含字符"_qs, u"%之_"_qs, {}};
    EXPECT_EQ(numbersFor(cond), list({"000005"}));
    cond.free[0].value = u"_"_qs;
    EXPECT_EQ(numbersFor(cond), list({"000005"}));
}

TEST_F(ArchiveQuery, AValueThatDoesNotFitItsFieldIsRefusedNamingItsRow)
{
    // row is 1-based, as the message shows it, and each case writes into free[row - 1]. Only the
    // start of the text is compared, so the message may go on. An empty or blank value is refused,
    // and so are 医保帐号, which is in the field list but not in the archive, and 密码, which is not a
    // field at all.
    struct Case {
        int row;
        const char16_t *field;
        const char16_t *op;
        const char16_t *value;
        const char16_t *second;
        const char16_t *says;
    } cases[] = {
        {1, u"年龄", u"=", u"三十", u"", u"第1行附加条件：“三十”不是数字，“年龄”要填写数字。"},
        {2, u"出生日期", u"介于", u"2000/13/45", u"", u"第2行附加条件：“2000/13/45”不是有效的日期"},
        {3, u"出生日期", u"介于", u"2000/01/05", u"明天", u"第3行附加条件：“明天”不是有效的日期"},
        {1, u"基本工资", u"介于", u"", u"", u"第1行附加条件：请填写“基本工资”要比较的数值。"},
        {2, u"转正日期", u">", u" ", u"", u"第2行附加条件：请填写“转正日期”要比较的日期。"},
        {3, u"是否转正", u"=", u"也许", u"", u"第3行附加条件：“是否转正”只能填写“是”或“否”。"},
        {1, u"姓名", u"", u"张三", u"", u"第1行附加条件：请为“姓名”选择比较方式。"},
        {2, u"医保帐号", u"=", u"123", u"", u"第2行附加条件：档案中没有“医保帐号”这一项，不能按它查询。"},
        {3, u"密码", u"=", u"x", u"", u"第3行附加条件：没有“密码”这一项，请在列表中选择。"},
    };
    for (const Case &k : cases) {
        ArchiveConditions cond = startingConditions();
        cond.free[k.row - 1] = {QString::fromUtf16(k.field), QString::fromUtf16(k.op), QString::fromUtf16(k.value),
                                QString::fromUtf16(k.second)};
        auto built = archiveCondition(cond, true);
        ASSERT_TRUE(std::holds_alternative<ConditionProblem>(built)) << QString::fromUtf16(k.field).toStdString();
        const ConditionProblem &p = std::get<ConditionProblem>(built);
        EXPECT_EQ(p.row, k.row);
        EXPECT_TRUE(p.text.startsWith(QString::fromUtf16(k.says))) << p.text.toStdString();
    }
}

TEST_F(ArchiveQuery, TheFieldListAndTheSalaryRule)
{
    // 40 fields and 8 operators; the dialog's boxes each hold one entry more.
    ASSERT_EQ(queryFields().size(), 40u);
    EXPECT_EQ(queryFields().front().label, u"员工号"_qs);
    EXPECT_EQ(queryFields().back().label, u"医保帐号"_qs);
    EXPECT_EQ(operatorTexts(), (QStringList{u"介于"_qs, u"包含字符"_qs, u"="_qs, u">"_qs, u">="_qs, u"<"_qs,
                                            u"<="_qs, u"<>"_qs}));
    // proposesRange holds for the number and date fields and for 工资级别. It does not hold for text,
    // yes/no or department name fields.
    for (const char16_t *range : {u"年龄", u"出生日期", u"基本工资", u"工资级别", u"本单位工龄"})
        EXPECT_TRUE(queryField(QString::fromUtf16(range))->proposesRange);
    for (const char16_t *plain : {u"姓名", u"医保帐号", u"是否转正", u"部门名称"})
        EXPECT_FALSE(queryField(QString::fromUtf16(plain))->proposesRange);

    for (const char16_t *salary : {u"基本工资", u"岗位工资", u"级别工资", u"工资级别"}) {
        ArchiveConditions cond = startingConditions();
        // A salary field named in any row is enough, even with no operator or value.
        cond.free[2].field = QString::fromUtf16(salary);
        EXPECT_TRUE(asksAboutSalaries(cond));
    }
    ArchiveConditions cond = startingConditions();
    // 工资 in a value or in the department name does not count.
    cond.free[0] = {u"姓名"_qs, u"包含字符"_qs, u"工资"_qs, {}};
    cond.departmentName = u"工资科"_qs;
    EXPECT_FALSE(asksAboutSalaries(cond)) << "only the fields count";
}

} // namespace
