// The copy of a whole archive between the engines and its verification: what
// the move of a file installation onto a server and the server's backups rely
// on.

#include "data/archive_copy.h"
#include "data/installation.h"
#include "data/pg_connection.h"
#include "data/schema.h"
#include "support/postgres_server.h"
#include "support/row_builders.h"
#include "support/test_installation.h"

#include <gtest/gtest.h>

#include <map>

using namespace pelora;
using data::Query;
using data::Value;

namespace {

// A small archive with a value of every kind the copy must carry: Chinese
// text, a tab and a backslash inside a text, an empty text beside a null,
// leap-day dates, amounts with cents, yes/no values, two identical rows of
// a table without a key, and counters with gaps.
void seedSmallArchive(data::Connection &c)
{
    test::insertStaff(c, 4);
    test::EmployeeRow("000007")
        .name(u"欧阳娜娜")
        .born("1980-02-29")
        .department("J002001")
        .confirmed(true)
        .resume(QStringLiteral("一九九八年入职\t车间\\班组"))
        .email(QStringLiteral(""))
        .insert(c);
    test::SalaryRow("000007").basic(3500.55).post(0.1).accounted(true).bank(u"中国工商银行").insert(c);
    test::SalaryChangeRow("000007").on("2004-02-29").amounts(1234.5, 0.1, 0, 99.99).insert(c);
    test::ContractRow("000007").firstSigned("2004-03-01").expires("2007-02-28").insert(c);
    for (int i = 0; i < 2; ++i)
        test::RenewalRow("000007").from("2007-03-01").to("2010-02-28").years(3).openEnded(false).insert(c);
    test::RenewalRow("000007").from("2010-03-01").openEnded(true).insert(c);
    for (const char *course : {"安全生产", "质量管理", "消防演练"})
        test::TrainingRow("000007").course(QString::fromUtf8(course)).cost(120.25).from("2004-05-01").insert(c);
    c.execute(Query("DELETE FROM 培训管理 WHERE 培训课程 = ?", {QStringLiteral("质量管理")}));
    test::RewardRow("000007").on("2004-06-01").kind(u"嘉奖").says(u"节能降耗").insert(c);
    test::FamilyMemberRow("000007").name(u"欧阳明").relation(u"父亲").insert(c);
}

std::optional<data::ServerTarget> emptyServer()
{
    QString whyNot;
    auto server = test::freshPostgresDatabase(&whyNot);
    EXPECT_TRUE(server) << whyNot.toStdString();
    return server;
}

// A seeded file archive copied into a server database that has the schema.
class ArchiveCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        file = inst.connect();
        seedSmallArchive(*file);
        const auto target = emptyServer();
        ASSERT_TRUE(target);
        server = data::PostgresConnection::open(*target);
        data::Transaction tx(*server);
        data::createSchema(*server);
        data::copyArchive(*file, *server, [&](const data::CopyStep &step) { steps.push_back(step); });
        tx.commit();
    }

    // The tables that do not agree.
    QStringList differing()
    {
        QStringList out;
        for (const data::TableComparison &t : data::compareArchives(*file, *server))
            if (!t.agrees())
                out << t.table;
        return out;
    }

    test::TestInstallation inst;
    std::unique_ptr<data::Connection> file;
    std::unique_ptr<data::Connection> server;
    std::vector<data::CopyStep> steps;
};

TEST(ArchiveCopyOrder, EveryReferencedTableComesFirst)
{
    const std::vector<const data::TableDef *> order = data::tablesInCopyOrder();
    ASSERT_EQ(order.size(), data::schemaTables().size());
    std::map<QString, std::size_t> position;
    for (std::size_t i = 0; i < order.size(); ++i)
        position[order[i]->name] = i;
    for (const data::TableDef *t : order) {
        for (const data::ColumnDef &c : t->columns) {
            if (c.references && c.references->table != t->name) {
                EXPECT_LT(position.at(c.references->table), position.at(t->name))
                    << c.references->table.toStdString() << " before " << t->name.toStdString();
            }
        }
    }
}

TEST_F(ArchiveCopy, EveryValueArrivesAndTheCountersGoOnAfterTheCopiedNumbers)
{
    ASSERT_EQ(steps.size(), data::schemaTables().size());
    EXPECT_EQ(steps.back().done, steps.back().total);
    EXPECT_TRUE(differing().isEmpty()) << differing().join(u' ').toStdString();

    const auto one = [&](const char *sql) { return server->scalar(Query(sql, {"000007"})); };
    EXPECT_EQ(one("SELECT 姓名 FROM 基本表 WHERE 员工编号 = ?").toText(), QStringLiteral("欧阳娜娜"));
    EXPECT_EQ(one("SELECT 出生日期 FROM 基本表 WHERE 员工编号 = ?").toDate(), QDate(1980, 2, 29));
    EXPECT_EQ(one("SELECT 个人简历 FROM 基本表 WHERE 员工编号 = ?").toText(),
              QStringLiteral("一九九八年入职\t车间\\班组"));
    EXPECT_TRUE(one("SELECT 照片 FROM 基本表 WHERE 员工编号 = ?").isNull());
    const Value email = one("SELECT EMAIL FROM 基本表 WHERE 员工编号 = ?");
    EXPECT_FALSE(email.isNull()) << "an empty text stays apart from no value";
    EXPECT_EQ(email.toText(), QString());
    EXPECT_TRUE(one("SELECT 是否转正 FROM 基本表 WHERE 员工编号 = ?").toYesNo());
    EXPECT_DOUBLE_EQ(one("SELECT 基本工资 FROM 工资表 WHERE 员工编号 = ?").toNumber(), 3500.55);
    EXPECT_EQ(one("SELECT count(*) FROM contractTable WHERE 员工编号 = ? AND 无固定期限合同").toInteger(), 1);

    // The counters: the next training record is numbered after the greatest
    // copied one (whose predecessor was deleted), also on the server.
    const qint64 greatest = server->scalar(Query("SELECT max(ID) FROM 培训管理")).toInteger();
    EXPECT_EQ(greatest, file->scalar(Query("SELECT max(ID) FROM 培训管理")).toInteger());
    const qint64 next = test::TrainingRow("000001").course(u"新课程").insert(*server);
    EXPECT_EQ(next, greatest + 1);
    for (const char *table : {"奖惩表", "家庭成员与社会关系表", "工作经历表", "调动记录"}) {
        SCOPED_TRACE(table);
        const data::TableDef *t = data::schemaTable(QString::fromUtf8(table));
        ASSERT_TRUE(t);
        EXPECT_NO_THROW(test::TableRow(t->name).set(u"员工编号", "000002").insert(*server));
    }
}

// The comparison finds a difference of any kind in the table where it is,
// also when the row count stays the same.
TEST_F(ArchiveCopy, TheComparisonFindsEachDifferenceInItsTable)
{
    const struct {
        const char *what;
        Query change;
        QString table;
    } cases[] = {
        {"a name changed", Query("UPDATE 基本表 SET 姓名 = ? WHERE 员工编号 = ?", {QStringLiteral("欧阳娜"), "000007"}),
         QStringLiteral("基本表")},
        {"an empty text became no value", Query("UPDATE 基本表 SET EMAIL = NULL WHERE 员工编号 = ?", {"000007"}),
         QStringLiteral("基本表")},
        {"a yes/no turned", Query("UPDATE 工资表 SET 核算 = ? WHERE 员工编号 = ?", {false, "000007"}),
         QStringLiteral("工资表")},
        {"an amount off by a cent", Query("UPDATE 工资变动表 SET 基本工资 = ? WHERE 员工编号 = ?", {1234.51, "000007"}),
         QStringLiteral("工资变动表")},
        {"a date a day later",
         Query("UPDATE 合同表 SET 最后到期日期 = ? WHERE 员工编号 = ?", {QDate(2007, 3, 1), "000007"}),
         QStringLiteral("合同表")},
        {"one of two equal rows gone, another row doubled",
         Query("UPDATE contractTable SET 续签开始日期 = ?, 续签结束日期 = NULL, \"期限(年)\" = NULL, 无固定期限合同 = ? "
               "WHERE pelora_rowid = (SELECT min(pelora_rowid) FROM contractTable WHERE 续签结束日期 IS NOT NULL)",
               {QDate(2010, 3, 1), true}),
         QStringLiteral("contractTable")},
        {"a row missing", Query("DELETE FROM 家庭成员与社会关系表 WHERE 员工编号 = ?", {"000007"}),
         QStringLiteral("家庭成员与社会关系表")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        server->begin();
        ASSERT_GT(server->execute(c.change), 0);
        EXPECT_EQ(differing(), QStringList{c.table});
        server->rollback();
    }
    EXPECT_TRUE(differing().isEmpty());
}

// The move onto a server is all or nothing: a difference found after the
// copy leaves the server's database empty.
TEST(ArchiveMigration, ADifferenceLeavesTheServerEmpty)
{
    test::TestInstallation inst;
    seedSmallArchive(*inst.connect());
    const auto target = emptyServer();
    ASSERT_TRUE(target);

    const data::MigrationResult spoiled =
        data::migrateArchiveToServer(inst.databaseFile(), *target, {}, [](data::Connection &c) {
            c.execute(Query("UPDATE 部门表 SET 部门名称 = ? WHERE 部门级码 = 'J001'", {QStringLiteral("人事部")}));
        });
    EXPECT_FALSE(spoiled.committed);
    QStringList differing;
    for (const data::TableComparison &t : spoiled.tables)
        if (!t.agrees())
            differing << t.table;
    EXPECT_EQ(differing, QStringList{QStringLiteral("部门表")});
    auto server = data::PostgresConnection::open(*target);
    EXPECT_FALSE(server->tableExists(QStringLiteral("部门表"))) << "rolled back, schema and all";

    const data::MigrationResult moved = data::migrateArchiveToServer(inst.databaseFile(), *target);
    EXPECT_TRUE(moved.committed);
    EXPECT_EQ(server->scalar(Query("SELECT count(*) FROM 基本表")).toInteger(), 5);
    // The same move again (one that ended before the workstation was
    // switched) finds the file's own copy and writes nothing.
    const data::MigrationResult found = data::migrateArchiveToServer(inst.databaseFile(), *target);
    EXPECT_TRUE(found.committed);
    EXPECT_TRUE(found.foundOnServer);
    EXPECT_EQ(found.tables.size(), data::schemaTables().size());
    EXPECT_EQ(server->scalar(Query("SELECT count(*) FROM 基本表")).toInteger(), 5);
    test::EmployeeRow("000099").insert(*inst.connect());
    EXPECT_THROW(data::migrateArchiveToServer(inst.databaseFile(), *target), data::InstallationError)
        << "a database that holds anything but the file's copy is not written into";
    EXPECT_EQ(server->scalar(Query("SELECT count(*) FROM 基本表")).toInteger(), 5);
}

} // namespace
