/*
 * Checks the employee list queries of the archive module on a fresh test installation. SetUp
 * writes three departments and five employees, and each test runs a query on the connection and
 * compares the employee numbers or column names it returns. numbers() keeps only the first column
 * as text, so the expected lists depend on the ORDER BY text passed in.
 */
#include "archive/employee_list.h"
#include "data/connection.h"
#include "support/row_builders.h"
#include "support/test_installation.h"

#include <gtest/gtest.h>

using namespace pelora;

namespace {

class EmployeeListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        c = inst.connect();
        test::DepartmentRow("J001").name(u"生产部").insert(*c);
        test::DepartmentRow("J001001").name(u"一车间").insert(*c);
        test::DepartmentRow("J002").name(u"销售部").insert(*c);
        // Five employees: three in service under J001, its child J001001 and J002, one under J001
        // with the other status, and one in service with no department, whom no list may show.
        const struct {
            const char *no, *dept, *status;
        } rows[] = {{"000003", "J001001", "在职"}, {"000001", "J001", "在职"}, {"000002", "J002", "在职"},
                    {"000004", "J001", "退休"}, {"000005", nullptr, "在职"}};
        for (const auto &r : rows)
            test::EmployeeRow(QString::fromLatin1(r.no))
                .department(r.dept ? data::Value(r.dept) : data::Value())
                .status(r.status)
                .insert(*c);
    }
    // Reads column 0 as text; every query tested here puts 员工编号 first.
    QStringList numbers(const data::Query &q)
    {
        const data::ResultSet rs = c->select(q);
        return rs.columnTexts(0);
    }
    test::TestInstallation inst;
    std::unique_ptr<data::Connection> c;
};

TEST_F(EmployeeListTest, ListsALibraryByDepartmentSubtree)
{
    const QString order = QStringLiteral(" ORDER BY 员工编号");
    EXPECT_EQ(numbers(archive::employeeListQuery(u"在职"_qs, {}, order)), (QStringList{"000001", "000002", "000003"}))
        << "the employee without a department is not listed";
    // The code J001 selects J001 and everything below it, so 000003 from J001001 is listed and
    // 000002 from J002 is not.
    EXPECT_EQ(numbers(archive::employeeListQuery(u"在职"_qs, u"J001"_qs, order)), (QStringList{"000001", "000003"}));
    EXPECT_EQ(numbers(archive::employeeListQuery(u"退休"_qs, {}, order)), QStringList{"000004"});
    // The query's own result names must match the name list, and there must be 33 of them, because
    // the visibility vectors elsewhere are indexed by these 33 positions.
    EXPECT_EQ(c->select(archive::employeeListQuery(u"在职"_qs, {}, order)).columnNames(),
              archive::employeeListColumnNames());
    EXPECT_EQ(archive::employeeListColumnNames().size(), 33);
}

TEST_F(EmployeeListTest, PrintsOnlyTheVisibleColumns)
{
    std::vector<bool> visible(33, false);
    // Only columns 0, 14 and 27 are ticked, so the result has just those three, in list order.
    visible[0] = visible[14] = visible[27] = true;
    const data::ResultSet rs = c->select(archive::employeeListQuery(u"在职"_qs, {}, {}, visible));
    EXPECT_EQ(rs.columnNames(), (QStringList{"员工编号", "部门名称", "部门级码"}));
    EXPECT_EQ(c->select(archive::addressListQuery(u"在职"_qs, u"J002"_qs)).columnNames(),
              (QStringList{"员工编号", "姓名", "部门名称", "电话", "手机", "EMAIL", "家庭住址"}));
}

} // namespace
