#include "training/ui/dlgtrain.h"

#include "forms/field_values.h"

#include "data/dates.h"
#include "data/db_error.h"
#include "shell/db_step.h"
#include "shell/fonts.h"
#include "shell/interaction.h"
#include "shell/ui/date_box.h"
#include "shell/ui/modal.h"
#include "shell/ui/placement.h"
#include "shell/ui/tool_bar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pelora::training {

namespace {

constexpr int TraineeRole = Qt::UserRole;

QComboBox *choiceBox(QWidget *parent, const QString &name, const QStringList &choices)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->addItems(choices);
    box->setCurrentIndex(-1);
    return box;
}

QLineEdit *textBox(QWidget *parent, const QString &name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

Trainee traineeOf(const QTreeWidgetItem *item)
{
    const QStringList parts = item->data(0, TraineeRole).toStringList();
    return {parts.value(0), parts.value(1), parts.value(2), parts.value(3)};
}

} // namespace

dlgtrain::dlgtrain(std::optional<qint64> recordId, QWidget *parent) : QDialog(parent), recordId_(recordId)
{
    shell::shapeFixedDialog(this, QStringLiteral("dlgtrain"), QStringLiteral("培训记录  新增/修改"));
    setFont(shell::uiFont());

    Toolbar1_ = shell::makeToolBar(this, {
                                             {recordId_ ? u"修改确定" : u"添加确认", QStyle::SP_DialogSaveButton,
                                              [this] { save(); }},
                                             {u"取消返回", QStyle::SP_DialogCancelButton, [this] { reject(); }},
                                         });

    auto *fields = new QWidget(this);
    auto *grid = new QGridLayout(fields);
    grid->setContentsMargins(14, 10, 14, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    const auto label = [&](const char16_t *text, QWidget *buddy, int row, int column) {
        auto *l = new QLabel(QString::fromUtf16(text), fields);
        l->setBuddy(buddy);
        grid->addWidget(l, row, column, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(buddy, row, column + 1);
    };
    txtCourse_ = textBox(fields, QStringLiteral("txt课程"));
    txtProvider_ = textBox(fields, QStringLiteral("txt单位"));
    txtStart_ = new shell::DateBox(fields);
    txtStart_->setObjectName(QStringLiteral("txt开始日期"));
    txtStart_->setEmptyAllowed(true);
    txtEnd_ = new shell::DateBox(fields);
    txtEnd_->setObjectName(QStringLiteral("txt结束日期"));
    Combo1_ = choiceBox(fields, QStringLiteral("Combo1"), trainingMethods());
    txtCost_ = textBox(fields, QStringLiteral("txt经费"));
    Combo2_ = choiceBox(fields, QStringLiteral("Combo2"), trainingResults());
    txtScore_ = textBox(fields, QStringLiteral("txt成绩"));
    txtRemark_ = new QPlainTextEdit(fields);
    txtRemark_->setObjectName(QStringLiteral("txt备注"));
    txtRemark_->setTabChangesFocus(true);
    txtRemark_->setFixedHeight(txtCourse_->sizeHint().height() * 2 + 8);
    label(u"培训课程", txtCourse_, 0, 0);
    label(u"培训方法", Combo1_, 0, 2);
    label(u"培训单位", txtProvider_, 1, 0);
    label(u"培训经费", txtCost_, 1, 2);
    label(u"开始日期", txtStart_, 2, 0);
    label(u"培训结果", Combo2_, 2, 2);
    label(u"结束日期", txtEnd_, 3, 0);
    label(u"考试成绩", txtScore_, 3, 2);
    label(u"备   注", txtRemark_, 4, 0);
    grid->removeWidget(txtRemark_);
    grid->addWidget(txtRemark_, 4, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto *people = new QGroupBox(QStringLiteral("选择参加培训的人员（多人或一人）"), this);
    // Number, name and department in columns of their own, so that the
    // departments stand one under the other whatever the length of a name.
    List1_ = new QTreeWidget(people);
    List1_->setObjectName(QStringLiteral("List1"));
    List1_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List2_ = new QTreeWidget(people);
    List2_->setObjectName(QStringLiteral("List2"));
    for (QTreeWidget *list : {List1_, List2_}) {
        list->setMinimumSize(300, 220);
        list->setColumnCount(3);
        list->setHeaderLabels({QStringLiteral("员工编号"), QStringLiteral("姓名"), QStringLiteral("部门")});
        list->setRootIsDecorated(false);
        list->setUniformRowHeights(true);
        list->setAllColumnsShowFocus(true);
        list->header()->setSectionsMovable(false);
        list->header()->setStretchLastSection(true);
    }
    connect(List1_, &QTreeWidget::itemDoubleClicked, this, [this] { addSelected(); });
    cmdAdd_ = new QPushButton(QStringLiteral(">"), people);
    cmdAdd_->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd_->setToolTip(QStringLiteral("加入选中的员工"));
    cmdRemove_ = new QPushButton(QStringLiteral("<"), people);
    cmdRemove_->setObjectName(QStringLiteral("cmdRemove"));
    cmdRemove_->setToolTip(QStringLiteral("去掉当前的一位"));
    cmdClear_ = new QPushButton(QStringLiteral("<<"), people);
    cmdClear_->setObjectName(QStringLiteral("cmdClear"));
    cmdClear_->setToolTip(QStringLiteral("全部去掉"));
    connect(cmdAdd_, &QPushButton::clicked, this, &dlgtrain::addSelected);
    connect(cmdRemove_, &QPushButton::clicked, this, &dlgtrain::removeCurrent);
    connect(cmdClear_, &QPushButton::clicked, this, &dlgtrain::removeAll);
    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {cmdAdd_, cmdRemove_, cmdClear_}) {
        b->setFixedWidth(44);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto *lists = new QHBoxLayout(people);
    lists->addWidget(List1_, 1);
    lists->addLayout(buttons);
    lists->addWidget(List2_, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setSpacing(4);
    layout->addWidget(Toolbar1_);
    layout->addWidget(fields);
    auto *peopleRow = new QHBoxLayout;
    peopleRow->setContentsMargins(14, 0, 14, 0);
    peopleRow->addWidget(people);
    layout->addLayout(peopleRow);

    const QDate today = data::today();
    txtStart_->setDate(today);
    txtEnd_->setDate(today);
    txtCourse_->setFocus();
    shell::fixSize(this);
    shell::placeOnOwner(this, parentWidget());
}

void dlgtrain::addEntry(QTreeWidget *list, const Trainee &t)
{
    auto *item = new QTreeWidgetItem(list, QStringList{t.employeeNo, t.name, t.departmentName});
    item->setData(0, TraineeRole, QStringList{t.employeeNo, t.name, t.departmentName, t.departmentCode});
}

namespace {

// The number and name columns as wide as what they show.
void fitColumns(QTreeWidget *list)
{
    for (int column : {0, 1})
        list->resizeColumnToContents(column);
}

} // namespace

bool dlgtrain::load()
{
    if (!recordId_) {
        std::vector<Trainee> people;
        if (!shell::runOnConnection([&](data::Connection &c) { people = traineesInService(c); }))
            return false;
        for (const Trainee &t : people)
            addEntry(List1_, t);
        fitColumns(List1_);
        return true;
    }
    std::optional<TrainingRecord> record;
    if (!shell::runOnConnection([&](data::Connection &c) { record = readTrainingRecord(c, *recordId_); }))
        return false;
    if (!record) {
        shell::say(QStringLiteral("没有找到这条培训记录，它可能已被删除。"));
        return false;
    }
    addEntry(List1_, record->trainee);
    addEntry(List2_, record->trainee);
    fitColumns(List1_);
    fitColumns(List2_);
    for (QPushButton *b : {cmdAdd_, cmdRemove_, cmdClear_})
        b->setEnabled(false);
    const Course &c = record->course;
    txtCourse_->setText(c.course);
    Combo1_->setCurrentText(c.method);
    txtProvider_->setText(c.provider);
    txtCost_->setText(c.cost);
    txtScore_->setText(c.score);
    Combo2_->setCurrentText(c.result);
    txtRemark_->setPlainText(c.remark);
    txtStart_->setDate(c.start);
    txtEnd_->setDate(c.end);
    return true;
}

void dlgtrain::addSelected()
{
    if (recordId_)
        return;
    for (const QTreeWidgetItem *item : List1_->selectedItems())
        addEntry(List2_, traineeOf(item));
    fitColumns(List2_);
}

void dlgtrain::removeCurrent()
{
    const int row = List2_->indexOfTopLevelItem(List2_->currentItem());
    if (recordId_ || row < 0)
        return;
    delete List2_->takeTopLevelItem(row);
    if (const int left = List2_->topLevelItemCount(); left > 0)
        List2_->setCurrentItem(List2_->topLevelItem(std::min(row, left - 1)));
}

void dlgtrain::removeAll()
{
    if (!recordId_)
        List2_->clear();
}

Course dlgtrain::course() const
{
    return {txtCourse_->text().trimmed(), Combo1_->currentText().trimmed(), txtProvider_->text().trimmed(),
            txtCost_->text().trimmed(),   txtScore_->text().trimmed(),      Combo2_->currentText().trimmed(),
            txtRemark_->toPlainText(),    txtStart_->date(),                txtEnd_->date()};
}

void dlgtrain::save()
{
    // The list finds a record by its end date; the start may be unknown.
    if (!txtStart_->check() || !txtEnd_->check())
        return;
    const Course typed = course();
    if (const QString problem = courseNumbersProblem(typed); !problem.isEmpty()) {
        shell::say(problem, {}, shell::Icon::Warning);
        (forms::amountValue(typed.cost) ? txtScore_ : txtCost_)->setFocus();
        return;
    }
    if (recordId_) {
        if (!shell::runOnConnection([&](data::Connection &c) { updateCourse(c, *recordId_, typed); }))
            return; // told; the dialog keeps what was typed
        shell::say(QStringLiteral("培训资料修改成功"), QStringLiteral("修改培训资料"), shell::Icon::Information);
        accept();
        return;
    }
    std::vector<Trainee> people;
    for (int r = 0; r < List2_->topLevelItemCount(); ++r)
        people.push_back(traineeOf(List2_->topLevelItem(r)));
    if (people.empty()) {
        shell::say(QStringLiteral("请先在左边的名单中选择参加培训的人员，再按“>”加入右边。"), {}, shell::Icon::Warning);
        List1_->setFocus();
        return;
    }
    QString refused;
    const bool written = shell::runOnConnection([&](data::Connection &c) {
        try {
            addCourse(c, typed, people);
        } catch (const TraineeFailed &e) {
            refused = e.message();
        }
    });
    if (!refused.isEmpty()) {
        shell::say(refused, {}, shell::Icon::Warning);
        return;
    }
    if (!written)
        return;
    shell::say(QStringLiteral("培训资料添加成功"), QStringLiteral("添加培训资料"),
               shell::Icon::Information);
    accept();
}

bool showTrainingDialog(std::optional<qint64> recordId)
{
    dlgtrain dialog(recordId, QApplication::activeWindow());
    if (!dialog.load())
        return false;
    return shell::runModal(&dialog) == QDialog::Accepted;
}

} // namespace pelora::training
