/*
 * Builds a read-only department box with a picker button beside it, and both run pick. pick sets
 * the shared changeDialogMode for the picker, runs it, puts the mode back and then shows the
 * picked name from the application context. The field also watches its top-level window, so each
 * time that window becomes active it reloads the name that another window may have picked
 * meanwhile.
 */
#include "organisation/ui/department_field.h"

#include "organisation/ui/dlgSelectDeppartment.h"
#include "shell/app_context.h"
#include "shell/ui/locked_box.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace pelora::organisation {

DepartmentField::DepartmentField(std::function<bool()> keepsOnCancel, QWidget *parent)
    : QWidget(parent), keepsOnCancel_(std::move(keepsOnCancel))
{
    box_ = new QLineEdit(this);
    box_->setObjectName(QStringLiteral("txt部门"));
    shell::showLocked(box_);
    box_->setCursor(Qt::PointingHandCursor);
    box_->setFocusPolicy(Qt::NoFocus); // the button beside it takes the keyboard
    box_->installEventFilter(this);
    button_ = new QToolButton(this);
    button_->setObjectName(QStringLiteral("cmdDepartment"));
    button_->setText(QStringLiteral("…"));
    button_->setToolTip(QStringLiteral("选择部门"));
    connect(button_, &QToolButton::clicked, this, &DepartmentField::pick);
    setFocusProxy(button_);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(box_, 1);
    row->addWidget(button_);
}

void DepartmentField::refresh()
{
    // The name comes only from the shared context, so the box shows whatever was picked last by
    // any window, not a value held by this field.
    box_->setText(shell::appContext().pickedDepartmentName);
}

void DepartmentField::pick()
{
    // The picker reads from the shared mode whether 取消 keeps the department.
    shell::AppContext &ctx = shell::appContext();
    const QString modeBefore = ctx.changeDialogMode;
    // An empty keepsOnCancel_ counts as false, so the picker gets "新增" and forgets the department
    // when it is cancelled.
    ctx.changeDialogMode = keepsOnCancel_ && keepsOnCancel_() ? QStringLiteral("修改") : QStringLiteral("新增");
    pickDepartment();
    // Put back so that a mode set before this pick survives it.
    ctx.changeDialogMode = modeBefore;
    refresh();
}

void DepartmentField::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The dialog's activation shows what another window may have picked.
    QWidget *w = window();
    // Watching is moved when the field is shown inside another window: the filter leaves the old
    // window before going on the new one.
    if (w != watchedWindow_) {
        if (watchedWindow_)
            watchedWindow_->removeEventFilter(this);
        watchedWindow_ = w;
        // Only another widget is watched; a field that is itself the window gets no activation
        // watching.
        if (w != this)
            w->installEventFilter(this);
    }
    refresh();
}

bool DepartmentField::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == box_ && e->type() == QEvent::MouseButtonRelease) {
        pick();
        // Swallowed, so the release goes no further than opening the picker.
        return true;
    }
    if (watched == watchedWindow_ && e->type() == QEvent::ActivationChange && watchedWindow_->isActiveWindow())
        refresh();
    return QWidget::eventFilter(watched, e);
}

} // namespace pelora::organisation
