// The query export's work table is each workstation's own: a second
// workstation exporting at the same time neither replaces nor drops it.

#include "reports/workbook_interchange.h"
#include "support/row_builders.h"
#include "support/test_installation.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pelora;
using data::Query;

// Two connections to one installation export different queries one after the other, then each
// reads the Mexcel work table back through its own connection.
TEST(QueryExportSessions, TwoWorkstationsExportingAtOnceKeepTheirOwnRows)
{
    test::TestInstallation inst;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::insertStaff(*inst.connect(), 3);
    auto a = inst.connect();
    auto b = inst.connect();
    const Query numbers("SELECT 员工编号 FROM 基本表 WHERE 员工编号 <= ? ORDER BY 员工编号", {QStringLiteral("000002")});
    const Query names("SELECT 姓名, 员工编号 FROM 基本表 WHERE 员工编号 = ?", {QStringLiteral("000003")});
    // The return value is the number of rows exported: two numbers up to 000002, then one row for
    // 000003.
    EXPECT_EQ(reports::queryIntoWorkbook(*a, numbers, dir.filePath(QStringLiteral("a.xls"))), 2);
    EXPECT_EQ(reports::queryIntoWorkbook(*b, names, dir.filePath(QStringLiteral("b.xls"))), 1);

    // After b's export, a still sees its own single column and both rows; ordering puts 000002 at
    // row 1.
    const data::ResultSet keptA = a->select(Query("SELECT * FROM Mexcel ORDER BY 员工编号"));
    EXPECT_EQ(keptA.columnNames(), QStringList{QStringLiteral("员工编号")});
    ASSERT_EQ(keptA.rowCount(), 2);
    EXPECT_EQ(keptA.text(1, 0), QStringLiteral("000002"));
    const data::ResultSet keptB = b->select(Query("SELECT * FROM Mexcel"));
    // b's table holds b's two columns in the order of its query.
    EXPECT_EQ(keptB.columnNames(), (QStringList{QStringLiteral("姓名"), QStringLiteral("员工编号")}));
    EXPECT_EQ(keptB.rowCount(), 1);
}
