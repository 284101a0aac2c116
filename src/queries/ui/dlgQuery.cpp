/*
 * Builds and runs the archive query dialog, which gathers the basic conditions (department and how
 * much of its tree, state with the leave kinds, post, sex, an education range) and the free
 * condition rows, then turns them into the archive query. The constructor builds every widget and
 * hides what only some choices need; load() fills the education and post lists from the database
 * before the dialog is shown. runQuery() collects everything through conditions(), has
 * archiveCondition() check it, and on success leaves the query and archiveStatus in AppContext and
 * accepts. runArchiveQuery() empties currentQuery, runs the dialog modally and then hands over to
 * showQueryResult(), which shows nothing if the dialog left currentQuery empty.
 */
#include "queries/ui/dlgQuery.h"

#include "data/connection.h"
#include "data/data_source.h"
#include "data/db_error.h"
#include "organisation/ui/dlgSelectDeppartment.h"
#include "queries/ui/frmQuery.h"
#include "shell/app_context.h"
#include "shell/db_step.h"
#include "shell/ui/locked_box.h"
#include "shell/fonts.h"
#include "shell/interaction.h"
#include "shell/ui/modal.h"
#include "shell/ui/placement.h"
#include "shell/ui/tool_bar.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QToolBar>
#include <QVBoxLayout>

namespace pelora::queries {

namespace {

// Compared with the state box's text both to show the leave-kind boxes and as one of the state
// items, so the two always agree.
const QString kLeaveState = QStringLiteral("离职");

QLabel *heading(const char16_t *text, QWidget *parent)
{
    auto *l = new QLabel(QString::fromUtf16(text), parent);
    l->setStyleSheet(QStringLiteral("color: #d00000; font-weight: bold;"));
    return l;
}

QComboBox *choiceList(const QString &name, QWidget *parent, int minimumWidth = 0)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    if (minimumWidth)
        c->setMinimumWidth(minimumWidth);
    return c;
}

} // namespace

dlgQuery::dlgQuery(QWidget *parent) : QDialog(parent)
{
    // Window name and caption are set by the shared helper; the final size is fixed by
    // fixSizeAndCentre at the end of the constructor, once every widget is in place.
    shell::shapeFixedDialog(this, QStringLiteral("dlgQuery"), QStringLiteral("查询档案项目选择"));
    setFont(shell::uiFont());
    // Light yellow behind the conditions; the boxes keep their own colours.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 225));
    setPalette(pal);
    setAutoFillBackground(true);

    toolBar_ = shell::makeToolBar(this, {
                                             {u"查询", QStyle::SP_DialogApplyButton, [this] { runQuery(); }},
                                             {u"取消返回", QStyle::SP_DialogCancelButton, [this] { cancel(); }},
                                         });

    // --- 基本查询条件 ----------------------------------------------------------------
    auto *basic = new QGridLayout;
    basic->setHorizontalSpacing(8);
    basic->setVerticalSpacing(8);
    int r = 0;

    // The department is only chosen through the picker: the event filter catches clicks and typing
    // here, and chooseDepartment() sets both this text and departmentCode_.
    txtDepartment_ = new QLineEdit(this);
    txtDepartment_->setObjectName(QStringLiteral("txt所属部门"));
    shell::showLocked(txtDepartment_);
    txtDepartment_->setPlaceholderText(QStringLiteral("点击选择部门"));
    txtDepartment_->installEventFilter(this);
    basic->addWidget(new QLabel(QStringLiteral("所属部门"), this), r, 0);
    basic->addWidget(txtDepartment_, r, 1, 1, 3);
    ++r;
    auto *scopeRow = new QHBoxLayout;
    auto *scopeGroup = new QButtonGroup(this);
    // The button ids 0 to 3 are cast to DepartmentScope in conditions(), so this order must match
    // the enum's order.
    const char16_t *scopes[] = {u"包括下属部门", u"不包括下属部门", u"不包括该部门", u"不包括该部门及下属部门"};
    for (int i = 0; i < 4; ++i) {
        scope_[i] = new QRadioButton(QString::fromUtf16(scopes[i]), this);
        scope_[i]->setObjectName(QStringLiteral("opt") + QString::fromUtf16(scopes[i]));
        scopeGroup->addButton(scope_[i], i);
        scopeRow->addWidget(scope_[i]);
    }
    scopeRow->addStretch();
    basic->addLayout(scopeRow, r, 1, 1, 3);
    ++r;

    cboState_ = choiceList(QStringLiteral("cbo在职状态"), this, 110);
    cboState_->setEditable(true);
    cboState_->addItems({QStringLiteral("在职"), kLeaveState, QStringLiteral("所有")});
    auto *stateRow = new QHBoxLayout;
    stateRow->addWidget(cboState_);
    // The last kind carries a trailing space; the object name here and the leave kinds collected
    // in conditions() both use the trimmed text.
    const char16_t *kinds[] = {u"请辞", u"外调", u"退休", u"停薪留职 "};
    for (int i = 0; i < 4; ++i) {
        leaveKinds_[i] = new QCheckBox(QString::fromUtf16(kinds[i]), this);
        leaveKinds_[i]->setObjectName(QStringLiteral("chk") + QString::fromUtf16(kinds[i]).trimmed());
        stateRow->addWidget(leaveKinds_[i]);
    }
    stateRow->addStretch();
    basic->addWidget(new QLabel(QStringLiteral("在职状态"), this), r, 0);
    basic->addLayout(stateRow, r, 1, 1, 3);
    ++r;

    cboPost_ = choiceList(QStringLiteral("cbo担任职务"), this, 150);
    cboSex_ = choiceList(QStringLiteral("cbo性别"), this, 70);
    // The leading empty item means no sex condition; conditions() passes the text as it is, so an
    // empty string stands for any.
    cboSex_->addItems({QString(), QStringLiteral("男"), QStringLiteral("女")});
    auto *postRow = new QHBoxLayout;
    postRow->addWidget(cboPost_);
    postRow->addSpacing(16);
    postRow->addWidget(new QLabel(QStringLiteral("性别"), this));
    postRow->addWidget(cboSex_);
    postRow->addStretch();
    basic->addWidget(new QLabel(QStringLiteral("担任职务"), this), r, 0);
    basic->addLayout(postRow, r, 1, 1, 3);
    ++r;

    cboEducationFrom_ = choiceList(QStringLiteral("cbo学历1"), this, 120);
    cboEducationTo_ = choiceList(QStringLiteral("cbo学历2"), this, 120);
    auto *educationRow = new QHBoxLayout;
    educationRow->addWidget(cboEducationFrom_);
    educationRow->addWidget(new QLabel(QStringLiteral("~"), this));
    educationRow->addWidget(cboEducationTo_);
    educationRow->addStretch();
    basic->addWidget(new QLabel(QStringLiteral("学历"), this), r, 0);
    basic->addLayout(educationRow, r, 1, 1, 3);

    // --- 附加查询条件 ----------------------------------------------------------------
    auto *free = new QGridLayout;
    free->setHorizontalSpacing(6);
    free->setVerticalSpacing(8);
    // Both lists start with an empty item, so index 0 in a field or operator box means the row is
    // unused; the field labels depend on whether the user may see salaries.
    QStringList fieldLabels{QString()};
    fieldLabels << offeredFieldLabels(shell::appContext().maySeeSalaries());
    QStringList operators{QString()};
    operators << operatorTexts();
    for (int i = 0; i < FreeConditionRows; ++i) {
        Row &row = rows_[i];
        const QString n = QString::number(i + 1);
        row.field = choiceList(QStringLiteral("cboField") + n, this, 120);
        row.field->addItems(fieldLabels);
        row.field->setMaxVisibleItems(20);
        row.op = choiceList(QStringLiteral("cboOperator") + n, this, 90);
        row.op->addItems(operators);
        row.value = new QLineEdit(this);
        row.value->setObjectName(QStringLiteral("txtValue") + n);
        row.value->setMinimumWidth(130);
        row.with = new QLabel(QStringLiteral("与"), this);
        row.second = new QLineEdit(this);
        row.second->setObjectName(QStringLiteral("txtSecondValue") + n);
        row.second->setMinimumWidth(130);
        row.between = new QLabel(QStringLiteral("间"), this);
        free->addWidget(row.field, i, 0);
        free->addWidget(row.op, i, 1);
        free->addWidget(row.value, i, 2);
        free->addWidget(row.with, i, 3);
        free->addWidget(row.second, i, 4);
        free->addWidget(row.between, i, 5);
        row.with->hide();
        row.second->hide();
        row.between->hide();
        // Connected only after the items are added, so filling the boxes does not run
        // fieldChosen() or operatorChosen() while the rows are still being built.
        connect(row.field, &QComboBox::currentIndexChanged, this, [this, i] { fieldChosen(i); });
        connect(row.op, &QComboBox::currentIndexChanged, this, [this, i] { operatorChosen(i); });
    }
    free->setColumnStretch(6, 1);
    // The second value boxes keep their place while hidden.
    free->setColumnMinimumWidth(3, 16);
    free->setColumnMinimumWidth(4, 130);
    free->setColumnMinimumWidth(5, 16);

    lblDateHint_ = new QLabel(QStringLiteral("注意日期为4-2-2格式,分隔用斜杠或减号，例如：2000/05/15；1980-02-05"), this);
    lblDateHint_->setObjectName(QStringLiteral("lblDateHint"));
    lblDateHint_->setStyleSheet(QStringLiteral("color: #d00000;"));
    // Its line stays when it is hidden, so the dialog keeps its size.
    QSizePolicy keep = lblDateHint_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    lblDateHint_->setSizePolicy(keep);
    lblDateHint_->hide();

    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 10, 16, 14);
    body->setSpacing(8);
    body->addWidget(heading(u"基本查询条件：", this));
    body->addLayout(basic);
    body->addSpacing(6);
    body->addWidget(heading(u"附加查询条件：", this));
    body->addLayout(free);
    body->addWidget(lblDateHint_);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addWidget(toolBar_);
    main->addLayout(body);

    // Connected after the state items are added; the explicit stateChanged() call at the end sets
    // the first visibility instead.
    connect(cboState_, &QComboBox::currentTextChanged, this, [this] { stateChanged(); });
    // Enter runs the query from anywhere in the dialog.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto *s = new QShortcut(key, this);
        connect(s, &QShortcut::activated, this, [this] { runQuery(); });
    }

    // Defaults: the whole department subtree and the first leave kind. Because one kind is
    // checked, runQuery() passes its leave-kind check with the initial 在职 state, where the boxes
    // are hidden.
    scope_[0]->setChecked(true);
    leaveKinds_[0]->setChecked(true);
    stateChanged();
    shell::fixSizeAndCentre(this);
    cboState_->setFocus();
}

dlgQuery::~dlgQuery() = default;

void dlgQuery::load()
{
    std::vector<Education> educations;
    QStringList posts;
    // Both lists are read on one connection; when runOnConnection reports failure the boxes are
    // left as they were and no empty-table message is given.
    const bool read = shell::runOnConnection([&](data::Connection &c) {
        educations = readEducations(c);
        posts = readPosts(c);
    });
    if (!read)
        return;
    // Each education box gets an empty first item and then the name with its code as item data;
    // conditions() reads the code back through currentData().
    for (QComboBox *box : {cboEducationFrom_, cboEducationTo_}) {
        box->clear();
        box->addItem(QString());
        for (const Education &e : educations)
            box->addItem(e.name, e.code);
    }
    cboPost_->clear();
    cboPost_->addItem(QString());
    cboPost_->addItems(posts);
    // The lists are still filled when one table is empty; the message only warns that the empty
    // one offers nothing to choose.
    if (educations.empty() || posts.isEmpty())
        shell::say(QString::fromUtf16(EmptyCodeTablesMessage));
}

// --- the rows ----------------------------------------------------------------------

void dlgQuery::fieldChosen(int i)
{
    Row &row = rows_[i];
    const QueryField *f = queryField(row.field->currentText());
    // A field that proposes a range preselects 介于; any other field resets the operator to the
    // empty item and clears both values, so a value typed for the previous field does not carry
    // over.
    if (f && f->proposesRange) {
        row.op->setCurrentText(QStringLiteral("介于"));
    } else {
        row.op->setCurrentIndex(0);
        row.value->clear();
        row.second->clear();
    }
    // Called directly because setting the operator raises no signal when its index does not
    // change, and the second value box must still match the operator.
    operatorChosen(i);
    showDateHint();
}

void dlgQuery::operatorChosen(int i)
{
    Row &row = rows_[i];
    const bool range = row.op->currentText() == u"介于";
    row.with->setVisible(range);
    row.second->setVisible(range);
    row.between->setVisible(range);
}

void dlgQuery::showDateHint()
{
    bool date = false;
    // The hint shows while at least one row's field label contains 日期; a row changed away from a
    // date field hides it only when no other row still has one.
    for (const Row &row : rows_)
        date = date || row.field->currentText().contains(QStringLiteral("日期"));
    lblDateHint_->setVisible(date);
}

void dlgQuery::stateChanged()
{
    const bool leave = cboState_->currentText() == kLeaveState;
    for (QCheckBox *box : leaveKinds_)
        box->setVisible(leave);
}

// --- the department -------------------------------------------------------------------

bool dlgQuery::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtDepartment_) {
        if (event->type() == QEvent::MouseButtonPress) {
            // Queued so the modal picker opens after this event has been handled rather than
            // inside its delivery; returning true keeps the click from reaching the line edit.
            QMetaObject::invokeMethod(this, [this] { chooseDepartment(); }, Qt::QueuedConnection);
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Focus movement, Escape and bare modifier keys pass through so the user can tab past
            // the box; any other key opens the picker and is swallowed.
            switch (key->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Escape:
            case Qt::Key_Shift:
            case Qt::Key_Control:
            case Qt::Key_Alt:
            case Qt::Key_Meta:
                break;
            default:
                QMetaObject::invokeMethod(this, [this] { chooseDepartment(); }, Qt::QueuedConnection);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void dlgQuery::chooseDepartment()
{
    // A cancelled pick leaves both the shown name and the stored code as they were.
    if (const auto picked = organisation::pickDepartmentForQuery()) {
        txtDepartment_->setText(picked->name);
        departmentCode_ = picked->code;
    }
}

// --- the conditions -------------------------------------------------------------------

ArchiveConditions dlgQuery::conditions() const
{
    ArchiveConditions c;
    // An empty department text means no department condition, whatever departmentCode_ still
    // holds.
    if (!txtDepartment_->text().isEmpty()) {
        c.departmentCode = departmentCode_;
        c.departmentName = txtDepartment_->text();
    }
    // The radio buttons share one exclusive group, so exactly one is checked after the
    // constructor's default; its index becomes the scope.
    for (int i = 0; i < 4; ++i)
        if (scope_[i]->isChecked())
            c.scope = static_cast<DepartmentScope>(i);
    c.state = cboState_->currentText().trimmed();
    // Checked boxes count even while hidden, so leaveKinds reflects the boxes whatever state is
    // chosen.
    for (QCheckBox *box : leaveKinds_)
        if (box->isChecked())
            c.leaveKinds << box->text().trimmed();
    c.post = cboPost_->currentText();
    c.sex = cboSex_->currentText();
    const auto education = [](const QComboBox *box) -> std::optional<Education> {
        // Index 0 is the empty item added by load(), so it and any empty text give no education
        // bound.
        if (box->currentIndex() <= 0 || box->currentText().isEmpty())
            return std::nullopt;
        return Education{box->currentText(), box->currentData().toString()};
    };
    c.educationFrom = education(cboEducationFrom_);
    c.educationTo = education(cboEducationTo_);
    for (int i = 0; i < FreeConditionRows; ++i) {
        const Row &row = rows_[i];
        const bool range = row.op->currentText() == u"介于";
        // The second value is only taken while the operator is 介于; otherwise an old second value
        // still in the hidden box is ignored.
        c.free[i] = {row.field->currentText(), row.op->currentText(), row.value->text(),
                     range ? row.second->text() : QString()};
    }
    return c;
}

void dlgQuery::runQuery()
{
    shell::AppContext &ctx = shell::appContext();
    // Ordering and state are cleared before validation, so a refused query also leaves them empty.
    ctx.currentOrderBy.clear();
    ctx.archiveStatus.clear();
    const ArchiveConditions c = conditions();

    if (c.leaveKinds.isEmpty()) {
        shell::say(QString::fromUtf16(NoLeaveKindMessage), QStringLiteral("查询"));
        return;
    }
    // A salary field is not offered to a user who may not see salaries; one
    // that arrives anyway is refused with the row, the conditions kept.
    auto built = archiveCondition(c, ctx.maySeeSalaries());
    // For a refused condition the message uses the problem's title, with a warning icon only when
    // it has none. Rows in the problem are counted from 1 and 0 means no particular row; for row 2
    // the focus goes to rows_[1]'s value box.
    if (const auto *problem = std::get_if<ConditionProblem>(&built)) {
        shell::say(problem->text, problem->title, problem->title.isEmpty() ? shell::Icon::Warning : shell::Icon::None);
        if (problem->row > 0)
            rows_[problem->row - 1].value->setFocus();
        return;
    }
    const data::Query condition = std::get<data::Query>(built);
    // An empty state text is shown in the result window's status bar as 所有.
    ctx.archiveStatus = c.state.isEmpty() ? QStringLiteral("所有") : c.state;
    ctx.currentQuery = archiveQuery(condition, ctx.maySeeSalaries());
    accept();
}

void dlgQuery::cancel()
{
    shell::AppContext &ctx = shell::appContext();
    ctx.currentOrderBy.clear();
    ctx.archiveStatus.clear();
    reject();
}

void dlgQuery::reject()
{
    // Every way of closing without a query, 取消返回, Escape or the title bar's close button, empties
    // currentQuery, so showQueryResult() then shows nothing.
    shell::appContext().currentQuery = data::Query();
    QDialog::reject();
}

// --- entry point -------------------------------------------------------------------------

void runArchiveQuery()
{
    shell::AppContext &ctx = shell::appContext();
    // Saved here because runQuery() overwrites archiveStatus with the state asked for, which the
    // result window shows in its status bar.
    const QString library = ctx.archiveStatus;
    ctx.requestingWindow = QString::fromUtf16(ArchiveQueryRequester);
    ctx.queryTitle = QString::fromUtf16(ArchiveQueryTitle);
    ctx.currentQuery = data::Query();
    {
        // The dialog lives in its own scope, so it is destroyed before the result window opens.
        dlgQuery dialog(QApplication::activeWindow());
        dialog.load();
        shell::runModal(&dialog);
    }
    // Set again just before the result window, so it opens for the archive query family whatever
    // ran in between.
    ctx.requestingWindow = QString::fromUtf16(ArchiveQueryRequester);
    ctx.queryTitle = QString::fromUtf16(ArchiveQueryTitle);
    showQueryResult();
    // The state the query asked for was the result window's; the library
    // the person chose for browsing is his again.
    ctx.archiveStatus = library;
}

} // namespace pelora::queries
