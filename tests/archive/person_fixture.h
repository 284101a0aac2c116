/*
 * SetUp first runs WindowTest::SetUp, then inserts each row through its builder on one connection,
 * so every test starts from the same departments, employees and salary row. stored reads one
 * column of one employee straight from a table with plain SQL, giving tests a way to check writes
 * without going through the code they test.
 */
#pragma once

// An installation with two departments and the employees the record window
// tests work on: 000001 (with a salary row) and 000002 (without one), on
// the window fixture's day 2005-01-01.

#include "data/connection.h"
#include "support/window_fixture.h"

#include <gtest/gtest.h>

namespace pelora::test {

class PersonFixture : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        auto c = inst.connect();
        // The departments go in before the employees that name J001.
        DepartmentRow("J001").name(u"生产部").insert(*c);
        DepartmentRow("J002").name(u"销售部").insert(*c);
        // The years agree with the fixture day by calendar years: 2005 − 1970 = 35, 2005 − 1990 =
        // 15 and 2005 − 2000 = 5.
        EmployeeRow("000001")
            .name(u"张三")
            .sex(u"男")
            .born("1970-12-31")
            .age(35)
            .startedWork("1990-07-01")
            .workYears(15)
            .joined("2000-03-01")
            .companyYears(5)
            .department("J001")
            .departmentName(u"生产部")
            .confirmed(false)
            .education(u"本科")
            .resume(u"简历")
            .insert(*c);
        // This salary row is what makes 000001 readable as a person record; 000002 is left without
        // one.
        SalaryRow("000001")
            .basic(3500)
            .post(1200.5)
            .level(800)
            .other(0)
            .accounted(true)
            .grade("B3")
            .formerName(u"张小三")
            .insert(*c);
        // Only name and department are set, everything else stays at the builder's defaults.
        EmployeeRow("000002").name(u"李四").department("J001").insert(*c);
    }

    // Table and column names go through quoteIdentifier while the employee is bound as a
    // parameter; the result is the scalar of the matching row.
    data::Value stored(const char *table, const char *column, const char *employee = "000001")
    {
        return inst.connect()->scalar(data::Query(QStringLiteral("SELECT %1 FROM %2 WHERE 员工编号 = ?")
                                                      .arg(data::quoteIdentifier(QString::fromUtf8(column)),
                                                           data::quoteIdentifier(QString::fromUtf8(table))),
                                                  {QString::fromUtf8(employee)}));
    }
};

} // namespace pelora::test
