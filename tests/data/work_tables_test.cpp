// Work tables are each session's own: what one connection stages is never
// seen, replaced or dropped by another, on the database file as on the server,
// and a table of the database with the same name stays as it was.

#include "data/connection.h"
#include "data/data_source.h"
#include "data/work_tables.h"
#include "support/engines.h"
#include "support/test_installation.h"

#include <gtest/gtest.h>

using namespace pelora;
using data::Query;

namespace {

class WorkTablesTest : public ::testing::TestWithParam<test::Engine> {
protected:
    void SetUp() override
    {
        c = test::archiveConnection(GetParam(), inst);
        ASSERT_TRUE(c);
    }
    void TearDown() override { data::closeWorkSessions(); }

    // A work table "staged" of one text column holding `value`.
    static void stage(data::Connection &on, const QString &value)
    {
        on.dropWorkTableIfExists(QStringLiteral("staged"));
        data::createWorkTable(on, QStringLiteral("staged"),
                              {QStringLiteral("v ") + on.dialect().columnType(data::Kind::Text)});
        on.execute(Query("INSERT INTO staged (v) VALUES (?)", {value}));
    }
    static QString staged(data::Connection &on)
    {
        return on.select(Query("SELECT v FROM staged")).text(0, 0);
    }

    test::TestInstallation inst;
    std::unique_ptr<data::Connection> c;
};

TEST_P(WorkTablesTest, TwoSessionsStagingAtOnceKeepTheirOwnRows)
{
    const std::shared_ptr<data::Connection> a = data::workSession(QStringLiteral("clerk A"));
    const std::shared_ptr<data::Connection> b = data::workSession(QStringLiteral("clerk B"));
    ASSERT_NE(a.get(), b.get());
    stage(*a, QStringLiteral("A 的工作簿"));
    stage(*b, QStringLiteral("B 的工作簿"));
    EXPECT_EQ(staged(*a), QStringLiteral("A 的工作簿"));
    EXPECT_EQ(staged(*b), QStringLiteral("B 的工作簿"));
    EXPECT_EQ(a->select(Query("SELECT count(*) FROM staged")).value(0, 0).toInteger(), 1);

    // Any other operation's connection sees neither.
    EXPECT_THROW(data::openConnection()->select(Query("SELECT v FROM staged")), data::DbError);

    // Each step asks for its session again and finds its rows.
    EXPECT_EQ(data::workSession(QStringLiteral("clerk A")).get(), a.get());
    EXPECT_EQ(staged(*data::workSession(QStringLiteral("clerk A"))), QStringLiteral("A 的工作簿"));

    // B's drop takes only B's table.
    b->dropWorkTableIfExists(QStringLiteral("staged"));
    EXPECT_EQ(staged(*a), QStringLiteral("A 的工作簿"));
    EXPECT_NO_THROW(b->dropWorkTableIfExists(QStringLiteral("staged"))) << "a missing work table is no failure";
}

TEST_P(WorkTablesTest, ATableOfTheDatabaseWithTheSameNameStaysUntouched)
{
    // Older databases keep their work tables as tables of the database.
    c->execute(Query(QStringLiteral("CREATE TABLE staged (v %1)").arg(c->dialect().columnType(data::Kind::Text))));
    c->execute(Query("INSERT INTO staged (v) VALUES (?)", {QStringLiteral("旧的")}));

    const std::shared_ptr<data::Connection> a = data::workSession(QStringLiteral("clerk A"));
    stage(*a, QStringLiteral("新的"));
    EXPECT_EQ(staged(*a), QStringLiteral("新的")) << "the session's own table is found first";
    a->dropWorkTableIfExists(QStringLiteral("staged"));
    a->dropWorkTableIfExists(QStringLiteral("staged"));
    EXPECT_EQ(staged(*c), QStringLiteral("旧的"));
    EXPECT_EQ(staged(*a), QStringLiteral("旧的"));
}

TEST_P(WorkTablesTest, ASessionEndsWithItsDatabase)
{
    const std::shared_ptr<data::Connection> a = data::workSession(QStringLiteral("clerk A"));
    stage(*a, QStringLiteral("A"));
    data::Connection::closeKeptConnections();
    const std::shared_ptr<data::Connection> again = data::workSession(QStringLiteral("clerk A"));
    EXPECT_THROW(staged(*again), data::DbError) << "a new session starts without work tables";
    EXPECT_EQ(staged(*a), QStringLiteral("A")) << "who still holds the old connection keeps using it";
}

INSTANTIATE_TEST_SUITE_P(BothEngines, WorkTablesTest, test::bothEngines(), test::engineName);

TEST(WorkTables, TheFileKeepsThemInMemoryNeverInAPlainTemporaryFile)
{
    test::TestInstallation inst;
    auto c = data::openConnection();
    EXPECT_EQ(c->scalar(Query("PRAGMA temp_store")).toInteger(), 2);
}

} // namespace
