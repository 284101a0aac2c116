/*
 * Covers the employee browse: the texts built for its delete question, status panels and window
 * captions, and deleteEmployee on a test installation. The text tests compare exact strings,
 * including the number of blanks. The deletion test fills three employees with rows in every
 * dependent table. It then checks that deleting the middle one removes his rows in each table and
 * no one else's. Deleting him again, or deleting an unknown number, reports false and changes
 * nothing.
 */
#include "archive/employee_browse.h"
#include "data/connection.h"
#include "shell/app_context.h"
#include "support/row_builders.h"
#include "support/test_installation.h"

#include <gtest/gtest.h>

#include <map>

using namespace pelora;

namespace {

TEST(EmployeeBrowseTexts, PanelsQuestionAndCaptions)
{
    EXPECT_EQ(archive::deleteEmployeeQuestion(QStringLiteral("张伟")),
              QStringLiteral("是否要永久性删除员工  张伟  的档案资料，\n删除后该员工资料将无法恢复！"));

    // The flag picks the label: false gives 记录数, true gives 人数. The count follows =, with 0 shown
    // as is.
    EXPECT_EQ(archive::rowCountPanel(12, false), QStringLiteral("记录数=12"));
    EXPECT_EQ(archive::rowCountPanel(0, true), QStringLiteral("人数=0"));
    EXPECT_EQ(archive::libraryPanel(QStringLiteral("停薪留职")), QStringLiteral("在职状态：停薪留职"));

    // orderPanel drops the leading " ORDER BY " and puts 排序: and two blanks before the rest. For
    // example, " ORDER BY 年龄 desc" becomes "排序:  年龄 desc". An empty order gives 排序: with no
    // blanks.
    const struct {
        const char16_t *orderBy;
        const char16_t *panel;
    } orders[] = {
        {u" ORDER BY 员工编号", u"排序:  员工编号"},
        {u" ORDER BY 基本表.员工编号,基本表.姓名", u"排序:  基本表.员工编号,基本表.姓名"},
        {u" ORDER BY 年龄 desc", u"排序:  年龄 desc"},
        {u"", u"排序:"},
    };
    for (const auto &o : orders)
        EXPECT_EQ(archive::orderPanel(QString::fromUtf16(o.orderBy)), QString::fromUtf16(o.panel));
}

TEST(EmployeeBrowseTexts, LibraryCaptionsOfTheMainMenuAndOfTheWindow)
{
    shell::AppContext ctx;
    ctx.mainCaption = QStringLiteral(" .. 测试公司..本机数据库..");
    ctx.loginCaption = QStringLiteral("   登录人员：系统管理员");
    const QString front = QStringLiteral("朔岚人事管理 .. 测试公司..本机数据库..   登录人员：系统管理员");
    // The main-menu caption is the program name, mainCaption, loginCaption, the blanks and 当前：,
    // the status, then 人员人事库.
    const struct {
        const char16_t *status;
        const char16_t *current; // two blanks for the in-service library, four for a leave library
    } cases[] = {
        {u"在职", u"  当前："}, {u"请辞", u"    当前："}, {u"停薪留职", u"    当前："},
        {u"外调", u"    当前："}, {u"退休", u"    当前："},
    };
    for (const auto &c : cases) {
        const QString status = QString::fromUtf16(c.status);
        EXPECT_EQ(archive::mainMenuLibraryCaption(ctx, status),
                  front + QString::fromUtf16(c.current) + status + QStringLiteral("人员人事库"));
    }
    // The browse window's caption uses no context captions, and even for 在职 it puts four blanks
    // before 当前：.
    EXPECT_EQ(archive::browseLibraryCaption(QStringLiteral("在职")), QStringLiteral("朔岚人事管理    当前：在职人员人事库"));
}

// Deleting an employee takes his rows in every table that carries his number
// with him, and nobody else's.
TEST(EmployeeDeletion, RemovesTheEmployeeAndHisRowsInTheDependentTables)
{
    test::TestInstallation inst;
    auto c = inst.connect();
    // Each of these tables carries 员工编号, including the Latin-named contractTable. The deletion
    // must reach every one of them.
    const QStringList dependent = {
        QStringLiteral("调动记录"), QStringLiteral("合同表"), QStringLiteral("contractTable"),
        QStringLiteral("工资表"), QStringLiteral("工资变动表"), QStringLiteral("培训管理"),
        QStringLiteral("奖惩表"), QStringLiteral("家庭成员与社会关系表"), QStringLiteral("工作经历表")};
    // A null QString() counts the whole table. Any non-null number, even an empty one, adds the
    // WHERE filter.
    const auto count = [&](const QString &table, const QString &employee) {
        data::Query q(QStringLiteral("SELECT count(*) FROM ") + table);
        if (!employee.isNull())
            q.append(" WHERE 员工编号 = ?", {employee});
        return c->select(q).value(0, 0).toInteger();
    };

    // Three employees with rows in every dependent table (two in the lists);
    // the one in the middle goes.
    const QString victim = QStringLiteral("000002");
    for (const char *no : {"000001", "000002", "000003"}) {
        const QString n = QString::fromLatin1(no);
        test::EmployeeRow(n).insert(*c);
        test::SalaryRow(n).basic(3000).insert(*c);
        test::ContractRow(n).insert(*c);
        test::TableRow(QStringLiteral("工资变动表")).set(u"员工编号", n).set(u"变动日期", QDate(2024, 1, 1)).insert(*c);
        for (int i = 1; i <= 2; ++i) {
            // For example, 000002 with i = 1 gives TZ2024010201. The last two digits of the
            // employee number and a zero-padded i keep the numbers unique across all six rows.
            test::ChangeRecordRow(n).number(QStringLiteral("TZ202401%1%2").arg(n.right(2)).arg(i, 2, 10, QLatin1Char('0'))).insert(*c);
            test::RenewalRow(n).years(i).insert(*c);
            test::TrainingRow(n).course(u"安全").insert(*c);
            test::RewardRow(n).kind(u"嘉奖").insert(*c);
            test::FamilyMemberRow(n).name(u"家人").insert(*c);
            test::TableRow(QStringLiteral("工作经历表")).set(u"员工编号", n).set(u"服务机构", u"旧单位").insert(*c);
        }
    }

    // Counts are taken per table before deleting. Afterwards each table must have lost exactly his
    // rows: before minus his.
    std::map<QString, int> before, his;
    for (const QString &t : dependent) {
        before[t] = count(t, QString());
        his[t] = count(t, victim);
    }
    const int employees = count(QStringLiteral("基本表"), QString());

    // deleteEmployee returns true when it removed the employee.
    EXPECT_TRUE(archive::deleteEmployee(*c, victim));
    EXPECT_EQ(count(QStringLiteral("基本表"), victim), 0);
    EXPECT_EQ(count(QStringLiteral("基本表"), QString()), employees - 1);
    for (const QString &t : dependent) {
        EXPECT_EQ(count(t, victim), 0) << t.toStdString();
        EXPECT_EQ(count(t, QString()), before[t] - his[t]) << t.toStdString() << ": only his rows go";
    }

    // Neither a second delete nor an unknown number finds a row, so both return false and the
    // employee count stays one lower.
    EXPECT_FALSE(archive::deleteEmployee(*c, victim)) << "no such employee any more";
    EXPECT_FALSE(archive::deleteEmployee(*c, QStringLiteral("NOBODY")));
    EXPECT_EQ(count(QStringLiteral("基本表"), QString()), employees - 1);
}

} // namespace
