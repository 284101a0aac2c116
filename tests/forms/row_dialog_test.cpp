/*
 * Exercises RowDialog through a small subclass that places three fields on a grid and adds its own
 * list, and records the order in which its check, store and stored hooks run. The tests cover the
 * tool bar built from a DialogFrame's buttons, the confirm sequence, what a refused check leaves
 * behind, the label buddies and grid cells set by place, and which focused widgets let Return
 * save.
 */
#include "forms/ui/field_widgets.h"
#include "forms/ui/row_dialog.h"
#include "shell/ui/date_box.h"
#include "shell/ui/tool_bar.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <tuple>

using namespace pelora;
using forms::ButtonRole;
using forms::DialogFrame;
using forms::Row;

namespace {

// A dialog on the kit with fields on a grid, a list of its own below them and
// its save steps recorded.
class NoteDialog : public forms::RowDialog {
public:
    // The target is a new row for employee number 000001, and a null parent is passed as the first
    // argument.
    explicit NoteDialog(DialogFrame frame = {})
        : RowDialog(nullptr, "dlgNote", u"备忘"_qs, forms::RowTarget::newRow(u"000001"_qs), nullptr, std::move(frame))
    {
        name = fields().text(this, u"名称"_qs);
        day = fields().date(this, u"日期"_qs);
        note = fields().multiLine(this, u"说明"_qs);
        // place puts the label in the given column and the field one column to its right, spanning
        // the last argument's number of columns (one when it is left out), as the buddy test
        // checks.
        place(u"名称"_qs, name, 0, 0);
        place(u"日期"_qs, day, 0, 2);
        place(u"说明"_qs, note, 1, 0, 3);
        people = new QListWidget(this);
        people->addItems({u"张三"_qs, u"李四"_qs});
        body()->addWidget(people);
        // finishLayout is called only after every widget, including the list added straight to
        // body(), is in place.
        finishLayout();
    }

    QLineEdit *name;
    shell::DateBox *day;
    QPlainTextEdit *note;
    QListWidget *people;
    // steps records each hook call in order, so a test can tell whether a refused check stopped
    // the save.
    QStringList steps;
    bool refuse = false;
    Row written;

protected:
    // Returning false is how the dialog sees a refusal; the test then expects neither store nor
    // stored to run.
    bool check(const Row &) override
    {
        steps << u"check"_qs;
        return !refuse;
    }
    bool store(data::Connection &, const Row &values) override
    {
        steps << u"store"_qs;
        // Keeps the row the dialog gathered from its fields, so a test can read what would have
        // been written.
        written = values;
        return true;
    }
    void stored() override { steps << u"stored"_qs; }
};

QStringList captions(const QToolBar *bar)
{
    QStringList out;
    for (const QAction *a : bar->actions())
        out << a->text();
    return out;
}

class RowDialogTest : public test::WindowTest {};

TEST_F(RowDialogTest, ButtonsAreTheOnesDescribed)
{
    NoteDialog standard;
    EXPECT_EQ(captions(standard.toolBar()), (QStringList{u"确  定"_qs, u"取  消"_qs}));

    // A custom button runs only its own callback: it neither saves nor closes, so steps stay empty
    // and result stays 0.
    int extra = 0;
    const DialogFrame frame{.buttons = {{u"新增确定", QStyle::SP_DialogSaveButton, ButtonRole::Save},
                                        {u"补充", QStyle::SP_FileIcon, ButtonRole::Custom, [&] { ++extra; }},
                                        {u"取消返回", QStyle::SP_DialogCancelButton, ButtonRole::Cancel}}};
    NoteDialog own(frame);
    EXPECT_EQ(captions(own.toolBar()), (QStringList{u"新增确定"_qs, u"补充"_qs, u"取消返回"_qs}));

    own.toolButton(u"补充"_qs)->trigger();
    EXPECT_EQ(extra, 1);
    EXPECT_TRUE(own.steps.isEmpty());
    EXPECT_EQ(own.result(), 0);

    own.name->setText(u"年检"_qs);
    own.toolButton(u"新增确定"_qs)->trigger();
    EXPECT_EQ(own.steps, (QStringList{u"check"_qs, u"store"_qs, u"stored"_qs}));
    EXPECT_EQ(own.written.at(u"名称"_qs).toText(), u"年检"_qs);
    EXPECT_EQ(own.result(), QDialog::Accepted);

    // A fresh dialog is needed because the previous one has already been accepted.
    NoteDialog cancelled(frame);
    cancelled.toolButton(u"取消返回"_qs)->trigger();
    EXPECT_TRUE(cancelled.steps.isEmpty());
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
}

TEST_F(RowDialogTest, ARefusedCheckWritesNothingAndKeepsTheDialog)
{
    NoteDialog d;
    d.refuse = true;
    d.name->setText(u"年检"_qs);
    // confirm takes the same path as the save button; with check refusing, the dialog is not
    // accepted and keeps the typed text.
    d.confirm();
    EXPECT_EQ(d.steps, QStringList{u"check"_qs});
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.name->text(), u"年检"_qs);
}

TEST_F(RowDialogTest, FieldsOnTheGridHaveTheirLabelsAsBuddies)
{
    NoteDialog d;
    auto *grid = d.findChild<QGridLayout *>();
    ASSERT_NE(grid, nullptr);
    struct Case {
        const char16_t *label;
        QWidget *field;
        int row, column, span;
    };
    const Case cases[] = {
        {u"名称", d.name, 0, 0, 1},
        {u"日期", d.day, 0, 2, 1},
        {u"说明", d.note, 1, 0, 3},
    };
    // Returns the row, column and column span of a widget's grid cell; the row span is read but
    // not compared.
    const auto position = [&](QWidget *w) {
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(w), &row, &column, &rowSpan, &columnSpan);
        return std::tuple{row, column, columnSpan};
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.label).toStdString());
        QLabel *label = nullptr;
        // Labels are found by their text, since the test has no other handle on them; if several
        // match, the last one wins.
        for (QLabel *l : d.findChildren<QLabel *>())
            if (l->text() == QString::fromUtf16(c.label))
                label = l;
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->buddy(), c.field);
        EXPECT_EQ(position(label), std::tuple(c.row, c.column, 1));
        EXPECT_EQ(position(c.field), std::tuple(c.row, c.column + 1, c.span));
    }
}

// Enter saves from a field; in a list it is the list's, and a dialog without
// a save button does nothing with it.
TEST_F(RowDialogTest, EnterSavesOnlyWhereItMeansSave)
{
    const DialogFrame noSave{.buttons = {{u"补充", QStyle::SP_FileIcon, ButtonRole::Custom, [] {}},
                                         {u"关闭窗口", QStyle::SP_DialogCloseButton, ButtonRole::Cancel}}};
    struct Case {
        const char *what;
        DialogFrame frame;
        bool inList;
        bool saved;
    };
    // Return in a line edit saves through the save button, a list widget keeps the key for itself,
    // and a frame with only a custom and a cancel button has no save for Return to trigger.
    const Case cases[] = {
        {"in a field", {}, false, true},
        {"in the list", {}, true, false},
        {"without a save button", noSave, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        NoteDialog d(c.frame);
        d.show();
        d.activateWindow();
        // The window is made active first so that the focused widget receives the key click.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QWidget *target = c.inList ? static_cast<QWidget *>(d.people) : d.name;
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        EXPECT_EQ(d.steps.contains(u"store"_qs), c.saved);
        EXPECT_EQ(d.result() == QDialog::Accepted, c.saved);
    }
}

} // namespace
