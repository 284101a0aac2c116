/*
 * Tests ListGridModel, the model behind the editable lists: how it shows each kind of cell, reads
 * typed text by column kind, keeps edits, additions and deletions pending, and writes them with
 * saveAll. The display and editing tests use a result set built by hand. The save tests use a test
 * installation's connection, load rows with their row identities through setSaveTarget,
 * setResultSet and setEditable, and then read the tables back. A save is all or nothing: when it
 * fails, nothing is written and every change stays pending in the model.
 */
#include "shell/list_grid_model.h"

#include "data/dates.h"
#include "shell/app_context.h"
#include "support/engines.h"
#include "support/row_builders.h"
#include "support/test_installation.h"

#include <gtest/gtest.h>

using namespace pelora;
using data::Kind;
using data::Query;
using data::Value;
using shell::ListGridModel;
using shell::SaveTarget;

namespace {

// A small list built by hand: one column of each kind.
data::ResultSet kindsList()
{
    // Five columns, one per kind, so a test reaches each kind by index: 0 text, 1 date, 2 number,
    // 3 integer, 4 yes/no.
    data::ResultSetBuilder b({{QStringLiteral("姓名"), Kind::Text, {}, {}},
                              {QStringLiteral("出生日期"), Kind::Date, {}, {}},
                              {QStringLiteral("基本工资"), Kind::Number, {}, {}},
                              {QStringLiteral("年龄"), Kind::Integer, {}, {}},
                              {QStringLiteral("是否转正"), Kind::YesNo, {}, {}}});
    // Each add call fills the next column of the current row, and endRow closes that row; the
    // first row has a value in every column.
    b.addText(u"张三");
    b.addDate(QDate(1990, 3, 7));
    b.addNumber(3500);
    b.addInteger(34);
    b.addYesNo(true);
    b.endRow();
    // The second row leaves the date and the integer null, and 3500.5 keeps a fraction, so null
    // display and unrounded numbers can both be checked.
    b.addText(u"李四");
    b.addNull();
    b.addNumber(3500.5);
    b.addNull();
    b.addYesNo(false);
    b.endRow();
    // The third row is all nulls, the yes/no included, which shows as an unchecked box with empty
    // cellText.
    b.addNull();
    b.addNull();
    b.addNull();
    b.addNull();
    b.addNull();
    b.endRow();
    return b.take();
}

// Members are made in order, so inst exists before db is initialised from inst.connect(); each
// test gets its own installation.
class ListGridSaveTest : public ::testing::Test {
protected:
    test::TestInstallation inst;
    std::unique_ptr<data::Connection> db = inst.connect();

    void addEmployee(const QString &no, const QString &name, const QDate &birth = QDate())
    {
        // Every employee goes to the same department, and the birth date is null unless one is
        // given.
        test::EmployeeRow(no).name(name).department("J").born(birth).insert(*db);
    }
    void addUser(const QString &name, bool salaryRight = false)
    {
        // A user gets either the salary right or the browse right, never both, and an empty
        // password.
        test::UserRow(name).password(u"").right(shell::SalaryRight, salaryRight).right(shell::BrowseRight, !salaryRight).insert(*db);
    }
    // The dialect's row-identity expression comes first and is read through selectWithRowIds; it
    // does not become a model column, so model column 0 is 用户名. The administrator row is left out,
    // so only the test's users are listed.
    data::ResultSet users()
    {
        // Names in code-point order: 张 < 李 < 王 < 赵.
        return db->selectWithRowIds(Query(QStringLiteral("SELECT %1, 用户名, 密码, 工资修改权, 人事修改权, 数据恢复权, "
                                                         "合同修改仅, 浏览权 FROM 用户管理 WHERE 用户名 <> '系统管理员' "
                                                         "ORDER BY %2")
                                              .arg(db->dialect().rowIdentity(QStringLiteral("用户管理")),
                                                   test::codePointOrder(*db, QStringLiteral("用户名")))));
    }
    // Reads the stored names straight from the table in the same order, apart from the model, to
    // check what saveAll wrote.
    QStringList storedUserNames()
    {
        const auto rs = db->select(Query(QStringLiteral("SELECT 用户名 FROM 用户管理 WHERE 用户名 <> '系统管理员' ORDER BY %1")
                                             .arg(test::codePointOrder(*db, QStringLiteral("用户名")))));
        return rs.columnTexts(0);
    }
    void openUsers(ListGridModel &m)
    {
        // Only the table is named here; the keyless test uses the third member to give fixed
        // column values to new rows.
        m.setSaveTarget({QStringLiteral("用户管理"), {}, {}});
        m.setResultSet(users());
        // Without setEditable(true), no cell carries ItemIsEditable or ItemIsUserCheckable, as the
        // read-only test shows.
        m.setEditable(true);
    }
};

} // namespace

// A date shows as yyyy-MM-dd, numbers show without trailing zeros or grouping, and a null of any
// kind shows as empty text.
TEST(ListGridModelDisplay, ShowsEveryKindAsTheListShowsIt)
{
    ListGridModel m;
    m.setResultSet(kindsList());
    ASSERT_EQ(m.rowCount(), 3);
    ASSERT_EQ(m.columnCount(), 5);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("出生日期"));

    const struct {
        int row, column;
        const char16_t *shown;
    } cells[] = {
        {0, 0, u"张三"}, {0, 1, u"1990-03-07"}, {0, 2, u"3500"}, {0, 3, u"34"},
        {1, 1, u""},     {1, 2, u"3500.5"},     {1, 3, u""},     {2, 0, u""},
    };
    // Row and column are streamed with each comparison, so a failure names its cell.
    for (const auto &c : cells)
        EXPECT_EQ(m.index(c.row, c.column).data().toString(), QString::fromUtf16(c.shown)) << c.row << "," << c.column;

    // Yes/no: a check box and no text; a null one is an empty box.
    EXPECT_EQ(m.index(0, 4).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // A false and a null yes/no both show unchecked; only cellText tells them apart, giving 否 for
    // false and empty text for null.
    EXPECT_EQ(m.index(1, 4).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(m.index(2, 4).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // A yes/no cell gives no DisplayRole text, so a view draws only the box, and a text cell gives
    // no check state.
    EXPECT_FALSE(m.index(0, 4).data(Qt::DisplayRole).isValid());
    EXPECT_FALSE(m.index(0, 0).data(Qt::CheckStateRole).isValid());
    EXPECT_EQ(m.cellText(0, 4), QStringLiteral("是"));
    EXPECT_EQ(m.cellText(1, 4), QStringLiteral("否"));
    EXPECT_EQ(m.cellText(2, 4), QString());

    // Only row 0 is sampled: number and integer columns align right, text aligns left.
    auto alignment = [&](int c) { return m.index(0, c).data(Qt::TextAlignmentRole).value<Qt::Alignment>(); };
    EXPECT_TRUE(alignment(2) & Qt::AlignRight);
    EXPECT_TRUE(alignment(3) & Qt::AlignRight);
    EXPECT_TRUE(alignment(0) & Qt::AlignLeft);
}

// A fresh model is read-only until setEditable(true). After that, setColumnEditable can still lock
// a single column.
TEST(ListGridModelDisplay, AReadOnlyListHasNoEditableCells)
{
    ListGridModel m;
    m.setResultSet(kindsList());
    for (int c = 0; c < m.columnCount(); ++c)
        EXPECT_FALSE(m.flags(m.index(0, c)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
    m.setEditable(true);
    EXPECT_TRUE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m.flags(m.index(0, 4)) & Qt::ItemIsUserCheckable);
    m.setColumnEditable(0, false);
    EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
}

TEST(ListGridModelEditing, TypedTextIsReadByTheColumnKind)
{
    // Empty text is taken as null for number, date and text. Text keeps its spaces as typed. An
    // integer accepts 42.0 because it has no fraction, but refuses 4.5. 2023-02-29 is refused
    // because 2023 has no leap day.
    const struct {
        Kind kind;
        const char16_t *typed;
        bool accepted;
        Value stored;
    } cases[] = {
        {Kind::Number, u"3500", true, Value(3500.0)},
        {Kind::Number, u" 1,234.5 ", true, Value(1234.5)},
        {Kind::Number, u"", true, Value()},
        {Kind::Number, u"三千", false, Value()},
        {Kind::Number, u"12a", false, Value()},
        {Kind::Number, u"３７００", true, Value(3700.0)},
        {Kind::Number, u"¥3,500", true, Value(3500.0)},
        {Kind::Number, u"35,00", false, Value()}, // not a thousands separator
        {Kind::Integer, u"１，２００", true, Value(qint64(1200))},
        {Kind::Integer, u"42", true, Value(qint64(42))},
        {Kind::Integer, u"42.0", true, Value(qint64(42))},
        {Kind::Integer, u"4.5", false, Value()},
        {Kind::Date, u"2024-05-01", true, Value(QDate(2024, 5, 1))},
        {Kind::Date, u"2024-5-1", true, Value(QDate(2024, 5, 1))},
        {Kind::Date, u"2024/05/01", true, Value(QDate(2024, 5, 1))},
        {Kind::Date, u"2024年5月1日", true, Value(QDate(2024, 5, 1))},
        {Kind::Date, u"20240501", true, Value(QDate(2024, 5, 1))},
        {Kind::Date, u"", true, Value()},
        {Kind::Date, u"2023-02-29", false, Value()},
        {Kind::Date, u"明天", false, Value()},
        {Kind::YesNo, u"是", true, Value(true)},
        {Kind::YesNo, u"False", true, Value(false)},
        {Kind::YesNo, u"也许", false, Value()},
        {Kind::Text, u"", true, Value()},
        {Kind::Text, u" 有空格 ", true, Value(QStringLiteral(" 有空格 "))},
    };
    for (const auto &c : cases) {
        Value v;
        QString why;
        // An accepted case must store exactly the expected Value; a refused one must fill why with
        // a reason.
        const bool ok = ListGridModel::parseText(c.kind, QString::fromUtf16(c.typed), &v, &why);
        EXPECT_EQ(ok, c.accepted) << QString::fromUtf16(c.typed).toStdString();
        if (ok)
            EXPECT_EQ(v, c.stored) << QString::fromUtf16(c.typed).toStdString();
        else
            EXPECT_FALSE(why.isEmpty());
    }
}

TEST(ListGridModelEditing, RefusedTextLeavesTheCellAsItWas)
{
    ListGridModel m;
    m.setResultSet(kindsList());
    m.setEditable(true);
    QString why;
    // A refused setText returns false and names the typed text in its reason. The cell keeps 3500
    // and nothing becomes pending.
    EXPECT_FALSE(m.setText(0, 2, QStringLiteral("很多"), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("很多")));
    EXPECT_EQ(m.value(0, 2), Value(3500.0));
    EXPECT_FALSE(m.hasPendingChanges());

    // Once column 0 has this choice list, text outside it is refused.
    m.setColumnChoices(0, {QStringLiteral("王五"), QStringLiteral("赵六")}, true);
    EXPECT_FALSE(m.setText(0, 0, QStringLiteral("钱七"), &why));
    EXPECT_TRUE(m.setText(0, 0, QStringLiteral("赵六")));
    EXPECT_TRUE(m.setText(1, 0, QString())); // no value is always allowed
    EXPECT_TRUE(m.value(1, 0).isNull());
}

TEST(ListGridModelEditing, TypingBackTheStoredValueIsNoChange)
{
    ListGridModel m;
    m.setResultSet(kindsList());
    // setText works here on a model never made editable. The row state is compared with the stored
    // value, not the last edit: 3500 to 4000 makes the row Modified, and typing 3500 back returns
    // it to Stored with nothing pending.
    ASSERT_TRUE(m.setText(0, 2, QStringLiteral("4000")));
    EXPECT_EQ(m.rowState(0), ListGridModel::RowState::Modified);
    ASSERT_TRUE(m.setText(0, 2, QStringLiteral("3500")));
    EXPECT_EQ(m.rowState(0), ListGridModel::RowState::Stored);
    EXPECT_FALSE(m.hasPendingChanges());
}

TEST(ListGridModelEditing, DeletedAndAddedRowsKeepTheOtherRowsInPlace)
{
    ListGridModel m;
    m.setResultSet(kindsList());
    ASSERT_TRUE(m.setText(2, 0, QStringLiteral("王五")));
    // A deleted row leaves the view and the rows below move up, so the old rows 1 and 2 become 0
    // and 1 and keep their edits; the added row follows them at index 2.
    m.deleteRow(0);
    const int added = m.addRow();
    ASSERT_TRUE(m.setText(added, 0, QStringLiteral("新人")));
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.cellText(0, 0), QStringLiteral("李四"));
    EXPECT_EQ(m.cellText(1, 0), QStringLiteral("王五"));
    EXPECT_EQ(m.cellText(2, 0), QStringLiteral("新人"));
    EXPECT_EQ(m.rowState(2), ListGridModel::RowState::Added);

    // All rows deleted, then one added: the new row is not a deleted one.
    m.deleteRow(0);
    // Each deletion at index 0 removes the current first row, so three of them empty the list. The
    // row added afterwards is Added and empty, not a revived deleted row.
    m.deleteRow(0);
    m.deleteRow(0);
    ASSERT_EQ(m.rowCount(), 0);
    m.addRow();
    EXPECT_EQ(m.rowState(0), ListGridModel::RowState::Added);
    EXPECT_EQ(m.cellText(0, 0), QString());

    // discardAll drops edits, deletions and additions alike: the three rows built by hand return,
    // with their first names as before.
    m.discardAll();
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.cellText(0, 0), QStringLiteral("张三"));
    EXPECT_EQ(m.cellText(2, 0), QString());
    EXPECT_FALSE(m.hasPendingChanges());
}

TEST_F(ListGridSaveTest, AnEmptyResultHasTheColumnsAndNoRows)
{
    ListGridModel m;
    // WHERE 1 = 0 returns no rows, yet the model still takes the column names and kinds from the
    // result.
    m.setResultSet(db->select(Query("SELECT 员工编号, 姓名, 出生日期 FROM 基本表 WHERE 1 = 0")));
    EXPECT_EQ(m.rowCount(), 0);
    ASSERT_EQ(m.columnCount(), 3);
    EXPECT_EQ(m.headerData(2, Qt::Horizontal).toString(), QStringLiteral("出生日期"));
    EXPECT_EQ(m.columnKind(2), Kind::Date);
}

TEST_F(ListGridSaveTest, EditsAdditionsAndDeletionsAreSavedInOneStep)
{
    addUser(QStringLiteral("张三"));
    addUser(QStringLiteral("李四"));
    addUser(QStringLiteral("王五"));
    ListGridModel m;
    openUsers(m);
    ASSERT_EQ(m.rowCount(), 3);
    ASSERT_EQ(m.cellText(0, 0), QStringLiteral("张三"));
    ASSERT_EQ(m.cellText(1, 0), QStringLiteral("李四"));

    // All four changes stay pending until saveAll: a rename, a flag checked through setData with
    // CheckStateRole as a view would, an added row and a deleted row.
    ASSERT_TRUE(m.setText(0, 0, QStringLiteral("张三丰")));
    ASSERT_TRUE(m.setData(m.index(0, m.columnIndex(u"人事修改权")), Qt::Checked, Qt::CheckStateRole));
    const int row = m.addRow();
    ASSERT_TRUE(m.setText(row, 0, QStringLiteral("赵六")));
    m.deleteRow(1);
    EXPECT_TRUE(m.hasPendingChanges());
    EXPECT_EQ(storedUserNames().size(), 3) << "nothing is written before the save";

    // One saveAll writes the rename, the flag, the insertion and the deletion together.
    m.saveAll(*db);

    EXPECT_EQ(storedUserNames(), (QStringList{QStringLiteral("张三丰"), QStringLiteral("王五"), QStringLiteral("赵六")}));
    EXPECT_EQ(db->scalar(Query("SELECT 人事修改权 FROM 用户管理 WHERE 用户名 = ?", {QStringLiteral("张三丰")})).toInteger(), 1);
    // A new row gets the table's defaults for what was not typed.
    EXPECT_EQ(db->scalar(Query("SELECT 工资修改权 FROM 用户管理 WHERE 用户名 = ?", {QStringLiteral("赵六")})).toInteger(), 0);

    // The list now shows what was stored, and a second save writes nothing.
    EXPECT_FALSE(m.hasPendingChanges());
    EXPECT_EQ(m.rowCount(), 3);
    // After the save, the added row comes last, is Stored and holds a positive row id, so the
    // second saveAll has nothing to write.
    const int newRow = m.rowCount() - 1;
    EXPECT_EQ(m.cellText(newRow, 0), QStringLiteral("赵六"));
    EXPECT_EQ(m.rowState(newRow), ListGridModel::RowState::Stored);
    EXPECT_GT(m.rowId(newRow), 0);
    m.saveAll(*db);
    EXPECT_EQ(storedUserNames().size(), 3);
    // The new row can be changed again through its identity.
    ASSERT_TRUE(m.setText(newRow, 0, QStringLiteral("赵六六")));
    m.saveAll(*db);
    EXPECT_TRUE(storedUserNames().contains(QStringLiteral("赵六六")));
}

TEST_F(ListGridSaveTest, AFailedSaveWritesNothingAndKeepsEverythingPending)
{
    addUser(QStringLiteral("张三"));
    addUser(QStringLiteral("李四"));
    ListGridModel m;
    openUsers(m);
    ASSERT_EQ(m.rowCount(), 2);
    const int other = 1; // 李四
    // Row 1 gets its salary flag from the text 是. The added row takes a name already stored, so
    // its insertion breaks the unique user name during the save.
    ASSERT_TRUE(m.setText(other, m.columnIndex(u"工资修改权"), QStringLiteral("是")));
    const int row = m.addRow();
    ASSERT_TRUE(m.setText(row, 0, QStringLiteral("张三"))); // the name is taken

    // saveAll must throw a DbError with UniqueViolation and a description; FAIL marks the case
    // where it returns normally.
    try {
        m.saveAll(*db);
        FAIL() << "a duplicate user name was saved";
    } catch (const data::DbError &e) {
        EXPECT_EQ(e.condition(), data::DbCondition::UniqueViolation);
        EXPECT_FALSE(e.description().isEmpty());
    }
    // The table holds neither change, and the model keeps both rows in their pending states, so
    // correcting the name and saving again writes both.
    EXPECT_EQ(storedUserNames(), (QStringList{QStringLiteral("张三"), QStringLiteral("李四")}));
    EXPECT_EQ(db->scalar(Query("SELECT count(*) FROM 用户管理 WHERE 工资修改权 AND 用户名 <> '系统管理员'")).toInteger(),
              0)
        << "the other change of the batch was rolled back";
    EXPECT_TRUE(m.hasPendingChanges());
    EXPECT_EQ(m.rowState(row), ListGridModel::RowState::Added);
    EXPECT_EQ(m.rowState(other), ListGridModel::RowState::Modified);

    // Corrected, the same pending changes save.
    ASSERT_TRUE(m.setText(row, 0, QStringLiteral("王五")));
    m.saveAll(*db);
    EXPECT_EQ(storedUserNames().size(), 3);
    EXPECT_EQ(db->scalar(Query("SELECT count(*) FROM 用户管理 WHERE 工资修改权 AND 用户名 <> '系统管理员'")).toInteger(),
              1);
}

TEST_F(ListGridSaveTest, DiscardAllShowsTheStoredRowsAgain)
{
    addUser(QStringLiteral("张三"));
    ListGridModel m;
    openUsers(m);
    ASSERT_TRUE(m.setText(0, 0, QStringLiteral("改名")));
    m.addRow();
    // A rename, an addition and a deletion are all undone by discardAll, so the next saveAll
    // leaves the table as it was.
    m.deleteRow(0);
    m.discardAll();
    ASSERT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.cellText(0, 0), QStringLiteral("张三"));
    EXPECT_FALSE(m.hasPendingChanges());
    m.saveAll(*db);
    EXPECT_EQ(storedUserNames(), QStringList{QStringLiteral("张三")});
}

TEST_F(ListGridSaveTest, RowsOfAKeylessTableAreFoundByTheirIdentity)
{
    addEmployee(QStringLiteral("0001"), QStringLiteral("张三"));
    addEmployee(QStringLiteral("0002"), QStringLiteral("李四"));
    // Two renewal rows that are alike in every column, and one of another employee.
    for (const char *no : {"0001", "0001", "0002"})
        test::RenewalRow(QString::fromLatin1(no)).from("2020-01-01").to("2021-01-01").years(1).openEnded(false).insert(*db);

    // contractTable has no key, and the two 0001 rows are equal in every column, so only the row
    // identity read with them tells them apart on update and delete.
    auto read = [&] {
        return db->selectWithRowIds(
            Query(QStringLiteral("SELECT %1, * FROM contractTable WHERE 员工编号 = ?")
                      .arg(db->dialect().rowIdentity(QStringLiteral("contractTable"))),
                  {QStringLiteral("0001")}));
    };
    ListGridModel m;
    // The save target's third member fixes 员工编号 to 0001; a new row shows that value and is written
    // with it.
    m.setSaveTarget({QStringLiteral("contractTable"), {}, {{QStringLiteral("员工编号"), QStringLiteral("0001")}}});
    m.setResultSet(read());
    m.setEditable(true);
    ASSERT_EQ(m.rowCount(), 2);
    const int end = m.columnIndex(u"续签结束日期");
    const int term = m.columnIndex(u"期限(年)");

    ASSERT_TRUE(m.setText(0, end, QStringLiteral("2023-01-01")));
    // setValue stores a Value directly, without parsing text; here the term of the first twin
    // becomes 3.
    m.setValue(0, term, Value(3));
    // Only the second twin is deleted; the first keeps its identity and takes the edits.
    m.deleteRow(1);
    const int row = m.addRow();
    EXPECT_EQ(m.cellText(row, 0), QStringLiteral("0001")) << "a new row shows its employee";
    ASSERT_TRUE(m.setText(row, m.columnIndex(u"续签开始日期"), QStringLiteral("2023-01-01")));
    m.saveAll(*db);

    // Three rows are expected, ordered by employee and start date: the first twin with end
    // 2023-01-01 and term 3, the new row starting 2023-01-01 with no end, then the other
    // employee's row as inserted.
    const auto rows = db->select(Query("SELECT 员工编号, 续签开始日期, 续签结束日期, \"期限(年)\" FROM contractTable "
                                       "ORDER BY 员工编号, 续签开始日期"));
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.text(0, 0), QStringLiteral("0001"));
    EXPECT_EQ(rows.text(0, 2), QStringLiteral("2023-01-01"));
    EXPECT_EQ(rows.text(0, 3), QStringLiteral("3"));
    EXPECT_EQ(rows.text(1, 0), QStringLiteral("0001"));
    EXPECT_EQ(rows.text(1, 1), QStringLiteral("2023-01-01"));
    EXPECT_EQ(rows.text(1, 2), QString());
    EXPECT_EQ(rows.text(2, 0), QStringLiteral("0002"));
    EXPECT_EQ(rows.text(2, 2), QStringLiteral("2021-01-01")) << "the other employee's row is untouched";
}

TEST_F(ListGridSaveTest, OnlyTheTargetTablesColumnsOfAJoinAreWritten)
{
    addEmployee(QStringLiteral("0001"), QStringLiteral("张三"));
    test::SalaryRow("0001").account("111").insert(*db);
    ListGridModel m;
    m.setSaveTarget({QStringLiteral("工资表"), {}, {}});
    // The rows carry the salary table's row identity. 银行帐号 is read under the alias 帐号, and 姓名
    // comes from the joined employee table.
    m.setResultSet(db->selectWithRowIds(
        Query(QStringLiteral("SELECT %1, 工资表.员工编号, 基本表.姓名, 工资表.代发银行, 工资表.银行帐号 AS 帐号 "
                             "FROM 工资表 INNER JOIN 基本表 ON 工资表.员工编号 = 基本表.员工编号")
                  .arg(db->dialect().rowIdentity(QStringLiteral("工资表"))))));
    m.setEditable(true);
    ASSERT_EQ(m.rowCount(), 1);

    // targetColumn maps a model column to its column in the target table. The alias maps back to
    // 银行帐号, and 姓名 maps to nothing, so it cannot be edited.
    EXPECT_EQ(m.targetColumn(3), QStringLiteral("银行帐号")) << "an alias is written to the column it names";
    EXPECT_TRUE(m.targetColumn(1).isEmpty());
    EXPECT_FALSE(m.isColumnEditable(1)) << "a column of the other table cannot be edited";
    EXPECT_TRUE(m.isColumnEditable(3));

    ASSERT_TRUE(m.setText(0, 3, QStringLiteral("6222")));
    ASSERT_TRUE(m.setText(0, 2, QStringLiteral("工商银行")));
    // setValue on the other table's column changes only the model; the save leaves the employee's
    // name as stored.
    m.setValue(0, 1, Value(QStringLiteral("改名")));
    m.saveAll(*db);

    EXPECT_EQ(db->scalar(Query("SELECT 银行帐号 FROM 工资表 WHERE 员工编号 = '0001'")).toText(), QStringLiteral("6222"));
    EXPECT_EQ(db->scalar(Query("SELECT 代发银行 FROM 工资表 WHERE 员工编号 = '0001'")).toText(), QStringLiteral("工商银行"));
    EXPECT_EQ(db->scalar(Query("SELECT 姓名 FROM 基本表 WHERE 员工编号 = '0001'")).toText(), QStringLiteral("张三"));
}

TEST_F(ListGridSaveTest, AMaskedColumnNeverShowsTheStoredValueAndIsWrittenTransformed)
{
    test::UserRow(QStringLiteral("张三")).password("stored-hash").insert(*db);
    ListGridModel m;
    openUsers(m);
    const int pw = m.columnIndex(u"密码");
    // A masked column shows ****** for a stored row, while its edit text and cellText are empty,
    // so the stored value never reaches the view.
    m.setColumnMasked(pw, true);
    std::vector<int> transformedRows;
    // The transform gets each written value with its column and row. Here only 密码 is changed,
    // wrapped as hash(...) around the typed text, and the row of each call is recorded.
    m.setWriteTransform([&](const QString &column, const Value &v, int row) {
        if (column != QStringLiteral("密码"))
            return v;
        transformedRows.push_back(row);
        return Value(QStringLiteral("hash(") + v.toText() + QStringLiteral(")"));
    });

    // A stored row shows the mask, whatever it holds; a new row nothing
    // until something is typed.
    EXPECT_EQ(m.index(0, pw).data().toString(), QStringLiteral("******"));
    EXPECT_EQ(m.index(0, pw).data(Qt::EditRole).toString(), QString());
    EXPECT_EQ(m.cellText(0, pw), QString());
    const int added = m.addRow();
    EXPECT_EQ(m.index(added, pw).data().toString(), QString());
    // The added row is discarded again so the save writes only the password typed into row 0.
    m.discardRow(added);
    ASSERT_TRUE(m.setText(0, pw, QStringLiteral("secret")));
    EXPECT_EQ(m.index(0, pw).data().toString(), QStringLiteral("******"));
    EXPECT_EQ(m.cellText(0, pw), QString());

    m.saveAll(*db);
    EXPECT_EQ(db->scalar(Query("SELECT 密码 FROM 用户管理 WHERE 用户名 = '张三'")).toText(),
              QStringLiteral("hash(secret)"));
    EXPECT_EQ(transformedRows, std::vector<int>{0}) << "the transform runs once per written value";
    EXPECT_EQ(m.index(0, pw).data().toString(), QStringLiteral("******")) << "the same mask once stored";
}

TEST_F(ListGridSaveTest, ChangingARowAnotherUserDeletedFailsAndStaysPending)
{
    addUser(QStringLiteral("张三"));
    ListGridModel m;
    openUsers(m);
    ASSERT_TRUE(m.setText(0, 0, QStringLiteral("张三丰")));
    // The row is deleted through the same connection, outside the model. Saving the rename then
    // throws, the row stays Modified, and no name is written back.
    db->execute(Query("DELETE FROM 用户管理 WHERE 用户名 = '张三'"));
    EXPECT_THROW(m.saveAll(*db), data::DbError);
    EXPECT_EQ(m.rowState(0), ListGridModel::RowState::Modified);
    EXPECT_TRUE(storedUserNames().isEmpty());
}
