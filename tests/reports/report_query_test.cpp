/*
 * Checks that splitSelect takes a SELECT query apart into its select-list items, the remainder
 * from FROM on, a star flag and a leading modifier, with each bound value going to the part
 * holding its placeholder. It also checks that buildSelect puts a chosen subset of items back
 * together with the rest.
 */
#include "reports/report_query.h"

#include <gtest/gtest.h>

using namespace pelora;
using namespace pelora::reports;

namespace {

// Collects the item texts in order, so one case compares against one expected list.
QStringList itemTexts(const SelectParts &p)
{
    QStringList out;
    for (const SelectItem &i : p.items)
        out << i.text;
    return out;
}

TEST(SelectList, IsTakenApartAtTheCommasOfTheSelectList)
{
    // Commas inside parentheses, quotes, brackets and subqueries don't split items. FROM counts
    // only as a whole word outside them, so FROMDATE and xfrom stay items. The remainder keeps the
    // space before FROM, and star is set for a bare or a table-qualified star.
    const struct {
        const char *sql;
        QStringList items;
        const char *from;
        bool star;
        const char *modifier;
    } cases[] = {
        {"SELECT 基本表.员工编号, 基本表.姓名,基本表.EMAIL FROM 基本表 WHERE 基本表.状态 = ?",
         {"基本表.员工编号", "基本表.姓名", "基本表.EMAIL"}, " FROM 基本表 WHERE 基本表.状态 = ?", false, ""},
        {"select a, b from t", {"a", "b"}, " from t", false, ""},
        {"SELECT substr(a, 1, 2) AS 前两位, coalesce(b, 'x, y') FROM t", {"substr(a, 1, 2) AS 前两位", "coalesce(b, 'x, y')"},
         " FROM t", false, ""},
        {"SELECT (SELECT count(*) FROM 合同表 WHERE 合同表.员工编号 = 基本表.员工编号) AS 合同数, 姓名 FROM 基本表",
         {"(SELECT count(*) FROM 合同表 WHERE 合同表.员工编号 = 基本表.员工编号) AS 合同数", "姓名"}, " FROM 基本表", false,
         ""},
        {"SELECT \"FROM\", [a,b] FROM t", {"\"FROM\"", "[a,b]"}, " FROM t", false, ""},
        {"SELECT DISTINCT 部门名称, 级别 FROM 部门表", {"部门名称", "级别"}, " FROM 部门表", false, "DISTINCT"},
        {"SELECT * FROM 工资表", {"*"}, " FROM 工资表", true, ""},
        {"SELECT 基本表.*, 部门名称 FROM 基本表", {"基本表.*", "部门名称"}, " FROM 基本表", true, ""},
        {"  SELECT FROMDATE, xfrom FROM t", {"FROMDATE", "xfrom"}, " FROM t", false, ""},
    };
    for (const auto &c : cases) {
        const SelectParts p = splitSelect(data::Query(c.sql));
        // Placed before the assertions so a failing case reports its SQL.
        SCOPED_TRACE(c.sql);
        ASSERT_TRUE(p.valid);
        EXPECT_EQ(itemTexts(p), c.items);
        EXPECT_EQ(p.from.sql(), QString::fromUtf8(c.from));
        EXPECT_EQ(p.star, c.star);
        EXPECT_EQ(p.modifier, QString::fromUtf8(c.modifier));
    }
}

TEST(SelectList, NotASelectWithFromIsNotTakenApart)
{
    // Empty text, a statement that isn't a SELECT, a SELECT without FROM, and SELECT only as the
    // start of a longer word all give valid false.
    for (const char *sql : {"", "UPDATE t SET a = 1", "SELECT 1", "SELECTED FROM t"})
        EXPECT_FALSE(splitSelect(data::Query(sql)).valid) << sql;
}

TEST(SelectList, BoundValuesGoWithTheirPartAndComeBackInOrder)
{
    const data::Query q(QStringLiteral("SELECT 姓名, ifnull(电话, ?) AS 电话 FROM 基本表 WHERE 状态 = ? AND 部门级码 LIKE ?"),
                        {data::Value("无"), data::Value("在职"), data::Value("J001%")});
    const SelectParts p = splitSelect(q);
    ASSERT_EQ(p.items.size(), 2u);
    EXPECT_TRUE(p.items[0].params.empty());
    // The placeholder inside the second item takes the first bound value; the two in WHERE go with
    // the from part.
    EXPECT_EQ(p.items[1].params, (std::vector<data::Value>{data::Value("无")}));
    EXPECT_EQ(p.from.params(), (std::vector<data::Value>{data::Value("在职"), data::Value("J001%")}));

    // Leaving an item out leaves its values out; the rest keep their order.
    const data::Query both = buildSelect(p, p.items);
    // Rebuilt items are joined by a bare comma, so the space after the original comma is gone.
    EXPECT_EQ(both.sql(), QStringLiteral("SELECT 姓名,ifnull(电话, ?) AS 电话 FROM 基本表 WHERE 状态 = ? AND 部门级码 LIKE ?"));
    EXPECT_EQ(both.params(), q.params());
    const data::Query one = buildSelect(p, {p.items[0]});
    EXPECT_EQ(one.sql(), QStringLiteral("SELECT 姓名 FROM 基本表 WHERE 状态 = ? AND 部门级码 LIKE ?"));
    EXPECT_EQ(one.params(), p.from.params());

    const SelectParts distinct = splitSelect(data::Query("SELECT DISTINCT a, b FROM t"));
    // The modifier is kept when only some items are rebuilt.
    EXPECT_EQ(buildSelect(distinct, {distinct.items[1]}).sql(), QStringLiteral("SELECT DISTINCT b FROM t"));
}

} // namespace
