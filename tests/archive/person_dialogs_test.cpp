/*
 * Drives the family-member and work-history edit dialogs through their widgets, which are found by
 * object name, and checks what each OK press leaves in the database. Each test builds a dialog on
 * a new or existing row target of employee 000001, fills line edits and the relation combo,
 * triggers toolbar buttons by caption, then queries the tables with plain SQL. The fixture's
 * ui.messages collects the messages the dialogs show, which lets a test assert that a bad date or
 * a database refusal is told once and the dialog keeps its input.
 */
#include "archive/person_record.h"
#include "archive/ui/dlgAddfamilymember.h"
#include "archive/ui/dlgCareer.h"
#include "data/connection.h"
#include "forms/row_store.h"
#include "shell/app_context.h"
#include "shell/ui/date_box.h"
#include "support/scripted_interaction.h"

#include "person_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace pelora;
using archive::dlgAddfamilymember;
using archive::dlgCareer;

namespace {

class PersonDialogsTest : public test::PersonFixture {
protected:
    // A missing widget is a non-fatal failure that names it, and null is then returned, so only
    // names the dialog has should be passed here.
    static QLineEdit *box(const QWidget &d, const char16_t *name)
    {
        auto *b = d.findChild<QLineEdit *>(QString::fromUtf16(name));
        EXPECT_NE(b, nullptr) << QString::fromUtf16(name).toStdString();
        return b;
    }
    // The caption must match the button text exactly, including the two spaces inside the captions
    // used below.
    static void press(forms::RowDialog &d, const char16_t *caption)
    {
        d.toolButton(QString::fromUtf16(caption))->trigger();
    }
    // A new row of the employee 000001, or his row with the id.
    static forms::RowTarget fresh() { return forms::RowTarget::newRow(u"000001"_qs); }
    static forms::RowTarget existing(qint64 id) { return forms::RowTarget::existing(u"000001"_qs, id); }
    // Reads through a new connection from the installation, so the check sees what the dialog
    // committed rather than any state it holds.
    data::ResultSet rows(const char *sql) { return inst.connect()->select(data::Query(sql)); }
};

TEST_F(PersonDialogsTest, FamilyMemberNewAndModified)
{
    // Carries the id of the row the first block inserts into the later blocks that reopen it.
    qint64 id = 0;
    {
        // Each block ends the dialog's life before the next one opens on the same row.
        dlgAddfamilymember d(fresh());
        EXPECT_EQ(d.windowTitle(), u"[家庭成员 社会关系] 维护"_qs);
        auto *relation = d.findChild<QComboBox *>(u"txt与本人关系"_qs);
        // The combo comes with 16 ready relations yet starts with no current text, so a relation
        // is never chosen for the user.
        EXPECT_EQ(relation->count(), 16);
        EXPECT_EQ(relation->itemText(0), u"丈夫"_qs);
        EXPECT_TRUE(relation->currentText().isEmpty());
        box(d, u"txt成员姓名")->setText(u"赵一"_qs);
        // The combo is editable; a relation typed instead of picked is stored as typed, as column
        // 3 shows below.
        relation->setEditText(u"表哥"_qs);
        box(d, u"txt联系电话")->setText(u"555"_qs);
        press(d, u"确  定");
        EXPECT_EQ(d.result(), QDialog::Accepted);
        // The checks below read these columns by position: 0 id, 1 employee number, 3 relation, 4
        // birth date, 5 work unit, 6 phone.
        const data::ResultSet r =
            rows("SELECT id, 员工编号, 成员姓名, 与本人关系, 出生日期_, 工作单位, 联系电话 FROM 家庭成员与社会关系表");
        ASSERT_EQ(r.rowCount(), 1);
        id = r.value(0, 0).toInteger();
        EXPECT_EQ(r.text(0, 1), u"000001"_qs);
        EXPECT_EQ(r.text(0, 3), u"表哥"_qs);
        EXPECT_TRUE(r.isNull(0, 4)) << "no birth date: null";
        EXPECT_FALSE(r.isNull(0, 5)) << "an empty text is written as an empty text";
        EXPECT_EQ(r.text(0, 6), u"555"_qs);
    }
    {
        dlgAddfamilymember d(existing(id));
        EXPECT_EQ(box(d, u"txt成员姓名")->text(), u"赵一"_qs);
        // A null birth date shows as an empty box, not as some default date.
        EXPECT_EQ(box(d, u"txt出生日期")->text(), QString());
        EXPECT_EQ(d.findChild<QComboBox *>(u"txt与本人关系"_qs)->currentText(), u"表哥"_qs);
        // An unpadded date is accepted here and shows padded, as 1950-02-03, when the row is
        // opened again below.
        box(d, u"txt出生日期")->setText(u"1950-2-3"_qs);
        box(d, u"txt工作单位")->setText(u"农场"_qs);
        press(d, u"确  定");
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    // Reading back through the row store checks that the dialog and readRow agree that 出生日期_ holds
    // a date.
    std::optional<forms::Row> m = forms::readRow(*inst.connect(), archive::familyMembers(), id);
    EXPECT_EQ(forms::valueOf(*m, u"出生日期_"_qs).toDate(), QDate(1950, 2, 3));
    EXPECT_EQ(forms::valueOf(*m, u"工作单位"_qs), data::Value(u"农场"_qs));
    {
        dlgAddfamilymember d(existing(id));
        EXPECT_EQ(box(d, u"txt出生日期")->text(), u"1950-02-03"_qs);
        // Clearing the date of an existing row turns the stored value back to null.
        box(d, u"txt出生日期")->clear();
        press(d, u"确  定");
    }
    EXPECT_TRUE(forms::valueOf(*forms::readRow(*inst.connect(), archive::familyMembers(), id), u"出生日期_"_qs).isNull());
    // All three saves updated one row in place; none added a second.
    EXPECT_EQ(rows("SELECT id FROM 家庭成员与社会关系表").rowCount(), 1);
    // None of the three saves showed a message.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PersonDialogsTest, WorkHistoryPayAndDates)
{
    // The cases show the pay rule: a leading number is kept even with a unit after it, a decimal
    // is kept, while an empty box or text before the digits stores 0.
    const struct {
        const char16_t *pay;
        double stored;
    } pays[] = {{u"3000元", 3000}, {u"", 0}, {u"约2500", 0}, {u"1800.5", 1800.5}};
    for (const auto &p : pays) {
        SCOPED_TRACE(QString::fromUtf16(p.pay).toStdString());
        // Cleared on every pass, so the single-row checks see only this pass's row.
        inst.connect()->execute(data::Query("DELETE FROM 工作经历表"));
        dlgCareer d(fresh());
        EXPECT_EQ(d.windowTitle(), u"工作历程维护"_qs);
        box(d, u"txt起始日期")->setText(u"1990-07-01"_qs);
        box(d, u"txt工资待遇")->setText(QString::fromUtf16(p.pay));
        press(d, u"确  定");
        const data::ResultSet r = rows("SELECT 工资待遇, 起始日期, 终止日期 FROM 工作经历表");
        ASSERT_EQ(r.rowCount(), 1);
        EXPECT_EQ(r.value(0, 0).toNumber(), p.stored);
        EXPECT_EQ(r.text(0, 1), u"1990-07-01"_qs);
        // An end date left empty is stored as null.
        EXPECT_TRUE(r.isNull(0, 2));
    }

    // Modifying: both dates emptied store null in both; the pay shows as a number.
    const qint64 id = rows("SELECT id FROM 工作经历表").value(0, 0).toInteger();
    // Without a WHERE clause this sets every row, and the loop left exactly one.
    inst.connect()->execute(data::Query("UPDATE 工作经历表 SET 终止日期 = '1995-01-31', 工资待遇 = 3000"));
    {
        dlgCareer d(existing(id));
        EXPECT_EQ(box(d, u"txt终止日期")->text(), u"1995-01-31"_qs);
        // A whole amount shows with no decimals, right-aligned as the next check asserts.
        EXPECT_EQ(box(d, u"txt工资待遇")->text(), u"3000"_qs);
        EXPECT_EQ(box(d, u"txt工资待遇")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        box(d, u"txt起始日期")->clear();
        box(d, u"txt终止日期")->clear();
        box(d, u"txt离职原因")->setText(u"考研"_qs);
        press(d, u"确  定");
    }
    const data::ResultSet r = rows("SELECT 起始日期, 终止日期, 离职原因 FROM 工作经历表");
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_TRUE(r.isNull(0, 0));
    EXPECT_TRUE(r.isNull(0, 1));
    EXPECT_EQ(r.text(0, 2), u"考研"_qs);
}

TEST_F(PersonDialogsTest, ABadDateKeepsTheDialogOpenAndCancelWritesNothing)
{
    {
        dlgCareer d(fresh());
        box(d, u"txt服务机构")->setText(u"机械厂"_qs);
        // February has no 30th day, so the dialog must refuse this date.
        box(d, u"txt终止日期")->setText(u"1995-02-30"_qs);
        press(d, u"确  定");
        // The refusal leaves the dialog open with one message and with everything typed still in
        // place.
        EXPECT_NE(d.result(), QDialog::Accepted);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.messages[0].text.contains(u"不是有效的日期"_qs));
        EXPECT_EQ(box(d, u"txt服务机构")->text(), u"机械厂"_qs);
        // Cancel after a refused OK rejects the dialog and writes nothing.
        press(d, u"取  消");
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    {
        dlgAddfamilymember d(fresh());
        box(d, u"txt成员姓名")->setText(u"孙二"_qs);
        // Cancel on the family dialog discards the typed name.
        press(d, u"取  消");
    }
    EXPECT_EQ(rows("SELECT id FROM 工作经历表").rowCount(), 0);
    EXPECT_EQ(rows("SELECT id FROM 家庭成员与社会关系表").rowCount(), 0);
}

TEST_F(PersonDialogsTest, ADatabaseErrorIsToldAndTheDialogStays)
{
    // An employee who is not in the archive: the database refuses the row.
    dlgAddfamilymember d(forms::RowTarget::newRow(u"999999"_qs));
    box(d, u"txt成员姓名")->setText(u"钱三"_qs);
    press(d, u"确  定");
    EXPECT_NE(d.result(), QDialog::Accepted);
    ASSERT_EQ(ui.messages.size(), 1u);
    // Only checks that some text is told, not its wording.
    EXPECT_FALSE(ui.messages[0].text.isEmpty());
    EXPECT_EQ(box(d, u"txt成员姓名")->text(), u"钱三"_qs);
    EXPECT_EQ(rows("SELECT id FROM 家庭成员与社会关系表").rowCount(), 0);
}

} // namespace
