/*
 * Tests the row-store helpers (insert, read, update, delete and writeRow) against a test
 * installation's database, using a work-history table keyed by id and owned through an employee
 * number. SetUp adds one department and one employee so that rows can refer to employee 000001.
 * The stored helper reads a single column back with plain SQL to check what actually reached the
 * table.
 */
#include "data/connection.h"
#include "forms/row_store.h"
#include "support/row_builders.h"
#include "support/test_installation.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace pelora;
using data::Value;
using forms::Row;
using forms::RowTable;

namespace {

// The work history of an employee, once with empty texts kept and once with
// them stored as null.
class RowStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        c = inst.connect();
        test::DepartmentRow("J001").name(u"生产部").insert(*c);
        test::EmployeeRow("000001").name(u"张三").department("J001").insert(*c);
    }
    // Describes the table by its name, key column, owner column and editable columns, plus whether
    // empty texts are kept instead of being written as null.
    static RowTable table(bool keepEmpty)
    {
        return {u"工作经历表"_qs, u"id"_qs, u"员工编号"_qs, {u"服务机构"_qs, u"起始日期"_qs, u"工资待遇"_qs}, keepEmpty};
    }
    Value stored(qint64 id, const char *column)
    {
        // The column name is quoted as an identifier and the id is bound as a parameter.
        return c->scalar(data::Query(QStringLiteral("SELECT %1 FROM 工作经历表 WHERE id = ?")
                                         .arg(data::quoteIdentifier(QString::fromUtf8(column))),
                                     {id}));
    }

    test::TestInstallation inst;
    std::unique_ptr<data::Connection> c;
};

TEST_F(RowStoreTest, AddReadModifyDelete)
{
    const RowTable t = table(false);
    const qint64 id = forms::insertRow(*c, t, u"000001"_qs,
                                       {{u"服务机构"_qs, u"机械厂"_qs}, {u"起始日期"_qs, QDate(1990, 7, 1)}});
    EXPECT_EQ(stored(id, "员工编号").toText(), u"000001"_qs);
    std::optional<Row> row = forms::readRow(*c, t, id);
    ASSERT_TRUE(row);
    // readRow returns only the editable columns, neither the id nor the owner column.
    EXPECT_EQ(row->size(), 3u) << "the edited columns, no more";
    EXPECT_EQ(forms::valueOf(*row, u"服务机构"_qs), Value(u"机械厂"_qs));
    EXPECT_EQ(forms::valueOf(*row, u"起始日期"_qs).toDate(), QDate(1990, 7, 1));
    EXPECT_TRUE(forms::valueOf(*row, u"工资待遇"_qs).isNull()) << "a column not given stays null";

    // Modifying sets the given columns only.
    EXPECT_TRUE(forms::updateRow(*c, t, id, {{u"工资待遇"_qs, 3000.0}, {u"起始日期"_qs, Value()}}));
    EXPECT_EQ(stored(id, "服务机构").toText(), u"机械厂"_qs);
    EXPECT_EQ(stored(id, "工资待遇").toNumber(), 3000.0);
    EXPECT_TRUE(stored(id, "起始日期").isNull());

    EXPECT_TRUE(forms::deleteRow(*c, t, id));
    // A second delete of the same id reports false, and so does an update of a row that no longer
    // exists.
    EXPECT_FALSE(forms::deleteRow(*c, t, id));
    EXPECT_FALSE(forms::readRow(*c, t, id));
    EXPECT_FALSE(forms::updateRow(*c, t, id, {{u"服务机构"_qs, u"x"_qs}})) << "the row is gone";
}

TEST_F(RowStoreTest, EmptyTextsAreNullUnlessTheTableKeepsThem)
{
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        // insertRow and updateRow both apply the table's keepEmpty flag to empty strings.
        const qint64 id = forms::insertRow(*c, table(keep), u"000001"_qs, {{u"服务机构"_qs, QString(u""_qs)}});
        EXPECT_EQ(stored(id, "服务机构").isNull(), !keep);
        forms::updateRow(*c, table(keep), id, {{u"服务机构"_qs, QString(u""_qs)}});
        EXPECT_EQ(stored(id, "服务机构").isNull(), !keep);
    }
}

TEST_F(RowStoreTest, WritesATargetAndRefusesOtherColumns)
{
    const RowTable t = table(true);
    const forms::RowTarget fresh = forms::RowTarget::newRow(u"000001"_qs);
    EXPECT_TRUE(fresh.isNew());
    EXPECT_TRUE(forms::writeRow(*c, t, fresh, {{u"服务机构"_qs, u"一厂"_qs}}));
    // The new row's id is read back as the largest id, because writeRow on a new target returns
    // only a bool.
    const qint64 id = c->scalar(data::Query("SELECT max(id) FROM 工作经历表")).toInteger();
    EXPECT_TRUE(forms::writeRow(*c, t, forms::RowTarget::existing(u"000001"_qs, id), {{u"服务机构"_qs, u"二厂"_qs}}));
    EXPECT_EQ(stored(id, "服务机构").toText(), u"二厂"_qs);
    // The existing target updated the row in place rather than adding a second one.
    EXPECT_EQ(c->scalar(data::Query("SELECT count(*) FROM 工作经历表")).toInteger(), 1);

    // Writing the owner column, or a column outside the editable list, throws invalid_argument; an
    // unknown owner number instead fails in the database with DbError.
    EXPECT_THROW(forms::insertRow(*c, t, u"000001"_qs, {{u"员工编号"_qs, u"000002"_qs}}), std::invalid_argument);
    EXPECT_THROW(forms::updateRow(*c, t, id, {{u"离职原因"_qs, u"x"_qs}}), std::invalid_argument);
    // A row of an employee the archive does not have is refused by the database.
    EXPECT_THROW(forms::insertRow(*c, t, u"999999"_qs, {{u"服务机构"_qs, u"三厂"_qs}}), data::DbError);
}

} // namespace
