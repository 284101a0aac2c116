#include "rewards/ui/gldWPQuery.h"

#include "data/dates.h"
#include "lists/list_tools.h"
#include "rewards/reward_records.h"
#include "shell/app_context.h"
#include "shell/db_step.h"
#include "shell/fonts.h"
#include "shell/interaction.h"
#include "shell/ui/date_box.h"
#include "shell/ui/modal.h"
#include "shell/ui/placement.h"
#include "shell/ui/tool_bar.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace pelora::rewards {

gldWPQuery::gldWPQuery(QWidget *parent) : QDialog(parent)
{
    shell::shapeFixedDialog(this, QStringLiteral("gldWPQuery"), QStringLiteral("奖惩查询"));
    setFont(shell::uiFont());
    auto *bar = shell::makeToolBar(this, {
                                             {u"查询", QStyle::SP_FileDialogContentsView, [this] { run(); }},
                                             {u"取消返回", QStyle::SP_DialogCancelButton, [this] { reject(); }},
                                         });
    auto *fields = new QWidget(this);
    auto *grid = new QGridLayout(fields);
    grid->setContentsMargins(16, 10, 16, 10);
    grid->setVerticalSpacing(8);
    Text1_ = new shell::DateBox(fields);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setEmptyAllowed(true);
    Text4_ = new shell::DateBox(fields);
    Text4_->setObjectName(QStringLiteral("Text4"));
    Text4_->setEmptyAllowed(true);
    auto *dates = new QHBoxLayout;
    dates->addWidget(Text1_, 1);
    dates->addWidget(new QLabel(QStringLiteral("至"), fields));
    dates->addWidget(Text4_, 1);
    auto *dateLabel = new QLabel(QStringLiteral("奖惩日期"), fields);
    dateLabel->setBuddy(Text1_);
    grid->addWidget(dateLabel, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addLayout(dates, 0, 1);
    List1_ = new QListWidget(fields);
    List1_->setObjectName(QStringLiteral("List1"));
    List1_->setMinimumHeight(180);
    auto *listLabel = new QLabel(QStringLiteral("奖惩类别"), fields);
    listLabel->setBuddy(List1_);
    grid->addWidget(listLabel, 1, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(List1_, 1, 1);
    auto *note = new QLabel(QStringLiteral("说明：\n     如果奖惩类别未作任何选择表示全选。\n     日期栏目空白时将显示所有奖惩记录。"),
                            fields);
    note->setObjectName(QStringLiteral("Label3"));
    grid->addWidget(note, 2, 0, 1, 2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(fields);
    setAutoFillBackground(true);
    QPalette light = palette();
    light.setColor(QPalette::Window, QColor(0xf4, 0xf8, 0xff));
    setPalette(light);
    Text1_->setFocus();
    shell::fixSize(this);
    shell::placeOnOwner(this, parentWidget());
}

bool gldWPQuery::load()
{
    QStringList names;
    lists::Period span;
    if (!shell::runOnConnection([&](data::Connection &c) {
            names = rewardCategories(c);
            span = lists::dateSpan(c, QStringLiteral("奖惩表"), QStringLiteral("奖惩日期"));
        }))
        return false;
    shell::AppContext &ctx = shell::appContext();
    const QDate today = data::today();
    ctx.periodStart = span.start.isValid() ? span.start : today;
    ctx.periodEnd = span.end.isValid() ? span.end : today;
    for (const QString &name : names) {
        auto *item = new QListWidgetItem(name, List1_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    return true;
}

void gldWPQuery::run()
{
    if (!Text1_->check() || !Text4_->check())
        return;
    const bool hasStart = !Text1_->text().trimmed().isEmpty();
    const bool hasEnd = !Text4_->text().trimmed().isEmpty();
    if (hasStart != hasEnd) {
        shell::say(QStringLiteral("请输入日期"));
        (hasStart ? Text4_ : Text1_)->setFocus();
        return;
    }
    shell::AppContext &ctx = shell::appContext();
    if (!hasStart) {
        Text1_->setDate(ctx.periodStart);
        Text4_->setDate(ctx.periodEnd);
    }
    QStringList ticked;
    for (int r = 0; r < List1_->count(); ++r)
        if (List1_->item(r)->checkState() == Qt::Checked)
            ticked << List1_->item(r)->text();
    ctx.currentQuery = rewardQuery(Text1_->date(), Text4_->date(), ticked);
    accept();
}

void gldWPQuery::reject()
{
    shell::appContext().currentQuery = {};
    QDialog::reject();
}

bool runRewardQueryDialog()
{
    gldWPQuery dialog(QApplication::activeWindow());
    shell::appContext().currentQuery = {};
    if (!dialog.load())
        return false;
    return shell::runModal(&dialog) == QDialog::Accepted;
}

} // namespace pelora::rewards
