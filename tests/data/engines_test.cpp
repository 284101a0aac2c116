// The connection interface as both engines give it: the encrypted database
// file and a PostgreSQL server. The same statements, written once with `?`
// placeholders and the dialect's pieces, must give the same values, the same
// refusals and the same transactions on both.

#include "data/connection.h"
#include "data/pg_connection.h"
#include "data/schema.h"
#include "data/update_all.h"
#include "support/engines.h"
#include "support/postgres_server.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pelora;
using data::DbCondition;
using data::DbError;
using data::Kind;
using data::Query;
using data::Value;

namespace {

using test::Engine;

class EnginesTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        // The file engine makes a new encrypted database inside this test's temporary folder, so
        // each run starts empty. A fatal assertion here keeps the test body from running.
        if (GetParam() == Engine::File) {
            ASSERT_TRUE(dir_.isValid());
            data::ConnectionTarget t;
            t.file = dir_.filePath(QStringLiteral("engines.mdb"));
            t.password = "engines-test";
            t.create = true;
            c = data::Connection::open(t);
            return;
        }
        // A server that cannot be reached fails the test with the reason freshPostgresDatabase
        // gives, instead of running against nothing.
        QString whyNot;
        const auto server = test::freshPostgresDatabase(&whyNot);
        ASSERT_TRUE(server) << whyNot.toStdString();
        target_ = *server;
        // Every later statement goes through c, so the tests below need no branch on the engine.
        c = data::PostgresConnection::open(*server);
        // What the dialect's column types name (the archive's collation).
        for (const QString &sql : c->dialect().schemaPrelude())
            c->executeScript(sql);
    }

    // A table of every kind, made through the dialect.
    void makeKindsTable()
    {
        // Column types come from the dialect, so one statement text serves both engines. The name
        // column is a required, unique text of length 10, which the refusal test relies on.
        const data::Dialect &d = c->dialect();
        c->execute(Query(QStringLiteral("CREATE TABLE kinds (id %1, name %2 NOT NULL UNIQUE, born %3, "
                                        "pay %4, regular %5, years %6)")
                             .arg(d.columnType(Kind::Counter), d.columnType(Kind::Text, 10), d.columnType(Kind::Date),
                                  d.columnType(Kind::Number), d.columnType(Kind::YesNo),
                                  d.columnType(Kind::Integer))));
    }
    // The table name is put into the text because a placeholder can bind only values, not names.
    qint64 count(const char *table)
    {
        return c->scalar(Query(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)))).toInteger();
    }

    // Made for every parameter but used only by the file engine.
    QTemporaryDir dir_;
    data::ServerTarget target_;
    // Set by SetUp for either engine and used by every test.
    std::unique_ptr<data::Connection> c;
};

TEST_P(EnginesTest, ValuesComeBackAsTheyWereWrittenWithTheirKinds)
{
    makeKindsTable();
    // This row covers each kind at once: non-Latin text, a leap day, a fraction, a yes and an
    // integer. The id column is left to the counter.
    c->execute(Query("INSERT INTO kinds (name, born, pay, regular, years) VALUES (?, ?, ?, ?, ?)",
                     {QStringLiteral("张三"), QDate(1980, 2, 29), 3500.5, true, qint64(7)}));
    const qint64 first = c->lastInsertId();
    // Value() binds a null. The text holds both quote marks and a question mark, so binding must
    // not read them as syntax.
    c->execute(Query("INSERT INTO kinds (name, born, pay, regular, years) VALUES (?, ?, ?, ?, ?)",
                     {QStringLiteral("it's \"?\""), Value(), Value(), false, Value()}));
    EXPECT_EQ(c->lastInsertId(), first + 1) << "counters number the rows";

    // Column metadata is read as well as values: kind, source table and source column name.
    const data::ResultSet rs = c->select(Query("SELECT id, name, born, pay, regular, years FROM kinds ORDER BY id"));
    ASSERT_EQ(rs.rowCount(), 2);
    EXPECT_EQ(rs.column(0).kind, Kind::Counter);
    // The table name is compared in lower case because the engines may not report its spelling the
    // same way.
    EXPECT_EQ(rs.column(1).table.toLower(), QStringLiteral("kinds"));
    EXPECT_EQ(rs.column(1).origin, QStringLiteral("name"));
    EXPECT_EQ(rs.value(0, 1).toText(), QStringLiteral("张三"));
    EXPECT_EQ(rs.value(0, 2).date(), QDate(1980, 2, 29));
    EXPECT_DOUBLE_EQ(rs.value(0, 3).toNumber(), 3500.5);
    EXPECT_TRUE(rs.value(0, 4).toYesNo());
    EXPECT_EQ(rs.value(0, 5).toInteger(), 7);
    EXPECT_EQ(rs.value(1, 1).toText(), QStringLiteral("it's \"?\"")) << "quotes and question marks are data";
    EXPECT_TRUE(rs.value(1, 2).isNull());
    EXPECT_FALSE(rs.value(1, 4).toYesNo());

    // A question mark inside a quoted text is no placeholder.
    EXPECT_EQ(c->scalar(Query("SELECT count(*) FROM kinds WHERE name <> '?' AND name = ?", {QStringLiteral("张三")}))
                  .toInteger(),
              1);
    // Dates compare with bound dates; the dialect's date pieces work on them.
    EXPECT_EQ(c->scalar(Query("SELECT count(*) FROM kinds WHERE born < ?", {QDate(1990, 1, 1)})).toInteger(), 1);
    // yearOf, monthDayOf and addDays return SQL fragments in each engine's own syntax, spliced
    // into the statement with arg.
    const data::Dialect &d = c->dialect();
    EXPECT_EQ(c->scalar(Query(QStringLiteral("SELECT %1 FROM kinds WHERE id = ?").arg(d.yearOf(QStringLiteral("born"))),
                              {first}))
                  .toInteger(),
              1980);
    // The leap day checks that month and day come back as zero-padded text, "02-29", not as
    // numbers.
    EXPECT_EQ(c->scalar(Query(QStringLiteral("SELECT %1 FROM kinds WHERE id = ?")
                                  .arg(d.monthDayOf(QStringLiteral("born"))),
                              {first}))
                  .toText(),
              QStringLiteral("02-29"));
    // The placeholder inside the select list comes before the one in WHERE, so the values bind in
    // that order: 1 day, then the id. 1980-02-29 plus one day is 1980-03-01.
    EXPECT_EQ(c->scalar(Query(QStringLiteral("SELECT %1 FROM kinds WHERE id = ?")
                                  .arg(d.addDays(QStringLiteral("born"), QStringLiteral("?"))),
                              {qint64(1), first}))
                  .toDate(),
              QDate(1980, 3, 1));

    // A cursor reads the same rows, and other statements may run meanwhile.
    data::Cursor cur = c->cursor(Query("SELECT name, pay FROM kinds ORDER BY id"));
    // count() runs between two reads of the open cursor, so a cursor must not block or reset the
    // connection's other statements.
    ASSERT_TRUE(cur.next());
    EXPECT_EQ(cur.value(0).toText(), QStringLiteral("张三"));
    EXPECT_EQ(count("kinds"), 2);
    ASSERT_TRUE(cur.next());
    // The second row's pay was bound as null.
    EXPECT_TRUE(cur.isNull(1));
    EXPECT_FALSE(cur.next());
}

// Texts sort by pinyin as clerks expect, numbers as numbers, through the
// same ordering term on both engines.
TEST_P(EnginesTest, OrderingsFollowPinyinForTextsAndValueForNumbers)
{
    makeKindsTable();
    // The names are in an order that is neither pinyin nor pay order, so an ordering that did
    // nothing would fail.
    const struct {
        const char16_t *name;
        double pay;
    } staff[] = {{u"张三", 900}, {u"李四", 12000}, {u"王五", 3000}, {u"阿宝", 50}};
    for (const auto &s : staff)
        c->execute(Query("INSERT INTO kinds (name, pay) VALUES (?, ?)", {QString::fromUtf16(s.name), s.pay}));
    const data::Dialect &d = c->dialect();
    // Builds one comma-joined line of names for the given ordering term. The same textOrder
    // wrapper is used for the number column too.
    const auto column = [&](const QString &orderBy) {
        const data::ResultSet rs =
            c->select(Query(QStringLiteral("SELECT name FROM kinds ORDER BY ") + d.textOrder(orderBy)));
        QStringList names;
        for (int r = 0; r < rs.rowCount(); ++r)
            names << rs.text(r, 0);
        return names.join(u',');
    };
    // Pinyin order here is a, li, wang, zhang.
    EXPECT_EQ(column(QStringLiteral("name")), QStringLiteral("阿宝,李四,王五,张三"));
    // Pays 50, 900, 3000 and 12000 must sort by value.
    EXPECT_EQ(column(QStringLiteral("pay")), QStringLiteral("阿宝,张三,王五,李四"));
}

TEST_P(EnginesTest, RefusalsAreToldByTheirKind)
{
    makeKindsTable();
    // ON DELETE RESTRICT lets a delete of the one referenced kinds row give a foreign-key refusal.
    c->execute(Query("CREATE TABLE refs (kind_id BIGINT NOT NULL REFERENCES kinds (id) ON DELETE RESTRICT)"));
    c->execute(Query("INSERT INTO kinds (name) VALUES (?)", {QStringLiteral("张三")}));
    const qint64 id = c->lastInsertId();
    c->execute(Query("INSERT INTO refs (kind_id) VALUES (?)", {id}));

    struct Case {
        const char *what;
        Query statement;
        DbCondition condition;
    };
    // Each statement must throw a DbError whose condition names the kind of refusal, whatever the
    // engine's own message says.
    const Case cases[] = {
        {"a repeated unique value", Query("INSERT INTO kinds (name) VALUES (?)", {QStringLiteral("张三")}),
         DbCondition::UniqueViolation},
        {"a reference to nothing", Query("INSERT INTO refs (kind_id) VALUES (?)", {qint64(999)}),
         DbCondition::ForeignKeyViolation},
        {"a row still referred to", Query("DELETE FROM kinds WHERE id = ?", {id}), DbCondition::ForeignKeyViolation},
        {"an empty required value", Query("INSERT INTO kinds (name) VALUES (?)", {Value()}),
         DbCondition::NotNullViolation},
        {"a missing table", Query("SELECT * FROM nowhere"), DbCondition::NoSuchTable},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        try {
            c->execute(k.statement);
            // Reached only when execute returns normally.
            ADD_FAILURE() << "not refused";
        } catch (const DbError &e) {
            EXPECT_EQ(e.condition(), k.condition) << e.engineMessage().toStdString();
            EXPECT_FALSE(e.description().isEmpty());
            // Double quotes must not appear in the description, whatever the engine's message
            // holds.
            EXPECT_FALSE(e.description().contains(u'"')) << "names are shown in the clerk's quotes only";
        }
    }
    // After all refusals, exactly the one kinds row and one refs row made above remain, so no
    // refused statement left anything behind.
    EXPECT_EQ(count("kinds"), 1);
    EXPECT_EQ(count("refs"), 1);
}

TEST_P(EnginesTest, ATransactionHappensWhollyOrNotAtAll)
{
    makeKindsTable();
    {
        // The Transaction is destroyed at the closing brace without commit, which must undo both
        // inserts.
        data::Transaction t(*c);
        c->execute(Query("INSERT INTO kinds (name) VALUES (?)", {QStringLiteral("甲")}));
        c->execute(Query("INSERT INTO kinds (name) VALUES (?)", {QStringLiteral("乙")}));
        // left without commit
    }
    // Zero rows, not two: the uncommitted pair was rolled back.
    EXPECT_EQ(count("kinds"), 0);
    {
        data::Transaction t(*c);
        c->execute(Query("INSERT INTO kinds (name) VALUES (?)", {QStringLiteral("甲")}));
        t.commit();
    }
    // The name 甲 can be inserted again only because the first attempt was rolled back. One row
    // shows the commit kept it.
    EXPECT_EQ(count("kinds"), 1);

    // Work tables come and go.
    EXPECT_TRUE(c->tableExists(QStringLiteral("KINDS")));
    // Dropping a table that does not exist must not throw.
    c->dropTableIfExists(QStringLiteral("nowhere"));
    // createTableAs gives each engine's form of making a table from a query; work then holds the
    // one committed row.
    c->execute(Query(c->dialect().createTableAs(QStringLiteral("work"), QStringLiteral("SELECT name FROM kinds"))));
    EXPECT_EQ(count("work"), 1);
    c->dropTableIfExists(QStringLiteral("work"));
    EXPECT_FALSE(c->tableExists(QStringLiteral("work")));
}

TEST_P(EnginesTest, TheArchiveSchemaAndItsFirstContentAreMade)
{
    // Builds the full archive schema, then its starting rows. The company name lands in the
    // department with code J, as checked below.
    data::createSchema(*c);
    data::insertInitialContent(*c, QStringLiteral("朔岚示范有限公司"), QStringLiteral("hash"));
    for (const data::TableDef &t : data::schemaTables())
        EXPECT_TRUE(c->tableExists(t.name)) << t.name.toStdString();
    EXPECT_EQ(c->scalar(Query("SELECT 部门名称 FROM 部门表 WHERE 部门级码 = ?", {QStringLiteral("J")})).toText(),
              QStringLiteral("朔岚示范有限公司"));
    // References carry a changed department code into the archive and keep
    // a department in use.
    c->execute(Query("INSERT INTO 部门表 (部门级码, 部门名称, 级别) VALUES (?, ?, ?)",
                     {QStringLiteral("J01"), QStringLiteral("人事部"), QStringLiteral("1")}));
    c->execute(Query("INSERT INTO 基本表 (员工编号, 姓名, 部门级码) VALUES (?, ?, ?)",
                     {QStringLiteral("0001"), QStringLiteral("张三"), QStringLiteral("J01")}));
    // Changing the department's code must carry over into 基本表 through the reference.
    c->execute(Query("UPDATE 部门表 SET 部门级码 = ? WHERE 部门级码 = ?", {QStringLiteral("J02"), QStringLiteral("J01")}));
    EXPECT_EQ(c->scalar(Query("SELECT 部门级码 FROM 基本表 WHERE 员工编号 = ?", {QStringLiteral("0001")})).toText(),
              QStringLiteral("J02"));
    // The department is still used by employee 0001, so the delete is refused.
    EXPECT_THROW(c->execute(Query("DELETE FROM 部门表 WHERE 部门级码 = ?", {QStringLiteral("J02")})), DbError);
    // Names keep the archive's spelling.
    const data::ResultSet visible = c->select(Query("SELECT * FROM visibledTable"));
    EXPECT_GE(visible.rowCount(), 1);
    EXPECT_TRUE(c->tableExists(QStringLiteral("visibledTable")));

    // A table without a key of its own still has row identities for a grid
    // that edits it, and they are no column of its list.
    c->execute(Query("INSERT INTO contractTable (员工编号, 续签开始日期) VALUES (?, ?)",
                     {QStringLiteral("0001"), QDate(2007, 7, 1)}));
    // rowIdentity gives the engine's hidden row id expression. selectWithRowIds takes that first
    // column out as rowId, so the visible columns match a plain SELECT * and the schema's own
    // column list.
    const data::ResultSet renewals = c->selectWithRowIds(Query(
        QStringLiteral("SELECT %1, * FROM contractTable").arg(c->dialect().rowIdentity(QStringLiteral("contractTable")))));
    ASSERT_EQ(renewals.rowCount(), 1);
    EXPECT_GT(renewals.rowId(0), 0);
    EXPECT_EQ(renewals.columnNames().front(), QStringLiteral("员工编号"));
    EXPECT_EQ(renewals.columnCount(), c->select(Query("SELECT * FROM contractTable")).columnCount());
    EXPECT_EQ(c->select(Query("SELECT * FROM contractTable")).columnCount(),
              static_cast<int>(data::schemaTable(QStringLiteral("contractTable"))->columns.size()));
}

// The whole-archive step written with the dialect's date pieces gives the
// same figures on both engines.
TEST_P(EnginesTest, TheDerivedFiguresOfTheArchiveAreTheSame)
{
    data::createSchema(*c);
    data::insertInitialContent(*c, QStringLiteral("朔岚示范有限公司"), QStringLiteral("hash"));
    // Employee 0001 has all three dates. Employee 0002 has none, so updateAll has nothing to
    // compute for that row.
    c->execute(Query("INSERT INTO 基本表 (员工编号, 姓名, 部门级码, 出生日期, 参加工作日期, 进本单位日期) "
                     "VALUES (?, ?, ?, ?, ?, ?)",
                     {QStringLiteral("0001"), QStringLiteral("张三"), QStringLiteral("J"), QDate(1980, 12, 31),
                      QDate(2001, 1, 1), QDate(2010, 6, 30)}));
    c->execute(Query("INSERT INTO 基本表 (员工编号, 姓名, 部门级码) VALUES (?, ?, ?)",
                     {QStringLiteral("0002"), QStringLiteral("李四"), QStringLiteral("J")}));
    // With 2026-01-01 as today: 2026−1980 gives age 46, 2026−2001 gives 25 years worked, and
    // 2026−2010 gives 16 years at this unit.
    data::updateAll(*c, QDate(2026, 1, 1));
    const data::ResultSet rs = c->select(Query("SELECT 年龄, 工龄, 本单位工龄 FROM 基本表 ORDER BY 员工编号"));
    ASSERT_EQ(rs.rowCount(), 2);
    // The birthday of 31 December has not come yet in 2026, yet the age is 46, not 45.
    EXPECT_EQ(rs.value(0, 0).toInteger(), 46) << "calendar years, not completed years";
    EXPECT_EQ(rs.value(0, 1).toInteger(), 25);
    EXPECT_EQ(rs.value(0, 2).toInteger(), 16);
    // With no birth date, the age stays null instead of becoming a number.
    EXPECT_TRUE(rs.value(1, 0).isNull());
    data::updateAll(*c, QDate(2026, 1, 1)); // nothing to change: no failure either
}

// Runs every EnginesTest once per engine, with engineName naming each run.
INSTANTIATE_TEST_SUITE_P(BothEngines, EnginesTest, test::bothEngines(), test::engineName);

// The placeholders of a statement are numbered for the server; those inside
// texts, quoted names and comments are not placeholders.
TEST(ServerPlaceholders, OnlyPlaceholdersOutsideQuotesAndCommentsAreNumbered)
{
    struct Case {
        const char *sql;
        const char *numbered;
    };
    // Each pair is the input and the server text. Single-quoted texts with a doubled quote,
    // double-quoted names, line comments and block comments keep their question marks. An
    // unterminated text swallows the rest. Quoted names are folded to lower case ("ID" to "id"),
    // while the unquoted EMAIL and the text 'ABC' stay as written.
    const Case cases[] = {
        {"SELECT ?", "SELECT $1"},
        {"a = ? AND b IN (?, ?)", "a = $1 AND b IN ($2, $3)"},
        {"x = '?' AND y = ?", "x = '?' AND y = $1"},
        {"x = 'it''s ?' AND y = ?", "x = 'it''s ?' AND y = $1"},
        {"\"列?\" = ?", "\"列?\" = $1"},
        {"SELECT \"ID\", EMAIL FROM \"visibledTable\" WHERE x = 'ABC'", "SELECT \"id\", EMAIL FROM \"visibledtable\" WHERE x = 'ABC'"},
        {"a = ? -- why?\nAND b = ?", "a = $1 -- why?\nAND b = $2"},
        {"a = ? /* ? */ AND b = ?", "a = $1 /* ? */ AND b = $2"},
        {"'unterminated ?", "'unterminated ?"},
    };
    for (const Case &k : cases)
        EXPECT_EQ(data::numberPlaceholders(QString::fromUtf8(k.sql)), QByteArray(k.numbered)) << k.sql;
}

// A wrong password is told as such, and the password is in no message.
TEST(ServerConnection, AWrongPasswordIsToldWithoutIt)
{
    QString whyNot;
    auto server = test::postgresServer(&whyNot);
    ASSERT_TRUE(server) << whyNot.toStdString();
    // Only the password is changed; host and user stay those of a working server.
    server->password = "wrong-secret-42";
    try {
        data::PostgresConnection::open(*server);
        FAIL() << "connected with a wrong password";
    } catch (const DbError &e) {
        // A refused login is reported as NotADatabase, and the description must mention the
        // password (密码).
        EXPECT_EQ(e.condition(), DbCondition::NotADatabase);
        EXPECT_TRUE(e.description().contains(QStringLiteral("密码"))) << e.description().toStdString();
        // Neither the description nor the engine's message may repeat the wrong password.
        EXPECT_FALSE(e.description().contains(QStringLiteral("wrong-secret-42")));
        EXPECT_FALSE(e.engineMessage().contains(QStringLiteral("wrong-secret-42")));
    }
}

} // namespace
