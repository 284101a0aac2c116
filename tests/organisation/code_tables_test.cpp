/*
 * Checks the code tables and their editor: the fixed list of nine tables with their list keys and
 * code columns, how the next code is proposed, reading a table in code order, and the DlgBaseSet
 * dialog that shows one table in a grid and adds, deletes, saves or reverts its rows. The dialog
 * is built directly or through a menu command under a ModalScript, and it is driven only through
 * its tool-button actions, found by caption. Results come from the grid model, from the messages
 * the fixture's ui records and from the stored rows. The app context's codeTableName picks the
 * table a new dialog opens on.
 */
#include "organisation/code_tables.h"
#include "organisation/ui/DlgBaseSet.h"
#include "organisation/ui/organisation_commands.h"
#include "shell/commands.h"
#include "shell/ui/list_grid.h"

#include "organisation_fixture.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QTest>

using namespace pelora;
using namespace pelora::organisation;
using pelora::test::ModalScript;
using pelora::test::OrganisationTest;

namespace {

TEST(CodeTables, TheNineTablesWithTheirListKeys)
{
    // The keys are compared as they stand and in this order: the first six in lower case, the last
    // three in upper case.
    const QStringList keys = {"k1", "k2", "k3", "k4", "k5", "k6", "K7", "K8", "K9"};
    const QStringList tables = {"职称表", "学历表", "民族表", "职务表", "奖惩类别表", "政治面貌", "员工类别表", "银行名称表", "离职类别表"};
    // The dialog's list follows this order, so the tests below choose tables by index: 0 is 职称表, 1
    // is 学历表, 2 is 民族表 and 5 is 政治面貌.
    ASSERT_EQ(codeTableEntries().size(), 9u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(codeTableEntries()[i].key, keys[i]);
        EXPECT_EQ(codeTableEntries()[i].table.table, tables[i]);
    }
    // The code column differs per table: 学历编码 here, but plain 编码 for 政治面貌. A table outside the
    // nine, such as 部门表, gives null.
    EXPECT_EQ(findCodeTable(QStringLiteral("学历表"))->table.codeColumn, QStringLiteral("学历编码"));
    EXPECT_EQ(findCodeTable(QStringLiteral("政治面貌"))->table.codeColumn, QStringLiteral("编码"));
    EXPECT_EQ(findCodeTable(QStringLiteral("部门表")), nullptr);
}

// The cases trace the rule. {"01", "05"} gives 5 + 1 = 6, padded to the width of the widest code,
// so "06". {"001", "002"} gives "003". Codes that are not numbers are passed over, and so is the
// empty one: {"A1", "03", ""} gives "04". With 99 present, {"01", "02", "09", "99"} gives "03".
TEST(CodeTables, TheProposedCode)
{
    const struct {
        const char *name;
        QStringList codes;
        const char *proposed;
    } cases[] = {
        {"an empty table", {}, "01"},
        {"one above the highest", {"01", "02", "03"}, "04"},
        {"gaps are not filled", {"01", "05"}, "06"},
        {"as wide as the widest", {"001", "002"}, "003"},
        {"one-digit codes", {"1", "2"}, "3"},
        {"没填写 stays last at 99", {"01", "02", "09", "99"}, "03"},
        {"texts are passed over", {"A1", "03", ""}, "04"},
        {"only texts", {"A1", "B2"}, "01"},
        {"every number taken", {}, ""},
    };
    for (const auto &c : cases) {
        QStringList codes = c.codes;
        // The last case has no codes of its own; the loop adds all hundred two-digit codes from 00
        // to 99.
        if (QByteArray(c.name) == "every number taken")
            for (int n = 0; n <= 99; ++n)
                codes << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(proposeCode(codes).toStdString(), c.proposed) << c.name;
    }
}

class CodeTableTest : public OrganisationTest {
protected:
    // Reads one column of a stored table, ordered by its code column, with the identifiers quoted.
    // The result can be compared with a grid column or with the table as it was before a change.
    QStringList values(const QString &table, const QString &valueColumn, const QString &codeColumn)
    {
        return column(data::Query(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                      .arg(data::quoteIdentifier(valueColumn), data::quoteIdentifier(table),
                                           data::quoteIdentifier(codeColumn))));
    }
    // Texts of one model column, row by row, as the grid shows them; this includes changes that
    // are not yet saved.
    static QStringList gridColumn(const shell::ListGridModel &m, int column)
    {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.value(r, column).toText();
        return out;
    }
};

// A row coded "00" is added to two tables, so it must come first; after it, each code must be
// strictly greater than the one before, compared as text.
TEST_F(CodeTableTest, RowsComeInTheOrderOfTheirCodeWithAllColumns)
{
    auto c = inst.connect();
    test::CodeRow(QStringLiteral("学历表"), QStringLiteral("00"), QStringLiteral("博士后")).insert(*c);
    test::CodeRow(QStringLiteral("职称表"), QStringLiteral("00"), QStringLiteral("教授级高工")).insert(*c);
    for (const char16_t *name : {u"学历表", u"职称表"}) {
        const CodeTableEntry *e = findCodeTable(QString::fromUtf16(name));
        const data::ResultSet rs = readCodeTable(*c, e->table);
        EXPECT_EQ(rs.columnNames(), data::schemaTable(e->table.table)->columnNames());
        EXPECT_TRUE(rs.hasRowIds());
        ASSERT_GT(rs.rowCount(), 2);
        EXPECT_EQ(rs.text(0, 0), QStringLiteral("00"));
        for (int r = 1; r < rs.rowCount(); ++r)
            EXPECT_LT(rs.text(r - 1, 0), rs.text(r, 0));
    }
}

class CodeTableEditor : public CodeTableTest {
protected:
    void press(DlgBaseSet &w, const char16_t *caption)
    {
        QAction *a = w.toolButton(QString::fromUtf16(caption));
        ASSERT_NE(a, nullptr);
        a->trigger();
    }
    shell::ListGridModel &model(DlgBaseSet &w) { return *w.grid()->gridModel(); }
    QString label(DlgBaseSet &w) { return w.findChild<QLabel *>(QStringLiteral("Label1"))->text(); }
};

// Each command must open its own table even though codeTableName is set to 民族表 beforehand.
// Afterwards codeTableName names the table that was opened.
TEST_F(CodeTableEditor, TheMenuCommandsOpenTheirTable)
{
    shell::clearCommands();
    registerOrganisationCommands();
    // The icon of the current item in a freshly built dialog marks the selection: in the loop, an
    // item's icon must equal it exactly when that item is the current one.
    const QImage selected = DlgBaseSet(nullptr).tableList()->currentItem()->icon().pixmap(16).toImage();
    const struct {
        const char *command;
        const char16_t *table;
        const char16_t *firstValue;
    } cases[] = {{"mnuJZLB", u"奖惩类别表", u"嘉奖"}, {"mnuBaseset2", u"职称表", u"高级工程师"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        shell::appContext().codeTableName = QStringLiteral("民族表");
        ModalScript windows;
        windows.expect(QStringLiteral("DlgBaseSet"), [&](QWidget *window) {
            auto &w = *static_cast<DlgBaseSet *>(window);
            EXPECT_EQ(w.windowTitle(), QStringLiteral("基本代码设置"));
            EXPECT_EQ(w.currentTable(), QString::fromUtf16(c.table));
            EXPECT_EQ(label(w), QString::fromUtf16(c.table));
            QListWidget *list = w.tableList();
            EXPECT_EQ(list->objectName(), QStringLiteral("ListView1"));
            EXPECT_EQ(list->count(), 9);
            EXPECT_EQ(list->currentItem()->text(), QString::fromUtf16(c.table));
            for (int i = 0; i < list->count() && i < 9; ++i) {
                EXPECT_EQ(list->item(i)->data(Qt::UserRole).toString(), codeTableEntries()[i].key);
                const bool current = list->item(i) == list->currentItem();
                EXPECT_EQ(list->item(i)->icon().pixmap(16).toImage() == selected, current) << i;
            }
            EXPECT_EQ(model(w).value(0, 1).toText(), QString::fromUtf16(c.firstValue));
            return 0;
        });
        EXPECT_TRUE(shell::runCommand(QString::fromLatin1(c.command)));
        EXPECT_EQ(shell::appContext().codeTableName, QString::fromUtf16(c.table));
    }
    shell::clearCommands();
}

// Setting list row 1 current, as a click does, switches the grid, the label and the first column's
// name to 学历表. Its rows are read in code order, with the added "00" row first.
TEST_F(CodeTableEditor, ChoosingATableShowsItsRowsInTheOrderOfItsCode)
{
    test::CodeRow(QStringLiteral("学历表"), QStringLiteral("00"), QStringLiteral("博士后")).insert(inst);
    shell::appContext().codeTableName = QStringLiteral("职称表");
    DlgBaseSet w;
    w.tableList()->setCurrentRow(1); // 学历表, as a click does
    EXPECT_EQ(w.currentTable(), QStringLiteral("学历表"));
    EXPECT_EQ(label(w), QStringLiteral("学历表"));
    EXPECT_EQ(model(w).columnName(0), QStringLiteral("学历编码"));
    EXPECT_EQ(gridColumn(model(w), 1), values(QStringLiteral("学历表"), QStringLiteral("学历"), QStringLiteral("学历编码")));
    EXPECT_EQ(model(w).value(0, 1).toText(), QStringLiteral("博士后"));
    EXPECT_TRUE(ui.messages.empty());
}

// After 添加记录 the new row is last and current, the cursor is in the value column, and the row's
// code is already filled in: "10" for the codes this table holds.
TEST_F(CodeTableEditor, ANewRowNeedsOnlyItsValue)
{
    shell::appContext().codeTableName = QStringLiteral("学历表");
    test::CodeRow(QStringLiteral("学历表"), QStringLiteral("99"), QStringLiteral("没填写")).insert(inst);
    DlgBaseSet w;
    press(w, u"添加记录");
    shell::ListGridModel &m = model(w);
    const int row = m.rowCount() - 1;
    EXPECT_EQ(w.grid()->currentRowIndex(), row);
    EXPECT_EQ(w.grid()->currentIndex().column(), 1);
    EXPECT_EQ(m.value(row, 0).toText(), QStringLiteral("10"));
    // The add leaves an editor open on the new row; it is closed before the model is written
    // directly.
    w.grid()->cancelEditing();
    ASSERT_TRUE(m.setText(row, 1, QStringLiteral("职业高中")));
    press(w, u"保存编辑");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(m.hasPendingChanges());
    EXPECT_EQ(text(data::Query("SELECT 学历 FROM 学历表 WHERE 学历编码 = '10'")), QStringLiteral("职业高中"));
    // Read again in the order of the codes: 没填写 last.
    EXPECT_EQ(m.value(m.rowCount() - 1, 1).toText(), QStringLiteral("没填写"));
    // After the save, the current row follows the saved row to its new place.
    EXPECT_EQ(m.value(w.grid()->currentRowIndex(), 1).toText(), QStringLiteral("职业高中"));

    // Two new rows before saving get different codes.
    press(w, u"添加记录");
    press(w, u"添加记录");
    // The second unsaved row gets 12, not 11 again, so the proposal counts the rows still pending
    // in the grid as well as the stored ones.
    EXPECT_EQ(m.value(m.rowCount() - 2, 0).toText(), QStringLiteral("11"));
    EXPECT_EQ(m.value(m.rowCount() - 1, 0).toText(), QStringLiteral("12"));
}

// The bad codes are a duplicate "01" and an empty one. Each save must show one message (text, no
// title, Ok only) and store nothing: the valid edit of row 0 stays pending with the bad row. 撤销编辑
// then brings the grid back to the stored rows.
TEST_F(CodeTableEditor, ADuplicateOrEmptyCodeIsRefusedAndTheChangesStayPending)
{
    shell::appContext().codeTableName = QStringLiteral("民族表");
    const QStringList before = values(QStringLiteral("民族表"), QStringLiteral("民族"), QStringLiteral("编码"));
    DlgBaseSet w;
    shell::ListGridModel &m = model(w);
    for (const char *code : {"01", ""}) {
        ui.clear();
        press(w, u"添加记录");
        w.grid()->cancelEditing();
        const int row = m.rowCount() - 1;
        m.setText(row, 0, QString::fromLatin1(code));
        m.setText(row, 1, QStringLiteral("新民族"));
        ASSERT_TRUE(m.setText(0, 1, QStringLiteral("汉")));
        press(w, u"保存编辑");
        ASSERT_EQ(ui.messages.size(), 1u) << code;
        EXPECT_FALSE(ui.messages[0].text.isEmpty());
        EXPECT_TRUE(ui.messages[0].title.isEmpty());
        EXPECT_EQ(ui.messages[0].buttons, shell::Buttons::Ok);
        EXPECT_TRUE(m.hasPendingChanges());
        EXPECT_EQ(m.value(0, 1).toText(), QStringLiteral("汉"));
        EXPECT_EQ(values(QStringLiteral("民族表"), QStringLiteral("民族"), QStringLiteral("编码")), before);
        press(w, u"撤销编辑");
        EXPECT_FALSE(m.hasPendingChanges());
        EXPECT_EQ(gridColumn(m, 1), before);
    }
}

TEST_F(CodeTableEditor, ClosingWithUnsavedChangesAsksFirst)
{
    // 关闭窗口, Esc and the close box ask as choosing another table does:
    // No leaves the table as it was, Yes stores the changes, Cancel keeps
    // the window open with them.
    shell::appContext().codeTableName = QStringLiteral("职务表");
    const QStringList before = values(QStringLiteral("职务表"), QStringLiteral("职务"), QStringLiteral("编码"));
    // The Yes case comes last because it alone changes the stored table, and the earlier cases
    // compare with before.
    const struct {
        const char *how;
        shell::Answer answer;
    } cases[] = {{"button", shell::Answer::No},   {"button", shell::Answer::Cancel}, {"Esc", shell::Answer::Cancel},
                 {"close", shell::Answer::Cancel}, {"button", shell::Answer::Yes}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + std::to_string(int(c.answer)));
        ui.clear();
        DlgBaseSet w;
        w.show();
        shell::ListGridModel &m = model(w);
        m.setText(0, 1, QStringLiteral("董事长"));
        w.grid()->setCurrentRowIndex(1);
        press(w, u"删除记录");
        press(w, u"添加记录"); // its editor open, as the person left it
        EXPECT_TRUE(w.grid()->isEditing());
        m.setText(m.rowCount() - 1, 1, QStringLiteral("实习生"));
        ui.answer(c.answer);
        const std::string how = c.how;
        if (how == "button")
            press(w, u"关闭窗口");
        else if (how == "Esc")
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            w.close();
        EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("职务表 中有尚未保存的修改，是否先保存？")});
        EXPECT_EQ(ui.messages[0].buttons, shell::Buttons::YesNoCancel);
        EXPECT_EQ(w.isVisible(), c.answer == shell::Answer::Cancel);
        if (c.answer == shell::Answer::Cancel) {
            EXPECT_TRUE(m.hasPendingChanges()) << "the changes stay";
            EXPECT_EQ(m.value(0, 1).toText(), QStringLiteral("董事长"));
            // Cancel kept the window open, so it is closed with No, which leaves the table as it
            // was for the next case.
            ui.answer(shell::Answer::No);
            press(w, u"关闭窗口");
            EXPECT_FALSE(w.isVisible());
        }
        if (c.answer != shell::Answer::Yes) {
            EXPECT_EQ(values(QStringLiteral("职务表"), QStringLiteral("职务"), QStringLiteral("编码")), before);
        }
    }
    // After the Yes case: row 0 holds 董事长, the new row is stored, and before[1] is gone, since it
    // was the row at grid index 1 that was deleted.
    const QStringList after = values(QStringLiteral("职务表"), QStringLiteral("职务"), QStringLiteral("编码"));
    EXPECT_EQ(after.first(), QStringLiteral("董事长"));
    EXPECT_TRUE(after.contains(QStringLiteral("实习生")));
    EXPECT_FALSE(after.contains(before[1]));

    // Nothing changed: closed without a question.
    ui.clear();
    DlgBaseSet w;
    w.show();
    press(w, u"关闭窗口");
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(CodeTableEditor, DeletingAndSavingAreStoredTogether)
{
    shell::appContext().codeTableName = QStringLiteral("离职类别表");
    DlgBaseSet w;
    shell::ListGridModel &m = model(w);
    // Deleting row 1 removes 外调 from the grid only; the stored table keeps its four rows until
    // 保存编辑.
    ASSERT_EQ(gridColumn(m, 1), (QStringList{"请辞", "外调", "停薪留职", "退休"}));
    w.grid()->setCurrentRowIndex(1);
    press(w, u"删除记录");
    EXPECT_EQ(gridColumn(m, 1), (QStringList{"请辞", "停薪留职", "退休"}));
    EXPECT_EQ(values(QStringLiteral("离职类别表"), QStringLiteral("离职类别"), QStringLiteral("编码")).size(), 4);
    press(w, u"保存编辑");
    EXPECT_EQ(values(QStringLiteral("离职类别表"), QStringLiteral("离职类别"), QStringLiteral("编码")),
              (QStringList{"请辞", "停薪留职", "退休"}));
}

TEST_F(CodeTableEditor, AnEmptyTableGivesNothingToDeleteOrSaveAndNoMessage)
{
    // The grid opens empty, so delete, save and undo have nothing to act on and must not show a
    // message.
    inst.connect()->execute(data::Query("DELETE FROM 银行名称表"));
    shell::appContext().codeTableName = QStringLiteral("银行名称表");
    DlgBaseSet w;
    EXPECT_EQ(w.grid()->rowCount(), 0);
    press(w, u"删除记录");
    press(w, u"保存编辑");
    press(w, u"撤销编辑");
    EXPECT_TRUE(ui.messages.empty());
    // The first row of an empty table is coded 01.
    press(w, u"添加记录");
    EXPECT_EQ(model(w).value(0, 0).toText(), QStringLiteral("01"));
}

TEST_F(CodeTableEditor, ChangingTablesWithUnsavedChangesAsksFirst)
{
    shell::appContext().codeTableName = QStringLiteral("政治面貌");
    DlgBaseSet w;
    shell::ListGridModel &m = model(w);
    // Reads the stored value coded 06; row 5 of the grid holds that code.
    const auto stored = [&] { return text(data::Query("SELECT 政治面貌 FROM 政治面貌 WHERE 编码 = '06'")); };

    // Cancel: the table and its changes stay.
    m.setText(5, 1, QStringLiteral("普通群众"));
    ui.answer(shell::Answer::Cancel);
    // With Cancel, the dialog stays on 政治面貌, and the list's current item is 政治面貌 again.
    w.tableList()->setCurrentRow(2);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("政治面貌 中有尚未保存的修改，是否先保存？"));
    EXPECT_EQ(ui.messages[0].buttons, shell::Buttons::YesNoCancel);
    EXPECT_EQ(w.currentTable(), QStringLiteral("政治面貌"));
    EXPECT_EQ(w.tableList()->currentItem()->text(), QStringLiteral("政治面貌"));
    EXPECT_TRUE(m.hasPendingChanges());

    // No: dropped.
    ui.answer(shell::Answer::No);
    // With No, the switch to 民族表 goes ahead and the edit is dropped, so the stored value is still
    // 群众.
    w.tableList()->setCurrentRow(2);
    EXPECT_EQ(w.currentTable(), QStringLiteral("民族表"));
    EXPECT_EQ(stored(), QStringLiteral("群众"));

    // Yes: saved, then the other table.
    w.tableList()->setCurrentRow(5);
    m.setText(5, 1, QStringLiteral("普通群众"));
    ui.answer(shell::Answer::Yes);
    w.tableList()->setCurrentRow(0);
    EXPECT_EQ(w.currentTable(), QStringLiteral("职称表"));
    EXPECT_EQ(stored(), QStringLiteral("普通群众"));
}

} // namespace
