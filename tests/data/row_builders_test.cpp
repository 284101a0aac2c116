// The row builders the tests make their rows with: what they leave out and
// what they make of the values given.

#include "data/connection.h"
#include "support/row_builders.h"
#include "support/test_installation.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace pelora;
using namespace pelora::test;

namespace {

class RowBuildersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        c = inst.connect();
        DepartmentRow("J001").insert(*c);
        EmployeeRow("000001").department("J001").insert(*c);
    }
    data::Value first(const char *sql) { return c->scalar(data::Query(sql)); }

    TestInstallation inst;
    std::unique_ptr<data::Connection> c;
};

// A builder with nothing but its key gives a row the database takes.
TEST_F(RowBuildersTest, TheDefaultsAloneMakeARow)
{
    const struct {
        const char *table;
        std::function<qint64()> insert;
    } cases[] = {
        {"部门表", [&] { return DepartmentRow("J001002").insert(*c); }},
        {"基本表", [&] { return EmployeeRow("000002").insert(*c); }},
        {"工资表", [&] { return SalaryRow("000001").insert(*c); }},
        {"合同表", [&] { return ContractRow("000001").insert(*c); }},
        {"contractTable", [&] { return RenewalRow("000001").insert(*c); }},
        {"调动记录", [&] { return ChangeRecordRow("000001").insert(*c); }},
        {"培训管理", [&] { return TrainingRow("000001").insert(*c); }},
        {"奖惩表", [&] { return RewardRow("000001").insert(*c); }},
        {"家庭成员与社会关系表", [&] { return FamilyMemberRow("000001").insert(*c); }},
        {"用户管理", [&] { return UserRow(QStringLiteral("甲")).insert(*c); }},
        {"学历表", [&] { return CodeRow(QStringLiteral("学历表"), QStringLiteral("00"), QStringLiteral("博士后")).insert(*c); }},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.table);
        const qint64 before = c->scalar(data::Query(QStringLiteral("SELECT count(*) FROM ")
                                                    + data::quoteIdentifier(QString::fromUtf8(k.table))))
                                  .toInteger();
        EXPECT_NO_THROW(k.insert());
        EXPECT_EQ(c->scalar(data::Query(QStringLiteral("SELECT count(*) FROM ")
                                        + data::quoteIdentifier(QString::fromUtf8(k.table))))
                      .toInteger(),
                  before + 1);
    }
    // The employee's defaults; the department's level follows its code.
    EXPECT_EQ(first("SELECT 姓名 || '/' || 状态 FROM 基本表 WHERE 员工编号 = '000002'").toText(), u"员工000002/在职"_qs);
    EXPECT_EQ(first("SELECT 级别 FROM 部门表 WHERE 部门级码 = 'J001002'").toText(), u"2"_qs);
    EXPECT_EQ(first("SELECT 次数 FROM 奖惩表").toInteger(), 1) << "the table's own default";
}

TEST_F(RowBuildersTest, NullLeavesAColumnOutAndDatesAreReadFromText)
{
    EmployeeRow("000002").status(nullptr).born("1970-12-31").joined(QDate(2000, 3, 1)).insert(*c);
    EXPECT_TRUE(first("SELECT 状态 FROM 基本表 WHERE 员工编号 = '000002'").isNull());
    EXPECT_EQ(first("SELECT 出生日期 FROM 基本表 WHERE 员工编号 = '000002'").toDate(), QDate(1970, 12, 31));
    EXPECT_EQ(first("SELECT 进本单位日期 FROM 基本表 WHERE 员工编号 = '000002'").toDate(), QDate(2000, 3, 1));
    // A text that is no date is stored as it is, for tests of bad data.
    EmployeeRow("000003").born("1970-13-01").insert(*c);
    EXPECT_EQ(first("SELECT 出生日期 FROM 基本表 WHERE 员工编号 = '000003'").toText(), u"1970-13-01"_qs);
}

TEST_F(RowBuildersTest, RightsByIndexAndCodeTablesByName)
{
    UserRow(QStringLiteral("乙")).right(1).right(4).right(6, false).insert(*c);
    EXPECT_EQ(first("SELECT 工资修改权 + 浏览权 FROM 用户管理 WHERE 用户名 = '乙'").toInteger(), 2);
    EXPECT_EQ(first("SELECT 人事修改权 + 数据优化权 FROM 用户管理 WHERE 用户名 = '乙'").toInteger(), 0);
    EXPECT_THROW(UserRow(QStringLiteral("丙")).right(7), std::out_of_range);
    EXPECT_THROW(CodeRow(QStringLiteral("基本表"), QStringLiteral("1"), QStringLiteral("x")), std::invalid_argument);
}

TEST_F(RowBuildersTest, TheSmallStaff)
{
    c->execute(data::Query("DELETE FROM 基本表"));
    c->execute(data::Query("DELETE FROM 部门表 WHERE 部门级码 <> 'J'"));
    const QStringList numbers = insertStaff(*c, 7);
    EXPECT_EQ(numbers.size(), 7);
    EXPECT_EQ(numbers.first(), u"000001"_qs);
    EXPECT_EQ(first("SELECT count(*) FROM 基本表 WHERE 状态 = '在职' AND 部门级码 IS NOT NULL").toInteger(), 7);
    EXPECT_EQ(first("SELECT count(DISTINCT 姓名) FROM 基本表").toInteger(), 7);
    EXPECT_EQ(first("SELECT count(*) FROM 基本表 WHERE 性别 = '女'").toInteger(), 4);
    EXPECT_EQ(first("SELECT count(*) FROM 调动记录").toInteger(), 7);
    EXPECT_EQ(first("SELECT group_concat(员工编号) FROM (SELECT 员工编号 FROM 合同表 ORDER BY 员工编号)").toText(),
              u"000001,000003,000005,000007"_qs);
    EXPECT_EQ(first("SELECT count(*) FROM 部门表").toInteger(), 5);
}

} // namespace
