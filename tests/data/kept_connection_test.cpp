// Connections let go are kept for the next operation; what they show is
// always the file as it is now.

#include "data/connection.h"
#include "data/sqlite_connection.h"
#include "data/data_source.h"
#include "support/engines.h"
#include "support/test_installation.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <cstdio>

#include <gtest/gtest.h>

using namespace pelora;
using namespace pelora::data;

namespace {

qint64 departments(Connection &c)
{
    return c.scalar(Query("SELECT count(*) FROM 部门表")).toInteger();
}

} // namespace

TEST(KeptConnections, AreReusedOnlyWhenIdleAndClean)
{
    test::TestInstallation inst;
    sqlite3 *first = nullptr;
    {
        auto c = openConnection();
        first = data::asDatabaseFile(*c).handle();
        auto other = openConnection();
        EXPECT_NE(data::asDatabaseFile(*other).handle(), first) << "a connection in use is never handed out twice";
    }
    {
        auto c = openConnection();
        EXPECT_EQ(data::asDatabaseFile(*c).handle(), first) << "the connection let go last is taken again";
        // Left with a transaction open: not kept.
        c->begin();
    }
    auto c = openConnection();
    EXPECT_NE(data::asDatabaseFile(*c).handle(), first);
    EXPECT_NO_THROW(c->begin()) << "no transaction is left over";
    c->rollback();
}

TEST(KeptConnections, SeeWhatOthersWroteAndAFileReplaced)
{
    test::TestInstallation inst;
    const QString file = inst.databaseFile();
    const qint64 before = departments(*openConnection());
    const QString backup = file + QStringLiteral(".backup");
    ASSERT_TRUE(QFile::copy(file, backup));
    {
        // Another workstation writes through a connection of its own.
        auto other = Connection::open({file, readDatabasePassword(file), false});
        other->execute(Query("INSERT INTO 部门表 (部门级码, 部门名称, 级别) VALUES ('J901', '别处加的', '1')"));
    }
    EXPECT_EQ(departments(*openConnection()), before + 1);

    // A restore puts the backup in place of the file.
    ASSERT_EQ(::rename(QFile::encodeName(backup).constData(), QFile::encodeName(file).constData()), 0);
    EXPECT_EQ(departments(*openConnection()), before);
}

// --- connections to a server -------------------------------------------------------

namespace {

class KeptServerConnections : public ::testing::Test {
protected:
    void SetUp() override
    {
        Connection::closeKeptConnections();
        admin = test::archiveConnection(test::Engine::Server, inst);
        ASSERT_TRUE(admin);
        clearDataSourceRegistration();
        ASSERT_EQ(currentMode(), DataMode::Server);
    }
    void TearDown() override
    {
        Connection::closeKeptConnections();
        clearDataSourceRegistration();
    }

    // The server process behind a connection.
    static qint64 backend(Connection &c) { return c.scalar(Query("SELECT pg_backend_pid()")).toInteger(); }
    // Ends a connection from the server's side, as its administrator or a
    // restart would, and waits until it is gone.
    void endOnServer(qint64 pid)
    {
        ASSERT_TRUE(admin->scalar(Query("SELECT pg_terminate_backend(?, 10000)", {pid})).toYesNo());
    }

    test::TestInstallation inst;
    std::unique_ptr<Connection> admin;
};

TEST_F(KeptServerConnections, AreReusedOnlyWhenIdle)
{
    qint64 first = 0;
    {
        auto c = openConnection();
        first = backend(*c);
        auto other = openConnection();
        EXPECT_NE(backend(*other), first) << "a connection in use is never handed out twice";
    }
    {
        auto c = openConnection();
        EXPECT_EQ(backend(*c), first) << "the connection let go last is taken again";
        // Left with a transaction open: not kept.
        c->begin();
        c->execute(Query("INSERT INTO 部门表 (部门级码, 部门名称, 级别) VALUES ('J901', '未提交', '1')"));
    }
    auto c = openConnection();
    EXPECT_NE(backend(*c), first);
    EXPECT_FALSE(c->inTransaction());
    EXPECT_EQ(c->scalar(Query("SELECT count(*) FROM 部门表 WHERE 部门级码 = 'J901'")).toInteger(), 0)
        << "the transaction left open was undone, not carried into the next operation";
}

// The password file is read only when a connection is made: a kept
// connection needs none, and closing the kept ones means connecting again.
TEST_F(KeptServerConnections, NeedThePasswordOnlyToConnectAndAreClosedWithTheFileOnes)
{
    const qint64 first = backend(*openConnection());
    const QByteArray password = readServerPassword();
    ASSERT_TRUE(QFile::remove(serverPasswordFile()));
    EXPECT_EQ(backend(*openConnection()), first);

    Connection::closeKeptConnections();
    try {
        openConnection();
        FAIL() << "connected without a password after the kept connections were closed";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.description().contains(QDir::toNativeSeparators(serverPasswordFile())));
    }
    writeServerPassword(password);
    auto c = openConnection();
    EXPECT_NE(backend(*c), first);
    // The server process ends a moment after the connection is closed.
    bool gone = false;
    for (int i = 0; i < 100 && !gone; ++i) {
        gone = admin->scalar(Query("SELECT count(*) FROM pg_stat_activity WHERE pid = ?", {first})).toInteger() == 0;
        if (!gone)
            QThread::msleep(50);
    }
    EXPECT_TRUE(gone) << "the connection closed is gone from the server";
}

// The server ended a kept connection: the person's operation runs on a new
// one without a word, whether the end is seen when the connection is taken
// or only when its first statement is sent. Inside a transaction the loss is
// a failure: what the transaction did is gone, and saying nothing would lie.
TEST_F(KeptServerConnections, OnesTheServerEndedAreReplacedUnseen)
{
    const qint64 departmentsNow = departments(*admin);

    const qint64 endedWhileKept = backend(*openConnection());
    endOnServer(endedWhileKept);
    {
        auto c = openConnection();
        EXPECT_EQ(departments(*c), departmentsNow);
        EXPECT_NE(backend(*c), endedWhileKept);
    }

    qint64 endedWhileTaken = 0;
    {
        auto c = openConnection();
        endedWhileTaken = backend(*c);
    }
    {
        auto c = openConnection();
        endOnServer(endedWhileTaken);
        EXPECT_EQ(departments(*c), departmentsNow) << "the first statement is sent again on a new connection";
        EXPECT_NE(backend(*c), endedWhileTaken);
    }

    auto c = openConnection();
    const qint64 inTransaction = backend(*c);
    c->begin();
    endOnServer(inTransaction);
    try {
        departments(*c);
        FAIL() << "a transaction lost with its connection was passed over";
    } catch (const DbError &e) {
        EXPECT_EQ(e.condition(), DbCondition::IO);
    }
    c.reset();
    EXPECT_EQ(departments(*openConnection()), departmentsNow) << "the broken connection is not kept";
}

} // namespace
