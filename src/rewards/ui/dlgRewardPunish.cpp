#include "rewards/ui/dlgRewardPunish.h"

#include "data/dates.h"
#include "shell/db_step.h"
#include "shell/fonts.h"
#include "shell/interaction.h"
#include "shell/ui/date_box.h"
#include "shell/ui/locked_box.h"
#include "shell/ui/modal.h"
#include "shell/ui/placement.h"
#include "shell/ui/tool_bar.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace pelora::rewards {

dlgRewardPunish::dlgRewardPunish(const QString &employeeNo, std::optional<qint64> recordId, QWidget *parent)
    : QDialog(parent), employeeNo_(employeeNo), recordId_(recordId)
{
    shell::shapeFixedDialog(this, QStringLiteral("dlgRewardPunish"),
                            recordId_ ? QStringLiteral("修改奖惩记录") : QStringLiteral("新增奖惩记录 "));
    setFont(shell::uiFont());
    Toolbar1_ = shell::makeToolBar(this, {
                                             {recordId_ ? u"修改确认" : u"新增确定", QStyle::SP_DialogSaveButton,
                                              [this] { save(); }},
                                             {u"取消返回", QStyle::SP_DialogCancelButton, [this] { reject(); }},
                                         });
    auto *fields = new QWidget(this);
    auto *form = new QFormLayout(fields);
    form->setContentsMargins(16, 10, 16, 14);
    form->setVerticalSpacing(8);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const auto box = [&](const char *name) {
        auto *b = new QLineEdit(fields);
        b->setObjectName(QString::fromUtf8(name));
        return b;
    };
    Text1_ = box("Text1");
    shell::showLocked(Text1_);
    Text2_ = box("Text2");
    shell::showLocked(Text2_);
    Combo1_ = new QComboBox(fields);
    Combo1_->setObjectName(QStringLiteral("Combo1"));
    Combo1_->setEditable(true);
    Text4_ = box("Text4");
    DTPicker1_ = new shell::DateBox(fields);
    DTPicker1_->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker2_ = new shell::DateBox(fields);
    DTPicker2_->setObjectName(QStringLiteral("DTPicker2"));
    Text5_ = new QPlainTextEdit(fields);
    Text5_->setObjectName(QStringLiteral("Text5"));
    Text5_->setTabChangesFocus(true);
    Text5_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text5_->setMinimumSize(320, 90);
    form->addRow(QStringLiteral("员工编号"), Text1_);
    form->addRow(QStringLiteral("员工姓名"), Text2_);
    form->addRow(QStringLiteral("奖惩类别"), Combo1_);
    form->addRow(QStringLiteral("提案人/部门"), Text4_);
    form->addRow(QStringLiteral("事件发生日期"), DTPicker1_);
    form->addRow(QStringLiteral("奖惩日期"), DTPicker2_);
    form->addRow(QStringLiteral("奖惩说明："), Text5_);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Toolbar1_);
    layout->addWidget(fields);

    const QDate today = data::today();
    DTPicker1_->setDate(today);
    DTPicker2_->setDate(today);
    Text1_->setText(employeeNo_);
    Combo1_->setFocus();
    shell::fixSizeAndCentre(this);
}

bool dlgRewardPunish::load()
{
    QStringList categories;
    QString name;
    std::optional<RewardRecord> record;
    const bool read = shell::runOnConnection([&](data::Connection &c) {
        categories = rewardCategories(c);
        if (recordId_)
            record = readRewardRecord(c, *recordId_);
        else
            name = employeeName(c, employeeNo_);
    });
    if (!read)
        return false;
    Combo1_->addItems(categories);
    Combo1_->setCurrentIndex(-1);
    if (!recordId_) {
        Text2_->setText(name);
        return true;
    }
    if (!record) {
        shell::say(QStringLiteral("没有找到这条奖惩记录，它可能已被删除。"));
        return false;
    }
    employeeNo_ = record->employeeNo;
    Text1_->setText(record->employeeNo);
    Text2_->setText(record->name);
    Combo1_->setCurrentText(record->category);
    Text4_->setText(record->proposer);
    Text5_->setPlainText(record->description);
    DTPicker1_->setDate(record->eventDate);
    DTPicker2_->setDate(record->date);
    return true;
}

void dlgRewardPunish::save()
{
    for (shell::DateBox *box : {DTPicker1_, DTPicker2_})
        if (!box->check())
            return;
    if (!DTPicker2_->date().isValid()) {
        shell::say(QStringLiteral("请填写奖惩日期。"), {}, shell::Icon::Warning);
        DTPicker2_->setFocus();
        return;
    }
    const RewardRecord r{employeeNo_,        Text2_->text(),      Combo1_->currentText().trimmed(),
                         Text4_->text().trimmed(), DTPicker1_->date(), DTPicker2_->date(),
                         Text5_->toPlainText()};
    const bool written = shell::runOnConnection([&](data::Connection &c) {
        if (recordId_)
            updateRewardRecord(c, *recordId_, r);
        else
            insertRewardRecord(c, r);
    });
    if (!written)
        return; // told; the dialog keeps what was typed
    shell::say(recordId_ ? QStringLiteral("修改奖惩记录完成！") : QStringLiteral("新增奖惩记录完成！"));
    accept();
}

bool showRewardDialog(const QString &employeeNo, std::optional<qint64> recordId)
{
    dlgRewardPunish dialog(employeeNo, recordId, QApplication::activeWindow());
    if (!dialog.load())
        return false;
    return shell::runModal(&dialog) == QDialog::Accepted;
}

} // namespace pelora::rewards
