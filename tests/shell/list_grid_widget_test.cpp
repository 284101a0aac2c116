/*
 * Drives a shown ListGrid with real mouse, key and signal traffic. The tests check how it loads
 * result sets, keeps column visibility and widths across re-reads, and reports header clicks, row
 * changes and activation. They also run cell edits through validation, refusal and commit. The
 * fixture shows an 800x400 grid before each test and offers helpers that map a model cell to its
 * on-screen centre, fetch the current cell's line editor and move the current index. Each test
 * builds rows with staff or staffWithLongName and calls setResultSet before acting; editing also
 * needs setEditable(true). The fitting tests at the end make their own grids and pump the event
 * loop so deferred column sizing can run.
 */
#include "shell/ui/list_grid.h"

#include "shell/interaction.h"
#include "support/engines.h"
#include "support/real_message_boxes.h"
#include "support/row_builders.h"
#include "support/test_installation.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace pelora;
using data::Kind;
using data::Query;
using data::Value;
using shell::ListGrid;

namespace {

// Employees 0001.. with a name, a salary, a hire date and a yes/no column.
data::ResultSet staff(int rows)
{
    // Five columns in this order: 0 text code, 1 text name, 2 number salary, 3 date, 4 yes/no; the
    // tests address cells by these indices.
    data::ResultSetBuilder b({{QStringLiteral("员工编号"), Kind::Text, {}, {}},
                              {QStringLiteral("姓名"), Kind::Text, {}, {}},
                              {QStringLiteral("基本工资"), Kind::Number, {}, {}},
                              {QStringLiteral("进本单位日期"), Kind::Date, {}, {}},
                              {QStringLiteral("是否转正"), Kind::YesNo, {}, {}}});
    for (int i = 0; i < rows; ++i) {
        // The code is zero-padded to four digits in base 10, so row 0 gets 0001 and row 2 gets
        // 0003.
        b.addText(QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0')));
        b.addText(QStringLiteral("员工") + QString::number(i + 1));
        // Salaries start at 3000, so row 1 holds 3001, the text the edit test expects to find
        // selected.
        b.addNumber(3000 + i);
        // Row 0 holds 2020-01-01 and row 1 holds 2020-01-02, the date the calendar test expects
        // the calendar to open on.
        b.addDate(QDate(2020, 1, 1).addDays(i));
        // Even rows are yes and odd rows no, so row 1 starts unchecked in the check box test.
        b.addYesNo(i % 2 == 0);
        // Ends the row after its five values have been added in column order.
        b.endRow();
    }
    return b.take();
}

// Owns one grid per test as a member, so every TEST_F reaches it directly and it goes away with
// the fixture.
class ListGridWidgetTest : public ::testing::Test {
protected:
    ListGrid grid;

    void SetUp() override
    {
        grid.resize(800, 400);
        grid.show();
        // The simulated clicks and the visualRect lookups below rely on the grid being on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    QPoint cellCentre(int row, int column)
    {
        // Returns the centre of the cell's rectangle in viewport coordinates, which is what the
        // QTest mouse calls on grid.viewport() expect.
        return grid.visualRect(grid.gridModel()->index(row, column)).center();
    }
    QLineEdit *openLineEditor()
    {
        // Null when no editor widget sits on the current index, or when that widget is not a
        // QLineEdit, such as the combo box of a choice column.
        return qobject_cast<QLineEdit *>(grid.indexWidget(grid.currentIndex()));
    }
    void moveTo(int row, int column)
    {
        // Moves the current index directly, so no click or key handling runs on the way.
        grid.setCurrentIndex(grid.gridModel()->index(row, column));
    }
};

} // namespace

TEST_F(ListGridWidgetTest, AnEmptyListShowsTheHeaderOnly)
{
    grid.setResultSet(staff(0));
    // An empty set still gives all five header sections, no current row (-1), and no position to
    // restore.
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.currentRowIndex(), -1);
    EXPECT_EQ(grid.horizontalHeader()->count(), 5);
    EXPECT_EQ(grid.headerCaption(1), QStringLiteral("姓名"));
    EXPECT_FALSE(grid.restorePosition());
}

TEST_F(ListGridWidgetTest, HiddenColumnsStayHiddenWhenTheRowsAreReadAgain)
{
    grid.setResultSet(staff(3));
    // One flag per column index: columns 2 and 4 are hidden here.
    grid.setColumnVisibility({true, true, false, true, false});
    grid.setColumnWidth(1, 177);
    EXPECT_EQ(grid.visibleColumns(), (std::vector<int>{0, 1, 3}));

    // Reading a set with the same columns again keeps both the hidden columns and the widths.
    grid.setResultSet(staff(5));
    EXPECT_FALSE(grid.isColumnVisible(2));
    EXPECT_FALSE(grid.isColumnVisible(4));
    EXPECT_EQ(grid.visibleColumns(), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(grid.columnWidth(1), 177) << "the same columns keep their widths";
    // Discarding the model's rows must not reset visibility or widths either.
    grid.gridModel()->discardAll();
    EXPECT_EQ(grid.visibleColumns(), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(grid.columnWidth(1), 177);

    // New choices apply from now on; a shorter choice shows the rest.
    grid.setColumnVisibility({false});
    EXPECT_EQ(grid.visibleColumns(), (std::vector<int>{1, 2, 3, 4}));
    // Hiding a column through the base view's own call also counts, so the next read keeps column
    // 3 hidden and shows 1, 2, 4.
    grid.setColumnHidden(3, true);
    grid.setResultSet(staff(2));
    EXPECT_EQ(grid.visibleColumns(), (std::vector<int>{1, 2, 4}));
}

TEST_F(ListGridWidgetTest, AHeaderClickIsReportedAndDoesNotSort)
{
    grid.setResultSet(staff(3));
    QSignalSpy clicks(&grid, &ListGrid::headerClicked);
    QHeaderView *h = grid.horizontalHeader();
    // The middle of section 2 in header-viewport coordinates, vertically centred in the header.
    const QPoint at(h->sectionViewportPosition(2) + h->sectionSize(2) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(clicks.count(), 1);
    // The signal carries the logical column that was clicked.
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 2);
    // The rows are still in read order, so the click did not sort them.
    EXPECT_EQ(grid.cellText(0, 0), QStringLiteral("0001"));
    EXPECT_EQ(grid.cellText(2, 0), QStringLiteral("0003"));

    // The arrow shows what the window says, whatever the click did to it.
    grid.setSortIndicator(2, true);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(h->sortIndicatorSection(), 2);
    EXPECT_EQ(h->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(ListGridWidgetTest, TheSavedPositionSurvivesAReRead)
{
    grid.setResultSet(staff(10));
    // Loading rows puts the current row on the first one.
    EXPECT_EQ(grid.currentRowIndex(), 0);
    ASSERT_TRUE(grid.setCurrentRowIndex(6));
    // Stores row 6 so that it outlives the following setResultSet.
    grid.rememberPosition();
    grid.setResultSet(staff(10));
    EXPECT_EQ(grid.currentRowIndex(), 0) << "a list read again starts at its first row";
    EXPECT_EQ(grid.savedPosition(), 6);
    EXPECT_TRUE(grid.restorePosition());
    EXPECT_EQ(grid.currentRowIndex(), 6);

    // Not beyond the rows there are.
    grid.setResultSet(staff(4));
    // The saved row 6 lies past a four-row list, so restoring fails and the current row stays at
    // 0.
    EXPECT_FALSE(grid.restorePosition());
    EXPECT_EQ(grid.currentRowIndex(), 0);
}

TEST_F(ListGridWidgetTest, CurrentRowChangesAreReported)
{
    QSignalSpy rows(&grid, &ListGrid::currentRowChanged);
    grid.setResultSet(staff(5));
    // Loading reports at least once, and the last report names row 0.
    ASSERT_GE(rows.count(), 1);
    EXPECT_EQ(rows.last().at(0).toInt(), 0);
    QTest::keyClick(grid.viewport(), Qt::Key_Down);
    EXPECT_EQ(rows.last().at(0).toInt(), 1);
    grid.setResultSet(staff(0));
    // Emptying the list reports -1, the no-row value.
    EXPECT_EQ(rows.last().at(0).toInt(), -1);
}

TEST_F(ListGridWidgetTest, DoubleClickAndEnterActivateARowOnce)
{
    grid.setResultSet(staff(5));
    QSignalSpy activated(&grid, &ListGrid::rowActivated);
    // A double click on a cell of row 3 emits rowActivated exactly once, with that row.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(3, 1));
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 3);
    grid.setCurrentRowIndex(2);
    // Return goes to the grid itself rather than to its viewport.
    QTest::keyClick(&grid, Qt::Key_Return);
    ASSERT_EQ(activated.count(), 2);
    EXPECT_EQ(activated.at(1).at(0).toInt(), 2);
}

TEST_F(ListGridWidgetTest, TypedTextIsStoredOrRefusedWithTheCellKeptInEdit)
{
    grid.setResultSet(staff(3));
    grid.setEditable(true);
    QSignalSpy edited(&grid, &ListGrid::cellEdited);
    QSignalSpy refused(&grid, &ListGrid::editRefused);

    moveTo(1, 2);
    // editCurrentCell returns true once an editor has opened.
    ASSERT_TRUE(grid.editCurrentCell());
    QLineEdit *editor = openLineEditor();
    ASSERT_NE(editor, nullptr);
    // The editor opens with the stored number's text fully selected: 3001 for row 1.
    EXPECT_EQ(editor->selectedText(), QStringLiteral("3001"));
    editor->setText(QStringLiteral("三千"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the editor ends its edit after the key
    // A refused text emits editRefused instead of cellEdited, leaves the model at 3001 and keeps
    // the editor open; finishEditing then also returns false for the same text.
    EXPECT_TRUE(grid.isEditing()) << "a text that is no number stays in edit";
    EXPECT_EQ(refused.count(), 1);
    EXPECT_EQ(edited.count(), 0);
    EXPECT_EQ(grid.gridModel()->value(1, 2), Value(3001.0));
    EXPECT_FALSE(grid.finishEditing());

    editor->setText(QStringLiteral("4200.50"));
    // Committing 4200.50 stores the number, and the cell shows it without the trailing zero as
    // 4200.5.
    EXPECT_TRUE(grid.finishEditing());
    EXPECT_FALSE(grid.isEditing());
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.at(0).at(0).toInt(), 1);
    EXPECT_EQ(edited.at(0).at(1).toInt(), 2);
    EXPECT_EQ(grid.cellText(1, 2), QStringLiteral("4200.5"));

    // An edit left unchanged is no edit.
    moveTo(0, 1);
    ASSERT_TRUE(grid.editCurrentCell());
    // Finishing without a change emits nothing and leaves the row in the Stored state.
    EXPECT_TRUE(grid.finishEditing());
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(grid.gridModel()->rowState(0), shell::ListGridModel::RowState::Stored);
}

TEST_F(ListGridWidgetTest, AWindowToldOfAnEditMayShowAMessage)
{
    // The window answers each edit with a real message box: it comes once
    // the cell's editor has closed, however the clerk ended the edit.
    grid.setResultSet(staff(4));
    grid.setEditable(true);
    grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    // Lets message boxes really appear while recording their texts, which waitFor and texts() read
    // back below.
    test::RealMessageBoxes boxes;
    QStringList editorsOpenWhenTold;
    // Records every cell whose editor is still attached when cellEdited fires, a list that must
    // stay empty, and then shows a message box through shell::say.
    QObject::connect(&grid, &ListGrid::cellEdited, &grid, [&](int row, int column) {
        if (grid.indexWidget(grid.gridModel()->index(row, column)))
            editorsOpenWhenTold << grid.cellText(row, column);
        shell::say(QStringLiteral("已改为 ") + grid.cellText(row, column));
    });
    enum class End { Enter, Tab, ClickOnAnotherCell };
    const struct {
        End end;
        int column;
        QString typed;
    } cases[] = {
        {End::Enter, 1, QStringLiteral("Zhang")},
        {End::Enter, 2, QStringLiteral("4100")},
        {End::Tab, 1, QStringLiteral("Li")},
        {End::ClickOnAnotherCell, 2, QStringLiteral("5200")},
    };
    // Each case edits a different row, so row also counts the boxes seen before the current case.
    int row = 0;
    for (const auto &k : cases) {
        SCOPED_TRACE(row);
        moveTo(row, k.column);
        // The first key opens the editor, the others go into it.
        QTest::keyClicks(&grid, k.typed.left(1));
        QLineEdit *editor = openLineEditor();
        ASSERT_NE(editor, nullptr);
        // The rest of the typed text goes into the now open editor.
        QTest::keyClicks(editor, k.typed.mid(1));
        ASSERT_EQ(editor->text(), k.typed);
        switch (k.end) {
        case End::Enter: QTest::keyClick(editor, Qt::Key_Return); break;
        case End::Tab: QTest::keyClick(editor, Qt::Key_Tab); break;
        case End::ClickOnAnotherCell:
            // Clicking a cell of row 3 ends the edit by moving elsewhere.
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(3, 0));
            break;
        }
        // Waits until row + 1 boxes have appeared, that is, one for this case.
        ASSERT_TRUE(boxes.waitFor(row + 1));
        // Gives pending events a moment to run before the checks.
        QTest::qWait(30);
        EXPECT_EQ(boxes.texts().back(), QStringLiteral("已改为 ") + k.typed);
        EXPECT_EQ(grid.cellText(row, k.column), k.typed);
        grid.cancelEditing(); // Tab went on into the next cell
        ++row;
    }
    // One box per case, four in all.
    EXPECT_EQ(boxes.texts().size(), 4);
    EXPECT_TRUE(editorsOpenWhenTold.isEmpty()) << editorsOpenWhenTold.join(u' ').toStdString();
}

TEST_F(ListGridWidgetTest, ClickingAnotherCellEndsTheEditUnlessItIsRefused)
{
    grid.setResultSet(staff(3));
    grid.setEditable(true);
    grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    int checks = 0;
    // Only counts validateEdit and leaves cancel alone, so the refusal of abc in the number column
    // comes from the grid's own check.
    QObject::connect(&grid, &ListGrid::validateEdit, [&](int, int, const QString &, bool *) { ++checks; });

    moveTo(0, 2);
    ASSERT_TRUE(grid.editCurrentCell());
    openLineEditor()->setText(QStringLiteral("abc"));
    // Clicking row 2 while the invalid text is still in the editor must keep both the edit and the
    // current cell.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(2, 1));
    EXPECT_TRUE(grid.isEditing());
    EXPECT_EQ(grid.currentIndex(), grid.gridModel()->index(0, 2)) << "the refused cell stays current";
    EXPECT_EQ(checks, 1) << "one click, one check";

    openLineEditor()->setText(QStringLiteral("5000"));
    // With a valid number, the same click commits the edit, moves to the clicked cell and runs one
    // more check.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(2, 1));
    EXPECT_FALSE(grid.isEditing());
    EXPECT_EQ(grid.currentIndex(), grid.gridModel()->index(2, 1));
    EXPECT_EQ(grid.cellText(0, 2), QStringLiteral("5000"));
    EXPECT_EQ(checks, 2);
}

TEST_F(ListGridWidgetTest, ADatePickedFromTheCalendarIsStored)
{
    grid.setResultSet(staff(2));
    grid.setEditable(true);
    QSignalSpy edited(&grid, &ListGrid::cellEdited);
    moveTo(1, 3);
    ASSERT_TRUE(grid.editCurrentCell());
    QLineEdit *editor = openLineEditor();
    ASSERT_NE(editor, nullptr);
    // F4 opens a calendar, which is then found as a child of the line editor.
    QTest::keyClick(editor, Qt::Key_F4);
    auto *calendar = editor->findChild<QCalendarWidget *>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), QDate(2020, 1, 2)) << "the calendar opens on the cell's date";
    // Emitting clicked, as the calendar would, stores the date, ends the edit and reports one
    // cellEdited.
    emit calendar->clicked(QDate(2021, 6, 30));
    EXPECT_FALSE(grid.isEditing());
    EXPECT_EQ(grid.cellValue(1, 3), Value(QDate(2021, 6, 30)));
    EXPECT_EQ(edited.count(), 1);
}

TEST_F(ListGridWidgetTest, TheWindowCanRefuseAnEditOrKeepItFromStarting)
{
    grid.setResultSet(staff(3));
    grid.setEditable(true);
    bool refuseEmpty = true, forbidStart = false;
    // Refuses an empty text through cancel while refuseEmpty is set.
    QObject::connect(&grid, &ListGrid::validateEdit, [&](int, int, const QString &text, bool *cancel) {
        *cancel = refuseEmpty && text.isEmpty();
    });
    // Keeps an edit from starting in column 1 once forbidStart is set.
    QObject::connect(&grid, &ListGrid::beforeEdit, [&](int, int column, bool *cancel) { *cancel = forbidStart && column == 1; });

    moveTo(0, 1);
    ASSERT_TRUE(grid.editCurrentCell());
    openLineEditor()->clear();
    EXPECT_FALSE(grid.finishEditing());
    EXPECT_TRUE(grid.isEditing());
    openLineEditor()->setText(QStringLiteral("新名字"));
    EXPECT_TRUE(grid.finishEditing());
    EXPECT_EQ(grid.cellText(0, 1), QStringLiteral("新名字"));

    forbidStart = true;
    // beforeEdit blocks both the explicit edit call and a typed key in column 1.
    EXPECT_FALSE(grid.editCurrentCell());
    QTest::keyClick(grid.viewport(), Qt::Key_A);
    EXPECT_FALSE(grid.isEditing());
    moveTo(0, 0);
    QTest::keyClick(grid.viewport(), Qt::Key_A);
    EXPECT_TRUE(grid.isEditing()) << "typing starts an edit in another column";
    // Cancelling leaves the original text in place.
    grid.cancelEditing();
    EXPECT_EQ(grid.cellText(0, 0), QStringLiteral("0001"));
}

TEST_F(ListGridWidgetTest, CheckBoxesToggleWithSpaceAndClick)
{
    grid.setResultSet(staff(3));
    QSignalSpy edited(&grid, &ListGrid::cellEdited);
    moveTo(1, 4);
    // Space in a read-only grid leaves the value unchanged.
    QTest::keyClick(grid.viewport(), Qt::Key_Space);
    EXPECT_FALSE(grid.cellValue(1, 4).toYesNo()) << "a read-only list does not toggle";

    grid.setEditable(true);
    moveTo(1, 4);
    // Space toggles row 1 from no to yes and reports one edit; the click below toggles it back and
    // reports a second.
    QTest::keyClick(grid.viewport(), Qt::Key_Space);
    EXPECT_TRUE(grid.cellValue(1, 4).toYesNo());
    EXPECT_EQ(edited.count(), 1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(1, 4));
    EXPECT_FALSE(grid.cellValue(1, 4).toYesNo());
    EXPECT_EQ(edited.count(), 2);

    bool cancel = true;
    // Cancelling in beforeEdit stops both the toggle and its report.
    QObject::connect(&grid, &ListGrid::beforeEdit, [&](int, int, bool *c) { *c = cancel; });
    QTest::keyClick(grid.viewport(), Qt::Key_Space);
    EXPECT_FALSE(grid.cellValue(1, 4).toYesNo());
    EXPECT_EQ(edited.count(), 2);
}

TEST_F(ListGridWidgetTest, AColumnThatEditsOnEntryOpensItsEditorWithTheTextSelected)
{
    grid.setResultSet(staff(3));
    grid.setEditable(true);
    // Column 1 edits on entry, so moving into it opens the editor without any key being typed.
    grid.setColumnEditsOnEntry(1, true);
    moveTo(0, 0);
    EXPECT_FALSE(grid.isEditing());
    QTest::keyClick(grid.viewport(), Qt::Key_Right);
    ASSERT_TRUE(grid.isEditing());
    QLineEdit *editor = openLineEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->selectedText(), QStringLiteral("员工1"));
    // Typing replaces the whole text.
    QTest::keyClicks(editor, QStringLiteral("X"));
    EXPECT_TRUE(grid.finishEditing());
    EXPECT_EQ(grid.cellText(0, 1), QStringLiteral("X"));
}

TEST_F(ListGridWidgetTest, DateAndChoiceEditorsFitTheirColumns)
{
    grid.setResultSet(staff(2));
    grid.setEditable(true);
    // With these choices, the editor for column 1 is a combo box that accepts no free text, as
    // checked below.
    grid.gridModel()->setColumnChoices(1, {QStringLiteral("甲"), QStringLiteral("乙")}, true);

    moveTo(0, 1);
    ASSERT_TRUE(grid.editCurrentCell());
    auto *combo = qobject_cast<QComboBox *>(grid.indexWidget(grid.currentIndex()));
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    combo->setCurrentIndex(combo->findText(QStringLiteral("乙")));
    EXPECT_TRUE(grid.finishEditing());
    EXPECT_EQ(grid.cellText(0, 1), QStringLiteral("乙"));

    moveTo(0, 3);
    ASSERT_TRUE(grid.editCurrentCell());
    QLineEdit *date = openLineEditor();
    ASSERT_NE(date, nullptr);
    // The date editor shows the cell's date as yyyy-MM-dd.
    EXPECT_EQ(date->text(), QStringLiteral("2020-01-01"));
    // February 30 is no date and is refused; 2024-2-29 is a leap day, so it is accepted and then
    // shown with its month padded.
    date->setText(QStringLiteral("2024-2-30"));
    EXPECT_FALSE(grid.finishEditing());
    date->setText(QStringLiteral("2024-2-29"));
    EXPECT_TRUE(grid.finishEditing());
    EXPECT_EQ(grid.cellText(0, 3), QStringLiteral("2024-02-29"));
    EXPECT_EQ(grid.cellValue(0, 3), Value(QDate(2024, 2, 29)));
}

TEST_F(ListGridWidgetTest, TypingIntoAnEmptyEditableGridIsReported)
{
    grid.setResultSet(staff(0));
    grid.setEditable(true);
    QSignalSpy wanted(&grid, &ListGrid::editWithoutRows);
    // The handler adds a row in answer, so the key ends with one row and row 0 current.
    QObject::connect(&grid, &ListGrid::editWithoutRows, [&] { grid.addRow(); });
    // The key goes to the grid itself while it has no rows.
    QTest::keyClick(&grid, Qt::Key_A);
    EXPECT_EQ(wanted.count(), 1);
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.currentRowIndex(), 0);
}

TEST_F(ListGridWidgetTest, KeysAreReportedBeforeTheGridActsOnThem)
{
    grid.setResultSet(staff(3));
    grid.setEditable(true);
    // The grid is editable and the model is not; the keyPressed handler switches the model on
    // before the grid acts on the key, so B starts an edit.
    grid.gridModel()->setEditable(false);
    // The salary dialog switches editing on as a key arrives.
    QObject::connect(&grid, &ListGrid::keyPressed, [&](int, Qt::KeyboardModifiers) { grid.gridModel()->setEditable(true); });
    moveTo(0, 1);
    QTest::keyClick(grid.viewport(), Qt::Key_B);
    EXPECT_TRUE(grid.isEditing());
}

TEST_F(ListGridWidgetTest, HighlightColoursCanBeReadAndSet)
{
    const ListGrid::HighlightColors before = grid.highlightColors();
    // The default highlight background and foreground differ.
    EXPECT_NE(before.background, before.foreground);
    grid.setHighlightColors({Qt::white, Qt::black});
    EXPECT_EQ(grid.highlightColors().background, QColor(Qt::white));
    // The background is applied to the inactive palette's highlight role.
    EXPECT_EQ(grid.palette().color(QPalette::Inactive, QPalette::Highlight), QColor(Qt::white));
    grid.setHighlightColors(before);
    EXPECT_EQ(grid.highlightColors().background, before.background);
}

TEST_F(ListGridWidgetTest, SavingAfterAnEditKeepsTheCurrentCell)
{
    // Uses a real installed database holding three user rows.
    test::TestInstallation inst;
    auto db = inst.connect();
    for (const char *name : {"a", "b", "c"})
        test::UserRow(QString::fromLatin1(name)).insert(*db);
    // Sets the table to save into, with the other two parts left empty.
    grid.gridModel()->setSaveTarget({QStringLiteral("用户管理"), {}, {}});
    // Selects the rows with their row identity first so that saveAll can find each one; code-point
    // order puts a, b and c at rows 0 to 2, so row 2 is c.
    grid.setResultSet(db->selectWithRowIds(
        Query(QStringLiteral("SELECT %1, 用户名, 工资修改权 FROM 用户管理 WHERE 用户名 <> '系统管理员' ORDER BY %2")
                  .arg(db->dialect().rowIdentity(QStringLiteral("用户管理")),
                       test::codePointOrder(*db, QStringLiteral("用户名"))))));
    grid.setEditable(true);
    moveTo(2, 1);
    // Space on row 2 toggles the cell whose saved value the last check reads for c.
    QTest::keyClick(grid.viewport(), Qt::Key_Space);
    grid.gridModel()->saveAll(*db);
    // Saving must leave the current index where it was.
    EXPECT_EQ(grid.currentIndex(), grid.gridModel()->index(2, 1));
    EXPECT_EQ(db->scalar(Query("SELECT 工资修改权 FROM 用户管理 WHERE 用户名 = 'c'")).toInteger(), 1);
}

TEST_F(ListGridWidgetTest, AnExportSeesTheShownColumnsAndTexts)
{
    grid.setResultSet(staff(2));
    grid.setColumnHidden(2, true);
    // The grid reports a row header column whose caption and row text are both empty.
    EXPECT_TRUE(grid.hasRowHeaderColumn());
    EXPECT_EQ(grid.rowHeaderCaption(), QString());
    EXPECT_EQ(grid.rowHeaderText(0), QString());
    QStringList captions, first;
    for (int c : grid.visibleColumns()) {
        captions << grid.headerCaption(c);
        first << grid.cellText(0, c);
    }
    // The salary column is hidden, so four captions remain, in column order.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("员工编号"), QStringLiteral("姓名"), QStringLiteral("进本单位日期"), QStringLiteral("是否转正")}));
    // The texts are those shown on screen: the date formatted and the yes/no value as a word.
    EXPECT_EQ(first, (QStringList{QStringLiteral("0001"), QStringLiteral("员工1"), QStringLiteral("2020-01-01"), QStringLiteral("是")}));
}

namespace {

// `rows` employees whose name at row `longAt` is far longer than the others.
data::ResultSet staffWithLongName(int rows, int longAt)
{
    // Two text columns, of which only column 1 varies in width.
    data::ResultSetBuilder b({{QStringLiteral("员工编号"), Kind::Text, {}, {}},
                              {QStringLiteral("姓名"), Kind::Text, {}, {}}});
    for (int i = 0; i < rows; ++i) {
        b.addText(QString::number(i));
        // A longAt of -1 matches no row, so every name is short.
        b.addText(i == longAt ? QStringLiteral("欧阳长长长长长长名字") : QStringLiteral("张三"));
        b.endRow();
    }
    return b.take();
}

// Runs ten rounds of pending events so that deferred measuring and resizing can finish.
void settle()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// The first rows size the columns before the first screen; a longer text
// further down widens its column right after, unless the width was set since.
TEST(ListGridFitting, ALongTextFarDownWidensItsColumnAfterTheFirstScreen)
{
    // Measures column 1 of a fresh grid after loading and settling; with 10 rows, the long name in
    // row 0 or none gives the long and short widths.
    const auto nameWidth = [](int rows, int longAt) {
        ListGrid g;
        g.setResultSet(staffWithLongName(rows, longAt));
        settle();
        return g.horizontalHeader()->sectionSize(1);
    };
    const int shortWidth = nameWidth(10, -1);
    const int longWidth = nameWidth(10, 0);
    ASSERT_GT(longWidth, shortWidth);

    struct Case {
        const char *name;
        int longAt;
        bool widthSetByWindow;
        int atFirst, after;
    };
    // Row 5 counts among the first rows and row 2500 does not; a width set by hand to shortWidth +
    // 7 must survive the later measuring.
    const Case cases[] = {
        {"long name in the first rows", 5, false, longWidth, longWidth},
        {"long name far down", 2500, false, shortWidth, longWidth},
        {"long name far down, width set by the window", 2500, true, shortWidth, shortWidth + 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ListGrid g;
        g.setResultSet(staffWithLongName(3000, c.longAt));
        // The width straight after setResultSet, before any event has run.
        EXPECT_EQ(g.horizontalHeader()->sectionSize(1), c.atFirst);
        if (c.widthSetByWindow)
            g.horizontalHeader()->resizeSection(1, shortWidth + 7);
        settle();
        EXPECT_EQ(g.horizontalHeader()->sectionSize(1), c.after);
    }

    // A new list drops the measuring of the rows of the one before.
    ListGrid g;
    g.setResultSet(staffWithLongName(3000, 2500));
    // Fitting the first list sets measuring of its long row in motion; the second list must drop
    // that work and end with the short width.
    g.fitColumnsToContents();
    g.setResultSet(staffWithLongName(3000, -1));
    g.fitColumnsToContents();
    settle();
    EXPECT_EQ(g.horizontalHeader()->sectionSize(1), shortWidth);
}
