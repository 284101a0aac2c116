#include "data/connection.h"
#include "data/schema.h"
#include "data/update_all.h"
#include "support/test_installation.h"

#include <gtest/gtest.h>

using namespace pelora;
using namespace pelora::data;

namespace {

// The nine tables that hold an employee's rows besides 基本表.
const char *const kDependents[] = {"工资表", "合同表", "contractTable", "调动记录", "工资变动表",
                                   "培训管理", "奖惩表", "家庭成员与社会关系表", "工作经历表"};

class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        c = inst.connect();
        c->execute(Query("INSERT INTO 部门表 (部门级码, 部门名称, 级别) VALUES "
                         "('J001', '生产部', '1'), ('J001001', '一车间', '2'), ('J001002', '二车间', '2'), "
                         "('J001001001', '甲班', '3'), ('J002', '销售部', '1')"));
        addEmployee("000001", "J001001");
        addEmployee("000002", "J002");
    }

    void addEmployee(const char *no, const char *dept)
    {
        c->execute(Query("INSERT INTO 基本表 (员工编号, 姓名, 部门级码, 状态) VALUES (?, '员工', ?, '在职')", {no, dept}));
        c->execute(Query("INSERT INTO 工资表 (员工编号) VALUES (?)", {no}));
        c->execute(Query("INSERT INTO 合同表 (合同编号, 员工编号) VALUES (?, ?)", {QStringLiteral("C") + no, no}));
        c->execute(Query("INSERT INTO contractTable (员工编号) VALUES (?)", {no}));
        c->execute(Query("INSERT INTO 调动记录 (员工编号, 记录编号, 部门级码) VALUES (?, ?, ?)",
                         {no, QStringLiteral("JZ2024010") + no, dept}));
        c->execute(Query("INSERT INTO 工资变动表 (员工编号, 变动日期) VALUES (?, '2024-01-01')", {no}));
        c->execute(Query("INSERT INTO 培训管理 (员工编号) VALUES (?)", {no}));
        c->execute(Query("INSERT INTO 奖惩表 (员工编号) VALUES (?)", {no}));
        c->execute(Query("INSERT INTO 家庭成员与社会关系表 (员工编号) VALUES (?)", {no}));
        c->execute(Query("INSERT INTO 工作经历表 (员工编号) VALUES (?)", {no}));
    }

    qint64 rowsOf(const char *table, const char *employee)
    {
        return c->scalar(Query(QStringLiteral("SELECT count(*) FROM %1 WHERE 员工编号 = ?")
                                   .arg(quoteIdentifier(QString::fromUtf8(table))),
                               {employee}))
            .toInteger();
    }

    test::TestInstallation inst;
    std::unique_ptr<Connection> c;
};

TEST_F(SchemaTest, EveryTableHasItsColumnsInOrder)
{
    for (const TableDef &t : schemaTables()) {
        const ResultSet rs = c->select(Query(QStringLiteral("SELECT * FROM %1").arg(quoteIdentifier(t.name))));
        EXPECT_EQ(rs.columnNames(), t.columnNames()) << t.name.toStdString();
    }
    const QStringList browse = {"员工编号", "姓名", "年龄", "性别", "出生日期", "身份证", "婚姻状况", "政治面貌",
                                "民族", "学历", "专业", "毕业院校", "毕业日期", "职位", "职称", "担任职务",
                                "雇用性质", "员工类别", "参加工作日期", "进本单位日期", "电话", "手机", "EMAIL",
                                "家庭住址", "籍贯", "状态", "部门级码", "个人简历", "工龄", "本单位工龄",
                                "转正日期", "是否转正", "户口所在地", "照片", "所属部门"};
    EXPECT_EQ(schemaTable(QStringLiteral("基本表"))->columnNames(), browse);
    EXPECT_EQ(schemaTable(QStringLiteral("CONTRACTTABLE"))->columnNames(),
              (QStringList{"员工编号", "续签开始日期", "续签结束日期", "期限(年)", "无固定期限合同"}));
}

TEST_F(SchemaTest, DeletingAnEmployeeTakesAllHisRows)
{
    c->execute(Query("DELETE FROM 基本表 WHERE 员工编号 = '000001'"));
    for (const char *t : kDependents) {
        EXPECT_EQ(rowsOf(t, "000001"), 0) << t;
        EXPECT_EQ(rowsOf(t, "000002"), 1) << t;
    }
}

TEST_F(SchemaTest, ANewEmployeeNumberCarriesIntoEveryTable)
{
    c->execute(Query("UPDATE 基本表 SET 员工编号 = '100001' WHERE 员工编号 = '000001'"));
    for (const char *t : kDependents) {
        EXPECT_EQ(rowsOf(t, "000001"), 0) << t;
        EXPECT_EQ(rowsOf(t, "100001"), 1) << t;
    }
}

TEST_F(SchemaTest, ADepartmentInUseCannotBeDeletedAndANewCodeCarriesToEmployees)
{
    EXPECT_THROW(c->execute(Query("DELETE FROM 部门表 WHERE 部门级码 = 'J002'")), DbError);
    EXPECT_EQ(c->scalar(Query("SELECT count(*) FROM 部门表 WHERE 部门级码 = 'J002'")).toInteger(), 1);
    EXPECT_NO_THROW(c->execute(Query("DELETE FROM 部门表 WHERE 部门级码 = 'J001002'")));

    c->execute(Query("UPDATE 部门表 SET 部门级码 = 'J003' WHERE 部门级码 = 'J002'"));
    EXPECT_EQ(c->scalar(Query("SELECT 部门级码 FROM 基本表 WHERE 员工编号 = '000002'")).toText(), QStringLiteral("J003"));
}

TEST_F(SchemaTest, AnEmployeeWithoutDepartmentHasNoCodeNotAnEmptyOne)
{
    EXPECT_NO_THROW(c->execute(Query("INSERT INTO 基本表 (员工编号, 部门级码) VALUES ('000003', NULL)")));
    EXPECT_THROW(c->execute(Query("INSERT INTO 基本表 (员工编号, 部门级码) VALUES ('000004', '')")), DbError);
}

TEST_F(SchemaTest, SubtreesAndChildrenBySimplePatterns)
{
    auto codes = [&](const QString &pattern) {
        const ResultSet rs = c->select(Query("SELECT 部门级码 FROM 部门表 WHERE 部门级码 LIKE ? ORDER BY 部门级码", {pattern}));
        return rs.columnTexts(0);
    };
    EXPECT_EQ(codes(QStringLiteral("J001%")), (QStringList{"J001", "J001001", "J001001001", "J001002"}));
    EXPECT_EQ(codes(QStringLiteral("J001___")), (QStringList{"J001001", "J001002"}));
}

TEST_F(SchemaTest, DuplicatesThatMustNeverBeStoredAreRefused)
{
    const struct {
        const char *what;
        Query q;
    } cases[] = {
        {"a second user of the same name", Query("INSERT INTO 用户管理 (用户名) VALUES ('系统管理员')")},
        {"a change record number drawn twice",
         Query("INSERT INTO 调动记录 (员工编号, 记录编号) VALUES ('000002', 'JZ2024010000001')")},
        {"a contract number twice", Query("INSERT INTO 合同表 (合同编号, 员工编号) VALUES ('C000001', '000002')")},
        {"a second contract for an employee", Query("INSERT INTO 合同表 (合同编号, 员工编号) VALUES ('X', '000002')")},
        {"two salary changes on one day",
         Query("INSERT INTO 工资变动表 (员工编号, 变动日期) VALUES ('000001', '2024-01-01')")},
        {"a department code twice", Query("INSERT INTO 部门表 (部门级码) VALUES ('J001')")},
    };
    for (const auto &t : cases) {
        try {
            c->execute(t.q);
            ADD_FAILURE() << t.what << " was stored";
        } catch (const DbError &e) {
            EXPECT_EQ(e.condition(), DbCondition::UniqueViolation) << t.what;
        }
    }
}

TEST_F(SchemaTest, TheInstallationStartsWithItsInitialContent)
{
    EXPECT_EQ(c->scalar(Query("SELECT count(*) FROM 部门表 WHERE 部门级码 = 'J' AND 级别 = '0'")).toInteger(), 1);
    const ResultSet admin = c->select(Query("SELECT * FROM 用户管理 WHERE 用户名 = '系统管理员'"));
    ASSERT_EQ(admin.rowCount(), 1);
    for (int col = 2; col < admin.columnCount(); ++col)
        EXPECT_TRUE(admin.value(0, col).yesNo()) << admin.column(col).name.toStdString();
    EXPECT_TRUE(admin.text(0, 1).startsWith(QStringLiteral("$argon2id$")));

    const ResultSet visible = c->select(Query("SELECT * FROM visibledTable ORDER BY wname"));
    ASSERT_EQ(visible.rowCount(), 2);
    EXPECT_EQ(visible.text(0, 0), QStringLiteral("changebrowse"));
    EXPECT_EQ(visible.columnCount(), 34);
    for (int col = 1; col < 34; ++col)
        EXPECT_TRUE(visible.value(1, col).yesNo());

    EXPECT_EQ(c->scalar(Query("SELECT count(*) FROM 在职状态表")).toInteger(), 5);
    for (const CodeTableDef &t : codeTables()) {
        EXPECT_GT(c->scalar(Query(QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdentifier(t.table)))).toInteger(), 0)
            << t.table.toStdString();
    }
    // Education codes are two digits in the order of the level.
    const ResultSet edu = c->select(Query("SELECT 学历编码, 学历 FROM 学历表 ORDER BY 学历编码"));
    EXPECT_EQ(edu.text(0, 1), QStringLiteral("博士研究生"));
    for (int r = 0; r < edu.rowCount(); ++r)
        EXPECT_EQ(edu.text(r, 0).size(), 2);
    // The leave kinds are the statuses of the leave libraries.
    const ResultSet leave = c->select(Query("SELECT 离职类别 FROM 离职类别表 WHERE 离职类别 NOT IN "
                                            "(SELECT 状态 FROM 在职状态表 WHERE 状态 <> '在职')"));
    EXPECT_EQ(leave.rowCount(), 0);
}

TEST_F(SchemaTest, UpdateAllRecomputesAgesAndDepartmentNames)
{
    c->execute(Query("UPDATE 基本表 SET 出生日期 = '1990-12-31', 进本单位日期 = '2020-06-01', 参加工作日期 = NULL, "
                     "所属部门 = '一车间', 工龄 = 99 WHERE 员工编号 = '000001'"));
    c->execute(Query("UPDATE 调动记录 SET 部门 = '旧名' WHERE 员工编号 = '000001'"));
    c->execute(Query("INSERT INTO 调动记录 (员工编号, 记录编号, 部门, 部门级码) VALUES ('000002', 'TZ1', '已撤销', 'J009')"));
    c->execute(Query("UPDATE 部门表 SET 部门名称 = '装配车间' WHERE 部门级码 = 'J001001'"));

    updateAll(*c, QDate(2024, 1, 1));

    const ResultSet e = c->select(Query("SELECT 年龄, 本单位工龄, 工龄, 所属部门 FROM 基本表 WHERE 员工编号 = '000001'"));
    EXPECT_EQ(e.value(0, 0).toInteger(), 34);
    EXPECT_EQ(e.value(0, 1).toInteger(), 4);
    EXPECT_TRUE(e.isNull(0, 2)) << "an empty date gives an empty result";
    EXPECT_EQ(e.text(0, 3), QStringLiteral("一车间")) << "the name at joining is kept";
    EXPECT_EQ(c->scalar(Query("SELECT 部门 FROM 调动记录 WHERE 员工编号 = '000001'")).toText(), QStringLiteral("装配车间"));
    EXPECT_EQ(c->scalar(Query("SELECT 部门 FROM 调动记录 WHERE 记录编号 = 'TZ1'")).toText(), QStringLiteral("已撤销"));
    EXPECT_TRUE(c->scalar(Query("SELECT 年龄 FROM 基本表 WHERE 员工编号 = '000002'")).isNull());

    // Later in the year nothing changes: calendar years, not completed years.
    updateAll(*c, QDate(2024, 12, 30));
    EXPECT_EQ(c->scalar(Query("SELECT 年龄 FROM 基本表 WHERE 员工编号 = '000001'")).toInteger(), 34);
}

// A run with nothing to change must read the small covering index, not the
// archive: the engine's plan for the figures' statement says so.
TEST_F(SchemaTest, UpdateAllFindsItsRowsThroughTheCoveringIndex)
{
    const Query figures = updateAllStatements(c->dialect(), 2024).front();
    const ResultSet plan = c->select(Query(QStringLiteral("EXPLAIN QUERY PLAN ") + figures.sql(), figures.params()));
    QStringList steps;
    for (int r = 0; r < plan.rowCount(); ++r)
        steps << plan.text(r, plan.columnCount() - 1);
    EXPECT_TRUE(steps.join(u'\n').contains(QStringLiteral("USING COVERING INDEX ix_基本表_出生日期_etc")))
        << steps.join(u'\n').toStdString();
}

} // namespace
