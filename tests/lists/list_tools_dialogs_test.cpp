/*
 * Drives the shared list tools through a minimal list window and scripted modal dialogs. The tests
 * cover header sorting, the column chooser and its stored choice, the sort dialog, the find
 * dialog, the employee picker and the period picker. The fixture fills a database with 24 staff,
 * passes a fixed date to the window fixture, and points the application context at the employee
 * list query ordered by employee number. Each dialog test registers a ModalScript handler under
 * the dialog's object name. The handler works the widgets, clicks a button and returns the
 * dialog's result, and the tool under test then updates the shared AppContext and the grid
 * accordingly.
 */
#include "archive/employee_list.h"
#include "lists/list_tools.h"
#include "lists/test_windows.h"
#include "lists/ui/DlgView1Control.h"
#include "shell/ui/date_box.h"
#include "lists/ui/dlgOrderby.h"
#include "lists/ui/dlgSSearch.h"
#include "lists/ui/dlgSelectdate.h"
#include "lists/ui/dlgSelectperson.h"
#include "lists/ui/list_tools_ui.h"
#include "lists/ui/list_window.h"
#include "data/collation.h"
#include "data/connection.h"
#include "data/dates.h"
#include "shell/app_context.h"
#include "shell/ui/list_grid.h"
#include "support/engines.h"
#include "support/window_fixture.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace pelora;

namespace {

// A list window as the list windows are built: a grid showing currentQuery
// with currentOrderBy, the header sort and the shared column choice.
class TestListWindow : public QWidget, public lists::ListWindow {
public:
    // The window name picks which list this is; by default it is the employee browse list, whose
    // stored column choice the fixture reads under personbrowse.
    explicit TestListWindow(const char16_t *name = windows::Browse) : ListWindow(QString::fromUtf16(name))
    {
        grid_ = new shell::ListGrid(this);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid_);
        // Called after the grid exists, since it wires that grid's header clicks to the shared
        // sort.
        connectHeaderSort();
        resize(1000, 500);
    }
    shell::ListGrid *listGrid() const override { return grid_; }

    // Opening or becoming active: the list, the arrays sized, the choice shown.
    void activate()
    {
        // The list is re-run before the visibility arrays are sized and the column choice is
        // applied, the same order the list windows use when they open.
        rerunList();
        sizeColumnArrays();
        GridcolunmVisible();
    }
    QString cell(int row, const char16_t *column) const
    {
        // Reads a cell by column name through the grid's model, as text.
        return grid_->gridModel()->value(row, QStringView(column)).toText();
    }

private:
    shell::ListGrid *grid_;
};

template <typename T>
T *child(QWidget *w, const char *name)
{
    // A missing child is recorded as a non-fatal failure, and the caller still gets nullptr back.
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Typing any text, as an input method hands it over.
void type(QWidget *w, const QString &text)
{
    // A key press with no key code and only text, the way an input method hands over composed
    // characters such as a Chinese name.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

void click(QWidget *w, const char *button)
{
    child<QPushButton>(w, button)->click();
}

class ListToolsDialogs : public test::WindowTest {
protected:
    ListToolsDialogs() : WindowTest(QDate(2025, 6, 30)) {}
    void SetUp() override
    {
        WindowTest::SetUp();
        c = inst.connect();
        // 24 staff give more than ten rows, enough for the sort, find and picker tests to move
        // past several entries.
        test::insertStaff(*c, 24);
        shell::AppContext &ctx = shell::appContext();
        // requestingWindow tells the tools which window asked; the list starts as employees in
        // service, ordered by number.
        ctx.requestingWindow = QStringLiteral("人事管理");
        ctx.currentQuery = archive::employeeListQuery(QStringLiteral("在职"), {}, {});
        ctx.currentOrderBy = QStringLiteral(" ORDER BY 员工编号");
    }
    std::vector<bool> storedChoice(int columns)
    {
        // Reads the stored column choice of the employee browse list, sized to the given column
        // count.
        return lists::readColumnChoice(*c, QStringLiteral("personbrowse"), columns);
    }

    std::unique_ptr<data::Connection> c;
};

// --- header sort and column choice --------------------------------------------------------------

TEST_F(ListToolsDialogs, HeaderClicksSortDescendingAscendingDescending)
{
    TestListWindow list;
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.activate();
    const int rows = list.listGrid()->rowCount();
    ASSERT_GT(rows, 10);
    const QString first = list.cell(0, u"员工编号");
    const QString last = list.cell(rows - 1, u"员工编号");

    QHeaderView *header = list.listGrid()->horizontalHeader();
    // Clicks 10 pixels into the first header section, which is the employee number column.
    const QPoint numberHeader(header->sectionViewportPosition(0) + 10, header->height() / 2);
    // The first click sorts descending, so the number that was last comes first, and later clicks
    // alternate.
    const QString expected[] = {last, first, last};
    const Qt::SortOrder arrows[] = {Qt::DescendingOrder, Qt::AscendingOrder, Qt::DescendingOrder};
    for (int click = 0; click < 3; ++click) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, numberHeader);
        EXPECT_EQ(list.cell(0, u"员工编号"), expected[click]) << "click " << click + 1;
        EXPECT_EQ(header->sortIndicatorOrder(), arrows[click]);
    }
    // The header sort adds the pinyin collation and a direction, and the texts are compared
    // through orderingText.
    EXPECT_EQ(shell::appContext().currentOrderBy, test::orderingText(QStringLiteral(" ORDER BY 员工编号 COLLATE pinyin desc")));

    // The department code both tables have is qualified, so the list is sorted.
    const int code = archive::employeeListColumnNames().indexOf(QStringLiteral("部门级码"));
    // Emitting headerClicked directly sorts by column index without relying on mouse geometry.
    emit list.listGrid()->headerClicked(code);
    EXPECT_EQ(shell::appContext().currentOrderBy, test::orderingText(QStringLiteral(" ORDER BY 基本表.部门级码 COLLATE pinyin desc")));
    EXPECT_GE(list.cell(0, u"部门级码"), list.cell(rows - 1, u"部门级码"));
}

TEST_F(ListToolsDialogs, AnOrderingTheDatabaseRefusesLeavesTheListAsItWas)
{
    // A list whose query joins two tables that both have 员工编号 and shows
    // both, without the qualification of a window that knows it.
    shell::appContext().currentQuery = data::Query("SELECT 合同表.员工编号, 基本表.性别, 基本表.员工编号 FROM 合同表 "
                                                   "INNER JOIN 基本表 ON 合同表.员工编号 = 基本表.员工编号");
    shell::appContext().currentOrderBy.clear();
    // The contract window name is used, and the unqualified 员工编号 is ambiguous in this two-table
    // query.
    TestListWindow list(windows::Contract);
    list.activate();
    const QString firstBefore = list.cell(0, u"员工编号");
    // The refused ordering is dropped silently: there is no message, currentOrderBy stays empty
    // and the rows keep their order.
    emit list.listGrid()->headerClicked(0);
    EXPECT_TRUE(ui.messages.empty()) << "not reported";
    EXPECT_EQ(shell::appContext().currentOrderBy, QString());
    EXPECT_EQ(list.cell(0, u"员工编号"), firstBefore);

    emit list.listGrid()->headerClicked(1);
    EXPECT_EQ(shell::appContext().currentOrderBy, test::orderingText(QStringLiteral(" ORDER BY 性别 COLLATE pinyin desc")));
    // After a good sort, a refused one keeps the earlier ordering and leaves the sort indicator on
    // column 1.
    emit list.listGrid()->headerClicked(0);
    EXPECT_EQ(shell::appContext().currentOrderBy, test::orderingText(QStringLiteral(" ORDER BY 性别 COLLATE pinyin desc")));
    EXPECT_EQ(list.listGrid()->horizontalHeader()->sortIndicatorSection(), 1);
}

TEST_F(ListToolsDialogs, AHiddenColumnStaysHiddenAfterASortAFindAndARequery)
{
    TestListWindow list;
    list.activate();
    shell::ListGrid *grid = list.listGrid();
    ASSERT_TRUE(grid->isColumnVisible(1));
    {
        test::ModalScript windows;
        // The chooser lists all 33 columns of the employee list with their current ticks;
        // unticking one and pressing OK makes showColumnChooser return true.
        windows.expect(QStringLiteral("DlgView1Control"), [](QWidget *w) {
            auto *d = static_cast<lists::DlgView1Control *>(w);
            EXPECT_EQ(d->list()->count(), 33);
            EXPECT_EQ(d->list()->item(1)->text(), QStringLiteral("姓名"));
            EXPECT_TRUE(d->isTicked(1));
            d->setTicked(1, false); // 姓名
            click(w, "cmdOK");
            return d->result();
        });
        EXPECT_TRUE(lists::showColumnChooser());
    }
    EXPECT_FALSE(grid->isColumnVisible(1));
    EXPECT_TRUE(grid->isColumnVisible(0));
    EXPECT_FALSE(shell::appContext().columnVisibility[1]);
    // The stored choice has every column shown except column 1.
    std::vector<bool> stored(33, true);
    stored[1] = false;
    EXPECT_EQ(storedChoice(33), stored) << "the employee browse list keeps its choice";

    emit grid->headerClicked(0);
    EXPECT_FALSE(grid->isColumnVisible(1)) << "after a header sort";

    {
        test::ModalScript windows;
        windows.expect(QStringLiteral("dlgSSearch"), [&](QWidget *w) {
            // The find uses row 5's number and then closes, so its only visible effect is the
            // moved current row.
            child<QLineEdit>(w, "Text1")->setText(list.cell(5, u"员工编号"));
            click(w, "cmdOK");
            click(w, "cmdClose");
            return 0;
        });
        lists::showFindDialog();
    }
    EXPECT_EQ(grid->currentRowIndex(), 5);
    EXPECT_FALSE(grid->isColumnVisible(1)) << "after a find";

    // Re-running the query and re-activating both reapply the choice: the shared one first, then
    // the one read back from storage.
    list.rerunList();
    EXPECT_FALSE(grid->isColumnVisible(1)) << "after a re-query";
    list.activate();
    EXPECT_FALSE(grid->isColumnVisible(1)) << "after the choice is read again";
}

TEST_F(ListToolsDialogs, TheChooserTicksAllNoneOrCancels)
{
    TestListWindow list;
    list.activate();
    // Column 3 is hidden through the shared array before the chooser opens, so its tick starts
    // off.
    shell::appContext().columnVisibility[3] = false;
    list.GridcolunmVisible();
    const std::vector<bool> before = shell::appContext().columnVisibility;
    const std::vector<bool> storedBefore = storedChoice(33);

    test::ModalScript windows;
    windows.expect(QStringLiteral("DlgView1Control"), [](QWidget *w) {
        auto *d = static_cast<lists::DlgView1Control *>(w);
        EXPECT_FALSE(d->isTicked(3));
        EXPECT_TRUE(d->isTicked(4));
        // cmdAll ticks every entry and moves the current row back to the first entry.
        d->list()->setCurrentRow(20);
        click(w, "cmdAll");
        for (int i = 0; i < d->list()->count(); ++i)
            EXPECT_TRUE(d->isTicked(i)) << i;
        EXPECT_EQ(d->list()->currentRow(), 0);
        click(w, "cmdNone");
        for (int i = 0; i < d->list()->count(); ++i)
            EXPECT_FALSE(d->isTicked(i)) << i;
        // The space bar and a click on an entry turn its tick.
        d->show();
        d->list()->setCurrentRow(2);
        QTest::keyClick(d->list(), Qt::Key_Space);
        EXPECT_TRUE(d->isTicked(2));
        // Cancelling discards every tick change: the shared array, the stored choice and the grid
        // keep what they had.
        click(w, "cmdCancel");
        return d->result();
    });
    EXPECT_FALSE(lists::showColumnChooser());
    EXPECT_EQ(shell::appContext().columnVisibility, before);
    EXPECT_EQ(storedChoice(33), storedBefore);
    EXPECT_FALSE(list.listGrid()->isColumnVisible(3));
}

TEST_F(ListToolsDialogs, TheChangeBrowseChoiceIsStoredInItsOwnRow)
{
    shell::AppContext &ctx = shell::appContext();
    ctx.requestingWindow = QStringLiteral("变动管理");
    // An 11-column query of the change journal; the change browse window keeps its choice under
    // changebrowse.
    ctx.currentQuery = data::Query("SELECT 员工编号, 姓名, 变动日期, 变更说明, 部门, 原部门, 职务, 原职务, 记录编号, ID, 部门级码 "
                                   "FROM 调动记录");
    ctx.currentOrderBy.clear();
    TestListWindow list(windows::ChangeBrowse);
    list.activate();
    test::ModalScript windows;
    windows.expect(QStringLiteral("DlgView1Control"), [](QWidget *w) {
        auto *d = static_cast<lists::DlgView1Control *>(w);
        EXPECT_EQ(d->list()->count(), 11);
        // Column 9 is ID, and column 10 stays ticked.
        d->setTicked(9, false); // ID
        click(w, "cmdOK");
        return d->result();
    });
    EXPECT_TRUE(lists::showColumnChooser());
    EXPECT_FALSE(list.listGrid()->isColumnVisible(9));
    const std::vector<bool> changes = lists::readColumnChoice(*c, QStringLiteral("changebrowse"), 11);
    EXPECT_FALSE(changes[9]);
    EXPECT_TRUE(changes[10]);
    // The employee browse row still reads as all columns shown.
    EXPECT_EQ(storedChoice(33), std::vector<bool>(33, true)) << "the employee browse row is not touched";
}

// --- the sort dialog ---------------------------------------------------------------------------------

TEST_F(ListToolsDialogs, TheSortDialogOrdersByTheChosenColumns)
{
    TestListWindow list;
    list.activate();
    {
        test::ModalScript windows;
        windows.expect(QStringLiteral("dlgOrderby"), [](QWidget *w) {
            auto *d = static_cast<lists::dlgOrderby *>(w);
            // The first sort box starts on the first column and offers 29 columns, fewer than the
            // 33 the grid shows.
            EXPECT_EQ(d->sequence(0)->currentText(), QStringLiteral("员工编号")) << "the first list starts on its first column";
            EXPECT_EQ(d->sequence(0)->count(), 29);
            for (int i = 1; i < 4; ++i)
                EXPECT_TRUE(d->sequence(i)->currentText().isEmpty()) << "the others start empty";
            d->sequence(0)->setCurrentText(QStringLiteral("部门名称"));
            d->sequence(1)->setCurrentText(QStringLiteral("部门名称"));
            // Box 3 is set while box 2 stays empty; the ordering joins only the non-empty boxes,
            // in box order.
            d->sequence(3)->setCurrentText(QStringLiteral("姓名"));
            click(w, "cmdOK");
            return d->result();
        });
        EXPECT_TRUE(lists::showSortDialog());
    }
    // The repeated column is kept, and 姓名 is qualified with the base table while 部门名称 is not.
    EXPECT_EQ(shell::appContext().currentOrderBy, test::orderingText(QStringLiteral(" ORDER BY 部门名称 COLLATE pinyin,部门名称 COLLATE pinyin,基本表.姓名 COLLATE pinyin")));
    EXPECT_NO_THROW(list.rerunList()) << "the same column twice is accepted";
    const int rows = list.listGrid()->rowCount();
    // Department names in pinyin order.
    for (int r = 1; r < rows; ++r)
        ASSERT_LE(data::comparePinyin(list.cell(r - 1, u"部门名称"), list.cell(r, u"部门名称")), 0) << r;

    test::ModalScript windows;
    windows.expect(QStringLiteral("dlgOrderby"), [](QWidget *w) {
        auto *d = static_cast<lists::dlgOrderby *>(w);
        d->sequence(0)->setCurrentText(QStringLiteral("年龄"));
        click(w, "cmdCancel");
        return d->result();
    });
    // Cancel returns false and keeps the previous ordering, even though a box was changed.
    EXPECT_FALSE(lists::showSortDialog());
    EXPECT_EQ(shell::appContext().currentOrderBy, test::orderingText(QStringLiteral(" ORDER BY 部门名称 COLLATE pinyin,部门名称 COLLATE pinyin,基本表.姓名 COLLATE pinyin")));
}

// --- the find dialog -------------------------------------------------------------------------------------

TEST_F(ListToolsDialogs, FindGoesFromMatchToMatchUntilTheEnd)
{
    TestListWindow list;
    list.activate();
    shell::ListGrid *grid = list.listGrid();
    std::vector<int> women;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (list.cell(r, u"性别") == QStringLiteral("女"))
            women.push_back(r);
    ASSERT_GE(women.size(), 2u);
    // The current row is moved to the last row to show that the search starts from the first row
    // regardless.
    grid->setCurrentRowIndex(grid->rowCount() - 1);

    test::ModalScript windows;
    windows.expect(QStringLiteral("dlgSSearch"), [&](QWidget *w) {
        auto *next = child<QPushButton>(w, "cmdNext");
        auto *column = child<QComboBox>(w, "Combo1");
        // The column box starts on all columns and offers 20 entries, with employee number right
        // after it; cmdNext stays disabled until a search has run.
        EXPECT_EQ(column->currentText(), QStringLiteral("所有列"));
        EXPECT_EQ(column->count(), 20);
        EXPECT_EQ(column->itemText(1), QStringLiteral("员工编号"));
        EXPECT_FALSE(next->isEnabled());

        // 性别 is not offered, but may be typed.
        column->setEditText(QStringLiteral("性别"));
        child<QLineEdit>(w, "Text1")->setText(QStringLiteral("女"));
        // Check1 is ticked in both find tests, and with it a match must be a whole cell value.
        child<QCheckBox>(w, "Check1")->setChecked(true);
        click(w, "cmdOK"); // from the first row, whatever is current
        EXPECT_EQ(grid->currentRowIndex(), women[0]);
        // A found row is also saved in the context as savedPosition.
        EXPECT_EQ(shell::appContext().savedPosition, women[0]);
        EXPECT_TRUE(next->isEnabled());
        for (std::size_t i = 1; i < women.size(); ++i) {
            click(w, "cmdNext");
            EXPECT_EQ(grid->currentRowIndex(), women[i]);
        }
        EXPECT_TRUE(ui.messages.empty());
        // Past the last match, a message without a title is shown and cmdNext is disabled again.
        click(w, "cmdNext");
        EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("没有匹配记录。")});
        EXPECT_TRUE(ui.messages.front().title.isEmpty());
        EXPECT_FALSE(next->isEnabled());
        EXPECT_EQ(grid->currentRowIndex(), women.back()) << "the last row found stays current";

        click(w, "cmdOK");
        EXPECT_TRUE(next->isEnabled());
        child<QLineEdit>(w, "Text1")->setText(QStringLiteral("男"));
        // Changing the text disables cmdNext until cmdOK searches again.
        EXPECT_FALSE(next->isEnabled()) << "a new text is searched from the start";
        click(w, "cmdClose");
        return 0;
    });
    lists::showFindDialog();
    // After closing, the grid stays on the row that cmdOK last found.
    EXPECT_EQ(grid->currentRowIndex(), women[0]);
}

TEST_F(ListToolsDialogs, FindOverAllColumnsTakesWholeValuesOnly)
{
    TestListWindow list;
    list.activate();
    // Searching from the first row, the full number of row 7 lands on row 7.
    const QString number = list.cell(7, u"员工编号");
    test::ModalScript windows;
    windows.expect(QStringLiteral("dlgSSearch"), [&](QWidget *w) {
        auto *text = child<QLineEdit>(w, "Text1");
        child<QCheckBox>(w, "Check1")->setChecked(true);
        text->setText(number);
        click(w, "cmdOK");
        EXPECT_EQ(list.listGrid()->currentRowIndex(), 7);
        // A prefix of the number matches no cell in any column, because only whole values count.
        text->setText(number.left(number.size() - 1)); // a part of the number
        click(w, "cmdOK");
        EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("没有匹配记录。")});
        // Enter finds, and then goes on to the next match.
        w->show();
        text->setText(QString());
        QTest::keyClick(text, Qt::Key_Return);
        EXPECT_EQ(list.listGrid()->currentRowIndex(), 0) << "an empty text matches the first row";
        QTest::keyClick(text, Qt::Key_Return);
        EXPECT_EQ(list.listGrid()->currentRowIndex(), 1);
        click(w, "cmdClose");
        return 0;
    });
    lists::showFindDialog();
}

// --- the employee picker ---------------------------------------------------------------------------------

TEST_F(ListToolsDialogs, ThePickerListsTheOperationsEmployeesAndReturnsTheChosen)
{
    // Whom a new contract may be signed with: in service and without one.
    const data::ResultSet some = c->select(data::Query("SELECT 员工编号 FROM 合同表 ORDER BY 员工编号 DESC LIMIT 4"));
    ASSERT_EQ(some.rowCount(), 4);
    // The four highest-numbered contract holders lose their contracts and the first of them also
    // leaves service, so the expected list includes freed employees but not the one now out of
    // service.
    for (int r = 0; r < 4; ++r)
        c->execute(data::Query("DELETE FROM 合同表 WHERE 员工编号 = ?", {some.text(r, 0)}));
    c->execute(data::Query("UPDATE 基本表 SET 状态 = '请辞' WHERE 员工编号 = ?", {some.text(0, 0)}));
    const data::ResultSet expected = c->select(data::Query(
        "SELECT 员工编号 FROM 基本表 WHERE 状态 = '在职' AND 员工编号 NOT IN (SELECT 员工编号 FROM 合同表) ORDER BY 员工编号"));
    // Some contract holders remain for the picker to exclude, and the expected list has at least
    // two entries so that entry 1 can be picked.
    const int withContract = c->scalar(data::Query("SELECT COUNT(*) FROM 合同表")).toInteger();
    ASSERT_GT(withContract, 0);
    ASSERT_GT(expected.rowCount(), 1);

    test::ModalScript windows;
    windows.expect(QStringLiteral("dlgSelectperson"), [&](QWidget *w) {
        auto *d = static_cast<lists::dlgSelectperson *>(w);
        EXPECT_EQ(static_cast<int>(d->entries().size()), expected.rowCount());
        for (int r = 0; r < expected.rowCount(); ++r)
            EXPECT_EQ(d->entries()[r].number, expected.text(r, 0));
        // Each entry's text starts with the number followed by six spaces.
        EXPECT_TRUE(d->entries()[0].text.startsWith(expected.text(0, 0) + QStringLiteral("      ")));
        d->selectEntry(1);
        click(w, "cmdOK");
        return d->result();
    });
    // In NewContract mode, dialogMode is set to the mode text; on OK the chosen number and name
    // are returned and also recorded in the context.
    const std::optional<lists::PickedEmployee> picked = lists::pickEmployee(lists::PickMode::NewContract);
    ASSERT_TRUE(picked);
    shell::AppContext &ctx = shell::appContext();
    EXPECT_EQ(ctx.dialogMode, QStringLiteral("新签合同"));
    EXPECT_EQ(ctx.selectedEmployeeNo, expected.text(1, 0));
    EXPECT_EQ(picked->number, ctx.selectedEmployeeNo);
    EXPECT_EQ(picked->name, ctx.selectedEmployeeName);
    EXPECT_EQ(ctx.selectedEmployeeName,
              c->scalar(data::Query("SELECT 姓名 FROM 基本表 WHERE 员工编号 = ?", {ctx.selectedEmployeeNo})).toText());
}

TEST_F(ListToolsDialogs, ThePickerFindsAsYouTypeInUpperCase)
{
    test::ModalScript windows;
    windows.expect(QStringLiteral("dlgSelectperson"), [&](QWidget *w) {
        auto *d = static_cast<lists::dlgSelectperson *>(w);
        auto *text = child<QLineEdit>(w, "Text1");
        d->show();
        // Typed letters are upper-cased and the cursor stays at the end.
        QTest::keyClicks(text, QStringLiteral("abc"));
        EXPECT_EQ(text->text(), QStringLiteral("ABC"));
        EXPECT_EQ(text->cursorPosition(), 3);

        text->clear();
        QTest::keyClicks(text, QStringLiteral("00"));
        // Typing selects the first entry whose text contains what was typed.
        EXPECT_EQ(d->selectedEntry(), 0) << "the first entry containing 00";

        // A name further down the list, typed, selects its entry.
        const lists::PickerEntry &wanted = d->entries()[17];
        // Finds the first entry that contains entry 17's name, which is an earlier entry if the
        // name repeats.
        int first = 0;
        while (!d->entries()[first].text.contains(wanted.name))
            ++first;
        text->clear();
        type(text, wanted.name);
        EXPECT_EQ(d->selectedEntry(), first);

        // A click copies the number into the box; Enter is 确定.
        auto *list = child<QListView>(w, "List1");
        const QRect entry = list->visualRect(list->model()->index(first, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
        EXPECT_EQ(text->text(), d->entries()[first].number);
        QTest::keyClick(text, Qt::Key_Return);
        EXPECT_FALSE(d->isVisible());
        return d->result();
    });
    EXPECT_TRUE(lists::pickEmployee(lists::PickMode::RecordMaintenance));
    EXPECT_FALSE(shell::appContext().selectedEmployeeNo.isEmpty());

    // A double click picks; cancelling leaves nobody.
    windows.expect(QStringLiteral("dlgSelectperson"), [&](QWidget *w) {
        auto *d = static_cast<lists::dlgSelectperson *>(w);
        d->show();
        auto *list = child<QListView>(w, "List1");
        const QRect entry = list->visualRect(list->model()->index(2, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
        // The single click selects entry 2 first; the double click then accepts the dialog.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, entry.center());
        return d->result();
    });
    EXPECT_TRUE(lists::pickEmployee(lists::PickMode::Transfer));
    windows.expect(QStringLiteral("dlgSelectperson"), [&](QWidget *w) {
        auto *d = static_cast<lists::dlgSelectperson *>(w);
        d->selectEntry(3);
        // On cancel, both the selected number and the selected name in the context are cleared.
        click(w, "cmdCancel");
        return d->result();
    });
    EXPECT_FALSE(lists::pickEmployee(lists::PickMode::Transfer));
    EXPECT_TRUE(shell::appContext().selectedEmployeeNo.isEmpty());
    EXPECT_TRUE(shell::appContext().selectedEmployeeName.isEmpty());
    windows.expect(QStringLiteral("dlgSelectperson"), [&](QWidget *w) {
        // OK with no entry selected returns nothing and shows no message.
        click(w, "cmdOK"); // nothing selected
        return static_cast<lists::dlgSelectperson *>(w)->result();
    });
    EXPECT_FALSE(lists::pickEmployee(lists::PickMode::Transfer));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ListToolsDialogs, ATypedTextMatchingNobodyChoosesNobody)
{
    // An entry chosen first (by typing the start of its number, or by a
    // click), then a number typed that is in no entry (an employee the
    // operation does not list): Enter picks nobody.
    enum class ChosenBy { Typing, Click };
    // Both ways of choosing entry 3 are tried, each with a fresh script.
    for (const ChosenBy by : {ChosenBy::Typing, ChosenBy::Click}) {
        SCOPED_TRACE(static_cast<int>(by));
        test::ModalScript windows;
        windows.expect(QStringLiteral("dlgSelectperson"), [&](QWidget *w) {
            auto *d = static_cast<lists::dlgSelectperson *>(w);
            auto *text = child<QLineEdit>(w, "Text1");
            d->show();
            const QString number = d->entries()[3].number;
            // Appending a 9 gives a number that no entry contains, as the loop checks.
            const QString nobody = number + QStringLiteral("9");
            for (const lists::PickerEntry &e : d->entries())
                EXPECT_FALSE(e.text.contains(nobody));
            if (by == ChosenBy::Typing) {
                QTest::keyClicks(text, number);
            } else {
                auto *list = child<QListView>(w, "List1");
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualRect(list->model()->index(3, 0)).center());
                text->setFocus();
                text->end(false);
            }
            EXPECT_EQ(d->selectedEntry(), 3);
            QTest::keyClick(text, Qt::Key_9);
            EXPECT_EQ(text->text(), nobody);
            // The extra digit clears the selection, so Return closes the dialog without picking
            // anyone.
            EXPECT_EQ(d->selectedEntry(), -1);
            QTest::keyClick(text, Qt::Key_Return);
            EXPECT_FALSE(d->isVisible());
            return d->result();
        });
        EXPECT_FALSE(lists::pickEmployee(lists::PickMode::Leave));
        EXPECT_TRUE(shell::appContext().selectedEmployeeNo.isEmpty());
    }
}

TEST_F(ListToolsDialogs, ThePickerTellsWhenNobodyQualifies)
{
    // With every employee past probation, the end-of-probation picker has nobody to list.
    c->execute(data::Query("UPDATE 基本表 SET 是否转正 = ?", {true}));
    // archiveStatus is cleared so the test can see that the empty case sets it back to 在职.
    shell::appContext().archiveStatus.clear();
    test::ModalScript windows;
    windows.expect(QStringLiteral("dlgSelectperson"), [](QWidget *w) {
        EXPECT_TRUE(static_cast<lists::dlgSelectperson *>(w)->entries().empty());
        click(w, "cmdOK");
        return 0;
    });
    EXPECT_FALSE(lists::pickEmployee(lists::PickMode::EndOfProbation));
    // The empty list is reported once, without a title, after the dialog has been dismissed.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("数据库内没有符合你所要求的员工名单(目前是 离职/未转正 状态)。"));
    EXPECT_TRUE(ui.messages[0].title.isEmpty());
    EXPECT_EQ(shell::appContext().archiveStatus, QStringLiteral("在职"));
}

// --- the period picker ---------------------------------------------------------------------------------------

TEST_F(ListToolsDialogs, ThePeriodPickerStartsAtTheRequestersPeriodAndCancelRestoresIt)
{
    shell::AppContext &ctx = shell::appContext();
    ctx.periodStart = QDate(2024, 1, 1);
    ctx.periodEnd = QDate(2024, 12, 31);
    // The change journal's date span; for the change window, the dialog starts on this span
    // instead of the context's period set above.
    const lists::Period journal = lists::dateSpan(*c, QStringLiteral("调动记录"), QStringLiteral("变动日期"));
    ASSERT_TRUE(journal.start.isValid());

    ctx.requestingWindow = QStringLiteral("变动管理");
    test::ModalScript windows;
    windows.expect(QStringLiteral("dlgSelectdate"), [&](QWidget *w) {
        auto *d = static_cast<lists::dlgSelectdate *>(w);
        EXPECT_EQ(d->startBox()->text(), data::dateText(journal.start));
        EXPECT_EQ(d->endBox()->text(), data::dateText(journal.end));
        // A slash-separated date is accepted and rewritten as yyyy-mm-dd on OK.
        d->startBox()->setText(QStringLiteral("2023/2/1")); // read and shown as yyyy-mm-dd
        click(w, "cmdOK");
        EXPECT_EQ(d->startBox()->text(), QStringLiteral("2023-02-01"));
        return d->result();
    });
    EXPECT_TRUE(lists::pickPeriod());
    EXPECT_EQ(ctx.periodStart, QDate(2023, 2, 1));
    EXPECT_EQ(ctx.periodEnd, journal.end);

    // For the contract window, the dialog starts from the period the previous OK stored.
    ctx.requestingWindow = QStringLiteral("合同管理");
    windows.expect(QStringLiteral("dlgSelectdate"), [&](QWidget *w) {
        auto *d = static_cast<lists::dlgSelectdate *>(w);
        EXPECT_EQ(d->startBox()->date(), QDate(2023, 2, 1));
        EXPECT_EQ(d->endBox()->date(), journal.end);
        d->startBox()->setDate(QDate(2000, 1, 1));
        d->endBox()->setText(QStringLiteral("不是日期"));
        // Cancel with an invalid end text changes nothing and reports nothing.
        click(w, "cmdCancel");
        return d->result();
    });
    EXPECT_FALSE(lists::pickPeriod());
    EXPECT_EQ(ctx.periodStart, QDate(2023, 2, 1));
    EXPECT_EQ(ctx.periodEnd, journal.end);
    EXPECT_TRUE(ui.messages.empty()) << "cancelling checks no date";
}

TEST_F(ListToolsDialogs, ADateBoxWithoutADateIsToldAndKeepsTheFocus)
{
    shell::AppContext &ctx = shell::appContext();
    ctx.requestingWindow = QStringLiteral("培训管理");
    ctx.periodStart = QDate(2024, 1, 1);
    ctx.periodEnd = QDate(2024, 12, 31);
    test::ModalScript windows;
    windows.expect(QStringLiteral("dlgSelectdate"), [&](QWidget *w) {
        auto *d = static_cast<lists::dlgSelectdate *>(w);
        d->show();
        // The dialog is made active so that the focus moves and the check on leaving the box runs.
        QApplication::setActiveWindow(d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        shell::DateBox *start = d->startBox();
        start->setFocus();
        start->setText(QStringLiteral("2024-13-01"));
        // Leaving the box with an invalid date reports it and puts the focus back in the box.
        QTest::keyClick(start, Qt::Key_Tab); // on to the end box
        QApplication::processEvents();
        EXPECT_EQ(ui.messageTexts(),
                  QStringList{QStringLiteral("“2024-13-01”不是有效的日期，请按“年-月-日”的格式输入，例如 2024-05-01。")});
        EXPECT_TRUE(start->hasFocus());

        // 确定 with the wrong text: told again, and the dialog stays.
        ui.clear();
        click(w, "cmdOK");
        QApplication::processEvents();
        EXPECT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(ctx.periodStart, QDate(2024, 1, 1));

        // A date picked from the calendar is written into the box.
        start->showCalendar();
        emit start->calendar()->clicked(QDate(2024, 3, 5));
        EXPECT_EQ(start->text(), QStringLiteral("2024-03-05"));
        click(w, "cmdOK");
        return d->result();
    });
    EXPECT_TRUE(lists::pickPeriod());
    EXPECT_EQ(ctx.periodStart, QDate(2024, 3, 5));
    // Only the start changed; the end keeps the requester's period.
    EXPECT_EQ(ctx.periodEnd, QDate(2024, 12, 31));
}

} // namespace
