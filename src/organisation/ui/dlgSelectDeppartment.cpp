/*
 * Shows a department tree and passes the clicked department to callers through the shared
 * application context. Each click writes the picked code and name there, and 选择 or a double click
 * on a department accepts. Cancelling restores the values held when the dialog opened in mode 修改,
 * or clears them otherwise. While open, the dialog sets the requesting window to 选择部门 and puts the
 * earlier value back once, on close or destruction; pickDepartment runs it modally and returns the
 * pair on acceptance.
 */
#include "organisation/ui/dlgSelectDeppartment.h"

#include "organisation/ui/department_tree.h"
#include "shell/ui/placement.h"
#include "shell/app_context.h"
#include "shell/fonts.h"
#include "shell/ui/modal.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelora::organisation {

dlgSelectDeppartment::dlgSelectDeppartment(QWidget *parent) : QDialog(parent)
{
    shell::shapeFixedDialog(this, QStringLiteral("dlgSelectDeppartment"), QStringLiteral("选择部门"));
    setFont(shell::uiFont());

    shell::AppContext &ctx = shell::appContext();
    // Saved before anything changes, so that reject and restoreRequestingWindow can put them back.
    requestingBefore_ = ctx.requestingWindow;
    codeBefore_ = ctx.pickedDepartmentCode;
    nameBefore_ = ctx.pickedDepartmentName;
    ctx.requestingWindow = QStringLiteral("选择部门");

    // Registered under the same name as requestingWindow, so fillDepartmentTree with 选择部门 refills
    // this tree.
    departmentTree_ = new DepartmentTree(QStringLiteral("选择部门"), this);
    departmentTree_->setMinimumSize(300, 360);
    connect(departmentTree_, &DepartmentTree::departmentClicked, this,
            [this](const QString &code, const QString &name, bool) { nodeClicked(code, name); });
    connect(departmentTree_, &DepartmentTree::departmentActivated, this, [this](const QString &, const QString &, bool isRoot) {
        // A double click on a department picks it at once; on the company
        // it only opens or closes the tree.
        if (!isRoot)
            choose();
    });

    cmdSelect_ = new QPushButton(QStringLiteral("选择"), this);
    cmdSelect_->setObjectName(QStringLiteral("cmdSelect"));
    // Enter accepts with the node clicked last; cmdCancel is kept from becoming the default when
    // it takes focus.
    cmdSelect_->setDefault(true);
    connect(cmdSelect_, &QPushButton::clicked, this, &dlgSelectDeppartment::choose);
    cmdCancel_ = new QPushButton(QStringLiteral("取消"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel_->setAutoDefault(false);
    connect(cmdCancel_, &QPushButton::clicked, this, &dlgSelectDeppartment::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSelect_);
    buttons->addWidget(cmdCancel_);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    layout->addWidget(departmentTree_);
    layout->addLayout(buttons);

    departmentTree_->setFocus();
    shell::fixSize(this);
    shell::placeQuarterDown(this);
}

dlgSelectDeppartment::~dlgSelectDeppartment()
{
    // Covers a dialog destroyed without done having run; the restored_ flag stops a second
    // restore.
    restoreRequestingWindow();
}

void dlgSelectDeppartment::nodeClicked(const QString &code, const QString &name)
{
    shell::AppContext &ctx = shell::appContext();
    ctx.pickedDepartmentCode = code;
    ctx.pickedDepartmentName = name;
}

void dlgSelectDeppartment::choose()
{
    // Accepts whatever the context holds: with no node clicked, that is the code and name from
    // before the dialog opened.
    accept();
}

void dlgSelectDeppartment::reject()
{
    shell::AppContext &ctx = shell::appContext();
    // Any mode other than 修改, an empty one included, clears the pick.
    if (ctx.changeDialogMode == QStringLiteral("修改")) {
        // The change record keeps its department, also when a node was
        // clicked before cancelling.
        ctx.pickedDepartmentCode = codeBefore_;
        ctx.pickedDepartmentName = nameBefore_;
    } else {
        ctx.pickedDepartmentName.clear();
        ctx.pickedDepartmentCode.clear();
    }
    QDialog::reject();
}

void dlgSelectDeppartment::done(int result)
{
    restoreRequestingWindow();
    QDialog::done(result);
}

void dlgSelectDeppartment::restoreRequestingWindow()
{
    if (restored_)
        return;
    // The flag makes the restore happen once, whichever of done and the destructor comes first.
    restored_ = true;
    shell::appContext().requestingWindow = requestingBefore_;
}

std::optional<PickedDepartment> pickDepartment()
{
    dlgSelectDeppartment picker(QApplication::activeWindow());
    // A cancelled picker gives nullopt; the context then holds what reject left there.
    if (shell::runModal(&picker) != QDialog::Accepted)
        return std::nullopt;
    const shell::AppContext &ctx = shell::appContext();
    return PickedDepartment{ctx.pickedDepartmentCode, ctx.pickedDepartmentName};
}

std::optional<PickedDepartment> pickDepartmentForQuery()
{
    shell::AppContext &ctx = shell::appContext();
    // Cleared before, so a cancel or an accept with nothing clicked yields empty values rather
    // than an earlier pick. Cleared after, so the query's pick is not left behind for other
    // windows.
    ctx.pickedDepartmentName.clear();
    ctx.pickedDepartmentCode.clear();
    const std::optional<PickedDepartment> picked = pickDepartment();
    ctx.pickedDepartmentName.clear();
    ctx.pickedDepartmentCode.clear();
    return picked;
}

} // namespace pelora::organisation
