// The current pay when two workstations save a change of the same employee
// at the same moment: the one that saves second derives after the first has
// written, whatever the order of the dates.

#include "data/connection.h"
#include "data/data_source.h"
#include "data/pg_connection.h"
#include "data/query.h"
#include "salary/salary_records.h"
#include "support/engines.h"
#include "support/postgres_server.h"
#include "support/row_builders.h"
#include "support/test_installation.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

using namespace pelora;

namespace {

TEST(ServerSalaryHistory, TheSecondSaveDerivesFromWhatTheFirstWrote)
{
    test::TestInstallation inst;
    std::unique_ptr<data::Connection> first = test::archiveConnection(test::Engine::Server, inst);
    ASSERT_TRUE(first);
    test::insertStaff(*first, 1);
    const QString employee = QStringLiteral("000001");
    auto target = data::serverTargetFromSettings();
    target.password = data::readServerPassword();
    auto second = data::PostgresConnection::open(target);

    // The first workstation is in the middle of its save of a later change:
    // written and derived, not yet committed.
    first->begin();
    salary::lockSalaryHistory(*first);
    first->execute(data::Query("INSERT INTO 工资变动表 (员工编号, 变动日期, 基本工资, 工资总额) VALUES (?, ?, ?, ?)",
                               {employee, QDate(2005, 6, 1), 3000.0, 3000.0}));
    salary::UpdateMaintable(*first, employee);

    // The second saves an earlier change meanwhile, and waits for the
    // first's lock (the server's lock table shows it waiting).
    const qint64 secondPid = second->scalar(data::Query("SELECT pg_backend_pid()")).toInteger();
    std::thread other([&] {
        salary::addSalaryChange(*second, employee, QDate(2005, 3, 1), salary::Amounts{2000, 0, 0, 0});
    });
    auto watcher = data::PostgresConnection::open(target);
    QElapsedTimer waited;
    waited.start();
    bool waiting = false;
    while (!waiting && waited.elapsed() < 30000) {
        waiting = watcher->scalar(data::Query("SELECT count(*) FROM pg_locks WHERE pid = ? AND NOT granted",
                                              {secondPid}))
                      .toInteger() > 0;
        if (!waiting)
            QThread::msleep(10);
    }
    EXPECT_TRUE(waiting) << "the second save never waited for the first's lock";
    first->commit();
    other.join();

    EXPECT_EQ(first->scalar(data::Query("SELECT 基本工资 FROM 工资表 WHERE 员工编号 = ?", {employee})).toNumber(), 3000.0)
        << "the current pay is the latest change's, not the one saved last";
    EXPECT_EQ(first->scalar(data::Query("SELECT count(*) FROM 工资变动表 WHERE 员工编号 = ?", {employee})).toInteger(), 2);
}

} // namespace
