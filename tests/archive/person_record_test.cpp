/*
 * Tests the person record layer: reading an employee with their salary row and department name,
 * writing changed columns to the base and salary tables, the derived years columns, photo checks,
 * the contract summary, the resume, and the per-employee lists. Reads and writes go through
 * readPersonRecord and writePersonChanges for 000001 and are checked against plain SQL through the
 * fixture's stored helper. The tests pin the rules callers rely on: empty values store null, a
 * column the window does not edit throws invalid_argument, and a write the database refuses leaves
 * both tables as they were.
 */
#include "archive/person_record.h"
#include "data/connection.h"
#include "data/dates.h"
#include "data/schema.h"
#include "forms/row_store.h"

#include "person_fixture.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace pelora;
using namespace pelora::archive;
using data::Value;

namespace {

class PersonRecordTest : public test::PersonFixture {
protected:
    // A missing record is a non-fatal failure and yields a default record, so the later checks
    // fail on its empty values instead of throwing.
    PersonRecord read(const char *employee = "000001")
    {
        const std::optional<PersonRecord> r = readPersonRecord(*inst.connect(), QString::fromUtf8(employee));
        EXPECT_TRUE(r.has_value());
        return r.value_or(PersonRecord{});
    }
    // Always writes for employee 000001; the map is keyed by column name.
    void write(std::map<QString, Value> changes)
    {
        writePersonChanges(*inst.connect(), QStringLiteral("000001"), changes);
    }
};

TEST_F(PersonRecordTest, ReadsTheRowWithItsSalaryRowAndDepartment)
{
    const PersonRecord r = read();
    EXPECT_EQ(r.departmentName, u"生产部"_qs);
    EXPECT_EQ(r.value(u"姓名"_qs).toText(), u"张三"_qs);
    EXPECT_EQ(r.value(u"出生日期"_qs).toDate(), QDate(1970, 12, 31));
    EXPECT_EQ(r.value(u"曾用名"_qs).toText(), u"张小三"_qs);
    EXPECT_EQ(r.value(u"岗位工资"_qs).toNumber(), 1200.5);
    EXPECT_TRUE(r.value(u"核算"_qs).toYesNo());
    EXPECT_EQ(r.value(u"个人简历"_qs).toText(), u"简历"_qs);

    // Without a salary row there is nothing to show.
    auto c = inst.connect();
    // No salary row gives no record at all, just as an unknown employee does.
    EXPECT_FALSE(readPersonRecord(*c, QStringLiteral("000002")));
    EXPECT_FALSE(readPersonRecord(*c, QStringLiteral("999999")));

    // Without a department the record is shown, with no department name, so
    // that one can be given to him.
    c->execute(data::Query("UPDATE 基本表 SET 部门级码 = NULL WHERE 员工编号 = '000001'"));
    const std::optional<PersonRecord> homeless = readPersonRecord(*c, QStringLiteral("000001"));
    ASSERT_TRUE(homeless.has_value());
    EXPECT_TRUE(homeless->departmentName.isEmpty());
    EXPECT_EQ(homeless->value(u"姓名"_qs).toText(), u"张三"_qs);
}

TEST_F(PersonRecordTest, EveryEditedColumnRoundTripsAndEmptiesToNull)
{
    // One case for every column in the two edited lists except the derived years, which the loop
    // after this one checks; the values cover text, date, number and yes/no kinds.
    const struct {
        const char16_t *column;
        Value value;
    } cases[] = {
        {u"身份证", u"330102197012310011"}, {u"政治面貌", u"党员"},       {u"性别", u"女"},
        {u"民族", u"汉族"},                 {u"学历", u"硕士"},           {u"出生日期", QDate(1971, 2, 3)},
        {u"婚姻状况", u"已婚"},             {u"毕业日期", QDate(1993, 7, 1)}, {u"毕业院校", u"浙江大学"},
        {u"专业", u"机械"},                 {u"职称", u"工程师"},         {u"担任职务", u"主任"},
        {u"状态", u"外调"},                 {u"员工类别", u"管理人员"},   {u"雇用性质", u"劳动合同"},
        {u"参加工作日期", QDate(1991, 1, 2)}, {u"进本单位日期", QDate(2001, 5, 6)}, {u"籍贯", u"浙江杭州"},
        {u"家庭住址", u"文三路 1 号"},      {u"户口所在地", u"杭州"},     {u"电话", u"0571-1"},
        {u"EMAIL", u"z@example.cn"},        {u"手机", u"13800000000"},    {u"是否转正", true},
        {u"转正日期", QDate(2000, 6, 1)},   {u"部门级码", u"J002"},       {u"照片", u"/photos/z.jpg"},
        {u"个人简历", u"一行\n两行"},       {u"曾用名", u"张老三"},       {u"工资级别", u"C1"},
        {u"基本工资", 4000.0},              {u"岗位工资", 1300.25},       {u"级别工资", 900.0},
        {u"其它补贴", 50.0},                {u"核算", false},             {u"代发银行", u"工商银行"},
        {u"银行帐号", u"6222 0000"},        {u"养保帐号", u"YB01"},       {u"公积金帐号", u"GJJ01"},
    };
    // Collects the column names tried, for the completeness check below.
    QStringList covered;
    for (const auto &c : cases) {
        const QString column = QString::fromUtf16(c.column);
        SCOPED_TRACE(column.toStdString());
        covered << column;
        write({{column, c.value}});
        EXPECT_EQ(read().value(column), c.value);
        // An empty text and a missing date or amount store null.
        const Value empty = c.value.kind() == data::Kind::Text ? Value(QString()) : Value();
        write({{column, empty}});
        EXPECT_TRUE(read().value(column).isNull());
    }
    // Every column the window writes is in the table, but the derived years.
    for (const QStringList *edited : {&editedPersonColumns(), &editedSalaryColumns()}) {
        for (const QString &column : *edited) {
            // The years columns are written as a side effect of their dates, as the next test
            // shows.
            if (column != u"年龄" && column != u"工龄" && column != u"本单位工龄") {
                EXPECT_TRUE(covered.contains(column)) << column.toStdString();
            }
        }
    }

    // Several at once go to both tables; the rest of the row stays.
    write({{u"性别"_qs, u"男"}, {u"基本工资"_qs, 5000.0}});
    EXPECT_EQ(stored("基本表", "性别").toText(), u"男"_qs);
    EXPECT_EQ(stored("工资表", "基本工资").toNumber(), 5000.0);
    EXPECT_EQ(stored("基本表", "姓名").toText(), u"张三"_qs);
    // The loop wrote 部门级码 as J002 and then null, yet the stored department name was never changed
    // with it.
    EXPECT_EQ(stored("基本表", "所属部门").toText(), u"生产部"_qs) << "the department's name stays";
}

TEST_F(PersonRecordTest, AChangedDateStoresItsYears)
{
    const struct {
        const char16_t *date;
        const char16_t *years;
    } columns[] = {{u"出生日期", u"年龄"}, {u"参加工作日期", u"工龄"}, {u"进本单位日期", u"本单位工龄"}};
    for (const auto &c : columns) {
        const QString date = QString::fromUtf16(c.date), years = QString::fromUtf16(c.years);
        SCOPED_TRACE(date.toStdString());
        // Maps a date column to the column that holds its years, and gives empty text for a date
        // with none, such as the graduation date.
        EXPECT_EQ(derivedYearsColumn(date), years);
        write({{date, QDate(1970, 12, 31)}});
        // For 1970-12-31 on 2005-01-01 this is 2005 − 1970 = 35, though only 34 years have passed.
        EXPECT_EQ(read().value(years).toInteger(), 35) << "on 2005-01-01: calendar years, not completed ones";
        write({{date, Value()}});
        EXPECT_TRUE(read().value(date).isNull());
        // Clearing the date writes 0 years, not null.
        EXPECT_EQ(read().value(years).toInteger(), 0);
    }
    EXPECT_TRUE(derivedYearsColumn(u"毕业日期"_qs).isEmpty());

    const struct {
        QDate date, today;
        int years;
    } edges[] = {
        {QDate(1970, 12, 31), QDate(2005, 1, 1), 35}, {QDate(2004, 12, 31), QDate(2005, 1, 1), 1},
        {QDate(2005, 1, 1), QDate(2005, 12, 31), 0},  {QDate(1980, 2, 29), QDate(2005, 2, 28), 25},
        {QDate(), QDate(2005, 1, 1), 0},
    };
    for (const auto &e : edges)
        EXPECT_EQ(yearsSince(e.date, e.today), e.years) << data::dateText(e.date).toStdString();
}

TEST_F(PersonRecordTest, RefusesColumnsTheWindowDoesNotEdit)
{
    // The key, the name, the department name, a salary column not in the edited lists and a text
    // that is no column name each throw.
    for (const char16_t *column : {u"员工编号", u"姓名", u"所属部门", u"公积金基数", u"x = 1; --"}) {
        EXPECT_THROW(write({{QString::fromUtf16(column), u"x"}}), std::invalid_argument);
    }
    // The refused writes left the name as it was.
    EXPECT_EQ(stored("基本表", "姓名").toText(), u"张三"_qs);
}

TEST_F(PersonRecordTest, AWriteTheDatabaseRefusesChangesNothing)
{
    // 状态 holds at most 16 characters: neither table is changed.
    EXPECT_THROW(write({{u"基本工资"_qs, 9999.0}, {u"状态"_qs, QString(17, u'x')}}), data::DbError);
    EXPECT_EQ(stored("工资表", "基本工资").toNumber(), 3500.0);
    EXPECT_EQ(stored("基本表", "状态").toText(), u"在职"_qs);
}

TEST_F(PersonRecordTest, TheSalaryFields)
{
    // The comparison is of QStringList, so the order of the columns counts too.
    EXPECT_EQ(salaryFieldColumns(), (QStringList{u"工资级别"_qs, u"基本工资"_qs, u"岗位工资"_qs, u"级别工资"_qs,
                                                 u"其它补贴"_qs}));
}

TEST_F(PersonRecordTest, ContractSummaryAndResume)
{
    auto c = inst.connect();
    // With no contract row there is no summary at all.
    EXPECT_FALSE(readContractSummary(*c, QStringLiteral("000001")));
    test::ContractRow("000001").number("2001030001").totalYears(6).status(u"生效").expires("2007-02-28").insert(*c);
    std::optional<ContractSummary> s = readContractSummary(*c, QStringLiteral("000001"));
    ASSERT_TRUE(s);
    // A row without a first signing date still fills the summary, while signedContract stays
    // false; the expiry date comes back as lastEnd.
    EXPECT_FALSE(s->signedContract) << "no first signing date: no contract";
    EXPECT_EQ(s->totalYears.toInteger(), 6);
    EXPECT_EQ(s->status, u"生效"_qs);
    EXPECT_EQ(s->lastEnd, QDate(2007, 2, 28));
    EXPECT_EQ(s->number, u"2001030001"_qs);
    c->execute(data::Query("UPDATE 合同表 SET 首次签订日期 = '2001-03-01'"));
    s = readContractSummary(*c, QStringLiteral("000001"));
    EXPECT_TRUE(s->signedContract);
    EXPECT_EQ(s->firstSigned, QDate(2001, 3, 1));

    // The resume keeps its line break on the way through, and an empty resume is stored as null.
    writeResume(*c, QStringLiteral("000001"), u"第一行\n第二行"_qs);
    EXPECT_EQ(readResume(*c, QStringLiteral("000001")), u"第一行\n第二行"_qs);
    writeResume(*c, QStringLiteral("000001"), QString());
    EXPECT_TRUE(stored("基本表", "个人简历").isNull());
}

TEST_F(PersonRecordTest, PhotoProblems)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("照片.jpg"));
    QImage image(30, 40, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // A real 30 by 40 JPEG, so photoProblem has a readable picture to accept.
    ASSERT_TRUE(image.save(picture, "JPG"));
    EXPECT_TRUE(photoProblem(picture).isEmpty());

    const QString missing = dir.filePath(QStringLiteral("没有.jpg"));
    // Each problem is a fixed prefix followed by the path.
    EXPECT_EQ(photoProblem(missing), QStringLiteral("文件未找到：") + missing);
    // The missing-photo message is the problem text, a blank line, then the hint about loading the
    // photo again.
    EXPECT_EQ(missingPhotoMessage(photoProblem(missing)),
              QStringLiteral("文件未找到：") + missing + u"\n\n没有找到该员工照片文件。进入后可重新载入照片。"_qs);

    const QString notAPicture = dir.filePath(QStringLiteral("a.bmp"));
    QFile f(notAPicture);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Bytes that are no image behind an image extension are reported as unreadable, not as
    // missing.
    f.write("not a picture");
    f.close();
    EXPECT_EQ(photoProblem(notAPicture), QStringLiteral("无法读取图片文件：") + notAPicture);
    EXPECT_FALSE(photoProblem(dir.path()).isEmpty()) << "a folder is no picture";
}

TEST_F(PersonRecordTest, FamilyMembersAddEditDelete)
{
    auto c = inst.connect();
    const QString no = QStringLiteral("000001");
    const forms::RowTable &t = familyMembers();
    forms::Row m{{u"成员姓名"_qs, u"王五"_qs}, {u"与本人关系"_qs, u"表哥"_qs}, {u"出生日期_"_qs, Value()},
                 {u"工作单位"_qs, u"电厂"_qs}, {u"担任职务"_qs, u"工人"_qs}, {u"政治面貌"_qs, u"群众"_qs},
                 {u"联系电话"_qs, u"123"_qs}};
    // insertRow ties the row to the employee and returns its new id.
    const qint64 id = forms::insertRow(*c, t, no, m);
    std::optional<forms::Row> back = forms::readRow(*c, t, id);
    ASSERT_TRUE(back);
    // The whole row comes back equal, the null birth date included.
    EXPECT_EQ(*back, m);
    EXPECT_EQ(forms::valueOf(*back, u"与本人关系"_qs), Value(u"表哥"_qs)) << "a relation typed freely is stored as typed";
    EXPECT_TRUE(c->scalar(data::Query("SELECT 出生日期_ FROM 家庭成员与社会关系表 WHERE id = ?", {id})).isNull());

    m[u"出生日期_"_qs] = QDate(1960, 3, 4);
    m[u"成员姓名"_qs] = u"王六"_qs;
    // Unlike the person record, the row store writes an empty text as an empty text, not as null.
    m[u"工作单位"_qs] = QString(u""_qs);
    EXPECT_TRUE(forms::updateRow(*c, t, id, m));
    back = forms::readRow(*c, t, id);
    EXPECT_EQ(forms::valueOf(*back, u"出生日期_"_qs).toDate(), QDate(1960, 3, 4));
    EXPECT_EQ(forms::valueOf(*back, u"成员姓名"_qs), Value(u"王六"_qs));
    EXPECT_FALSE(forms::valueOf(*back, u"工作单位"_qs).isNull()) << "an empty text is written as an empty text";
    m[u"出生日期_"_qs] = Value();
    forms::updateRow(*c, t, id, m);
    EXPECT_TRUE(forms::valueOf(*forms::readRow(*c, t, id), u"出生日期_"_qs).isNull());

    // The list shows the editable columns in dialog order with the id last.
    const data::ResultSet list = readPersonList(*c, PersonList::Family, no);
    EXPECT_EQ(list.columnNames(), (QStringList{u"成员姓名"_qs, u"与本人关系"_qs, u"出生日期_"_qs, u"工作单位"_qs,
                                               u"担任职务"_qs, u"政治面貌"_qs, u"联系电话"_qs, u"id"_qs}));
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_TRUE(readPersonList(*c, PersonList::Family, QStringLiteral("000002")).rowCount() == 0);

    EXPECT_TRUE(deletePersonListRow(*c, PersonList::Family, id));
    // Deleting an id that is already gone returns false instead of throwing.
    EXPECT_FALSE(deletePersonListRow(*c, PersonList::Family, id));
    EXPECT_FALSE(forms::readRow(*c, t, id));
}

TEST_F(PersonRecordTest, WorkHistoryAddEditDelete)
{
    auto c = inst.connect();
    const QString no = QStringLiteral("000001");
    const forms::RowTable &t = workHistory();
    forms::Row e{{u"起始日期"_qs, QDate(1990, 7, 1)}, {u"终止日期"_qs, Value()},    {u"服务机构"_qs, u"机械厂"_qs},
                 {u"担任职务"_qs, u"技术员"_qs},      {u"工作内容"_qs, u"设计"_qs}, {u"离职原因"_qs, u"调动"_qs},
                 {u"工资待遇"_qs, 3000.0}};
    const qint64 id = forms::insertRow(*c, t, no, e);
    std::optional<forms::Row> back = forms::readRow(*c, t, id);
    ASSERT_TRUE(back);
    EXPECT_EQ(forms::valueOf(*back, u"起始日期"_qs).toDate(), QDate(1990, 7, 1));
    EXPECT_TRUE(forms::valueOf(*back, u"终止日期"_qs).isNull());
    EXPECT_EQ(forms::valueOf(*back, u"工资待遇"_qs).toNumber(), 3000);
    EXPECT_EQ(forms::valueOf(*back, u"离职原因"_qs), Value(u"调动"_qs));

    // Emptying both dates stores null in both.
    e[u"起始日期"_qs] = Value();
    // The emptied work content stays an empty text, while the emptied dates become null.
    e[u"工作内容"_qs] = QString(u""_qs);
    EXPECT_TRUE(forms::updateRow(*c, t, id, e));
    const data::ResultSet row =
        c->select(data::Query("SELECT 起始日期, 终止日期, 工作内容 FROM 工作经历表 WHERE id = ?", {id}));
    EXPECT_TRUE(row.isNull(0, 0));
    EXPECT_TRUE(row.isNull(0, 1));
    EXPECT_FALSE(row.isNull(0, 2)) << "an empty text is written as an empty text";

    const data::ResultSet list = readPersonList(*c, PersonList::WorkHistory, no);
    EXPECT_EQ(list.columnNames(), (QStringList{u"服务机构"_qs, u"担任职务"_qs, u"工作内容"_qs, u"起始日期"_qs,
                                               u"终止日期"_qs, u"工资待遇"_qs, u"离职原因"_qs, u"id"_qs}));
    EXPECT_TRUE(deletePersonListRow(*c, PersonList::WorkHistory, id));
    EXPECT_EQ(readPersonList(*c, PersonList::WorkHistory, no).rowCount(), 0);
    // The change list can only be read, so deleting from it throws.
    EXPECT_THROW(deletePersonListRow(*c, PersonList::Changes, 1), std::invalid_argument);
}

TEST_F(PersonRecordTest, TheReadOnlyListsOfTheEmployee)
{
    auto c = inst.connect();
    test::ChangeRecordRow("000001")
        .name(u"张三")
        .on("2003-04-05")
        .says(u"内部调动")
        .department(u"销售部")
        .formerDepartment(u"生产部")
        .post(u"主任")
        .formerPost(u"")
        .number("TZ2003040001")
        .insert(*c);
    // A change of another employee, which the 000001 list must leave out.
    test::ChangeRecordRow("000002")
        .name(u"李四")
        .on("2003-04-05")
        .says(u"调入本单位")
        .department(u"生产部")
        .formerDepartment(u"")
        .post(u"")
        .formerPost(u"")
        .number("JZ2003040001")
        .insert(*c);
    test::RewardRow("000001")
        .on("2004-01-02")
        .kind(u"嘉奖")
        .proposer(u"王")
        .happened("2003-12-30")
        .says(u"好")
        .insert(*c);
    test::TrainingRow("000001").name(u"张三").course(u"安全").insert(*c);

    data::ResultSet changes = readPersonList(*c, PersonList::Changes, QStringLiteral("000001"));
    EXPECT_EQ(changes.columnNames(),
              (QStringList{u"变动日期"_qs, u"变更说明"_qs, u"原部门"_qs, u"部门"_qs, u"原职务"_qs, u"职务"_qs}));
    ASSERT_EQ(changes.rowCount(), 1);
    EXPECT_EQ(changes.text(0, 1), u"内部调动"_qs);

    const data::ResultSet rewards = readPersonList(*c, PersonList::Rewards, QStringLiteral("000001"));
    EXPECT_EQ(rewards.columnNames(), (QStringList{u"奖惩日期"_qs, u"奖惩类别"_qs, u"提案人"_qs, u"事件发生日期"_qs,
                                                  u"奖惩说明"_qs}));
    EXPECT_EQ(rewards.rowCount(), 1);
    const data::ResultSet training = readPersonList(*c, PersonList::Training, QStringLiteral("000001"));
    // The training list returns every column of 培训管理 in schema order.
    EXPECT_EQ(training.columnNames(), data::schemaTable(u"培训管理"_qs)->columnNames());
    EXPECT_EQ(training.rowCount(), 1);
}

} // namespace
