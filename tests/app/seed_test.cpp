/*
 * Seeds fresh test installations through admin::seedDemoData and checks the archive that results:
 * that it repeats for the same options, that it matches the returned SeedSummary, and that its
 * identity numbers, department tree, references, change-record sequences, contract and salary
 * totals, dates and employee numbering are consistent. Seeded seeds 300 employees in SetUp, so
 * each of its tests reads one archive built the same way; the plain TEST cases and Numbering build
 * their own installations. digest hashes every schema table so that a test can tell "nothing
 * changed" from "something was written". Several SQL strings hard-code '2025-06-15', which must
 * stay equal to kToday.
 */
#include "app/admin/seed.h"
#include "archive/employee_numbers.h"
#include "data/connection.h"
#include "data/dates.h"
#include "data/schema.h"
#include "data/settings.h"
#include "support/test_installation.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <map>

using namespace pelora;

namespace {

// Passed as SeedOptions::today, so ages, statuses and reminder windows do not depend on the clock;
// the literal '2025-06-15' in the SQL below repeats this date.
const QDate kToday(2025, 6, 15);

// Tests that pass no seed all get seed 7, so Seeded, Numbering and the second-seed test draw the
// same random sequence.
admin::SeedOptions options(int employees, quint32 randomSeed = 7)
{
    admin::SeedOptions o;
    o.employees = employees;
    o.randomSeed = randomSeed;
    o.today = kToday;
    return o;
}

// Every table of the archive, row by row in storage order.
QByteArray digest(data::Connection &c)
{
    // Each value is followed by 0x1f and each row by 0x1e, so values ("ab", "c") and ("a", "bc")
    // hash differently. Table names are hashed too, so an archive with empty tables still has a
    // definite digest. Rows are read in rowid order, which means the same rows stored in another
    // order give a different digest.
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const data::TableDef &t : data::schemaTables()) {
        h.addData(t.name.toUtf8());
        data::Cursor rows = c.cursor(
            data::Query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(data::quoteIdentifier(t.name))));
        while (rows.next()) {
            for (int i = 0; i < rows.columnCount(); ++i) {
                h.addData(rows.value(i).toText().toUtf8());
                h.addData(QByteArrayView("\x1f"));
            }
            h.addData(QByteArrayView("\x1e"));
        }
    }
    return h.result();
}

QByteArray seededDigest(const admin::SeedOptions &o)
{
    // Each call seeds its own new installation, so two calls compare seeding from identical
    // starting states.
    test::TestInstallation inst;
    auto c = inst.connect();
    admin::seedDemoData(*c, o);
    return digest(*c);
}

// Accepts only 18 characters whose first 17 are digits. Those digits are multiplied by the weights
// and summed, and the sum mod 11 indexes the literal to get the expected last character. For
// example, a sum of 23 gives 23 % 11 = 1, which selects '0'. A lowercase 'x' never matches.
bool validIdentityNumber(const QString &id)
{
    static constexpr int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    if (id.size() != 18)
        return false;
    int sum = 0;
    for (int i = 0; i < 17; ++i) {
        if (!id[i].isDigit())
            return false;
        sum += id[i].digitValue() * weights[i];
    }
    return id[17] == QLatin1Char("10X98765432"[sum % 11]);
}

// Expects a query that returns one integer, such as a count(*).
qint64 count(data::Connection &c, const char *sql)
{
    return c.scalar(data::Query(sql)).toInteger();
}

class Seeded : public ::testing::Test {
protected:
    void SetUp() override
    {
        c = inst.connect();
        // The summary is kept so that tests can compare what the seeder reports with what the
        // tables hold.
        summary = admin::seedDemoData(*c, options(300));
    }
    data::ResultSet rows(const char *sql) { return c->select(data::Query(sql)); }
    // Each query counts the rows that break a rule.
    void expectNone(std::initializer_list<const char *> counts)
    {
        // On failure the query text is printed, so a broken rule can be traced to its query.
        for (const char *sql : counts)
            EXPECT_EQ(count(*c, sql), 0) << sql;
    }

    test::TestInstallation inst;
    std::unique_ptr<data::Connection> c;
    admin::SeedSummary summary;
};

// The first two runs must be identical, which proves the output depends only on the options. The
// third run must differ, which proves randomSeed is actually used.
TEST(Seed, TheSameOptionsGiveTheSameArchiveAndAnotherSeedAnother)
{
    const QByteArray first = seededDigest(options(150, 11));
    EXPECT_EQ(seededDigest(options(150, 11)), first);
    EXPECT_NE(seededDigest(options(150, 12)), first);
}

// Even with zero employees the digest must not change, so the seeder writes no departments, lookup
// rows or anything else.
TEST(Seed, NothingAskedNothingWritten)
{
    test::TestInstallation inst;
    auto c = inst.connect();
    const QByteArray before = digest(*c);
    const admin::SeedSummary s = admin::seedDemoData(*c, options(0));
    EXPECT_EQ(s.employees, 0);
    EXPECT_EQ(digest(*c), before);
}

TEST_F(Seeded, SummaryCountsWhatWasWritten)
{
    // Each summary field is paired with the query that counts its table. The department query
    // leaves out the root code 'J', so summary.departments does not count the root.
    const std::pair<int, const char *> counts[] = {
        {summary.employees, "SELECT count(*) FROM 基本表"},
        {summary.departments, "SELECT count(*) FROM 部门表 WHERE 部门级码 <> 'J'"},
        {summary.contracts, "SELECT count(*) FROM 合同表"},
        {summary.renewals, "SELECT count(*) FROM contractTable"},
        {summary.changeRecords, "SELECT count(*) FROM 调动记录"},
        {summary.salaryChanges, "SELECT count(*) FROM 工资变动表"},
        {summary.trainings, "SELECT count(*) FROM 培训管理"},
        {summary.rewards, "SELECT count(*) FROM 奖惩表"},
        {summary.familyMembers, "SELECT count(*) FROM 家庭成员与社会关系表"},
        {summary.workHistory, "SELECT count(*) FROM 工作经历表"},
    };
    for (const auto &[expected, sql] : counts) {
        // Every count must be positive, so 300 employees must produce at least one row of each
        // kind.
        EXPECT_GT(expected, 0) << sql;
        EXPECT_EQ(count(*c, sql), expected) << sql;
    }
    EXPECT_EQ(summary.employees, 300);
    // In an empty installation numbering starts at 1 in the default width, which is six digits
    // (see NumbersTakeTheCardsWidthForAnInvalidSetting).
    EXPECT_EQ(summary.firstEmployeeNumber, QStringLiteral("000001"));
    EXPECT_EQ(summary.lastEmployeeNumber, QStringLiteral("000300"));
}

TEST_F(Seeded, IdentityNumbersAreValidAndMatchBirthAndSex)
{
    const data::ResultSet rs = rows("SELECT 身份证, 出生日期, 性别, 员工编号 FROM 基本表");
    QSet<QString> seen;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString id = rs.text(r, 0);
        SCOPED_TRACE(rs.text(r, 3).toStdString() + " " + id.toStdString());
        EXPECT_TRUE(validIdentityNumber(id));
        // Characters 7 to 14 must be the birth date without dashes, for example 1985-03-12 gives
        // "19850312".
        EXPECT_EQ(id.mid(6, 8), data::dateText(rs.value(r, 1).toDate()).remove(u'-'));
        // The 17th character is odd exactly when 性别 is 男.
        EXPECT_EQ(id[16].digitValue() % 2 == 1, rs.text(r, 2) == u"男");
        // No identity number may appear twice in the table.
        EXPECT_FALSE(seen.contains(id));
        seen.insert(id);
    }
}

TEST_F(Seeded, DepartmentsFormATreeOfThreeToFourLevels)
{
    const data::ResultSet rs = rows("SELECT 部门级码, 级别, 部门名称, 主管, 部门电话, 部门职责 FROM 部门表 ORDER BY 部门级码");
    // A code is 'J' followed by zero to five groups of three digits.
    static const QRegularExpression form(QStringLiteral("^J(\\d{3}){0,5}$"));
    QSet<QString> codes;
    int deepest = 0;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString code = rs.text(r, 0);
        SCOPED_TRACE(code.toStdString());
        EXPECT_TRUE(form.match(code).hasMatch());
        // 级别 is the number of three-digit groups, for example "J002001" gives (7 - 1) / 3 = 2.
        EXPECT_EQ(rs.text(r, 1), QString::number((code.size() - 1) / 3));
        if (code != u"J") {
            // A parent code is a prefix of its child's code, so it sorts earlier and is already in
            // codes when the child is reached.
            EXPECT_TRUE(codes.contains(code.chopped(3))) << "parent missing";
            EXPECT_FALSE(rs.text(r, 2).isEmpty());
            EXPECT_FALSE(rs.text(r, 3).isEmpty());
            EXPECT_FALSE(rs.text(r, 4).isEmpty());
            EXPECT_FALSE(rs.text(r, 5).isEmpty());
        }
        codes.insert(code);
        deepest = std::max(deepest, static_cast<int>((code.size() - 1) / 3));
    }
    // With 300 employees the tree must be three or four levels deep.
    EXPECT_GE(deepest, 3);
    EXPECT_LE(deepest, 4);
    EXPECT_GE(summary.departments, 20);
    EXPECT_LE(summary.departments, 100);
    // Employees at every level, most of them in production and sales.
    EXPECT_EQ(count(*c, "SELECT count(DISTINCT d.级别) FROM 基本表 b JOIN 部门表 d ON d.部门级码 = b.部门级码"), deepest);
    // substr(..., 1, 4) takes the level-1 ancestor of an employee's department, for example
    // "J002001003" gives "J002". More than 100 of the 300 employees must fall under 生产部 or 销售部.
    const qint64 productionAndSales = count(*c,
        "SELECT count(*) FROM 基本表 b JOIN 部门表 d ON d.部门级码 = substr(b.部门级码, 1, 4) "
        "WHERE d.部门名称 IN ('生产部', '销售部')");
    EXPECT_GT(productionAndSales, 300 / 3);
}

TEST_F(Seeded, EveryReferenceHolds)
{
    // Each query counts rows whose reference has no match. The 工资表 and 基本表 pair is checked in both
    // directions, so every employee has a 工资表 row and every 工资表 row has an employee. No employee
    // may have a 照片.
    expectNone({
        "SELECT count(*) FROM 基本表 WHERE 部门级码 NOT IN (SELECT 部门级码 FROM 部门表)",
        "SELECT count(*) FROM 调动记录 WHERE 部门级码 NOT IN (SELECT 部门级码 FROM 部门表)",
        "SELECT count(*) FROM 合同表 WHERE 部门级码 NOT IN (SELECT 部门级码 FROM 部门表)",
        "SELECT count(*) FROM 培训管理 WHERE 部门级码 NOT IN (SELECT 部门级码 FROM 部门表)",
        "SELECT count(*) FROM 工资表 WHERE 员工编号 NOT IN (SELECT 员工编号 FROM 基本表)",
        "SELECT count(*) FROM 基本表 WHERE 员工编号 NOT IN (SELECT 员工编号 FROM 工资表)",
        "SELECT count(*) FROM 基本表 WHERE 学历 NOT IN (SELECT 学历 FROM 学历表)",
        "SELECT count(*) FROM 基本表 WHERE 民族 NOT IN (SELECT 民族 FROM 民族表)",
        "SELECT count(*) FROM 基本表 WHERE 职称 NOT IN (SELECT 职称 FROM 职称表)",
        "SELECT count(*) FROM 基本表 WHERE 担任职务 NOT IN (SELECT 职务 FROM 职务表)",
        "SELECT count(*) FROM 基本表 WHERE 政治面貌 NOT IN (SELECT 政治面貌 FROM 政治面貌)",
        "SELECT count(*) FROM 基本表 WHERE 员工类别 NOT IN (SELECT 员工类别 FROM 员工类别表)",
        "SELECT count(*) FROM 基本表 WHERE 状态 NOT IN (SELECT 状态 FROM 在职状态表)",
        "SELECT count(*) FROM 工资表 WHERE 代发银行 NOT IN (SELECT 银行名称 FROM 银行名称表)",
        "SELECT count(*) FROM 奖惩表 WHERE 奖惩类别 NOT IN (SELECT 奖惩类别 FROM 奖惩类别表)",
        "SELECT count(*) FROM 基本表 WHERE 照片 IS NOT NULL",
    });
}

TEST_F(Seeded, ChangeRecordsAreNumberedAndTellTheEmployeesStory)
{
    // Rows are grouped by employee in date order, with ID breaking ties so that records on the
    // same day replay in the order they were stored.
    const data::ResultSet rs = rows("SELECT 员工编号, 变动日期, 变更说明, 部门, 原部门, 职务, 原职务, 记录编号, 部门级码 "
                                    "FROM 调动记录 ORDER BY 员工编号, 变动日期, ID");
    // The pattern is a prefix, a four-digit year, a two-digit month and a four-digit sequence. For
    // example, "TZ2019070012" must be dated in July 2019.
    static const QRegularExpression form(QStringLiteral("^(JZ|TZ|LZ|FZ)(\\d{4})(\\d{2})(\\d{4})$"));
    const QStringList leaveKinds = [&] {
        QStringList out;
        const data::ResultSet k = rows("SELECT 离职类别 FROM 离职类别表");
        for (int r = 0; r < k.rowCount(); ++r)
            out << k.text(r, 0);
        return out;
    }();
    QSet<QString> numbers;
    // The replayed state of one employee. operator[] creates a Story whose status is 在职, so replay
    // starts every employee as employed.
    struct Story {
        QDate hired;
        QString hireDept, dept, post, status = QStringLiteral("在职");
        int hires = 0;
    };
    std::map<QString, Story> stories;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString number = rs.text(r, 7);
        const QString kind = rs.text(r, 2);
        const QDate date = rs.value(r, 1).toDate();
        SCOPED_TRACE(number.toStdString());
        const QRegularExpressionMatch m = form.match(number);
        ASSERT_TRUE(m.hasMatch());
        EXPECT_EQ(m.captured(2).toInt(), date.year());
        EXPECT_EQ(m.captured(3).toInt(), date.month());
        EXPECT_FALSE(numbers.contains(number));
        numbers.insert(number);

        Story &s = stories[rs.text(r, 0)];
        const QString prefix = m.captured(1);
        // A JZ hire has a null 职务 and records the hire date, the department name and the
        // department code.
        if (prefix == u"JZ") {
            EXPECT_EQ(kind, QStringLiteral("调入本单位"));
            EXPECT_TRUE(rs.isNull(r, 5));
            ++s.hires;
            s.hired = date;
            s.hireDept = rs.text(r, 3);
            s.dept = rs.text(r, 8);
        } else if (prefix == u"TZ") {
            EXPECT_EQ(kind, QStringLiteral("内部调动"));
            EXPECT_EQ(s.status, QStringLiteral("在职"));
            EXPECT_NE(rs.text(r, 8), s.dept);
            EXPECT_FALSE(rs.text(r, 4).isEmpty());
            if (!s.post.isEmpty()) {
                EXPECT_EQ(rs.text(r, 6), s.post);
            }
            s.dept = rs.text(r, 8);
            s.post = rs.text(r, 5);
        } else if (prefix == u"LZ") {
            EXPECT_TRUE(leaveKinds.contains(kind)) << kind.toStdString();
            EXPECT_EQ(s.status, QStringLiteral("在职"));
            EXPECT_EQ(rs.text(r, 8), s.dept);
            s.status = kind;
        } else {
            EXPECT_EQ(kind, QStringLiteral("复职"));
            EXPECT_NE(s.status, QStringLiteral("在职"));
            s.status = QStringLiteral("在职");
        }
    }
    const data::ResultSet people = rows("SELECT 员工编号, 进本单位日期, 所属部门, 部门级码, 担任职务, 状态 FROM 基本表");
    // The sizes are checked before the lookups below, because operator[] would insert a missing
    // employee and hide the mismatch.
    ASSERT_EQ(stories.size(), static_cast<std::size_t>(people.rowCount()));
    for (int r = 0; r < people.rowCount(); ++r) {
        const Story &s = stories[people.text(r, 0)];
        SCOPED_TRACE(people.text(r, 0).toStdString());
        EXPECT_EQ(s.hires, 1);
        EXPECT_EQ(s.hired, people.value(r, 1).toDate());
        // 所属部门 must equal the department name at hire, while 部门级码 must equal the latest code.
        EXPECT_EQ(s.hireDept, people.text(r, 2));
        EXPECT_EQ(s.dept, people.text(r, 3));
        if (!s.post.isEmpty()) {
            EXPECT_EQ(s.post, people.text(r, 4));
        }
        EXPECT_EQ(s.status, people.text(r, 5));
    }
    EXPECT_GT(count(*c, "SELECT count(*) FROM 调动记录 WHERE 记录编号 LIKE 'TZ%'"), 0);
    EXPECT_GT(count(*c, "SELECT count(*) FROM 调动记录 WHERE 记录编号 LIKE 'FZ%'"), 0);
    // Every leave kind must appear as at least one employee's current status.
    for (const QString &k : leaveKinds)
        EXPECT_GT(c->scalar(data::Query("SELECT count(*) FROM 基本表 WHERE 状态 = ?", {k})).toInteger(), 0)
            << k.toStdString();
    // More than 225 of the 300 employees must still be 在职.
    EXPECT_GT(count(*c, "SELECT count(*) FROM 基本表 WHERE 状态 = '在职'"), 300 * 3 / 4);
}

// The journal windows and the change queries need every kind of record to
// show, spread over the years and months.
TEST_F(Seeded, EveryKindOfChangeAppearsOverSeveralYearsAndMonths)
{
    // Taking substr 1..4 and 1..7 of 变动日期 counts distinct years and months, which assumes dates
    // are stored as YYYY-MM-DD text.
    const data::ResultSet rs = rows("SELECT 变更说明, count(DISTINCT substr(变动日期, 1, 4)), "
                                    "count(DISTINCT substr(变动日期, 1, 7)) FROM 调动记录 GROUP BY 变更说明");
    std::map<QString, std::pair<qint64, qint64>> spread;
    for (int r = 0; r < rs.rowCount(); ++r)
        spread[rs.text(r, 0)] = {rs.value(r, 1).toInteger(), rs.value(r, 2).toInteger()};
    for (const char16_t *kind : {u"调入本单位", u"内部调动", u"复职", u"请辞", u"退休", u"停薪留职", u"外调"}) {
        SCOPED_TRACE(QString::fromUtf16(kind).toStdString());
        // A kind with no rows reads {0, 0} from operator[] and fails both checks.
        const auto [years, months] = spread[QString::fromUtf16(kind)];
        EXPECT_GE(years, 3);
        EXPECT_GE(months, 4);
    }
}

TEST_F(Seeded, ContractTotalsFollowTheRenewals)
{
    struct Renewal {
        QDate start, end;
        int years;
        bool indefinite;
    };
    // Each employee's renewals are kept in order of their start dates.
    std::map<QString, std::vector<Renewal>> renewals;
    const data::ResultSet rn = rows("SELECT 员工编号, 续签开始日期, 续签结束日期, \"期限(年)\", 无固定期限合同 "
                                    "FROM contractTable ORDER BY 员工编号, 续签开始日期");
    for (int r = 0; r < rn.rowCount(); ++r)
        renewals[rn.text(r, 0)].push_back({rn.value(r, 1).toDate(), rn.value(r, 2).toDate(),
                                           static_cast<int>(rn.value(r, 3).toInteger()), rn.value(r, 4).toYesNo()});

    const data::ResultSet rs = rows(
        "SELECT k.合同编号, k.员工编号, k.合同类别, k.首次签订日期, k.首次终止日期, k.首次合同期限, k.试用期, "
        "k.最后到期日期, k.续签次数, k.续签年数, k.合同累计期限, k.合同状态, b.雇用性质, b.出生日期, b.进本单位日期, "
        "b.是否转正, b.转正日期, b.状态, k.试用期工资, k.转正工资 "
        "FROM 合同表 k JOIN 基本表 b ON b.员工编号 = k.员工编号");
    static const QRegularExpression form(QStringLiteral("^\\d{10}$"));
    QSet<QString> numbers;
    int indefinite = 0, withRenewals = 0, expired = 0;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString number = rs.text(r, 0);
        const std::vector<Renewal> &list = renewals[rs.text(r, 1)];
        const QDate start = rs.value(r, 3).toDate(), firstEnd = rs.value(r, 4).toDate();
        SCOPED_TRACE(rs.text(r, 1).toStdString());
        EXPECT_TRUE(form.match(number).hasMatch());
        // The first six digits are the year and month of the first signing, for example a first
        // signing on 2018-03-05 gives "201803".
        EXPECT_EQ(number.left(6), QStringLiteral("%1%2").arg(start.year()).arg(start.month(), 2, 10, QLatin1Char('0')));
        EXPECT_FALSE(numbers.contains(number));
        numbers.insert(number);
        // The first signing must fall on the employee's 进本单位日期.
        EXPECT_EQ(start, rs.value(r, 14).toDate());

        // The last expiry is the latest of the first end and every renewal end.
        QDate last = firstEnd;
        for (const Renewal &x : list) {
            EXPECT_EQ(x.years, data::calendarYearsBetween(x.start, x.end));
            last = std::max(last, x.end);
        }
        EXPECT_LE(list.size(), 3u);
        EXPECT_EQ(rs.value(r, 5).toInteger(), data::calendarYearsBetween(start, firstEnd));
        EXPECT_EQ(rs.value(r, 7).toDate(), last);
        EXPECT_EQ(rs.value(r, 8).toInteger(), static_cast<qint64>(list.size()));
        // 续签年数 is null when there are no renewals, and otherwise runs from the first renewal's
        // start to the last expiry.
        if (list.empty())
            EXPECT_TRUE(rs.isNull(r, 9));
        else
            EXPECT_EQ(rs.value(r, 9).toInteger(), data::calendarYearsBetween(list.front().start, last));
        EXPECT_EQ(rs.value(r, 10).toInteger(), data::calendarYearsBetween(start, last));

        const bool isIndefinite = std::any_of(list.begin(), list.end(), [](const Renewal &x) { return x.indefinite; });
        EXPECT_EQ(rs.text(r, 2) == u"无固定期限合同", isIndefinite);
        if (isIndefinite) {
            // An indefinite contract expires when the employee turns 60.
            EXPECT_EQ(last, rs.value(r, 13).toDate().addYears(60));
        }
        // 雇用性质 must repeat the contract category.
        EXPECT_EQ(rs.text(r, 12), rs.text(r, 2));
        // A contract is 生效 only for an employee who is 在职 and whose last expiry is today or later;
        // an expiry on kToday still counts as 生效.
        EXPECT_EQ(rs.text(r, 11), rs.text(r, 17) == u"在职" && last >= kToday ? QStringLiteral("生效") : QStringLiteral("失效"));
        EXPECT_GT(rs.value(r, 19).toNumber(), rs.value(r, 18).toNumber());

        // Probation ends on the first signing plus the probation days.
        const QDate probationEnd = start.addDays(rs.value(r, 6).toInteger());
        // After 转正 the 转正日期 must be the probation end and must lie before today; without 转正 the
        // date must be null.
        if (rs.value(r, 15).toYesNo()) {
            EXPECT_EQ(rs.value(r, 16).toDate(), probationEnd);
            EXPECT_LT(probationEnd, kToday);
        } else {
            EXPECT_TRUE(rs.isNull(r, 16));
        }
        if (rs.text(r, 17) == u"在职") {
            // For employees still 在职, 是否转正 holds exactly when probation ended before today, so a
            // probation ending on kToday is not yet 转正.
            EXPECT_EQ(rs.value(r, 15).toYesNo(), probationEnd < kToday);
        }
        indefinite += isIndefinite;
        withRenewals += !list.empty();
        expired += rs.text(r, 11) == u"失效";
    }
    EXPECT_GT(indefinite, 0);
    EXPECT_GT(withRenewals, 0);
    EXPECT_GT(expired, 0);
    // Some employees have no contract, and their kind of employment is empty.
    EXPECT_GT(count(*c, "SELECT count(*) FROM 基本表 WHERE 员工编号 NOT IN (SELECT 员工编号 FROM 合同表)"), 0);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM 基本表 WHERE 员工编号 NOT IN (SELECT 员工编号 FROM 合同表) "
                        "AND 雇用性质 IS NOT NULL"),
              0);
}

TEST_F(Seeded, SalaryArchiveHoldsTheLatestChange)
{
    const data::ResultSet hist = rows("SELECT 员工编号, 变动日期, 基本工资, 岗位工资, 级别工资, 其它补贴, 工资总额 "
                                      "FROM 工资变动表 ORDER BY 员工编号, 变动日期");
    std::map<QString, std::vector<int>> byEmployee;
    for (int r = 0; r < hist.rowCount(); ++r) {
        double sum = 0;
        for (int k = 2; k <= 5; ++k)
            sum += hist.value(r, k).toNumber();
        // The total must equal the sum of columns 2 to 5 exactly, with no rounding allowed.
        EXPECT_EQ(hist.value(r, 6).toNumber(), sum);
        byEmployee[hist.text(r, 0)].push_back(r);
    }
    const data::ResultSet cur = rows("SELECT s.员工编号, s.基本工资, s.岗位工资, s.级别工资, s.其它补贴, b.进本单位日期 "
                                     "FROM 工资表 s JOIN 基本表 b ON b.员工编号 = s.员工编号");
    ASSERT_EQ(byEmployee.size(), static_cast<std::size_t>(cur.rowCount()));
    for (int r = 0; r < cur.rowCount(); ++r) {
        const std::vector<int> &list = byEmployee[cur.text(r, 0)];
        SCOPED_TRACE(cur.text(r, 0).toStdString());
        ASSERT_GE(list.size(), 1u);
        EXPECT_LE(list.size(), 4u);
        // Each employee's first change falls on the 进本单位日期.
        EXPECT_EQ(hist.value(list.front(), 1).toDate(), cur.value(r, 5).toDate());
        for (std::size_t k = 1; k < list.size(); ++k)
            EXPECT_GT(hist.value(list[k], 6).toNumber(), hist.value(list[k - 1], 6).toNumber());
        // Column k of the current row matches column k + 1 of the last change, because the history
        // query has 变动日期 as an extra column.
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(cur.value(r, k).toNumber(), hist.value(list.back(), k + 1).toNumber());
    }
}

TEST_F(Seeded, RemindersFindSomethingAroundToday)
{
    // Counts contracts whose expression lies between kToday and seven days later, both days
    // included. The extra text is appended as a further WHERE condition.
    auto within = [&](const QString &expression, const QString &extra) {
        return c->scalar(data::Query(QStringLiteral("SELECT count(*) FROM 合同表 k JOIN 基本表 b ON b.员工编号 = k.员工编号 "
                                                    "WHERE %1 BETWEEN ? AND ? %2")
                                         .arg(expression, extra),
                                     {kToday, kToday.addDays(7)}))
            .toInteger();
    };
    EXPECT_GT(within(QStringLiteral("k.最后到期日期"), QStringLiteral("AND b.状态 = '在职'")), 0);
    // The dialect builds the first signing plus the probation days, so this finds probations
    // ending within the week.
    EXPECT_GT(within(c->dialect().addDays(QStringLiteral("k.首次签订日期"), QStringLiteral("k.试用期")), QString()), 0);
    int birthdays = 0;
    const data::ResultSet rs = rows("SELECT 出生日期 FROM 基本表 WHERE 状态 = '在职'");
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QDate b = rs.value(r, 0).toDate();
        // Matches month and day over the eight days from 2025-06-15 to 2025-06-22.
        for (int d = 0; d <= 7; ++d)
            birthdays += kToday.addDays(d).month() == b.month() && kToday.addDays(d).day() == b.day();
    }
    EXPECT_GT(birthdays, 0);
}

TEST_F(Seeded, DatesOfAPersonFitTogether)
{
    const data::ResultSet rs = rows(
        "SELECT b.员工编号, b.出生日期, b.毕业日期, b.参加工作日期, b.进本单位日期, b.婚姻状况, b.年龄, b.工龄, "
        "b.本单位工龄, (SELECT max(变动日期) FROM 调动记录 t WHERE t.员工编号 = b.员工编号) "
        "FROM 基本表 b");
    for (int r = 0; r < rs.rowCount(); ++r) {
        SCOPED_TRACE(rs.text(r, 0).toStdString());
        const QDate birth = rs.value(r, 1).toDate(), graduation = rs.value(r, 2).toDate(),
                    work = rs.value(r, 3).toDate(), join = rs.value(r, 4).toDate();
        EXPECT_GE(birth.year(), 1960);
        EXPECT_LE(birth.year(), 2004);
        EXPECT_GE(graduation, birth.addYears(11));
        EXPECT_LE(graduation, kToday);
        EXPECT_GE(work, birth.addYears(16));
        EXPECT_LE(work, join);
        EXPECT_LE(join, kToday);
        EXPECT_LE(rs.value(r, 9).toDate(), kToday);
        // Ages and years of service are year differences only, for example someone born 1990-12-01
        // counts as 35 on 2025-06-15.
        const int age = kToday.year() - birth.year();
        EXPECT_EQ(rs.value(r, 6).toInteger(), age);
        EXPECT_EQ(rs.value(r, 7).toInteger(), kToday.year() - work.year());
        EXPECT_EQ(rs.value(r, 8).toInteger(), kToday.year() - join.year());
        if (age < 22) {
            EXPECT_EQ(rs.text(r, 5), QStringLiteral("未婚"));
        }
    }
    // The date literals compare as text, which relies on dates being stored as YYYY-MM-DD.
    expectNone({
        // Training, rewards and former employers lie within the working life.
        "SELECT count(*) FROM 培训管理 t JOIN 基本表 b ON b.员工编号 = t.员工编号 "
        "WHERE t.开始日期 < b.进本单位日期 OR t.结束日期 < t.开始日期 OR t.结束日期 > '2025-06-15'",
        "SELECT count(*) FROM 奖惩表 j JOIN 基本表 b ON b.员工编号 = j.员工编号 "
        "WHERE j.奖惩日期 <= b.进本单位日期 OR j.奖惩日期 > '2025-06-15' OR j.事件发生日期 > j.奖惩日期",
        "SELECT count(*) FROM 工作经历表 w JOIN 基本表 b ON b.员工编号 = w.员工编号 "
        "WHERE w.起始日期 < b.参加工作日期 OR w.终止日期 >= b.进本单位日期 OR w.终止日期 < w.起始日期",
        "SELECT count(*) FROM 家庭成员与社会关系表 WHERE 出生日期_ > '2025-06-15'",
        // Results agree with the scores.
        "SELECT count(*) FROM 培训管理 WHERE 培训结果 <> CASE WHEN 成绩 >= 90 THEN '优秀' "
        "WHEN 成绩 >= 60 THEN '及格' ELSE '不及格' END",
        "SELECT count(*) FROM 培训管理 WHERE 培训方法 NOT IN ('讲座', '讨论', '演练', '专题学习班', '送外委培')",
        // One to four relatives, up to three former employers.
        "SELECT count(*) FROM 基本表 b WHERE (SELECT count(*) FROM 家庭成员与社会关系表 f "
        "WHERE f.员工编号 = b.员工编号) NOT BETWEEN 1 AND 4",
        "SELECT count(*) FROM 基本表 b WHERE (SELECT count(*) FROM 工作经历表 w WHERE w.员工编号 = b.员工编号) > 3",
        "SELECT count(*) FROM 基本表 b WHERE (SELECT count(*) FROM 培训管理 t WHERE t.员工编号 = b.员工编号) > 4",
    });
}

TEST(Seed, ASecondSeedAddsToTheArchiveWithoutCollisions)
{
    test::TestInstallation inst;
    auto c = inst.connect();
    const admin::SeedSummary first = admin::seedDemoData(*c, options(200));
    // Both runs use seed 7, so the distinct counts below show that the seeder avoids numbers and
    // identity numbers already in the archive rather than repeating them.
    const admin::SeedSummary second = admin::seedDemoData(*c, options(200));
    EXPECT_EQ(second.firstEmployeeNumber, QStringLiteral("000201"));
    EXPECT_EQ(second.lastEmployeeNumber, QStringLiteral("000400"));
    // The second run adds no departments.
    EXPECT_EQ(second.departments, 0); // the employees join the departments that are there
    EXPECT_EQ(count(*c, "SELECT count(*) FROM 部门表 WHERE 部门级码 <> 'J'"), first.departments);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM 基本表"), 400);
    EXPECT_EQ(count(*c, "SELECT count(DISTINCT 身份证) FROM 基本表"), 400);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM 调动记录"), first.changeRecords + second.changeRecords);
    EXPECT_EQ(count(*c, "SELECT count(DISTINCT 记录编号) FROM 调动记录"), first.changeRecords + second.changeRecords);
    EXPECT_EQ(count(*c, "SELECT count(DISTINCT 合同编号) FROM 合同表"), first.contracts + second.contracts);
    // LIKE 'J___%' needs at least four characters, so it matches only departments below the root.
    EXPECT_GT(count(*c, "SELECT count(*) FROM 基本表 WHERE 员工编号 > '000200' AND 部门级码 LIKE 'J___%'"), 0);
}

// An installation with a configured number width and a few employees typed
// in by hand.
class Numbering : public ::testing::Test {
protected:
    // The rows are inserted directly from raw SQL VALUES text, after the width setting is saved.
    void prepare(const char *width, const char *employees)
    {
        data::saveSetting(data::setting::NumberWidth, QString::fromLatin1(width));
        c->execute(data::Query(QStringLiteral("INSERT INTO 基本表 (员工编号, 姓名) VALUES ") + QString::fromUtf8(employees)));
    }
    test::TestInstallation inst;
    std::unique_ptr<data::Connection> c = inst.connect();
};

TEST_F(Numbering, NumbersFollowTheConfiguredWidth)
{
    // Numbers with letters or of another width do not count; the highest
    // all-digit number of the width does.
    prepare("8", "('00000041', '甲'), ('A0000099', '乙'), ('123', '丙')");
    const admin::SeedSummary s = admin::seedDemoData(*c, options(30));
    EXPECT_EQ(s.firstEmployeeNumber, QStringLiteral("00000042"));
    EXPECT_EQ(s.lastEmployeeNumber, QStringLiteral("00000071"));
    EXPECT_EQ(count(*c, "SELECT count(*) FROM 基本表 WHERE length(员工编号) = 8 AND 员工编号 NOT GLOB '*[^0-9]*'"), 31);
}

// The width is the one the new-employee card draws numbers in: a setting
// outside 4-8 or no number at all gives the card's default, not a width of
// the seeder's own.
TEST(Seed, NumbersTakeTheCardsWidthForAnInvalidSetting)
{
    // "12" and "3" are outside 4 to 8 and "宽" is not a number, so each falls back to the default
    // width. '0009' is then the wrong width, and '000007' leads to 000008.
    for (const char *width : {"12", "3", "宽"}) {
        SCOPED_TRACE(width);
        test::TestInstallation inst;
        auto c = inst.connect();
        data::saveSetting(data::setting::NumberWidth, QString::fromUtf8(width));
        c->execute(data::Query("INSERT INTO 基本表 (员工编号, 姓名) VALUES ('000007', '甲'), ('0009', '乙')"));
        const admin::SeedSummary s = admin::seedDemoData(*c, options(3));
        EXPECT_EQ(s.firstEmployeeNumber.size(), archive::defaultNumberWidth());
        EXPECT_EQ(s.firstEmployeeNumber, QStringLiteral("000008"));
    }
    // Clears the setting so that later tests do not inherit it.
    data::saveSetting(data::setting::NumberWidth, QString());
}

TEST_F(Numbering, RunningOutOfNumbersChangesNothing)
{
    // Only 9991 to 9999 remain, which is nine numbers for ten employees.
    prepare("4", "('9990', '甲')");
    const QByteArray before = digest(*c);
    try {
        admin::seedDemoData(*c, options(10));
        FAIL() << "expected the numbers to run out";
    } catch (const data::DbError &e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("9999"))) << e.description().toStdString();
    }
    // The failed run must leave every table as it was, so seeding is all or nothing.
    EXPECT_EQ(digest(*c), before);
}

TEST(Seed, ALargeLoadKeepsTheIndexesAndGrowsAFourthLevel)
{
    test::TestInstallation inst;
    auto c = inst.connect();
    // Lists name:sql for each index sorted by name; indexes with a null sql are left out.
    const char *indexes = "SELECT group_concat(name || ':' || sql, '|') FROM "
                          "(SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name)";
    const QString before = c->scalar(data::Query(indexes)).toText();
    ASSERT_FALSE(before.isEmpty());
    const admin::SeedSummary s = admin::seedDemoData(*c, options(10000));
    EXPECT_EQ(c->scalar(data::Query(indexes)).toText(), before);
    // Length 13 is 'J' plus four groups, which is a fourth level.
    EXPECT_EQ(count(*c, "SELECT max(length(部门级码)) FROM 部门表"), 13);
    EXPECT_LE(s.departments, 300);
    EXPECT_EQ(c->scalar(data::Query("PRAGMA integrity_check")).toText(), QStringLiteral("ok"));
}

} // namespace
