/*
 * Tests FieldBinder, which ties widgets on a form to the columns of a Row. Each bind call places a
 * widget named after its column with a txt or chk prefix. read fills those widgets without
 * emitting edited, and values returns either every bound column or, with Which::Changed, only
 * those edited since the read. Read-only and masked columns are left out of values. A wrong amount
 * or date makes values return nothing after showing a message. The fixture's form holds one field
 * of each kind, and ui and inst are reached through WindowTest.
 */
#include "forms/ui/field_binder.h"
#include "forms/ui/field_widgets.h"
#include "shell/app_context.h"
#include "shell/ui/date_box.h"
#include "support/window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace pelora;
using data::Value;
using forms::FieldBinder;
using forms::Row;

namespace {

// A form with one field of each kind, as a dialog or the record window makes it.
class FieldBinderTest : public test::WindowTest {
protected:
    // Shows the form with its fields, so that a field can take the focus.
    void showForm()
    {
        // The window must be active before setFocus or hasFocus means anything, so the tests that
        // type keys or check focus call this first.
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    void bind(FieldBinder &b)
    {
        // Binds one field of each kind. 年龄 is read-only and 状态 is a list passed false. 基本工资 and
        // 工资级别 pass true and are masked when amounts are hidden, while 工资待遇 stays in clear.
        b.text(&form, u"姓名"_qs);
        b.readOnly(&form, u"年龄"_qs);
        b.date(&form, u"出生日期"_qs);
        b.list(&form, u"性别"_qs);
        b.list(&form, u"状态"_qs, false);
        b.yesNo(&form, u"是否转正"_qs);
        b.check(&form, u"核算"_qs, u"参与工资核算"_qs);
        b.amount(&form, u"基本工资"_qs, forms::AmountRule::Number, true);
        b.amount(&form, u"工资级别"_qs, forms::AmountRule::Text, true);
        b.amount(&form, u"工资待遇"_qs, forms::AmountRule::LeadingNumber);
    }
    template <class T = QLineEdit>
    T *field(const char16_t *name)
    {
        // Looks the widget up by object name. A missing widget is recorded as a failure and
        // returned as nullptr.
        T *f = form.findChild<T *>(QString::fromUtf16(name));
        EXPECT_NE(f, nullptr) << QString::fromUtf16(name).toStdString();
        return f;
    }
    static Row record()
    {
        // A full record with a value for every field. 工资待遇 is null, and its leading-number box
        // shows it as 0.
        return {{u"姓名"_qs, u"张三"_qs},        {u"年龄"_qs, 35},           {u"出生日期"_qs, QDate(1970, 12, 31)},
                {u"性别"_qs, u"男"_qs},          {u"状态"_qs, u"借调"_qs},   {u"是否转正"_qs, false},
                {u"核算"_qs, true},              {u"基本工资"_qs, 3500.0},   {u"工资级别"_qs, u"B3"_qs},
                {u"工资待遇"_qs, Value()}};
    }

    QWidget form;
};

TEST_F(FieldBinderTest, ShowsARowAndGivesItBack)
{
    FieldBinder b;
    // With amounts visible, every amount is shown and written in clear.
    b.setAmountsVisible(true);
    bind(b);
    QSignalSpy edited(&b, &FieldBinder::edited);
    b.read(record());
    // Reading emits no edited and leaves no changed columns. A value the list lacks, such as 借调,
    // is still shown, and the false yes/no shows as 否.
    EXPECT_EQ(edited.count(), 0) << "reading is no edit";
    EXPECT_EQ(field(u"txt姓名")->text(), u"张三"_qs);
    EXPECT_EQ(field(u"txt年龄")->text(), u"35"_qs);
    EXPECT_TRUE(field(u"txt年龄")->isReadOnly());
    EXPECT_EQ(field(u"txt出生日期")->text(), u"1970-12-31"_qs);
    EXPECT_EQ(field<QComboBox>(u"txt性别")->itemText(0), u"男"_qs) << "the fixed list of the column";
    EXPECT_EQ(field<QComboBox>(u"txt状态")->currentText(), u"借调"_qs) << "a value the list lacks is shown";
    EXPECT_EQ(field<QComboBox>(u"txt是否转正")->currentText(), u"否"_qs);
    EXPECT_TRUE(field<QCheckBox>(u"chk核算")->isChecked());
    EXPECT_EQ(field(u"txt基本工资")->text(), u"3500"_qs);
    EXPECT_EQ(field(u"txt工资待遇")->text(), u"0"_qs) << "a leading-number amount shows a number";
    EXPECT_TRUE(b.changedColumns().isEmpty());

    // Written back as read: texts, dates, yes/no, check and amounts in their kinds.
    const std::optional<Row> all = b.values();
    ASSERT_TRUE(all);
    // Each writable column comes back in its kind: a Number amount as a double, a Text amount as
    // text, and the null leading-number amount as 0.0, because its box shows 0.
    EXPECT_EQ(all->count(u"年龄"_qs), 0u) << "read-only fields are never written";
    EXPECT_EQ(forms::valueOf(*all, u"出生日期"_qs), Value(QDate(1970, 12, 31)));
    EXPECT_EQ(forms::valueOf(*all, u"是否转正"_qs), Value(false));
    EXPECT_EQ(forms::valueOf(*all, u"核算"_qs), Value(true));
    EXPECT_EQ(forms::valueOf(*all, u"基本工资"_qs), Value(3500.0));
    EXPECT_EQ(forms::valueOf(*all, u"工资级别"_qs), Value(u"B3"_qs));
    EXPECT_EQ(forms::valueOf(*all, u"工资待遇"_qs), Value(0.0));
    EXPECT_TRUE(b.values(FieldBinder::Which::Changed)->empty());
}

// A long address or e-mail read into a narrow box shows its beginning, in
// every kind of box the binder fills with text.
TEST_F(FieldBinderTest, LongTextsShowTheirStart)
{
    FieldBinder b;
    b.setAmountsVisible(true);
    bind(b);
    // After read, each box's cursor must be at 0, so a text wider than the box shows its start.
    // The large amount checks the same for a number box.
    const QString longText = u"北京市海淀区中关村南大街二十七号院三号楼五单元一千二百零一室"_qs;
    Row row = record();
    row[u"姓名"_qs] = longText;
    row[u"年龄"_qs] = longText;
    row[u"工资级别"_qs] = longText;
    row[u"工资待遇"_qs] = 123456789012.0;
    b.read(row);
    for (const char16_t *name : {u"txt姓名", u"txt年龄", u"txt工资级别", u"txt工资待遇"}) {
        QLineEdit *box = field(name);
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->text().isEmpty()) << QString::fromUtf16(name).toStdString();
        EXPECT_EQ(box->cursorPosition(), 0) << QString::fromUtf16(name).toStdString();
    }
}

TEST_F(FieldBinderTest, TellsWhatThePersonChanged)
{
    FieldBinder b;
    b.setAmountsVisible(true);
    bind(b);
    b.read(record());
    // The spy is made after read, so only the edits below count. The name is cleared by a key
    // press, the date by setText and the check box by a click.
    QSignalSpy edited(&b, &FieldBinder::edited);
    QLineEdit *name = field(u"txt姓名");
    name->setFocus();
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Delete);
    field(u"txt出生日期")->setText(QString());
    field<QCheckBox>(u"chk核算")->click();
    ASSERT_GE(edited.count(), 2);
    EXPECT_EQ(edited.first().first().toString(), u"姓名"_qs);

    // Each of the three edits marks its column, and only those columns come back through
    // Which::Changed. An emptied text or date is null, unless setEmptyTextsKept(true) is set,
    // after which the empty text is kept.
    EXPECT_EQ(b.changedColumns(), (QStringList{u"姓名"_qs, u"出生日期"_qs, u"核算"_qs}));
    const std::optional<Row> changed = b.values(FieldBinder::Which::Changed);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->size(), 3u);
    EXPECT_TRUE(forms::valueOf(*changed, u"姓名"_qs).isNull()) << "an empty text is null";
    EXPECT_TRUE(forms::valueOf(*changed, u"出生日期"_qs).isNull());
    EXPECT_EQ(forms::valueOf(*changed, u"核算"_qs), Value(false));

    b.setEmptyTextsKept(true);
    EXPECT_EQ(forms::valueOf(*b.values(), u"姓名"_qs), Value(QString(u""_qs)));
}

// A remark of several lines: read whole, its typing told, given back with its
// line breaks, empty as null; the tab key leaves it.
TEST_F(FieldBinderTest, MultiLineTextsKeepTheirLines)
{
    FieldBinder b;
    // multiLine makes a plain-text box named txt备注, on which Tab moves the focus rather than
    // inserting a tab.
    QPlainTextEdit *remark = b.multiLine(&form, u"备注"_qs);
    EXPECT_EQ(remark->objectName(), u"txt备注"_qs);
    EXPECT_TRUE(remark->tabChangesFocus());
    QSignalSpy edited(&b, &FieldBinder::edited);
    b.read(Row{{u"备注"_qs, u"第一行\n第二行"_qs}});
    EXPECT_EQ(edited.count(), 0) << "reading is no edit";
    EXPECT_EQ(remark->toPlainText(), u"第一行\n第二行"_qs);
    EXPECT_TRUE(b.changedColumns().isEmpty());

    showForm();
    remark->setFocus();
    remark->moveCursor(QTextCursor::End);
    // Typing at the end emits edited and marks the remark changed. The value keeps its line break,
    // and a cleared box gives null.
    QTest::keyClicks(remark, u"ok"_qs);
    EXPECT_GE(edited.count(), 1);
    EXPECT_EQ(b.changedColumns(), QStringList{u"备注"_qs});
    EXPECT_EQ(forms::valueOf(*b.values(), u"备注"_qs), Value(u"第一行\n第二行ok"_qs));

    remark->clear();
    EXPECT_TRUE(forms::valueOf(*b.values(), u"备注"_qs).isNull());
}

TEST_F(FieldBinderTest, MaskedAmountsAreLockedAndNeverWritten)
{
    FieldBinder b;
    // With amounts hidden, the masked amounts show stars and are read-only, while 工资待遇 stays in
    // clear and editable.
    b.setAmountsVisible(false);
    bind(b);
    b.read(record());
    EXPECT_EQ(field(u"txt基本工资")->text(), u"****"_qs);
    EXPECT_EQ(field(u"txt工资级别")->text(), u"**"_qs);
    EXPECT_EQ(field(u"txt工资待遇")->text(), u"0"_qs) << "unmasked amounts stay in clear";
    EXPECT_TRUE(field(u"txt基本工资")->isReadOnly());
    EXPECT_FALSE(field(u"txt工资待遇")->isReadOnly());
    EXPECT_TRUE(b.isHidden(u"基本工资"_qs));
    EXPECT_FALSE(b.isHidden(u"工资待遇"_qs));
    EXPECT_TRUE(b.values(FieldBinder::Which::Changed)->empty());

    // Whatever reaches a masked box (unlocked by its window, set by a
    // program), the amount a user may not see is not written.
    field(u"txt基本工资")->setReadOnly(false);
    field(u"txt基本工资")->setText(u"4000"_qs);
    field(u"txt工资级别")->setText(u"A1"_qs);
    field(u"txt工资待遇")->setText(u"12"_qs);
    EXPECT_EQ(b.changedColumns(), QStringList{u"工资待遇"_qs});
    const std::optional<Row> changed = b.values(FieldBinder::Which::Changed);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->size(), 1u);
    EXPECT_EQ(forms::valueOf(*changed, u"工资待遇"_qs), Value(12.0));
    EXPECT_EQ(b.values()->count(u"基本工资"_qs), 0u);

    // Shown in clear, the same fields are written.
    FieldBinder clear;
    clear.setAmountsVisible(true);
    QWidget other;
    clear.amount(&other, u"基本工资"_qs, forms::AmountRule::Number, true);
    clear.read(record());
    other.findChild<QLineEdit *>(u"txt基本工资"_qs)->setText(u"4000"_qs);
    EXPECT_EQ(forms::valueOf(*clear.values(FieldBinder::Which::Changed), u"基本工资"_qs), Value(4000.0));
}

TEST_F(FieldBinderTest, RefusesAWrongAmountOrDate)
{
    FieldBinder b;
    b.setAmountsVisible(true);
    bind(b);
    b.read(record());
    showForm();
    // A non-numeric amount makes values return nothing, shows one message quoting the text and
    // moves the focus to the box. The focus check needs the form shown earlier.
    field(u"txt基本工资")->setText(u"三千"_qs);
    EXPECT_FALSE(b.values());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, u"“三千”不是有效的金额，请输入数字。"_qs);
    EXPECT_TRUE(field(u"txt基本工资")->hasFocus()) << "the refused amount takes the focus";

    ui.clear();
    field(u"txt基本工资")->setText(u"3000"_qs);
    // With the amount valid again, an impossible date fails checkDates and Which::Changed values
    // alike, with a message about an invalid date.
    field(u"txt出生日期")->setText(u"1970-02-30"_qs);
    EXPECT_FALSE(b.checkDates());
    EXPECT_FALSE(b.values(FieldBinder::Which::Changed));
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_TRUE(ui.messages[0].text.contains(u"不是有效的日期"_qs));
}

TEST_F(FieldBinderTest, ListsTakeTheirCodeTables)
{
    FieldBinder b;
    // 与本人关系 has 16 fixed choices at once, while 民族 stays empty until fillChoices reads 民族表 ordered
    // by 编码. 婚姻状况, passed false, starts with an empty item.
    QComboBox *nation = b.list(&form, u"民族"_qs);
    QComboBox *relation = b.list(&form, u"与本人关系"_qs);
    QComboBox *marriage = b.list(&form, u"婚姻状况"_qs, false);
    EXPECT_EQ(relation->count(), 16);
    EXPECT_EQ(relation->itemText(0), u"丈夫"_qs);
    EXPECT_EQ(relation->itemText(15), u"妹妹"_qs);
    EXPECT_TRUE(relation->currentText().isEmpty()) << "an editable list starts empty";
    EXPECT_EQ(marriage->itemText(0), QString()) << "婚姻状况 may be left empty";
    EXPECT_EQ(nation->count(), 0);
    // fillChoices leaves the fixed list at 16 items and shows no message when it succeeds.
    EXPECT_TRUE(b.fillChoices());
    const QStringList codes = inst.connect()->select(data::Query("SELECT 民族 FROM 民族表 ORDER BY 编码")).columnTexts(0);
    ASSERT_FALSE(codes.isEmpty());
    ASSERT_EQ(nation->count(), codes.size());
    EXPECT_EQ(nation->itemText(0), codes.first());
    EXPECT_EQ(relation->count(), 16) << "a fixed list is not filled again";
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
