/*
 * Builds the archive that every query test shares, plus the helpers that read query results back.
 * SetUp inserts four departments and nine employees through the row builders, each with the salary
 * row, department and state the header's table shows. numbersOf reduces a query, and numbersFor a
 * set of conditions, to the sorted list of employee numbers the tests compare.
 */
#include "query_fixture.h"

#include "data/result_set.h"

#include <algorithm>
#include <variant>

namespace pelora::test {

void QueryArchive::SetUp()
{
    WindowTest::SetUp();
    // One connection for the whole test; tests use c for their own inserts and selects too.
    c = inst.connect();
    DepartmentRow("J001").name(u"行政部").insert(*c);
    DepartmentRow("J001001").name(u"办公室").insert(*c);
    DepartmentRow("J002").name(u"生产部").insert(*c);
    DepartmentRow("J002001").name(u"办公室").insert(*c);

    struct Person {
        const char *no;
        const char16_t *name;
        const char *department;
        const char16_t *education;
        const char16_t *sex;
        const char16_t *status;
        const char *born;
        int age;
        double basic; // 0: no salary row
    };
    const Person people[] = {
        {"000001", u"张三", "J001", u"大学本科", u"男", u"在职", "1970-05-15", 35, 3000},
        {"000002", u"李四", "J001001", u"硕士研究生", u"女", u"在职", "1980-02-05", 25, 5000},
        {"000003", u"王五", "J002", u"高中", u"男", u"外调", "1975-12-01", 30, 2000},
        {"000004", u"赵六", "J002001", u"大学专科", u"女", u"请辞", "1980-02-05", 25, 2500},
        {"000005", u"百分%之_百", "J002", u"初中", u"男", u"在职", "1990-07-01", 15, 1200},
        {"000009", u"钱二", "J001", u"小学", u"男", nullptr, "1960-01-01", 45, 800},
        {"000006", u"周八", "J001", u"大学本科", u"男", u"在职", "1971-01-01", 34, 0},
        {"000007", u"吴九", "J001", u"自学", u"男", u"在职", "1972-01-01", 33, 900},
        {"000008", u"郑十", nullptr, u"大学本科", u"男", u"在职", "1973-01-01", 32, 900},
    };
    for (const Person &p : people) {
        const QString no = QString::fromLatin1(p.no);
        EmployeeRow e(no);
        e.name(p.name).education(p.education).sex(p.sex).born(p.born).age(p.age);
        // 000009 gets a null state, not an empty text.
        e.status(p.status ? data::Value(p.status) : data::Value());
        if (p.department)
            e.department(p.department);
        // Only 000001 is 转正.
        e.confirmed(no == u"000001");
        e.insert(*c);
        // A basic pay of 0 writes no salary row. 000002's grade is B3 and everyone else's is A1,
        // which the 工资级别 range tests rely on.
        if (p.basic > 0)
            SalaryRow(no).basic(p.basic).grade(no == u"000002" ? u"B3" : u"A1").insert(*c);
    }
}

QStringList QueryArchive::numbersOf(const data::Query &q)
{
    const data::ResultSet rs = c->select(q);
    // Found by name, so a query may put 员工编号 in any position; EXPECT_GE fails the test when the
    // column is missing.
    const int column = rs.columnNames().indexOf(QStringLiteral("员工编号"));
    EXPECT_GE(column, 0);
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rs.text(r, column);
    // Sorted, so lists compare equal whatever order the query used.
    out.sort();
    return out;
}

QStringList QueryArchive::numbersFor(const queries::ArchiveConditions &conditions)
{
    // true builds the condition as for a user who may see salaries, so salary conditions are
    // accepted.
    auto built = queries::archiveCondition(conditions, true);
    if (const auto *problem = std::get_if<queries::ConditionProblem>(&built)) {
        // A refusal fails the test and gives an empty list.
        ADD_FAILURE() << "refused: " << problem->text.toStdString();
        return {};
    }
    return numbersOf(queries::archiveQuery(std::get<data::Query>(built), true));
}

queries::ArchiveConditions QueryArchive::startingConditions()
{
    queries::ArchiveConditions c;
    // 请辞 ticked; the state and every other condition are left empty.
    c.leaveKinds = {QStringLiteral("请辞")};
    return c;
}

} // namespace pelora::test
