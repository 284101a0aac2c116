/*
 * Builds and runs the reward/punishment query dialog: two optional date boxes, a checkable
 * category list and a note. load has to run before the dialog is shown, because it fills the
 * category list and reads the date span of 奖惩表 in one connection step. run validates the dates and
 * fills an empty range from that span. It then collects the ticked categories and hands a
 * rewardQuery to acceptQuery. runRewardQueryDialog ties these steps together and, only on
 * acceptance, copies the span into the shared period.
 */
#include "rewards/ui/gldWPQuery.h"

#include "data/dates.h"
#include "rewards/reward_records.h"
#include "shell/app_context.h"
#include "shell/db_step.h"
#include "shell/interaction.h"
#include "shell/ui/date_box.h"
#include "shell/ui/modal.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>

namespace pelora::rewards {

gldWPQuery::gldWPQuery(QWidget *parent)
    : OptionDialog(parent, "gldWPQuery", QStringLiteral("奖惩查询"), Search)
{
    QWidget *fields = panel();
    setPanelMargins({16, 10, 16, 10});
    startBox_ = new shell::DateBox(fields);
    startBox_->setObjectName(QStringLiteral("Text1"));
    // Empty is allowed on both boxes because run treats two empty boxes as the whole span of the
    // records.
    startBox_->setEmptyAllowed(true);
    endBox_ = new shell::DateBox(fields);
    endBox_->setObjectName(QStringLiteral("Text4"));
    endBox_->setEmptyAllowed(true);
    auto *dates = new QHBoxLayout;
    dates->addWidget(startBox_, 1);
    dates->addWidget(new QLabel(QStringLiteral("至"), fields));
    dates->addWidget(endBox_, 1);
    auto *dateLabel = new QLabel(QStringLiteral("奖惩日期"), fields);
    dateLabel->setBuddy(startBox_);
    addRow(dateLabel, dates);
    categoryList_ = new QListWidget(fields);
    categoryList_->setObjectName(QStringLiteral("List1"));
    categoryList_->setMinimumHeight(180);
    addRow(QStringLiteral("奖惩类别"), categoryList_);
    auto *note = new QLabel(QStringLiteral("说明：\n     如果奖惩类别未作任何选择表示全选。\n     日期栏目空白时将显示所有奖惩记录。"),
                            fields);
    note->setObjectName(QStringLiteral("Label3"));
    addRow(note);

    setAutoFillBackground(true);
    QPalette light = palette();
    light.setColor(QPalette::Window, QColor(0xf4, 0xf8, 0xff));
    setPalette(light);
    startBox_->setFocus();
    finishLayout();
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
    const QDate today = data::today();
    // Each end falls back to today on its own; with no records at all the span is today to today.
    span_ = {span.start.isValid() ? span.start : today, span.end.isValid() ? span.end : today};
    for (const QString &name : names) {
        auto *item = new QListWidgetItem(name, categoryList_);
        // Every item starts unchecked, and run passes an empty tick list on unchanged.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    return true;
}

void gldWPQuery::run()
{
    // A box whose text fails its own check stops the query without any further message from here.
    if (!startBox_->check() || !endBox_->check())
        return;
    const bool hasStart = !startBox_->text().trimmed().isEmpty();
    const bool hasEnd = !endBox_->text().trimmed().isEmpty();
    // Exactly one date is refused, and focus goes to the box that is still empty.
    if (hasStart != hasEnd) {
        shell::say(QStringLiteral("请输入日期"));
        (hasStart ? endBox_ : startBox_)->setFocus();
        return;
    }
    // With both boxes empty they are filled from the span, so the dates in the query match what
    // the boxes now show.
    if (!hasStart) {
        startBox_->setDate(span_.start);
        endBox_->setDate(span_.end);
    }
    QStringList ticked;
    for (int r = 0; r < categoryList_->count(); ++r)
        if (categoryList_->item(r)->checkState() == Qt::Checked)
            ticked << categoryList_->item(r)->text();
    const QString family = QStringLiteral("奖惩查询");
    // The same family name fills both of the first two fields of the query choice.
    acceptQuery({family, family, {}, rewardQuery(startBox_->date(), endBox_->date(), ticked)});
}

std::optional<forms::QueryChoice> runRewardQueryDialog()
{
    // The current query is cleared first, so a failed load or a cancel leaves no earlier query
    // behind.
    shell::appContext().currentQuery = {};
    gldWPQuery dialog(QApplication::activeWindow());
    if (!dialog.load() || shell::runModal(&dialog) != QDialog::Accepted)
        return std::nullopt;
    // The span of the records' dates is the period of the result's family.
    shell::AppContext &ctx = shell::appContext();
    // The period is changed only on acceptance; a failed load or a cancel leaves it as it was.
    ctx.periodStart = dialog.span().start;
    ctx.periodEnd = dialog.span().end;
    return dialog.chosenQuery();
}

} // namespace pelora::rewards
