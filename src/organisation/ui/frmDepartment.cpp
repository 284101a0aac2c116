/*
 * Builds and runs the department window: a toolbar, the department tree and boxes for the head,
 * phone, duties and code of the department clicked last. Tree clicks arrive in nodeClicked, which
 * writes the previous department's changed boxes back, reads the clicked one and records it in
 * lastClicked_, keeping the values read in shownFromStore_ as the baseline that detailsPending
 * compares against. Add, delete and rename each run one store call on a connection and then refill
 * the tree. Every way of leaving goes through reject, which settles pending edits first.
 */
#include "organisation/ui/frmDepartment.h"

#include "data/data_source.h"
#include "organisation/department_code.h"
#include "organisation/ui/department_tree.h"
#include "shell/ui/locked_box.h"
#include "shell/ui/placement.h"
#include "shell/ui/tool_bar.h"
#include "shell/app_context.h"
#include "shell/fonts.h"
#include "shell/db_step.h"
#include "shell/interaction.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace pelora::organisation {

namespace {

const QString kTitle = QStringLiteral("部门设置");

QLabel *label(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    // The object name is the caption prefixed with "lbl", e.g. "lbl部门主管", so each label can be
    // looked up by name.
    l->setObjectName(QStringLiteral("lbl") + text);
    return l;
}

void keepPlaceWhenHidden(QWidget *w)
{
    // Hidden widgets keep their space, so showing or hiding the code editor row does not move the
    // other boxes inside the fixed-size window.
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

} // namespace

frmDepartment::frmDepartment(QWidget *parent) : QDialog(parent)
{
    shell::shapeFixedDialog(this, QStringLiteral("frmDepartment"), kTitle);
    setFont(shell::uiFont());
    shell::appContext().requestingWindow = QStringLiteral("定位部门");

    toolBar_ = shell::makeToolBar(this, {
        {u"新增部门", QStyle::SP_FileDialogNewFolder, [this] { addDepartment(); }},
        {u"删除部门", QStyle::SP_TrashIcon, [this] { killDepartment(); }},
        {u"部门更名", QStyle::SP_FileDialogDetailedView, [this] { renameBm(); }},
        {u"退出", QStyle::SP_DialogCloseButton, [this] { closeWindow(); }, true},
    });

    departmentTree_ = new DepartmentTree(QStringLiteral("定位部门"), this);
    departmentTree_->setFixedWidth(260);
    departmentTree_->setMinimumHeight(360);
    // The tree reports each click with the node's code, name and whether it is the company;
    // nodeClicked branches on that flag.
    connect(departmentTree_, &DepartmentTree::departmentClicked, this, &frmDepartment::nodeClicked);

    txtHead_ = new QLineEdit(this);
    txtHead_->setObjectName(QStringLiteral("txt主管"));
    txtPhone_ = new QLineEdit(this);
    txtPhone_->setObjectName(QStringLiteral("txt部门电话"));
    txtCode_ = new QLineEdit(this);
    txtCode_->setObjectName(QStringLiteral("txt部门级码"));
    shell::showLocked(txtCode_);
    // Click focus only keeps Tab from stopping on the locked code box; codes change only through
    // the editor row below.
    txtCode_->setFocusPolicy(Qt::ClickFocus);
    cmdChangeCode_ = new QPushButton(QStringLiteral("修改后三位代码"), this);
    cmdChangeCode_->setObjectName(QStringLiteral("cmdChangeCode"));
    cmdChangeCode_->setToolTip(QStringLiteral("修改后三位代码的目的是改变显示顺序。"));
    // Not auto-default, like the two buttons below, so Enter typed in a box does not press it.
    cmdChangeCode_->setAutoDefault(false);
    connect(cmdChangeCode_, &QPushButton::clicked, this, &frmDepartment::showCodeChange);

    lblNewCode_ = new QLabel(QStringLiteral("修改为："), this);
    lblNewCode_->setObjectName(QStringLiteral("lblNewCode"));
    txtNewCode_ = new QLineEdit(this);
    txtNewCode_->setObjectName(QStringLiteral("txtNewCode"));
    txtNewCode_->setFixedWidth(64);
    cmdCodeOK_ = new QPushButton(QStringLiteral("确定"), this);
    cmdCodeOK_->setObjectName(QStringLiteral("cmdCodeOK"));
    cmdCodeOK_->setAutoDefault(false);
    connect(cmdCodeOK_, &QPushButton::clicked, this, &frmDepartment::changeDepartmentCode);
    cmdCodeCancel_ = new QPushButton(QStringLiteral("取消"), this);
    cmdCodeCancel_->setObjectName(QStringLiteral("cmdCodeCancel"));
    cmdCodeCancel_->setAutoDefault(false);
    connect(cmdCodeCancel_, &QPushButton::clicked, this, &frmDepartment::cancelCodeChange);
    for (QWidget *w : {static_cast<QWidget *>(lblNewCode_), static_cast<QWidget *>(txtNewCode_),
                       static_cast<QWidget *>(cmdCodeOK_), static_cast<QWidget *>(cmdCodeCancel_)})
        keepPlaceWhenHidden(w);

    txtDuties_ = new QPlainTextEdit(this);
    txtDuties_->setObjectName(QStringLiteral("txt部门职责"));
    txtDuties_->setTabChangesFocus(true);

    auto *boxes = new QGridLayout;
    boxes->setContentsMargins(0, 0, 0, 0);
    boxes->setHorizontalSpacing(6);
    boxes->setVerticalSpacing(4);
    boxes->addWidget(label(QStringLiteral("部门主管"), this), 0, 0, 1, 3);
    boxes->addWidget(txtHead_, 1, 0, 1, 3);
    boxes->addItem(new QSpacerItem(0, 8), 2, 0);
    boxes->addWidget(label(QStringLiteral("部门电话"), this), 3, 0, 1, 3);
    boxes->addWidget(txtPhone_, 4, 0, 1, 3);
    boxes->addItem(new QSpacerItem(0, 8), 5, 0);
    boxes->addWidget(label(QStringLiteral("部门级码"), this), 6, 0, 1, 3);
    boxes->addWidget(txtCode_, 7, 0, 1, 3);
    boxes->addWidget(cmdChangeCode_, 8, 0, 1, 3);
    boxes->addItem(new QSpacerItem(0, 8), 9, 0);
    auto *newCode = new QHBoxLayout;
    newCode->setSpacing(6);
    newCode->addWidget(lblNewCode_);
    newCode->addWidget(txtNewCode_);
    newCode->addStretch();
    boxes->addLayout(newCode, 10, 0, 1, 3);
    auto *codeButtons = new QHBoxLayout;
    codeButtons->setSpacing(6);
    codeButtons->addWidget(cmdCodeOK_);
    codeButtons->addWidget(cmdCodeCancel_);
    boxes->addLayout(codeButtons, 11, 0, 1, 3);
    boxes->setRowStretch(12, 1);
    auto *middle = new QWidget(this);
    middle->setFixedWidth(190);
    middle->setLayout(boxes);

    auto *duties = new QVBoxLayout;
    duties->setSpacing(4);
    duties->addWidget(label(QStringLiteral("部门职责"), this));
    duties->addWidget(txtDuties_);
    auto *right = new QWidget(this);
    right->setFixedWidth(230);
    right->setLayout(duties);
    duties->setContentsMargins(0, 0, 0, 0);

    auto *body = new QHBoxLayout;
    body->setSpacing(12);
    body->addWidget(departmentTree_);
    body->addWidget(middle);
    body->addWidget(right);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 10, 10);
    layout->setSpacing(6);
    layout->addWidget(toolBar_);
    layout->addLayout(body);

    setCodeChangeVisible(false);
    // The company is selected when the window opens; the boxes stay empty
    // until a node is clicked.
    departmentTree_->selectCode(rootDepartmentCode());
    departmentTree_->setFocus();

    shell::fixSize(this);
    shell::placeQuarterDown(this);
}

QAction *frmDepartment::toolButton(const QString &caption) const
{
    return shell::findToolButton(toolBar_, caption);
}

void frmDepartment::showDetails(const DepartmentDetails &d)
{
    txtHead_->setText(d.head);
    txtPhone_->setText(d.phone);
    txtDuties_->setPlainText(d.duties);
    // The values just put into the boxes become the baseline, so detailsPending sees no change
    // until the person types.
    shownFromStore_ = d;
}

DepartmentDetails frmDepartment::shownDetails() const
{
    return {txtHead_->text(), txtPhone_->text(), txtDuties_->toPlainText()};
}

void frmDepartment::setCodeChangeVisible(bool visible)
{
    lblNewCode_->setVisible(visible);
    txtNewCode_->setVisible(visible);
    cmdCodeOK_->setVisible(visible);
    cmdCodeCancel_->setVisible(visible);
}

void frmDepartment::refill(const QString &select)
{
    departmentTree_->fill();
    if (!select.isEmpty())
        departmentTree_->selectCode(select);
}

void frmDepartment::forgetLastClicked()
{
    // Used once the department clicked last has been deleted: with lastClicked_ empty, no later
    // click or leaving writes boxes under a code that no longer exists.
    lastClicked_.clear();
    showDetails({});
    txtCode_->clear();
    txtNewCode_->clear();
    setCodeChangeVisible(false);
    departmentTree_->setHighlightedCode({});
}

bool frmDepartment::detailsPending() const
{
    // False before the first click and while the company is shown, since the company has no head,
    // phone or duties of its own.
    return !lastClicked_.isEmpty() && !isRootCode(lastClicked_) && !(shownDetails() == shownFromStore_);
}

bool frmDepartment::settleDetails()
{
    if (!detailsPending())
        return true;
    // Yes stores the typed values under lastClicked_; No drops them; any other answer, such as
    // cancelling, keeps the window where it is.
    switch (shell::askSaveChanges(kTitle)) {
    case shell::Answer::Yes: {
        const DepartmentDetails typed = shownDetails();
        if (!shell::runOnConnection([&](data::Connection &c) { storeDepartmentDetails(c, lastClicked_, typed); }))
            return false; // told; the edits stay
        // The stored values become the new baseline, so the same edits are not offered again.
        shownFromStore_ = typed;
        return true;
    }
    case shell::Answer::No: return true;
    default: return false;
    }
}

void frmDepartment::nodeClicked(const QString &code, const QString &, bool isRoot)
{
    // Clicking the company empties the boxes, so the shown department's edits are first stored or
    // dropped as the person answers; the company then shows "000" with the code editor hidden, as
    // its code cannot be changed here.
    if (isRoot) {
        // The edits of the department clicked before are stored or dropped
        // as the person says; cancelling stays on that department.
        if (!settleDetails()) {
            // A cancelled answer or a failed store puts the selection and highlight back on the
            // department whose edits remain.
            departmentTree_->selectCode(lastClicked_);
            departmentTree_->setHighlightedCode(lastClicked_);
            return;
        }
        showDetails({});
        txtCode_->setText(QStringLiteral("000"));
        txtNewCode_->clear();
        setCodeChangeVisible(false);
        lastClicked_ = code;
        return;
    }
    // Moving between departments stores the previous one's changes without asking, and only when
    // the boxes differ from what was read.
    const bool previousIsDepartment = !lastClicked_.isEmpty() && !isRootCode(lastClicked_);
    try {
        // One connection serves the write and the read; the write comes first, while lastClicked_
        // still names the previous department.
        auto c = data::openConnection();
        const DepartmentDetails typed = shownDetails();
        if (previousIsDepartment && !(typed == shownFromStore_))
            storeDepartmentDetails(*c, lastClicked_, typed);
        const std::optional<DepartmentDetails> details = readDepartmentDetails(*c, code);
        showDetails(details.value_or(DepartmentDetails{}));
    } catch (const data::DbError &e) {
        shell::reportDbError(e);
        // The edits are not lost: the department they belong to stays the
        // one shown.
        if (previousIsDepartment) {
            // When a department's edits were pending, the tree goes back to it and lastClicked_ is
            // kept; with none pending, the click still takes effect below.
            departmentTree_->selectCode(lastClicked_);
            departmentTree_->setHighlightedCode(lastClicked_);
            return;
        }
    }
    // The code box shows the code without its first character and the editor is prefilled with
    // lastThree(code); lastClicked_ moves only now, after the write above used the old value.
    txtCode_->setText(code.mid(1));
    txtNewCode_->setText(lastThree(code));
    lastClicked_ = code;
}

void frmDepartment::addDepartment()
{
    // mayHaveChildren refuses before any input box opens; the store call can still answer TooDeep
    // afterwards.
    const QString parent = departmentTree_->selectedCode();
    if (parent.isEmpty())
        return;
    if (!mayHaveChildren(parent)) {
        shell::say(QStringLiteral("最大深度为 5 级"));
        return;
    }
    shell::Interaction &ui = shell::interaction();
    const QString name =
        ui.input({QStringLiteral("请输入新增部门名称："), kTitle, QStringLiteral("新部门")}).value_or(QString()).trimmed();
    // A cancelled or empty name ends here, before the other two boxes.
    if (name.isEmpty())
        return;
    // A cancelled head or phone box gives an empty value rather than stopping the addition.
    const QString head = ui.input({QStringLiteral("请输入新增部门主管姓名："), kTitle, {}}).value_or(QString());
    const QString phone = ui.input({QStringLiteral("请输入新增部门电话号码"), kTitle, {}}).value_or(QString());

    AddResult added;
    if (!shell::runOnConnection(
            [&](data::Connection &c) { added = organisation::addDepartment(c, parent, {name, head, phone}); }))
        return;
    if (added.outcome == AddResult::TooDeep) {
        shell::say(QStringLiteral("最大深度为 5 级"));
        return;
    }
    if (added.outcome == AddResult::NoFreeCode) {
        shell::say(QStringLiteral("该部门的下级部门代码已用完，不能再新增下级部门。"), kTitle, shell::Icon::Warning);
        return;
    }
    // Rebuilt with the parent selected, then revealed at the code the store gave the new
    // department.
    refill(parent);
    departmentTree_->reveal(added.code);
}

void frmDepartment::killDepartment()
{
    const QString code = departmentTree_->selectedCode();
    if (code.isEmpty())
        return;
    DeleteOutcome outcome;
    // When runOnConnection fails the error has already been told, so nothing more happens.
    if (!shell::runOnConnection([&](data::Connection &c) { outcome = deleteDepartment(c, code); }))
        return;
    switch (outcome) {
    case DeleteOutcome::HasSubDepartments:
        shell::say(QStringLiteral("选中的部门有下级部门，暂时不能删除！"), {}, shell::Icon::Warning);
        return;
    // Deleting the company is ignored silently.
    case DeleteOutcome::Root:
        return;
    case DeleteOutcome::HasEmployees:
        shell::say(QStringLiteral("在基本表中有相关人员记录涉及到该部门，因此目前暂时不能删除该部门名称。"));
        refill(code);
        return;
    case DeleteOutcome::Deleted:
        break;
    }
    // Forgotten first, so the deleted department's boxes are never written back; then its parent
    // is selected.
    if (lastClicked_ == code)
        forgetLastClicked();
    refill(parentCode(code));
}

void frmDepartment::renameBm()
{
    QTreeWidgetItem *item = departmentTree_->currentItem();
    if (!item)
        return;
    const QString current = item->text(0);
    // The company node is recognised by its text equalling companyName; the message sends the
    // person to the company information window.
    if (current == shell::appContext().companyName) {
        shell::say(QStringLiteral("不能修改根目录！ 单位名称修改请在 系统->基础类别设置->公司信息 中修改   "), kTitle,
                   shell::Icon::Warning);
        return;
    }
    const QString code = DepartmentTree::codeOf(item);
    const QString name = shell::interaction()
                             .input({QStringLiteral("请输入新的名称："), QStringLiteral("部门更名"), current})
                             .value_or(QString())
                             .trimmed();
    if (name.isEmpty())
        return;
    if (!shell::runOnConnection([&](data::Connection &c) { renameDepartment(c, code, name); }))
        return;
    refill(code);
}

void frmDepartment::closeWindow()
{
    // 退出 takes the same path as Esc and the close box, so pending edits are settled there too.
    reject();
}

// QDialog sends Esc and the close box here; the window closes only when settleDetails lets it go
// on.
void frmDepartment::reject()
{
    if (!settleDetails())
        return; // the window stays with the edits
    QDialog::reject();
}

void frmDepartment::showCodeChange()
{
    // The editor needs a selected node; the company's node opens nothing.
    QTreeWidgetItem *item = departmentTree_->currentItem();
    if (!item) {
        shell::say(QStringLiteral("请先选中左边部门树中的某一级部门。"));
        return;
    }
    if (departmentTree_->isRoot(item))
        return;
    setCodeChangeVisible(true);
    // Focus and selection go to the prefilled suffix, so typing replaces all three digits at once.
    txtNewCode_->setFocus();
    txtNewCode_->selectAll();
}

void frmDepartment::changeDepartmentCode()
{
    const QString suffix = txtNewCode_->text();
    // Checked in two steps, length (CodeStep characters) first, then the characters themselves,
    // each with its own message.
    if (suffix.size() != CodeStep) {
        shell::say(QStringLiteral("新码长度必须是 3 位"), kTitle, shell::Icon::Warning);
        return;
    }
    if (!isValidCodeSuffix(suffix)) {
        shell::say(QStringLiteral("新码必须是 3 位数字"), kTitle, shell::Icon::Warning);
        return;
    }
    // The department the code box shows: the one clicked last.
    const QString oldCode = lastClicked_;
    // The change acts on lastClicked_, the department in the code box, not on the tree's current
    // item; with nothing or the company clicked the editor just closes.
    if (oldCode.isEmpty() || isRootCode(oldCode)) {
        setCodeChangeVisible(false);
        return;
    }
    const QString newCode = withLastThree(oldCode, suffix);
    QString select = oldCode;
    // On success lastClicked_ follows the department to its new code, so its edited boxes are
    // written there; on failure the tree is refilled with the old code selected.
    if (shell::runOnConnection([&](data::Connection &c) { organisation::changeDepartmentCode(c, oldCode, newCode); })) {
        // The department keeps its place as the one clicked last under its
        // new code, so that its edited boxes are stored where it now is.
        lastClicked_ = newCode;
        select = newCode;
        txtCode_->setText(newCode.mid(1));
        departmentTree_->setHighlightedCode(newCode);
    }
    setCodeChangeVisible(false);
    refill(select);
}

void frmDepartment::cancelCodeChange()
{
    setCodeChangeVisible(false);
}

} // namespace pelora::organisation
