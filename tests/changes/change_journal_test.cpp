/*
 * Exercises the journal's save, edit, list and delete functions against a test installation. Each
 * fixture seeds departments, an employee and change records through the row builders, then calls
 * the function under test. It then reads 调动记录 and 基本表 back with plain queries to see what was
 * written. The JournalSaves tests check when a saved record also moves the employee's archive row,
 * seen as the boolean the update functions return or write through their out parameter.
 * JournalList adds a seeded journal for the filters of changeListQuery, and JournalNumbers checks
 * the number parsing helpers without a database.
 */
#include "changes/change_journal.h"
#include "changes/change_records.h"
#include "data/connection.h"
#include "data/dates.h"
#include "data/db_error.h"
#include "support/row_builders.h"
#include "support/test_installation.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace pelora;
using namespace pelora::changes;

namespace {

// Two departments and an employee in service in the first, as 科员.
class JournalSaves : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixture owns the connection, and every helper and every function under test is given
        // *c, so they all read and write through this one connection.
        c = inst.connect();
        test::DepartmentRow("J001").name(u"行政部").insert(*c);
        test::DepartmentRow("J002").name(u"生产部").insert(*c);
        // The employee starts in J001 as 科员; tests that save a record compare 部门级码 and 担任职务
        // against these values to tell whether the archive followed it.
        test::EmployeeRow("000001").name(u"张三").department("J001").post(u"科员").insert(*c);
    }

    // Reads one column of the seeded employee's 基本表 row as text. The column name is spliced into
    // the SQL unquoted, so it must be a literal column name, as every caller here passes.
    QString employee(const char *column)
    {
        return c->scalar(data::Query(QStringLiteral("SELECT %1 FROM 基本表 WHERE 员工编号 = '000001'")
                                         .arg(QString::fromUtf8(column))))
            .toText();
    }
    // Counts the rows of 调动记录 for every employee, so a zero after a refused save shows that
    // nothing was written.
    qint64 records() { return c->scalar(data::Query("SELECT count(*) FROM 调动记录")).toInteger(); }

    // Builds a transfer of 000001 from 行政部/科员 into the given department, code and post, dated
    // 2005-03-10 unless told otherwise. recordNo is left default, so tests that edit a stored
    // record set it afterwards.
    TransferRecord transfer(const char *code, const char16_t *department, const char16_t *post,
                            QDate on = QDate(2005, 3, 10))
    {
        return {QStringLiteral("000001"), QStringLiteral("张三"), QStringLiteral("行政部"), QStringLiteral("科员"),
                QString::fromUtf16(department), QString::fromLatin1(code), QString::fromUtf16(post), on};
    }

    // Builds a leave or reinstatement record for 000001 from J001/科员 with id 0. Tests that edit a
    // stored row copy that row's ID into id, which is how the leave update finds it.
    LeaveRecord leave(const char16_t *kind, const char *number, QDate on = QDate(2005, 3, 10))
    {
        return {0, QStringLiteral("000001"), QStringLiteral("张三"), QStringLiteral("行政部"), QStringLiteral("J001"),
                QStringLiteral("科员"), QString::fromUtf16(kind), on, QString::fromLatin1(number)};
    }

    test::TestInstallation inst;
    std::unique_ptr<data::Connection> c;
};

TEST_F(JournalSaves, ANewTransferWritesItsRecordAndMovesTheEmployee)
{
    // An April transfer number already exists, so the April serial goes on from 0003.
    test::ChangeRecordRow("000001").number("TZ2005040003").insert(*c);
    // The third argument, 2005-04-30, and not the transfer's own 2005-03-10, picks the month of
    // the number.
    const QString number = saveNewTransfer(*c, transfer("J002", u"生产部", u"车间主任"), QDate(2005, 4, 30));
    EXPECT_EQ(number, QStringLiteral("TZ2005040004")); // the month the dialog opened in
    const data::ResultSet rs = c->select(data::Query(
        "SELECT 员工编号, 姓名, 原部门, 部门, 原职务, 职务, 部门级码, 变更说明, 变动日期 FROM 调动记录 WHERE 记录编号 = ?",
        {number}));
    ASSERT_EQ(rs.rowCount(), 1);
    // Expected values follow the order of the SELECT above. 变更说明 is filled with 内部调动 by the save,
    // since the TransferRecord carries no such text.
    const QStringList expected = {u"000001"_qs, u"张三"_qs, u"行政部"_qs, u"生产部"_qs,
                                  u"科员"_qs,   u"车间主任"_qs, u"J002"_qs, u"内部调动"_qs};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(rs.text(0, i), expected[i]) << i;
    // 变动日期 keeps the transfer's own March date, while the number is an April one.
    EXPECT_EQ(rs.value(0, 8).toDate(), QDate(2005, 3, 10));
    // With no other record of the employee, the archive row takes the new department and post.
    EXPECT_EQ(employee("部门级码"), u"J002"_qs);
    EXPECT_EQ(employee("担任职务"), u"车间主任"_qs);
}

TEST_F(JournalSaves, ATransferWithoutDepartmentIsRefusedAndWritesNothing)
{
    // An empty department code and name are refused with std::invalid_argument. The journal stays
    // empty and the archive stays on J001/科员.
    EXPECT_THROW(saveNewTransfer(*c, transfer("", u"", u"车间主任"), QDate(2005, 4, 1)), std::invalid_argument);
    EXPECT_EQ(records(), 0);
    EXPECT_EQ(employee("部门级码"), u"J001"_qs);
    EXPECT_EQ(employee("担任职务"), u"科员"_qs);
}

// The archive refuses the move (a department that is not in the table): the
// record written before it is taken back as well.
TEST_F(JournalSaves, AFailedArchiveUpdateLeavesNoRecord)
{
    EXPECT_THROW(saveNewTransfer(*c, transfer("J009", u"撤销部", u"科员"), QDate(2005, 4, 1)), data::DbError);
    EXPECT_EQ(records(), 0);

    // An edit is undone in the same way: the stored record keeps its J001 code after the refused
    // update.
    test::ChangeRecordRow("000001").number("TZ2005030001").departmentCode("J001").on("2005-03-01").insert(*c);
    auto edited = transfer("J009", u"撤销部", u"科员");
    edited.recordNo = u"TZ2005030001"_qs;
    EXPECT_THROW(updateTransfer(*c, edited), data::DbError);
    EXPECT_EQ(c->scalar(data::Query("SELECT 部门级码 FROM 调动记录")).toText(), u"J001"_qs);
}

TEST_F(JournalSaves, AnEditedTransferRulesTheArchiveOnlyAsTheLatestRecord)
{
    // Each case edits one transfer of 000001 while other records of his exist, and states whether
    // the archive is expected to follow the edit.
    const struct {
        const char *edited;
        std::initializer_list<std::pair<const char *, const char *>> others; // number, date
        // True when updateTransfer should return true and leave the archive on J002/车间主任.
        bool follows;
    } cases[] = {
        {"TZ2005030001", {{"TZ2005030002", "2005-03-25"}}, false}, // a later transfer of March
        {"TZ2005030001", {{"TZ2005040001", "2005-04-02"}}, false}, // a later transfer of April counts as well
        {"TZ2005030002", {{"TZ2005030001", "2005-03-01"}, {"LZ2005030009", "2005-03-31"}}, true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.edited);
        // Every case starts from an empty journal and the archive reset to J001/科员, so no case
        // sees another's rows.
        c->execute(data::Query("DELETE FROM 调动记录"));
        c->execute(data::Query("UPDATE 基本表 SET 部门级码 = 'J001', 担任职务 = '科员'"));
        test::ChangeRecordRow("000001").number(k.edited).says(u"内部调动").insert(*c);
        for (const auto &[other, on] : k.others)
            test::ChangeRecordRow("000001").number(other).on(on).says(u"内部调动").insert(*c);
        auto edited = transfer("J002", u"生产部", u"车间主任", QDate(2005, 3, 20));
        edited.recordNo = QString::fromLatin1(k.edited);
        // In the third case the edit dates TZ2005030002 2005-03-20, later than TZ2005030001 of
        // 03-01. The LZ record of 03-31 decides only 状态, not department and post, so the archive
        // follows.
        EXPECT_EQ(updateTransfer(*c, edited), k.follows);
        // The edit is stored whatever the return value: code, post and the new date are read back
        // in every case.
        const auto back = readTransferRecord(*c, edited.recordNo);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->departmentCode, u"J002"_qs);
        EXPECT_EQ(back->post, u"车间主任"_qs);
        EXPECT_EQ(back->date, QDate(2005, 3, 20));
        EXPECT_EQ(employee("部门级码"), k.follows ? u"J002"_qs : u"J001"_qs);
        EXPECT_EQ(employee("担任职务"), k.follows ? u"车间主任"_qs : u"科员"_qs);
    }
}

// A record, re-saved or new, moves the archive only when no later record of
// the employee decides the same thing: his department and post (hire and
// transfer records) or his 状态 (hire, leave and reinstatement records),
// whatever their kind or month. Later is by 变动日期, the record number
// breaking ties. The record itself is always saved.
TEST_F(JournalSaves, TheArchiveFollowsTheEmployeesLatestRecord)
{
    // One journal row: its number, 变动日期 as ISO text or nullptr for none, and 变更说明.
    struct Record {
        const char *number;
        const char *on;
        const char16_t *says;
    };
    const struct Case {
        const char *what;
        Record saved; // saved again (or new when `fresh`) on its date, into J002 / 退休 / 在职
        std::initializer_list<Record> others;
        // The expected result of the save, true when the archive takes the saved record's values.
        bool follows;
        // Saves through saveNewTransfer or saveNewLeave instead of re-saving a stored row.
        bool fresh = false;
    } cases[] = {
        {"a 1995 hire card re-saved after a 1997 transfer", {"JZ1995010001", "1995-01-03", u"调入本单位"},
         {{"TZ1997050001", "1997-05-01", u"内部调动"}}, false},
        {"a hire card with nothing after it", {"JZ1995010001", "1995-01-03", u"调入本单位"},
         {{"LZ2000010001", "2000-01-10", u"请辞"}}, true},
        {"a 1997 transfer re-saved after a 2003 transfer", {"TZ1997050001", "1997-05-01", u"内部调动"},
         {{"TZ2003020001", "2003-02-01", u"内部调动"}}, false},
        {"a transfer followed only by a leave and a return", {"TZ1997050001", "1997-05-01", u"内部调动"},
         {{"LZ2000010001", "2000-01-10", u"请辞"}, {"FZ2001010001", "2001-01-10", u"复职"}}, true},
        {"the later of two transfers of one day by number", {"TZ2005030002", "2005-03-10", u"内部调动"},
         {{"TZ2005030001", "2005-03-10", u"内部调动"}}, true},
        {"the earlier of two transfers of one day by number", {"TZ2005030001", "2005-03-10", u"内部调动"},
         {{"TZ2005030002", "2005-03-10", u"内部调动"}}, false},
        {"a leave re-saved after the reinstatement", {"LZ2000010001", "2000-01-10", u"请辞"},
         {{"FZ2001010001", "2001-01-10", u"复职"}}, false},
        {"a leave followed only by a transfer", {"LZ2000010001", "2000-01-10", u"请辞"},
         {{"TZ2000060001", "2000-06-01", u"内部调动"}}, true},
        {"a leave of an earlier month than an undated record", {"LZ2000010001", "2000-01-10", u"请辞"},
         {{"FZ2001010001", nullptr, u"复职"}}, true},
        {"a reinstatement re-saved after a later leave", {"FZ2001010001", "2001-01-10", u"复职"},
         {{"LZ2004010001", "2004-01-10", u"请辞"}}, false},
        {"a reinstatement after a leave", {"FZ2001010001", "2001-01-10", u"复职"},
         {{"LZ2000010001", "2000-01-10", u"请辞"}}, true},
        {"a new transfer dated before a later one", {"TZ2005030001", "2001-03-10", u"内部调动"},
         {{"TZ2003020001", "2003-02-01", u"内部调动"}}, false, true},
        {"a new leave dated before a reinstatement", {"LZ2005030001", "2000-01-10", u"请辞"},
         {{"FZ2001010001", "2001-01-10", u"复职"}}, false, true},
        {"a new reinstatement after the leave", {"FZ2005030001", "2001-01-10", u"复职"},
         {{"LZ2000010001", "2000-01-10", u"请辞"}}, true, true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        c->execute(data::Query("DELETE FROM 调动记录"));
        // The two-letter prefix picks the save function and the archive columns to check: JZ hire,
        // TZ transfer, LZ leave, FZ reinstatement.
        const QString kind = QString::fromLatin1(k.saved.number).left(2);
        // Reinstatement cases start from 外调 and the others from 在职. That way a followed LZ save
        // (退休) or FZ save (在职) always changes 状态 from what it was.
        const QString statusBefore = kind == u"FZ" ? u"外调"_qs : u"在职"_qs;
        c->execute(data::Query("UPDATE 基本表 SET 部门级码 = 'J001', 担任职务 = '科员', 状态 = ?", {statusBefore}));
        // An undated other record gets a null 变动日期 and does not count as later: the case with an
        // undated FZ record still expects the leave to be followed.
        for (const Record &r : k.others)
            test::ChangeRecordRow("000001").number(r.number).on(r.on ? data::Value(r.on) : data::Value())
                .says(r.says).insert(*c);
        const QDate on = QDate::fromString(QString::fromLatin1(k.saved.on), Qt::ISODate);
        qint64 id = 0;
        // A re-saved record is first stored dated 1990-01-01, before every other record, so only
        // the date the save gives it decides whether it is the latest. Its ID is kept for the
        // leave update, which finds the row by id.
        if (!k.fresh)
            id = test::ChangeRecordRow("000001").number(k.saved.number).on(u"1990-01-01"_qs).says(k.saved.says)
                     .insert(*c);
        // Starts from the opposite of the expectation, so a save that never sets the out parameter
        // fails the check below.
        bool followed = !k.follows;
        if (kind == u"JZ") {
            followed = updateHireRecord(*c, {u"000001"_qs, u"张三"_qs, on, u"生产部"_qs, u"J002"_qs,
                                             QString::fromLatin1(k.saved.number)});
            // The hire date is written to 基本表 as dateText(on) even when department and post are
            // not.
            EXPECT_EQ(employee("进本单位日期"), data::dateText(on)) << "the hire date always follows";
        } else if (kind == u"TZ") {
            TransferRecord t = transfer("J002", u"生产部", u"车间主任", on);
            t.recordNo = QString::fromLatin1(k.saved.number);
            // For a new transfer the third argument is the day its number is drawn for, and the
            // last one receives whether the archive followed.
            if (k.fresh)
                saveNewTransfer(*c, t, on, &followed);
            else
                followed = updateTransfer(*c, t);
        } else {
            // LZ cases save a 退休 leave and FZ cases a 复职 record.
            LeaveRecord l = leave(kind == u"LZ" ? u"退休" : u"复职", k.saved.number, on);
            l.id = id;
            const bool isLeave = kind == u"LZ";
            if (k.fresh)
                saveNewLeave(*c, isLeave, l, &followed);
            else
                followed = updateLeave(*c, isLeave, l);
        }
        EXPECT_EQ(followed, k.follows);
        // Finding the record by the date of the save shows it was stored with that date and not
        // the 1990-01-01 it was seeded with.
        const data::Value recordDate =
            c->scalar(data::Query("SELECT 变动日期 FROM 调动记录 WHERE 员工编号 = '000001' AND 变动日期 = ?", {on}));
        EXPECT_FALSE(recordDate.isNull()) << "the record is saved either way";
        // Hire and transfer saves move only department and leave 状态 alone; leave and reinstatement
        // saves move only 状态.
        if (kind == u"JZ" || kind == u"TZ") {
            EXPECT_EQ(employee("部门级码"), k.follows ? u"J002"_qs : u"J001"_qs);
            EXPECT_EQ(employee("状态"), statusBefore);
        } else {
            const QString after = kind == u"LZ" ? u"退休"_qs : u"在职"_qs;
            EXPECT_EQ(employee("状态"), k.follows ? after : statusBefore);
            EXPECT_EQ(employee("部门级码"), u"J001"_qs);
        }
    }
}

TEST_F(JournalSaves, LeaveAndReinstatementSetTheStatusOnly)
{
    // The new leave carries LZ2005030001, which this row already holds, so the save cannot keep
    // it.
    test::ChangeRecordRow("000001").number("LZ2005030001").insert(*c);
    const QString left = saveNewLeave(*c, true, leave(u"退休", "LZ2005030001"));
    EXPECT_EQ(left, u"LZ2005030002"_qs); // drawn again in the month of the number shown
    EXPECT_EQ(employee("状态"), u"退休"_qs);

    // The kind given here is not stored for a reinstatement: the record reads back as 复职 below.
    LeaveRecord back = leave(u"ignored", "FZ2005050001", QDate(2005, 5, 3));
    back.department = u"生产部"_qs;
    back.departmentCode = u"J002"_qs;
    back.post = u"车间主任"_qs;
    // FZ2005050001 is free, so the number shown is kept.
    EXPECT_EQ(saveNewLeave(*c, false, back), u"FZ2005050001"_qs);
    EXPECT_EQ(employee("状态"), u"在职"_qs);
    // The department and post of the reinstatement go into the record only; the archive keeps
    // J001/科员.
    EXPECT_EQ(employee("部门级码"), u"J001"_qs);
    EXPECT_EQ(employee("担任职务"), u"科员"_qs);
    const auto record = readLeaveRecord(*c, u"FZ2005050001"_qs);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->kind, u"复职"_qs);
    EXPECT_EQ(record->departmentCode, u"J002"_qs);
    EXPECT_EQ(record->post, u"车间主任"_qs);
    EXPECT_EQ(record->date, QDate(2005, 5, 3));

    // A kind typed freely is stored as typed, in the record and as 状态.
    saveNewLeave(*c, true, leave(u"借调", "LZ2005060001", QDate(2005, 6, 1)));
    EXPECT_EQ(employee("状态"), u"借调"_qs);
}

TEST_F(JournalSaves, AnEditedLeaveRecordIsComparedUnderTheNumberAsSaved)
{
    // Two March leaves: the one to be edited, on 03-01, and a later 外调 on 03-15 that set the
    // archive's current 状态.
    const qint64 older = test::ChangeRecordRow("000001").number("LZ2005030001").on("2005-03-01").says(u"请辞").insert(*c);
    test::ChangeRecordRow("000001").number("LZ2005030002").on("2005-03-15").says(u"外调").insert(*c);
    c->execute(data::Query("UPDATE 基本表 SET 状态 = '外调'"));

    LeaveRecord r = leave(u"退休", "LZ2005030001");
    r.id = older;
    EXPECT_FALSE(updateLeave(*c, true, r)); // the older of two in March
    EXPECT_EQ(employee("状态"), u"外调"_qs);
    EXPECT_EQ(readLeaveRecord(*c, u"LZ2005030001"_qs)->kind, u"退休"_qs);

    r.recordNo = u"LZ2005040001"_qs; // re-dated into April and renumbered: now the later one
    r.date = QDate(2005, 4, 2);
    // Under its new number and date the record is the later one, so the archive follows. The row
    // is renumbered in place, leaving no LZ2005030001 behind.
    EXPECT_TRUE(updateLeave(*c, true, r));
    EXPECT_EQ(employee("状态"), u"退休"_qs);
    EXPECT_FALSE(readLeaveRecord(*c, u"LZ2005030001"_qs));
    EXPECT_EQ(readLeaveRecord(*c, u"LZ2005040001"_qs)->date, QDate(2005, 4, 2));
}

TEST_F(JournalSaves, ATypedNumberOfAnotherRecordIsRefusedAndChangesNothing)
{
    // The edit tries to give this FZ row, found by id, the number the TZ row already holds.
    const qint64 id = test::ChangeRecordRow("000001").number("FZ2005030001").says(u"复职").insert(*c);
    test::ChangeRecordRow("000001").number("TZ2005030001").insert(*c);
    c->execute(data::Query("UPDATE 基本表 SET 状态 = '请辞'"));
    LeaveRecord r = leave(u"复职", "TZ2005030001");
    r.id = id;
    try {
        updateLeave(*c, false, r);
        FAIL() << "a number of another record was stored";
    } catch (const data::DbError &e) {
        // isRecordNumberClash recognises the duplicate-number refusal; the engine's own message is
        // printed if it does not.
        EXPECT_TRUE(isRecordNumberClash(e)) << e.engineMessage().toStdString();
    }
    // The FZ row keeps its number and the status stays 请辞, so the refused edit changed neither.
    EXPECT_TRUE(readLeaveRecord(*c, u"FZ2005030001"_qs));
    EXPECT_EQ(employee("状态"), u"请辞"_qs);
}

TEST(JournalNumbers, LeaveNumbersAndTheirMonths)
{
    EXPECT_TRUE(isLeaveNumber(u"LZ2005030001"_qs));
    EXPECT_FALSE(isLeaveNumber(u"FZ2005030001"_qs));
    // numberMonth reads year and month from the digits after the prefix and returns the first day
    // of that month. Numbers too short or not numeric there give an invalid date.
    EXPECT_EQ(numberMonth(u"LZ2004120007"_qs), QDate(2004, 12, 1));
    EXPECT_FALSE(numberMonth(u"LZ20"_qs).isValid());
    EXPECT_FALSE(numberMonth(u"LZabcd120007"_qs).isValid());
}

// A journal over two departments, a sub-department, a record without
// department and one without kind.
class JournalList : public JournalSaves {
protected:
    // Adds J002001 under J002 so the department filter can be checked on a sub-department.
    void SetUp() override
    {
        JournalSaves::SetUp();
        test::DepartmentRow("J002001").name(u"一车间").insert(*c);
        // Dates run from 2004-01-05 to 2005-04-01, two of them falling exactly on the ends of the
        // 2004-06-01 to 2004-12-31 period checked below.
        const struct {
            const char *number, *on, *says, *code;
        } rows[] = {
            {"JZ2004010001", "2004-01-05", "调入本单位", "J001"},    {"TZ2004060001", "2004-06-01", "内部调动", "J002"},
            {"LZ2004120001", "2004-12-31", "退休", "J002001"},       {"FZ2005020001", "2005-02-01", "复职", "J002001"},
            {"LZ2005030001", "2005-03-01", "请辞", nullptr},         {"XX2005030001", "2005-03-02", nullptr, "J001"},
            {"LZ2005040001", "2005-04-01", "借调", "J001"},
        };
        for (const auto &r : rows)
            test::ChangeRecordRow("000001").number(r.number).on(r.on).says(r.says ? data::Value(r.says) : data::Value())
                .departmentCode(r.code ? data::Value(r.code) : data::Value()).insert(*c);
    }

    // Runs changeListQuery and returns column 8, which the expected lists show to hold the record
    // numbers. Sorting keeps the comparison independent of the query's order.
    QStringList listed(const char16_t *filter, const char *from, const char *to, const char *code,
                       const QStringList &leaveKinds = {u"请辞"_qs, u"退休"_qs})
    {
        QStringList out = c->select(changeListQuery(QString::fromUtf16(filter), leaveKinds,
                                                    QDate::fromString(QString::fromLatin1(from), Qt::ISODate),
                                                    QDate::fromString(QString::fromLatin1(to), Qt::ISODate),
                                                    QString::fromLatin1(code)))
                              .columnTexts(8);
        out.sort();
        return out;
    }
};

TEST_F(JournalList, KindPeriodAndDepartment)
{
    // A department code also matches its sub-departments: J002 lists the two J002001 records. 离职记录
    // selects LZ records whose 变更说明 is one of the given kinds, so the 借调 leave is left out. 调入本单位
    // from 2004-01-06 finds nothing, the hire being on 01-05.
    const struct {
        const char16_t *filter;
        const char *from, *to, *code;
        QStringList expected;
    } cases[] = {
        {u"%", "2004-01-01", "2005-12-31", "",
         {u"FZ2005020001"_qs, u"JZ2004010001"_qs, u"LZ2004120001"_qs, u"LZ2005030001"_qs, u"LZ2005040001"_qs,
          u"TZ2004060001"_qs}},                                                       // no kind: not listed
        {u"%", "2004-06-01", "2004-12-31", "", {u"LZ2004120001"_qs, u"TZ2004060001"_qs}}, // both days included
        {u"%", "2004-01-01", "2005-12-31", "J002", {u"FZ2005020001"_qs, u"LZ2004120001"_qs, u"TZ2004060001"_qs}},
        {u"%", "2004-01-01", "2005-12-31", "J", // the root code: records without department are left out
         {u"FZ2005020001"_qs, u"JZ2004010001"_qs, u"LZ2004120001"_qs, u"LZ2005040001"_qs, u"TZ2004060001"_qs}},
        {u"离职记录", "2004-01-01", "2005-12-31", "", {u"LZ2004120001"_qs, u"LZ2005030001"_qs}}, // only the kinds given
        {u"复职", "2004-01-01", "2005-12-31", "", {u"FZ2005020001"_qs}},
        {u"调入本单位", "2004-01-06", "2005-12-31", "", {}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(QString::fromUtf16(k.filter).toStdString() + " " + k.from + " " + k.code);
        EXPECT_EQ(listed(k.filter, k.from, k.to, k.code), k.expected);
    }
    // With no leave kinds given, the 离职记录 filter lists nothing rather than every leave.
    EXPECT_EQ(listed(u"离职记录", "2004-01-01", "2005-12-31", "", {}), QStringList());
}

TEST_F(JournalList, LeaveKindsComeFromTheirTableOrTheLibraries)
{
    // The four kinds first come from 离职类别表, and a row added there is listed too. With the table
    // emptied, the same four come back in a fixed order of their own.
    EXPECT_EQ(leaveKindsForList(*c), (QStringList{u"请辞"_qs, u"外调"_qs, u"停薪留职"_qs, u"退休"_qs}));
    test::CodeRow(u"离职类别表"_qs, u"05"_qs, u"借调"_qs).insert(*c);
    EXPECT_TRUE(leaveKindsForList(*c).contains(u"借调"_qs));
    c->execute(data::Query("DELETE FROM 离职类别表"));
    EXPECT_EQ(leaveKindsForList(*c), (QStringList{u"请辞"_qs, u"退休"_qs, u"停薪留职"_qs, u"外调"_qs}));
}

TEST_F(JournalList, DeletingALeaveRecordLeavesTheStatus)
{
    c->execute(data::Query("UPDATE 基本表 SET 状态 = '退休'"));
    const qint64 id = c->scalar(data::Query("SELECT ID FROM 调动记录 WHERE 记录编号 = 'LZ2004120001'")).toInteger();
    // Returns true only when a row was deleted, so a second call with the same ID gives false.
    EXPECT_TRUE(deleteChangeRecord(*c, id));
    EXPECT_FALSE(deleteChangeRecord(*c, id));
    EXPECT_FALSE(readLeaveRecord(*c, u"LZ2004120001"_qs));
    // Deleting the leave record does not roll the archive's 状态 back.
    EXPECT_EQ(employee("状态"), u"退休"_qs);
}

} // namespace
