/*
 * Exercises the file engine's Connection through a TestInstallation. The tests cover result
 * columns named and typed as the query names them, counter columns, bound parameters, and refusals
 * mapped to a DbCondition with a Chinese description while the engine's own text goes to the log.
 * They also cover pinyin ordering through the dialect, transactions, cursors, row identities,
 * waiting between two connections, and failures when opening. Most tests use ConnectionTest, which
 * seeds one department and one employee before each test so counts start from known values.
 * LogLines replaces the Qt message handler for its own lifetime, so a test can read what was
 * logged.
 */
#include "data/connection.h"
#include "data/data_source.h"
#include "support/test_installation.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace pelora;
using namespace pelora::data;

namespace {

class ConnectionTest : public ::testing::Test {
protected:
    // The department is inserted first because the employee's 部门级码 must refer to an existing
    // department, as the "unknown department" refusal below shows.
    void SetUp() override
    {
        c = inst.connect();
        c->execute(Query("INSERT INTO 部门表 (部门级码, 部门名称, 级别) VALUES ('J001', '人力资源部', '1')"));
        c->execute(Query("INSERT INTO 基本表 (员工编号, 姓名, 出生日期, 部门级码, 是否转正, 状态) "
                         "VALUES ('000001', '张三', '1990-12-31', 'J001', 1, '在职')"));
    }
    test::TestInstallation inst;
    std::unique_ptr<Connection> c;
};

TEST_F(ConnectionTest, ColumnsAreNamedAsTheQueryNamesThemWithTheirKinds)
{
    // Mixes plain columns, an alias, a joined table's column and two aggregates. An alias names
    // the column, aggregates carry no table, and max over a date keeps the Date kind.
    const ResultSet rs = c->select(Query(
        "SELECT 基本表.员工编号, 姓名 AS 员工姓名, 出生日期, 是否转正, 年龄, 部门表.部门名称, count(*) AS n, "
        "max(出生日期) AS 最大 FROM 基本表 JOIN 部门表 ON 部门表.部门级码 = 基本表.部门级码"));
    const struct {
        const char16_t *name;
        Kind kind;
        const char16_t *table;
    } expected[] = {
        {u"员工编号", Kind::Text, u"基本表"}, {u"员工姓名", Kind::Text, u"基本表"},
        {u"出生日期", Kind::Date, u"基本表"}, {u"是否转正", Kind::YesNo, u"基本表"},
        {u"年龄", Kind::Integer, u"基本表"},   {u"部门名称", Kind::Text, u"部门表"},
        {u"n", Kind::Integer, u""},            {u"最大", Kind::Date, u""},
    };
    ASSERT_EQ(rs.columnCount(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(rs.column(i).name, QString::fromUtf16(expected[i].name));
        EXPECT_EQ(rs.column(i).kind, expected[i].kind) << i;
        EXPECT_EQ(rs.column(i).table, QString::fromUtf16(expected[i].table)) << i;
    }
    EXPECT_EQ(rs.value(0, 2).date(), QDate(1990, 12, 31));
    EXPECT_TRUE(rs.value(0, 3).yesNo());
    // 年龄 was never set by SetUp, so it stays null while its column still reports Integer.
    EXPECT_TRUE(rs.isNull(0, 4));
}

TEST_F(ConnectionTest, CountersAreRecognised)
{
    c->execute(Query("INSERT INTO 奖惩表 (员工编号, 奖惩类别) VALUES ('000001', '嘉奖')"));
    // IDD is a counter and reports Kind::Counter, while 次数 is an ordinary integer; the counter's
    // value is the id reported for the insert just made.
    const ResultSet rs = c->select(Query("SELECT IDD, 次数 FROM 奖惩表"));
    EXPECT_EQ(rs.column(0).kind, Kind::Counter);
    EXPECT_EQ(rs.column(1).kind, Kind::Integer);
    EXPECT_EQ(rs.value(0, 0).toInteger(), c->lastInsertId());
}

TEST_F(ConnectionTest, ValuesAreBoundNeverSpliced)
{
    // The text is bound as a parameter and must be stored verbatim, with the DELETE inside it
    // never running.
    const QString hostile = QStringLiteral("x'); DELETE FROM 基本表; --");
    c->execute(Query("UPDATE 基本表 SET 姓名 = ? WHERE 员工编号 = ?", {hostile, u"000001"}));
    EXPECT_EQ(c->scalar(Query("SELECT 姓名 FROM 基本表")).toText(), hostile);
    // A bound text that would be a condition if spliced matches nothing.
    EXPECT_EQ(c->scalar(Query("SELECT count(*) FROM 基本表 WHERE 姓名 = ?", {u"' OR 1=1 --"})).toInteger(), 0);
}

TEST_F(ConnectionTest, DatesAndYesNoBindAsTheSchemaStoresThem)
{
    // The date and the false value are bound, and must then match a literal ISO date text and NOT
    // 是否转正, the form the schema stores them in.
    c->execute(Query("UPDATE 基本表 SET 转正日期 = ?, 是否转正 = ?", {QDate(2024, 5, 7), false}));
    EXPECT_EQ(c->scalar(Query("SELECT count(*) FROM 基本表 WHERE 转正日期 = '2024-05-07' AND NOT 是否转正"))
                  .toInteger(),
              1);
    EXPECT_EQ(c->scalar(Query("SELECT count(*) FROM 基本表 WHERE 转正日期 BETWEEN ? AND ?",
                              {QDate(2024, 5, 1), QDate(2024, 5, 31)}))
                  .toInteger(),
              1);
}

// Each statement must be refused with the given condition; "code too long" relies on a length
// check on 部门级码.
TEST_F(ConnectionTest, RefusalsCarryAConditionTheCallerCanTest)
{
    const struct {
        const char *what;
        Query q;
        DbCondition condition;
    } cases[] = {
        {"duplicate key", Query("INSERT INTO 基本表 (员工编号) VALUES ('000001')"), DbCondition::UniqueViolation},
        {"unknown department", Query("INSERT INTO 基本表 (员工编号, 部门级码) VALUES ('2', 'J999')"),
         DbCondition::ForeignKeyViolation},
        {"department in use", Query("DELETE FROM 部门表 WHERE 部门级码 = 'J001'"), DbCondition::ForeignKeyViolation},
        {"code too long", Query("INSERT INTO 部门表 (部门级码) VALUES ('J001001001001001X')"), DbCondition::CheckViolation},
        {"record without employee", Query("INSERT INTO 调动记录 (姓名) VALUES ('x')"), DbCondition::NotNullViolation},
        {"no such table", Query("SELECT * FROM 不存在的表"), DbCondition::NoSuchTable},
        {"no such column", Query("SELECT 不存在的列 FROM 基本表"), DbCondition::NoSuchColumn},
        {"syntax", Query("SELEKT 1"), DbCondition::Syntax},
    };
    for (const auto &t : cases) {
        try {
            c->execute(t.q);
            // Reached only when execute did not throw, so an accepted statement fails the test
            // instead of passing silently.
            ADD_FAILURE() << t.what << ": not refused";
        } catch (const DbError &e) {
            EXPECT_EQ(e.condition(), t.condition) << t.what << ": " << e.description().toStdString();
            EXPECT_FALSE(e.description().isEmpty());
            // engineMessage keeps the engine's own words, while description is what the clerk sees
            // and must contain no Latin letter.
            EXPECT_FALSE(e.engineMessage().isEmpty()) << t.what;
            // The clerk reads Chinese only; the engine's English stays in the log.
            EXPECT_FALSE(e.description().contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
                << t.what << ": " << e.description().toStdString();
        }
    }
    // Nothing was changed by the refused statements.
    EXPECT_EQ(c->scalar(Query("SELECT count(*) FROM 基本表")).toInteger(), 1);
    // Two departments: one the installation already holds plus J001 from SetUp, since none of the
    // refused inserts added a row.
    EXPECT_EQ(c->scalar(Query("SELECT count(*) FROM 部门表")).toInteger(), 2);
}

// The lines written to the log while it lives.
class LogLines {
public:
    // The previous handler is kept and put back in the destructor, so messages are captured only
    // while a LogLines lives.
    LogLines() { previous_ = qInstallMessageHandler(&LogLines::handle); }
    ~LogLines() { qInstallMessageHandler(previous_); }
    // Static because handle must be a plain function pointer for qInstallMessageHandler and cannot
    // reach an instance.
    static inline QStringList lines;

private:
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &text)
    {
        // Each line is prefixed with its category, so a test can check which category wrote it.
        lines << QString::fromUtf8(context.category) + u' ' + text;
    }
    QtMessageHandler previous_;
};

TEST_F(ConnectionTest, TheEnginesOwnWordsGoToTheLog)
{
    LogLines log;
    // The list is static and outlives each LogLines, so it is cleared to drop messages from
    // earlier tests.
    LogLines::lines.clear();
    try {
        c->execute(Query("INSERT INTO 部门表 (部门级码, 部门名称, 级别) VALUES ('J001', '重复', '1')"));
        ADD_FAILURE() << "not refused";
    } catch (const DbError &e) {
        // The description names the table and column in Chinese, while the exactly one logged line
        // under pelora.db carries the engine's English message.
        EXPECT_EQ(e.description(), QStringLiteral("写入的值与已有记录重复（“部门表”的“部门级码”不能相同），不能保存"));
        ASSERT_EQ(LogLines::lines.size(), 1);
        EXPECT_TRUE(LogLines::lines[0].startsWith(QStringLiteral("pelora.db "))) << LogLines::lines[0].toStdString();
        EXPECT_TRUE(LogLines::lines[0].contains(QStringLiteral("UNIQUE constraint failed: 部门表.部门级码")));
    }
}

TEST_F(ConnectionTest, TextsSortInPinyinOrderWhereTheDialectAsksForIt)
{
    c->execute(Query("CREATE TABLE 排序 (文字 TEXT, 数 INTEGER)"));
    const struct {
        QStringList stored;
        QStringList ascending;
    } cases[] = {
        {{"黄", "龙", "龚", "黎"}, {"龚", "黄", "黎", "龙"}},
        {{"上海办事处", "北京办事处", "广州办事处"}, {"北京办事处", "广州办事处", "上海办事处"}},
        {{"张三丰", "张三", "章三", "张"}, {"张", "张三", "张三丰", "章三"}},
        // Numbers and dates written as text keep the order of their codes,
        // and come before Chinese; an empty value first.
        {{"2024-10-01", "2024-05-01", "", "A12", "000010", "000002", "王"},
         {"", "000002", "000010", "2024-05-01", "2024-10-01", "A12", "王"}},
    };
    for (const auto &t : cases) {
        // The table is emptied so each case sorts only its own texts.
        c->execute(Query("DELETE FROM 排序"));
        for (const QString &text : t.stored)
            c->execute(Query("INSERT INTO 排序 (文字) VALUES (?)", {text}));
        // textOrder returns an ORDER BY expression for the column, and " desc" appended to it must
        // give the exact reverse.
        const QString order = c->dialect().textOrder(QStringLiteral("文字"));
        EXPECT_EQ(c->select(Query(QStringLiteral("SELECT 文字 FROM 排序 ORDER BY ") + order)).columnTexts(0), t.ascending);
        QStringList descending = t.ascending;
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(c->select(Query(QStringLiteral("SELECT 文字 FROM 排序 ORDER BY ") + order + QStringLiteral(" desc")))
                      .columnTexts(0),
                  descending);
    }
    // A number column in the same ordering keeps its numeric order.
    c->execute(Query("DELETE FROM 排序"));
    // Under the same ordering a number column must sort 9, 10, 100, not 10, 100, 9 as those
    // numbers would sort as text.
    for (int n : {10, 9, 100})
        c->execute(Query("INSERT INTO 排序 (数) VALUES (?)", {n}));
    EXPECT_EQ(c->select(Query(QStringLiteral("SELECT 数 FROM 排序 ORDER BY ") + c->dialect().textOrder(QStringLiteral("数"))))
                  .columnTexts(0),
              (QStringList{"9", "10", "100"}));
}

TEST_F(ConnectionTest, AWrongNumberOfValuesIsRefusedBeforeAnythingRuns)
{
    // One placeholder bound with no value and with two values must both throw before running, so
    // the employee row survives.
    EXPECT_THROW(c->execute(Query("DELETE FROM 基本表 WHERE 员工编号 = ?")), DbError);
    EXPECT_THROW(c->execute(Query("DELETE FROM 基本表 WHERE 员工编号 = ?", {u"1", u"2"})), DbError);
    EXPECT_EQ(c->scalar(Query("SELECT count(*) FROM 基本表")).toInteger(), 1);
}

TEST_F(ConnectionTest, DroppingAMissingWorkTableIsNoFailure)
{
    // Dropping a table that does not exist must not throw.
    EXPECT_NO_THROW(c->dropTableIfExists(QStringLiteral("Mexcel")));
    c->execute(Query("CREATE TABLE Mexcel (a TEXT)"));
    // Table names match regardless of case: the table is created as Mexcel, found as mexcel and
    // dropped as MEXCEL.
    EXPECT_TRUE(c->tableExists(QStringLiteral("mexcel")));
    // A prepared statement on the table must not keep it from being dropped.
    c->select(Query("SELECT * FROM Mexcel"));
    c->dropTableIfExists(QStringLiteral("MEXCEL"));
    EXPECT_FALSE(c->tableExists(QStringLiteral("Mexcel")));
}

TEST_F(ConnectionTest, ATransactionLeftByAnExceptionIsRolledBack)
{
    try {
        // The duplicate insert throws before commit, so the Transaction's destructor must undo the
        // earlier UPDATE as well.
        Transaction tx(*c);
        c->execute(Query("UPDATE 基本表 SET 姓名 = '李四'"));
        c->execute(Query("INSERT INTO 基本表 (员工编号) VALUES ('000001')"));
        tx.commit();
    } catch (const DbError &) {
    }
    EXPECT_EQ(c->scalar(Query("SELECT 姓名 FROM 基本表")).toText(), QStringLiteral("张三"));
}

TEST_F(ConnectionTest, CursorReadsRowByRow)
{
    c->execute(Query("INSERT INTO 基本表 (员工编号, 姓名) VALUES ('000002', '李四')"));
    Cursor cur = c->cursor(Query("SELECT 员工编号, 出生日期 FROM 基本表 ORDER BY 员工编号"));
    QStringList seen;
    while (cur.next())
        seen << cur.value(0).toText() + u'/' + cur.value(1).toText();
    // The second employee has no birth date, so the null reads as an empty text after the slash.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("000001/1990-12-31"), QStringLiteral("000002/")}));
}

TEST_F(ConnectionTest, RowIdentitiesStayOutOfTheColumns)
{
    // Two identical rows in a table without a key can only be told apart by their row identity.
    c->execute(Query("INSERT INTO contractTable (员工编号, 续签开始日期) VALUES ('000001', '2020-01-01')"));
    c->execute(Query("INSERT INTO contractTable (员工编号, 续签开始日期) VALUES ('000001', '2020-01-01')"));
    const ResultSet rs = c->selectWithRowIds(
        Query(QStringLiteral("SELECT %1, * FROM contractTable").arg(c->dialect().rowIdentity(QStringLiteral("contractTable")))));
    ASSERT_TRUE(rs.hasRowIds());
    // The leading row identity is taken out of the columns, leaving the table's own five.
    EXPECT_EQ(rs.columnCount(), 5);
    // A plain rowid column is recognised even when the query returns no rows.
    EXPECT_TRUE(c->selectWithRowIds(Query(QStringLiteral("SELECT rowid, * FROM contractTable WHERE 0"))).hasRowIds());
    EXPECT_EQ(rs.column(0).name, QStringLiteral("员工编号"));
    EXPECT_NE(rs.rowId(0), rs.rowId(1));
}

// A second workstation writing while the first holds the file waits for it
// instead of failing at once.
TEST_F(ConnectionTest, ASecondConnectionWaitsForTheFirst)
{
    // The second connection opens the same file while c holds an open write transaction.
    auto other = inst.connect();
    c->begin();
    c->execute(Query("UPDATE 基本表 SET 姓名 = '王五'"));
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        c->commit();
    });
    // Must wait for the commit made about 300 ms later by the thread instead of failing at once;
    // its update then runs last, so 赵六 remains.
    EXPECT_NO_THROW(other->execute(Query("UPDATE 基本表 SET 姓名 = '赵六'")));
    releaser.join();
    EXPECT_EQ(c->scalar(Query("SELECT 姓名 FROM 基本表")).toText(), QStringLiteral("赵六"));
}

class OpeningTest : public ::testing::Test {
protected:
    test::TestInstallation inst;
};

TEST_F(OpeningTest, BadFilesAndPasswordsGiveAClearMessageNamingTheFile)
{
    QTemporaryDir dir;
    const QString notADb = dir.path() + QStringLiteral("/text.mdb");
    QFile f(notADb);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' give a file that exists but is no database.
    f.write(QByteArray(4096, 'x'));
    f.close();
    const QByteArray rightKey = readDatabasePassword(inst.databaseFile());
    const struct {
        const char *what;
        ConnectionTarget target;
        DbCondition condition;
        QString mentioned;
    } cases[] = {
        {"wrong password", {inst.databaseFile(), "x'00'", false}, DbCondition::NotADatabase, inst.databaseFile()},
        {"no password", {inst.databaseFile(), {}, false}, DbCondition::NotADatabase, inst.databaseFile()},
        {"not a database", {notADb, rightKey, false}, DbCondition::NotADatabase, notADb},
        {"missing file", {dir.path() + QStringLiteral("/none.mdb"), rightKey, false}, DbCondition::CantOpen,
         dir.path() + QStringLiteral("/none.mdb")},
        {"a folder", {dir.path(), rightKey, false}, DbCondition::CantOpen, dir.path()},
    };
    for (const auto &t : cases) {
        try {
            Connection::open(t.target);
            ADD_FAILURE() << t.what << ": opened";
        } catch (const DbError &e) {
            EXPECT_EQ(e.condition(), t.condition) << t.what;
            EXPECT_TRUE(e.description().contains(t.mentioned)) << t.what << ": " << e.description().toStdString();
        }
    }
    // Nothing was made where the file was missing.
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/none.mdb")));
}

TEST_F(OpeningTest, AMissingPasswordFileIsNamed)
{
    // Removing the key file under private/ must make openConnection fail as NotADatabase, naming
    // the key file.
    QFile::remove(inst.folder() + QStringLiteral("/private/pelora.key"));
    try {
        openConnection();
        ADD_FAILURE() << "opened without a password";
    } catch (const DbError &e) {
        EXPECT_EQ(e.condition(), DbCondition::NotADatabase);
        EXPECT_TRUE(e.description().contains(QStringLiteral("pelora.key")));
    }
}

TEST_F(OpeningTest, AReadOnlyFileRefusesWritesClearly)
{
    // The superuser is not bound by file permissions, so the read-only refusal could not be
    // observed.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    QFile::setPermissions(inst.databaseFile(), QFileDevice::ReadOwner);
    auto c = inst.connect();
    // Reading still works on the read-only file, where a fresh installation holds one row in 用户管理.
    EXPECT_EQ(c->scalar(Query("SELECT count(*) FROM 用户管理")).toInteger(), 1);
    try {
        c->execute(Query("DELETE FROM 在职状态表"));
        ADD_FAILURE() << "wrote into a read-only file";
    } catch (const DbError &e) {
        EXPECT_EQ(e.condition(), DbCondition::ReadOnly);
        EXPECT_TRUE(e.description().contains(inst.databaseFile()));
    }
}

} // namespace
