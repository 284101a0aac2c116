#pragma once

// An installation with one department and the employees the record window
// tests work on: 000001 (with a salary row) and 000002 (without one).

#include "data/connection.h"
#include "data/dates.h"
#include "support/test_installation.h"

#include <gtest/gtest.h>

namespace pelora::test {

class PersonFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        data::setTodayForTesting(QDate(2005, 1, 1));
        auto c = inst.connect();
        c->execute(data::Query("INSERT INTO 部门表 (部门级码, 部门名称, 级别) VALUES ('J001', '生产部', '1'), "
                               "('J002', '销售部', '1')"));
        c->execute(data::Query("INSERT INTO 基本表 (员工编号, 姓名, 性别, 出生日期, 年龄, 参加工作日期, 工龄, "
                               "进本单位日期, 本单位工龄, 部门级码, 所属部门, 状态, 是否转正, 学历, 个人简历) "
                               "VALUES ('000001', '张三', '男', '1970-12-31', 35, '1990-07-01', 15, "
                               "'2000-03-01', 5, 'J001', '生产部', '在职', 0, '本科', '简历')"));
        c->execute(data::Query("INSERT INTO 工资表 (员工编号, 基本工资, 岗位工资, 级别工资, 其它补贴, 核算, 工资级别, "
                               "曾用名) VALUES ('000001', 3500, 1200.5, 800, 0, 1, 'B3', '张小三')"));
        c->execute(data::Query("INSERT INTO 基本表 (员工编号, 姓名, 部门级码, 状态) VALUES "
                               "('000002', '李四', 'J001', '在职')"));
    }
    void TearDown() override { data::setTodayForTesting(QDate()); }

    data::Value stored(const char *table, const char *column, const char *employee = "000001")
    {
        return inst.connect()->scalar(data::Query(QStringLiteral("SELECT %1 FROM %2 WHERE 员工编号 = ?")
                                                      .arg(data::quoteIdentifier(QString::fromUtf8(column)),
                                                           data::quoteIdentifier(QString::fromUtf8(table))),
                                                  {QString::fromUtf8(employee)}));
    }

    TestInstallation inst;
};

} // namespace pelora::test
