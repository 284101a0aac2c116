// Eight workstations hiring, transferring and changing pay at once on one
// server database: each is a process of its own (server_client) working as
// the program does. Afterwards every number is unique, every save a client
// counted is there, the archive and the current pay follow the journal and
// the history, and every reference holds.

#include "data/connection.h"
#include "data/data_source.h"
#include "data/query.h"
#include "support/engines.h"
#include "support/row_builders.h"
#include "support/test_installation.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using namespace pelora;
using data::Query;

namespace {

constexpr int Clients = 8;
constexpr int OperationsPerClient = 45;

struct Reported {
    struct Hire {
        QString employee, recordNo, department;
    };
    struct Transfer {
        QString recordNo, employee, department;
    };
    struct Pay {
        QString employee, date;
        double basic, post, level, other;
    };
    std::vector<Hire> hires;
    std::vector<Transfer> transfers;
    std::vector<Pay> pay;
    QStringList failures;
};

void readLine(const QString &line, Reported &r)
{
    const QStringList f = line.split(u' ');
    if (f[0] == u"H" && f.size() == 4)
        r.hires.push_back({f[1], f[2], f[3]});
    else if (f[0] == u"T" && f.size() == 4)
        r.transfers.push_back({f[1], f[2], f[3]});
    else if (f[0] == u"P" && f.size() == 7)
        r.pay.push_back({f[1], f[2], f[3].toDouble(), f[4].toDouble(), f[5].toDouble(), f[6].toDouble()});
    else
        r.failures << line;
}

qint64 count(data::Connection &c, const char *sql, std::vector<data::Value> values = {})
{
    return c.scalar(Query(sql, std::move(values))).toInteger();
}

TEST(ServerConcurrency, EightWorkstationsLoseNothing)
{
    test::TestInstallation inst;
    std::unique_ptr<data::Connection> c = test::archiveConnection(test::Engine::Server, inst);
    ASSERT_TRUE(c);
    const QStringList staff = test::insertStaff(*c, 24);
    const qint64 employeesBefore = count(*c, "SELECT count(*) FROM 基本表");
    const qint64 hiresBefore = count(*c, "SELECT count(*) FROM 调动记录 WHERE 记录编号 LIKE 'JZ200506%'");
    const qint64 transfersBefore = count(*c, "SELECT count(*) FROM 调动记录 WHERE 记录编号 LIKE 'TZ200506%'");

    // Every client in its own process, on the installation in the server mode.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PELORA_TODAY"), QStringLiteral("2005-06-15"));
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/server_client");
    std::vector<std::unique_ptr<QProcess>> clients;
    for (int i = 0; i < Clients; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(program, {QString::number(i), QString::number(OperationsPerClient)});
        clients.push_back(std::move(p));
    }
    Reported reported;
    for (int i = 0; i < Clients; ++i) {
        QProcess &p = *clients[static_cast<std::size_t>(i)];
        ASSERT_TRUE(p.waitForFinished(120000)) << "client " << i << " did not finish";
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << "client " << i;
        for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
            readLine(line, reported);
    }
    // Nobody was refused because another saved at the same moment.
    EXPECT_TRUE(reported.failures.isEmpty()) << reported.failures.join(u'\n').toStdString();
    const std::size_t each = OperationsPerClient / 3;
    EXPECT_EQ(reported.hires.size(), Clients * each);
    EXPECT_EQ(reported.transfers.size(), Clients * each);
    EXPECT_EQ(reported.pay.size(), Clients * each);

    // Numbers: every one unique, every hire and transfer under its own.
    EXPECT_EQ(count(*c, "SELECT count(*) - count(DISTINCT 记录编号) FROM 调动记录"), 0);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM 调动记录 WHERE 记录编号 IS NULL"), 0);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM 基本表"), employeesBefore + qint64(reported.hires.size()));
    EXPECT_EQ(count(*c, "SELECT count(*) FROM 调动记录 WHERE 记录编号 LIKE 'JZ200506%'"),
              hiresBefore + qint64(reported.hires.size()));
    EXPECT_EQ(count(*c, "SELECT count(*) FROM 调动记录 WHERE 记录编号 LIKE 'TZ200506%'"),
              transfersBefore + qint64(reported.transfers.size()));

    for (const auto &h : reported.hires) {
        SCOPED_TRACE(h.employee.toStdString());
        // (Clients that started later may have transferred him since.)
        EXPECT_EQ(count(*c, "SELECT count(*) FROM 基本表 WHERE 员工编号 = ?", {h.employee}), 1);
        EXPECT_EQ(count(*c, "SELECT count(*) FROM 工资表 WHERE 员工编号 = ?", {h.employee}), 1);
        EXPECT_EQ(count(*c, "SELECT count(*) FROM 调动记录 WHERE 记录编号 = ? AND 员工编号 = ? AND 部门级码 = ?",
                        {h.recordNo, h.employee, h.department}),
                  1);
    }

    // Transfers: each in the journal; the archive shows the department of
    // each employee's last one (the numbers of a month follow the order of
    // the saves).
    std::map<QString, const Reported::Transfer *> last;
    for (const auto &t : reported.transfers) {
        EXPECT_EQ(count(*c, "SELECT count(*) FROM 调动记录 WHERE 记录编号 = ? AND 员工编号 = ? AND 部门级码 = ?",
                        {t.recordNo, t.employee, t.department}),
                  1)
            << t.recordNo.toStdString();
        const Reported::Transfer *&l = last[t.employee];
        if (!l || l->recordNo < t.recordNo)
            l = &t;
    }
    for (const auto &[employee, t] : last) {
        EXPECT_EQ(c->scalar(Query("SELECT 部门级码 FROM 基本表 WHERE 员工编号 = ?", {employee})).toText(), t->department)
            << employee.toStdString() << " after " << t->recordNo.toStdString();
    }

    // Pay: every change in the history, the current pay that of the latest.
    for (const auto &p : reported.pay) {
        EXPECT_EQ(count(*c,
                        "SELECT count(*) FROM 工资变动表 WHERE 员工编号 = ? AND 变动日期 = ? AND 基本工资 = ? "
                        "AND 岗位工资 = ? AND 级别工资 = ? AND 其它补贴 = ?",
                        {p.employee, QDate::fromString(p.date, Qt::ISODate), p.basic, p.post, p.level, p.other}),
                  1)
            << p.employee.toStdString() << ' ' << p.date.toStdString();
    }
    for (const QString &employee : staff) {
        const data::ResultSet now =
            c->select(Query("SELECT 基本工资, 岗位工资, 级别工资, 其它补贴 FROM 工资表 WHERE 员工编号 = ?", {employee}));
        const data::ResultSet latest = c->select(Query("SELECT 基本工资, 岗位工资, 级别工资, 其它补贴 FROM 工资变动表 "
                                                       "WHERE 员工编号 = ? ORDER BY 变动日期 DESC LIMIT 1",
                                                       {employee}));
        ASSERT_EQ(now.rowCount(), 1);
        if (latest.rowCount() == 0)
            continue;
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(now.value(0, col).toNumber(), latest.value(0, col).toNumber())
                << employee.toStdString() << " column " << col;
    }

    // References: nothing points at an employee or department that is not there.
    EXPECT_EQ(count(*c, "SELECT count(*) FROM 调动记录 r WHERE NOT EXISTS (SELECT 1 FROM 基本表 b WHERE b.员工编号 = r.员工编号)"), 0);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM 工资变动表 v WHERE NOT EXISTS (SELECT 1 FROM 基本表 b WHERE b.员工编号 = v.员工编号)"), 0);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM 基本表 b WHERE (SELECT count(*) FROM 工资表 s WHERE s.员工编号 = b.员工编号) <> 1"), 0);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM 基本表 b WHERE b.部门级码 IS NOT NULL AND NOT EXISTS "
                        "(SELECT 1 FROM 部门表 d WHERE d.部门级码 = b.部门级码)"),
              0);
}

} // namespace
