/*
 * Implements the period picker. load remembers the context's current period, then asks
 * periodPickerStart for the requester's starting period inside runDbStep. It fills the two date
 * boxes, using today for any invalid date. 确定 writes both boxes to periodStart and periodEnd only
 * after each box passes its check. Every rejection restores the remembered period, because reject
 * is overridden; that includes 取消, Escape and closing the window.
 */
#include "lists/ui/dlgSelectdate.h"

#include "lists/list_tools.h"
#include "shell/db_step.h"
#include "shell/ui/date_box.h"
#include "lists/ui/list_tools_ui.h"
#include "data/db_error.h"
#include "data/dates.h"
#include "shell/app_context.h"
#include "shell/interaction.h"
#include "shell/ui/login_windows.h"
#include "shell/ui/placement.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelora::lists {

dlgSelectdate::dlgSelectdate(QWidget *parent) : QDialog(parent)
{
    shapeDialog(this, "dlgSelectdate", u"选择变动日期时段");

    periodFrame_ = new QGroupBox(QStringLiteral("查询日期时段："), this);
    periodFrame_->setObjectName(QStringLiteral("Frame1"));
    txtStart_ = new shell::DateBox(periodFrame_);
    txtStart_->setObjectName(QStringLiteral("txtStart"));
    txtEnd_ = new shell::DateBox(periodFrame_);
    txtEnd_->setObjectName(QStringLiteral("txtEnd"));
    auto *from = new QLabel(QStringLiteral("自"), periodFrame_);
    from->setBuddy(txtStart_);
    auto *to = new QLabel(QStringLiteral("至"), periodFrame_);
    to->setBuddy(txtEnd_);

    auto *row = new QHBoxLayout(periodFrame_);
    row->setContentsMargins(14, 10, 14, 12);
    row->setSpacing(8);
    row->addWidget(from);
    row->addWidget(txtStart_);
    row->addSpacing(10);
    row->addWidget(to);
    row->addWidget(txtEnd_);

    QHBoxLayout *buttons = shell::okCancelRow(this, &cmdOK_, &cmdCancel_);
    shell::DateBox::skipCheckFor(cmdCancel_);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(16, 14, 16, 14);
    main->addWidget(periodFrame_);
    main->addSpacing(10);
    main->addLayout(buttons);

    connect(cmdOK_, &QPushButton::clicked, this, &dlgSelectdate::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &dlgSelectdate::cmdCancel_Click);
    shell::fixSizeAndCentre(this);
}

bool dlgSelectdate::load()
{
    const shell::AppContext &ctx = shell::appContext();
    rememberedStart_ = ctx.periodStart;
    rememberedEnd_ = ctx.periodEnd;
    // The current period is the fallback, so if the step fails, the boxes start where the context
    // already was.
    Period start{ctx.periodStart, ctx.periodEnd};
    shell::runDbStep([&] { start = periodPickerStart(ctx, ctx.requestingWindow); });
    // A period never set starts at today.
    txtStart_->setDate(start.start.isValid() ? start.start : data::today());
    txtEnd_->setDate(start.end.isValid() ? start.end : data::today());
    txtStart_->setFocus();
    // Selecting the text lets the first keystroke replace the whole start date.
    txtStart_->selectAll();
    // load always returns true, since a failed read falls back to the current period.
    return true;
}

void dlgSelectdate::cmdOK_Click()
{
    // A box that does not hold a date is told and keeps the dialog open.
    if (!txtStart_->check() || !txtEnd_->check())
        return;
    shell::AppContext &ctx = shell::appContext();
    // Both dates are written together, and only when both checks have passed.
    ctx.periodStart = txtStart_->date();
    ctx.periodEnd = txtEnd_->date();
    accept();
}

void dlgSelectdate::cmdCancel_Click()
{
    reject();
}

void dlgSelectdate::reject()
{
    shell::AppContext &ctx = shell::appContext();
    // The period remembered by load is written back, undoing any change made to it while the
    // dialog was open.
    ctx.periodStart = rememberedStart_;
    ctx.periodEnd = rememberedEnd_;
    QDialog::reject();
}

} // namespace pelora::lists
