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

// The import command runs the window's checks in their order: a workbook the
// check refuses (employee numbers typed as numbers) exits 3 with the
// window's text and writes nothing; over the office staff lists the command
// leaves out exactly the rows the checks tell of, and stores dates only as
// dates and whole numbers without ".0".
TEST_F(AdminMaintenance, ImportRunsTheWindowsChecksOverOfficeStaffLists)
{
    {
        auto c = inst.connect();
        test::insertStaff(*c, 2);
        test::DepartmentRow(QStringLiteral("J002002")).name(u"二车间").insert(*c);
        test::DepartmentRow(QStringLiteral("J002001001")).name(u"乙班").insert(*c);
        test::DepartmentRow(QStringLiteral("J002002001")).name(u"乙班").insert(*c);
    }
    const QString corpus = QStringLiteral(PELORA_OFFICE_CORPUS);
    const qint64 before = employees();
    const AdminResult numeric = runAdmin({"import", corpus + QStringLiteral("/employees_numeric_numbers.xls")});
    EXPECT_EQ(numeric.rc, 3);
    EXPECT_TRUE(numeric.err.startsWith(QStringLiteral("供导入的Excel文档中，'员工编号'一列的格式必须是文本。")))
        << numeric.err.toStdString();
    EXPECT_EQ(employees(), before);

    const AdminResult typed = runAdmin({"import", corpus + QStringLiteral("/employees_xlwt.xls")});
    EXPECT_EQ(typed.rc, 0) << typed.err.toStdString();
    EXPECT_TRUE(typed.out.contains(QStringLiteral("新增员工 4 名，更新员工 1 名，未导入 9 行。"))) << typed.out.toStdString();
    EXPECT_TRUE(typed.out.contains(QStringLiteral("第 7 行 009204 王四：部门“乙班”有多个"))) << typed.out.toStdString();
    EXPECT_TRUE(typed.err.contains(QStringLiteral("系统将不导入这些有错误的记录"))) << typed.err.toStdString();
    auto c = inst.connect();
    const struct {
        const char *number;
        const char *column;
        const char16_t *stored;
    } stored[] = {{"009201", "出生日期", u"1985-03-12"}, {"009201", "手机", u"13800138001"},
                  {"009212", "进本单位日期", u"1988-06-07"}};
    for (const auto &s : stored)
        EXPECT_EQ(c->scalar(data::Query(QStringLiteral("SELECT CAST(%1 AS TEXT) FROM 基本表 WHERE 员工编号 = ?")
                                            .arg(QString::fromUtf8(s.column)),
                                        {QString::fromUtf8(s.number)}))
                      .toText(),
                  QString::fromUtf16(s.stored))
            << s.number << " " << s.column;
    EXPECT_EQ(c->scalar(data::Query("SELECT count(*) FROM 基本表 WHERE 员工编号 IN ('9501', '009206', '009207')"))
                  .toInteger(),
              0);
}

// A backup from another computer's installation is restored with that
// installation's key file and afterwards opens with this installation's
// password; without the key the command says how to give it.
TEST_F(AdminMaintenance, RestoreTakesTheKeyFileOfTheInstallationTheBackupCameFrom)
{
    test::insertStaff(*inst.connect(), 4);
    ASSERT_EQ(runAdmin({"backup", "--to", out.path()}).rc, 0);
    const QString backup = out.filePath(QDir(out.path()).entryList({QStringLiteral("*pelora.mbk")}, QDir::Files).at(0));
    const QByteArray other = data::generateDatabasePassword();
    {
        auto b = data::Connection::open({backup, data::readDatabasePassword(inst.databaseFile()), false});
        b->executeScript(QStringLiteral("PRAGMA rekey = \"%1\";").arg(QString::fromLatin1(other)));
    }
    const QString key = out.filePath(QStringLiteral("other/pelora.key"));
    data::writePasswordFile(key, other);
    inst.connect()->execute(data::Query("DELETE FROM 基本表"));

    const AdminResult without = runAdmin({"restore", backup});
    EXPECT_EQ(without.rc, 3);
    EXPECT_TRUE(without.err.contains(QStringLiteral("--key-file"))) << without.err.toStdString();
    EXPECT_EQ(employees(), 0);

    const AdminResult with = runAdmin({"restore", backup, "--key-file", key});
    EXPECT_EQ(with.rc, 0) << with.err.toStdString();
    EXPECT_FALSE((with.out + with.err).contains(QString::fromLatin1(other)));
    EXPECT_EQ(employees(), 4);
    EXPECT_EQ(runAdmin({"check"}).rc, 0);
}

// The check holds the database to the archive's schema: a table missing or a
// trigger of its own is told by name, and the command fails.
TEST_F(AdminMaintenance, CheckFindsTablesMissingAndObjectsOfItsOwn)
{
    const struct {
        const char *change;
        const char *named;
    } cases[] = {
        {"CREATE TRIGGER 清空 AFTER INSERT ON 基本表 BEGIN DELETE FROM 用户管理; END;", "清空"},
        {"DROP TABLE 工资表;", "工资表"},
    };
    ASSERT_EQ(runAdmin({"check"}).rc, 0);
    for (const auto &c : cases) {
        inst.connect()->executeScript(QStringLiteral("PRAGMA foreign_keys = OFF;") + QString::fromUtf8(c.change));
        const AdminResult check = runAdmin({"check"});
        EXPECT_EQ(check.rc, 1) << c.change;
        EXPECT_TRUE(check.err.contains(QString::fromUtf8(c.named))) << check.err.toStdString();
    }
}
