#pragma once

// A small archive for the query tests. Departments J001 行政部 with J001001
// 办公室, J002 生产部 with another J002001 办公室. Employees, each with a salary
// row, a department and an education of 学历表 unless said otherwise:
//
//   000001 张三   J001     大学本科   男 在职  1970-05-15  35岁  3000  转正
//   000002 李四   J001001  硕士研究生 女 在职  1980-02-05  25岁  5000
//   000003 王五   J002     高中       男 外调  1975-12-01  30岁  2000
//   000004 赵六   J002001  大学专科   女 请辞  1980-02-05  25岁  2500
//   000005 百分%之_百 J002   初中     男 在职  1990-07-01  15岁  1200
//   000009 钱二   J001     小学       男 (no 状态)
//   000006 周八   J001     大学本科   no salary row
//   000007 吴九   J001     "自学"     (not in 学历表)
//   000008 郑十   no department

#include "data/connection.h"
#include "queries/archive_query.h"
#include "support/window_fixture.h"

#include <QStringList>

#include <memory>

namespace pelora::test {

class QueryArchive : public WindowTest {
protected:
    explicit QueryArchive(QDate today = QDate(2005, 6, 1)) : WindowTest(today) {}
    void SetUp() override;

    // The employee numbers a query lists, sorted.
    QStringList numbersOf(const data::Query &q);
    // The archive query of the conditions (failing the test on a problem).
    QStringList numbersFor(const queries::ArchiveConditions &c);
    // Conditions as the dialog starts: 请辞 ticked, nothing else.
    static queries::ArchiveConditions startingConditions();

    std::unique_ptr<data::Connection> c;
};

} // namespace pelora::test
