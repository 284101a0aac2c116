// pelora-admin backup, restore, compact, import and check as a scheduled job
// runs them: what they do and the exit codes a script tests.

#include "app/admin/admin_commands.h"
#include "data/data_source.h"
#include "support/row_builders.h"
#include "support/test_installation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pelora;

namespace {

struct AdminResult {
    int rc;
    QString out, err;
};

AdminResult runAdmin(const QStringList &args)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    const int rc = admin::runAdminCommand(args, o, e, [](const QString &) { return QString(); });
    o.flush();
    e.flush();
    return {rc, out, err};
}

class AdminMaintenance : public ::testing::Test {
protected:
    qint64 employees() { return inst.connect()->scalar(data::Query("SELECT count(*) FROM 基本表")).toInteger(); }
    test::TestInstallation inst;
    QTemporaryDir out;
};

} // namespace

TEST_F(AdminMaintenance, BackupThenRestoreGivesTheDataBack)
{
    test::insertStaff(*inst.connect(), 4);
    const AdminResult b = runAdmin({"backup", "--to", out.path()});
    ASSERT_EQ(b.rc, 0) << b.err.toStdString();
    const QStringList files = QDir(out.path()).entryList({QStringLiteral("*pelora.mbk")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(b.out.contains(files[0]));

    inst.connect()->execute(data::Query("DELETE FROM 基本表"));
    const AdminResult r = runAdmin({"restore", out.filePath(files[0])});
    EXPECT_EQ(r.rc, 0) << r.err.toStdString();
    EXPECT_EQ(employees(), 4);
    EXPECT_EQ(runAdmin({"check"}).rc, 0);
    EXPECT_EQ(runAdmin({"compact"}).rc, 0);
    EXPECT_EQ(employees(), 4);
}

TEST_F(AdminMaintenance, ExitCodesTellWhatWentWrong)
{
    QFile junk(out.filePath(QStringLiteral("2024051709pelora.mbk")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(10000, 'z'));
    junk.close();

    const struct {
        QStringList args;
        int rc;
    } cases[] = {
        {{"restore", junk.fileName()}, 3},                          // not a backup of this database
        {{"restore"}, 2},                                           // no file named
        {{"backup", "--to", out.filePath(QStringLiteral("none"))}, 1}, // no such folder
        {{"import", out.filePath(QStringLiteral("missing.xls"))}, 1},
    };
    for (const auto &c : cases) {
        const AdminResult r = runAdmin(c.args);
        EXPECT_EQ(r.rc, c.rc) << c.args.join(u' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }

    // A row whose employee is missing fails the check, named by its table.
    auto c = inst.connect();
    c->executeScript(QStringLiteral("PRAGMA foreign_keys = OFF;"));
    c->execute(data::Query("INSERT INTO 工资表 (员工编号) VALUES ('999999')"));
    const AdminResult check = runAdmin({"check"});
    EXPECT_EQ(check.rc, 1);
    EXPECT_TRUE(check.err.contains(QStringLiteral("工资表"))) << check.err.toStdString();
}
