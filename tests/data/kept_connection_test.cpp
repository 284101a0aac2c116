// Connections let go are kept for the next operation; what they show is
// always the file as it is now.

#include "data/connection.h"
#include "data/sqlite_connection.h"
#include "data/data_source.h"
#include "support/test_installation.h"

#include <QFile>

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
