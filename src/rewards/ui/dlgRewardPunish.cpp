/*
 * Adds a new reward or punishment for one employee, or edits an existing record, inside a
 * RowDialog whose fields are bound by column name through the FieldBinder. The constructor builds
 * and lays out the fields and fills the defaults; load() then reads the categories and either the
 * record or the employee's name in one database step and must succeed before the dialog is shown,
 * which showRewardDialog does. On saving, check() demands a reward date, store() inserts or
 * updates through reward_records, and stored() reports the result.
 */
#include "rewards/ui/dlgRewardPunish.h"

#include "data/dates.h"
#include "forms/field_values.h"
#include "shell/db_step.h"
#include "shell/interaction.h"
#include "shell/ui/date_box.h"
#include "shell/ui/modal.h"
#include "shell/ui/placement.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace pelora::rewards {

namespace {

// The columns of the fields.
const QString kNo = QStringLiteral("员工编号");
// These column names are also the binder keys that load() and store() use to read and write the
// field values.
const QString kName = QStringLiteral("员工姓名");
const QString kCategory = QStringLiteral("奖惩类别");
const QString kProposer = QStringLiteral("提案人");
const QString kEventDate = QStringLiteral("事件发生日期");
const QString kDate = QStringLiteral("奖惩日期");
const QString kDescription = QStringLiteral("奖惩说明");

// Returns the same widget, so a field can be created, named and stored in one expression.
template <class W>
W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

// A record id means editing and sets the title and save button; none means a new record for
// employeeNo.
dlgRewardPunish::dlgRewardPunish(const QString &employeeNo, std::optional<qint64> recordId, QWidget *parent)
    : RowDialog(parent, "dlgRewardPunish", recordId ? QStringLiteral("修改奖惩记录") : QStringLiteral("新增奖惩记录 "),
                forms::RowTarget{employeeNo, recordId}, nullptr,
                forms::saveAndReturnFrame(recordId ? u"修改确认" : u"新增确定", QStyle::SP_DialogSaveButton, {}, 0)),
      employeeNo_(employeeNo), recordId_(recordId)
{
    forms::FieldBinder &f = fields();
    // Keeps empty category and proposer texts as empty texts instead of null, as
    // insertRewardRecord expects.
    f.setEmptyTextsKept(true);
    employeeNoBox_ = named(f.readOnly(this, kNo), "Text1");
    nameBox_ = named(f.readOnly(this, kName), "Text2");
    categoryBox_ = named(f.list(this, kCategory), "Combo1");
    proposerBox_ = named(f.text(this, kProposer), "Text4");
    eventDateBox_ = named(f.date(this, kEventDate), "DTPicker1");
    rewardDateBox_ = named(f.date(this, kDate), "DTPicker2");
    // Neither date box may be left empty.
    for (shell::DateBox *box : {eventDateBox_, rewardDateBox_})
        box->setEmptyAllowed(false);
    descriptionBox_ = named(f.multiLine(this, kDescription), "Text5");
    descriptionBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    descriptionBox_->setMinimumSize(320, 90);

    QFormLayout *rows = form();
    rows->setContentsMargins(16, 10, 16, 14);
    // The style's own spacing: a layout inside another would take the frame's.
    rows->setHorizontalSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
    // Two labels differ from their column names: 提案人/部门 and 奖惩说明： with its colon.
    for (const auto &[label, field] : {std::pair<QString, QWidget *>{kNo, employeeNoBox_},
                                       {kName, nameBox_},
                                       {kCategory, categoryBox_},
                                       {QStringLiteral("提案人/部门"), proposerBox_},
                                       {kEventDate, eventDateBox_},
                                       {kDate, rewardDateBox_},
                                       {QStringLiteral("奖惩说明："), descriptionBox_}})
        rows->addRow(label, field);

    // Both dates default to today; for an existing record load() overwrites them.
    const QDate today = data::today();
    eventDateBox_->setDate(today);
    rewardDateBox_->setDate(today);
    employeeNoBox_->setText(employeeNo_);
    categoryBox_->setFocus();
    shell::fixSizeAndCentre(this);
}

bool dlgRewardPunish::load()
{
    QStringList categories;
    QString name;
    std::optional<RewardRecord> record;
    // The categories and the record or name are read in one connection step; if that step fails,
    // load() returns false and the dialog is not shown.
    const bool read = shell::runOnConnection([&](data::Connection &c) {
        categories = rewardCategories(c);
        if (recordId_)
            record = readRewardRecord(c, *recordId_);
        else
            name = employeeName(c, employeeNo_);
    });
    if (!read)
        return false;
    categoryBox_->addItems(categories);
    // Index -1 leaves no category chosen for a new record; for an existing one fields().read
    // selects the stored category.
    categoryBox_->setCurrentIndex(-1);
    if (!recordId_) {
        nameBox_->setText(name);
        return true;
    }
    if (!record) {
        shell::say(QStringLiteral("没有找到这条奖惩记录，它可能已被删除。"));
        return false;
    }
    // The record's employee number replaces the one given, because store() writes employeeNo_, not
    // the read-only field.
    employeeNo_ = record->employeeNo;
    fields().read({{kNo, record->employeeNo},
                   {kName, record->name},
                   {kCategory, record->category},
                   {kProposer, record->proposer},
                   {kEventDate, record->eventDate},
                   {kDate, record->date},
                   {kDescription, record->description}});
    return true;
}

bool dlgRewardPunish::check(const forms::Row &)
{
    if (!rewardDateBox_->date().isValid()) {
        shell::say(QStringLiteral("请填写奖惩日期。"), {}, shell::Icon::Warning);
        rewardDateBox_->setFocus();
        return false;
    }
    return true;
}

bool dlgRewardPunish::store(data::Connection &c, const forms::Row &values)
{
    const auto text = [&](const QString &column) { return forms::valueOf(values, column).toText(); };
    // The dates come straight from the boxes and the name is not saved; category and proposer are
    // trimmed, while the description keeps its spacing and line breaks.
    const RewardRecord r{.employeeNo = employeeNo_,
                         .name = nameBox_->text(),
                         .category = text(kCategory).trimmed(),
                         .proposer = text(kProposer).trimmed(),
                         .eventDate = eventDateBox_->date(),
                         .date = rewardDateBox_->date(),
                         .description = text(kDescription)};
    if (recordId_)
        updateRewardRecord(c, *recordId_, r);
    else
        insertRewardRecord(c, r);
    return true;
}

void dlgRewardPunish::stored()
{
    shell::say(recordId_ ? QStringLiteral("修改奖惩记录完成！") : QStringLiteral("新增奖惩记录完成！"));
}

bool showRewardDialog(const QString &employeeNo, std::optional<qint64> recordId)
{
    dlgRewardPunish dialog(employeeNo, recordId, QApplication::activeWindow());
    // A failed or empty load returns false without showing the dialog.
    if (!dialog.load())
        return false;
    // True only when the dialog closes accepted, after a save.
    return shell::runModal(&dialog) == QDialog::Accepted;
}

} // namespace pelora::rewards
