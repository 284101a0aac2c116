/*
 * Builds the training record dialog: a grid of course fields bound by column name through the
 * field binder, and below it two three-column lists between which trainees are moved. load has to
 * succeed before the dialog is shown. For a new course it fills the left list with the employees
 * in service. For an existing record it puts that record's employee in both lists, disables the
 * move buttons and reads the course into the fields. The overrides check and store both start from
 * course(), which turns the row of values into one Course; store then either updates the one
 * record or adds the course for every row of the right list.
 */
#include "training/ui/dlgtrain.h"

#include "forms/field_values.h"

#include "data/dates.h"
#include "shell/db_step.h"
#include "shell/interaction.h"
#include "shell/ui/date_box.h"
#include "shell/ui/modal.h"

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
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pelora::training {

namespace {

// Column 0 of every list row holds four strings under this role: number, name, department name and
// department code. The code is shown in no column, so it survives only here, and traineeOf reads
// all four back.
constexpr int TraineeRole = Qt::UserRole;

// The binder binds each box under one of these names and course() reads the values back by the
// same names, so a box and its value must share one constant.
const QString kCourse = QStringLiteral("课程");
const QString kMethod = QStringLiteral("培训方法");
const QString kProvider = QStringLiteral("单位");
const QString kCost = QStringLiteral("经费");
const QString kResult = QStringLiteral("培训结果");
const QString kScore = QStringLiteral("成绩");
const QString kStart = QStringLiteral("开始日期");
const QString kEnd = QStringLiteral("结束日期");
const QString kRemark = QStringLiteral("备注");

// An editable list of the given choices, none chosen, under its own name.
QComboBox *choiceBox(forms::FieldBinder &fields, QWidget *parent, const QString &column, const char *name,
                     const QStringList &choices)
{
    QComboBox *box = fields.list(parent, column);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(choices);
    // Index -1 leaves the box empty, so a new record does not start with the first method or
    // result already chosen.
    box->setCurrentIndex(-1);
    return box;
}

// The order matches addEntry. QStringList::value gives an empty string for a missing index, so an
// item without role data yields an empty Trainee instead of failing.
Trainee traineeOf(const QTreeWidgetItem *item)
{
    const QStringList parts = item->data(0, TraineeRole).toStringList();
    return {parts.value(0), parts.value(1), parts.value(2), parts.value(3)};
}

} // namespace

dlgtrain::dlgtrain(std::optional<qint64> recordId, QWidget *parent)
    : RowDialog(parent, "dlgtrain", QStringLiteral("培训记录  新增/修改"), forms::RowTarget{QString(), recordId},
                nullptr,
                forms::saveAndReturnFrame(recordId ? u"修改确定" : u"添加确认", QStyle::SP_DialogSaveButton,
                                          {0, 0, 0, 10}, 4)),
      recordId_(recordId)
{
    forms::FieldBinder &f = fields();
    f.setEmptyTextsKept(true);
    QGridLayout *rows = grid();
    rows->setContentsMargins(14, 10, 14, 6);
    rows->setHorizontalSpacing(8);
    rows->setVerticalSpacing(8);
    courseBox_ = f.text(this, kCourse);
    QLineEdit *providerBox = f.text(this, kProvider);
    shell::DateBox *startBox = f.date(this, kStart);
    shell::DateBox *endBox = f.date(this, kEnd);
    // Only the end date refuses to stay empty; the start box is given no such rule.
    endBox->setEmptyAllowed(false);
    methodBox_ = choiceBox(f, this, kMethod, "Combo1", trainingMethods());
    costBox_ = f.text(this, kCost);
    resultBox_ = choiceBox(f, this, kResult, "Combo2", trainingResults());
    scoreBox_ = f.text(this, kScore);
    QPlainTextEdit *remarkBox = f.multiLine(this, kRemark);
    // Twice a line edit's height plus 8 pixels, so about two lines of text show.
    remarkBox->setFixedHeight(courseBox_->sizeHint().height() * 2 + 8);
    // Two label and field pairs share each grid row, at columns 0 and 2. The remark at row 4 spans
    // three columns. Columns 1 and 3 get the stretch, so extra width goes to the fields, not the
    // labels.
    place(QStringLiteral("培训课程"), courseBox_, 0, 0);
    place(QStringLiteral("培训方法"), methodBox_, 0, 2);
    place(QStringLiteral("培训单位"), providerBox, 1, 0);
    place(QStringLiteral("培训经费"), costBox_, 1, 2);
    place(QStringLiteral("开始日期"), startBox, 2, 0);
    place(QStringLiteral("培训结果"), resultBox_, 2, 2);
    place(QStringLiteral("结束日期"), endBox, 3, 0);
    place(QStringLiteral("考试成绩"), scoreBox_, 3, 2);
    place(QStringLiteral("备   注"), remarkBox, 4, 0, 3);
    rows->setColumnStretch(1, 1);
    rows->setColumnStretch(3, 1);

    auto *people = new QGroupBox(QStringLiteral("选择参加培训的人员（多人或一人）"), this);
    // Number, name and department in columns of their own, so that the
    // departments stand one under the other whatever the length of a name.
    inServiceList_ = new QTreeWidget(people);
    inServiceList_->setObjectName(QStringLiteral("List1"));
    // Several employees can be selected with Ctrl or Shift and moved across in one addSelected.
    inServiceList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    traineeList_ = new QTreeWidget(people);
    traineeList_->setObjectName(QStringLiteral("List2"));
    for (QTreeWidget *list : {inServiceList_, traineeList_}) {
        list->setMinimumSize(300, 220);
        list->setColumnCount(3);
        list->setHeaderLabels({QStringLiteral("员工编号"), QStringLiteral("姓名"), QStringLiteral("部门")});
        list->setRootIsDecorated(false);
        list->setUniformRowHeights(true);
        list->setAllColumnsShowFocus(true);
        list->header()->setSectionsMovable(false);
        list->header()->setStretchLastSection(true);
    }
    // A double click adds the whole selection, which includes the clicked row, and not only the
    // item clicked.
    connect(inServiceList_, &QTreeWidget::itemDoubleClicked, this, [this] { addSelected(); });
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
    lists->addWidget(inServiceList_, 1);
    lists->addLayout(buttons);
    lists->addWidget(traineeList_, 1);

    auto *peopleRow = new QHBoxLayout;
    peopleRow->setContentsMargins(14, 0, 14, 0);
    peopleRow->addWidget(people);
    body()->addLayout(peopleRow);

    // Both dates start at today; for an existing record, load then overwrites them with the stored
    // dates.
    const QDate today = data::today();
    startBox->setDate(today);
    endBox->setDate(today);
    courseBox_->setFocus();
    finishLayout();
}

void dlgtrain::addEntry(QTreeWidget *list, const Trainee &t)
{
    // Passing the list to the constructor appends the item as a top-level row owned by that list,
    // so clear() on the list deletes it.
    auto *item = new QTreeWidgetItem(list, QStringList{t.employeeNo, t.name, t.departmentName});
    item->setData(0, TraineeRole, QStringList{t.employeeNo, t.name, t.departmentName, t.departmentCode});
}

namespace {

// The number and name columns as wide as what they show.
void fitColumns(QTreeWidget *list)
{
    // Only number and name are fitted; the department column is the last one and stretches to fill
    // the rest.
    for (int column : {0, 1})
        list->resizeColumnToContents(column);
}

} // namespace

bool dlgtrain::load()
{
    if (!recordId_) {
        std::vector<Trainee> people;
        // A failed read makes load return false, and showTrainingDialog then never shows the
        // dialog.
        if (!shell::runOnConnection([&](data::Connection &c) { people = traineesInService(c); }))
            return false;
        for (const Trainee &t : people)
            addEntry(inServiceList_, t);
        fitColumns(inServiceList_);
        return true;
    }
    std::optional<TrainingRecord> record;
    if (!shell::runOnConnection([&](data::Connection &c) { record = readTrainingRecord(c, *recordId_); }))
        return false;
    // An ID taken from the list may no longer exist when the record is read.
    if (!record) {
        shell::say(QStringLiteral("没有找到这条培训记录，它可能已被删除。"));
        return false;
    }
    // The employee stands in both lists only to show whose record it is. The disabled buttons and
    // the recordId_ guards in the slots keep the trainee list fixed.
    addEntry(inServiceList_, record->trainee);
    addEntry(traineeList_, record->trainee);
    fitColumns(inServiceList_);
    fitColumns(traineeList_);
    for (QPushButton *b : {cmdAdd_, cmdRemove_, cmdClear_})
        b->setEnabled(false);
    const Course &c = record->course;
    fields().read({{kCourse, c.course},
                   {kMethod, c.method},
                   {kProvider, c.provider},
                   {kCost, c.cost},
                   {kScore, c.score},
                   {kResult, c.result},
                   {kRemark, c.remark},
                   {kStart, c.start},
                   {kEnd, c.end}});
    return true;
}

void dlgtrain::addSelected()
{
    // The double-click connection stays active while a record is edited, so this guard is what
    // stops adding there.
    if (recordId_)
        return;
    for (const QTreeWidgetItem *item : inServiceList_->selectedItems())
        addEntry(traineeList_, traineeOf(item));
    fitColumns(traineeList_);
}

void dlgtrain::removeCurrent()
{
    // With no current item the index is -1; that case and any record edit leave the list as it is.
    const int row = traineeList_->indexOfTopLevelItem(traineeList_->currentItem());
    if (recordId_ || row < 0)
        return;
    // takeTopLevelItem only detaches the row, so it is deleted here.
    delete traineeList_->takeTopLevelItem(row);
    // The current row moves to the row that took the removed one's place, or to the new last row.
    // Removing index 2 of 3 leaves 2 rows, and min(2, 1) = 1 selects the last one; removing index
    // 0 selects the row that moved up.
    if (const int left = traineeList_->topLevelItemCount(); left > 0)
        traineeList_->setCurrentItem(traineeList_->topLevelItem(std::min(row, left - 1)));
}

void dlgtrain::removeAll()
{
    if (!recordId_)
        traineeList_->clear();
}

Course dlgtrain::course(const forms::Row &values)
{
    const auto text = [&](const QString &column) { return forms::valueOf(values, column).toText(); };
    // Every text is trimmed except the remark, which keeps its spaces and line breaks as typed.
    return {.course = text(kCourse).trimmed(),
            .method = text(kMethod).trimmed(),
            .provider = text(kProvider).trimmed(),
            .cost = text(kCost).trimmed(),
            .score = text(kScore).trimmed(),
            .result = text(kResult).trimmed(),
            .remark = text(kRemark),
            .start = forms::valueOf(values, kStart).toDate(),
            .end = forms::valueOf(values, kEnd).toDate()};
}

// The list finds a record by its end date; the start may be unknown.
bool dlgtrain::check(const forms::Row &values)
{
    const Course typed = course(values);
    // An empty text means cost and score are acceptable. Otherwise focus goes to the cost box when
    // amountValue cannot read the cost, and to the score box when it can.
    if (const QString problem = courseNumbersProblem(typed); !problem.isEmpty()) {
        shell::say(problem, {}, shell::Icon::Warning);
        (forms::amountValue(typed.cost) ? scoreBox_ : costBox_)->setFocus();
        return false;
    }
    // Only a new course needs trainees, because an edited record keeps its employee.
    if (!recordId_ && traineeList_->topLevelItemCount() == 0) {
        shell::say(QStringLiteral("请先在左边的名单中选择参加培训的人员，再按“>”加入右边。"), {}, shell::Icon::Warning);
        inServiceList_->setFocus();
        return false;
    }
    return true;
}

bool dlgtrain::store(data::Connection &c, const forms::Row &values)
{
    const Course typed = course(values);
    // An edit changes only the record's course; its employee is not touched.
    if (recordId_) {
        updateCourse(c, *recordId_, typed);
        return true;
    }
    std::vector<Trainee> people;
    // The trainees are taken in the order the right list shows them.
    for (int r = 0; r < traineeList_->topLevelItemCount(); ++r)
        people.push_back(traineeOf(traineeList_->topLevelItem(r)));
    // Only TraineeFailed is caught here; any other exception leaves store.
    try {
        addCourse(c, typed, people);
    } catch (const TraineeFailed &e) {
        // Nothing was written; the dialog keeps what was typed.
        shell::say(e.message(), {}, shell::Icon::Warning);
        return false;
    }
    return true;
}

void dlgtrain::stored()
{
    if (recordId_)
        shell::say(QStringLiteral("培训资料修改成功"), QStringLiteral("修改培训资料"), shell::Icon::Information);
    else
        shell::say(QStringLiteral("培训资料添加成功"), QStringLiteral("添加培训资料"), shell::Icon::Information);
}

// Returns false both when load failed and when the dialog was cancelled, so callers cannot tell
// these apart. Only an accepted dialog returns true.
bool showTrainingDialog(std::optional<qint64> recordId)
{
    dlgtrain dialog(recordId, QApplication::activeWindow());
    if (!dialog.load())
        return false;
    return shell::runModal(&dialog) == QDialog::Accepted;
}

} // namespace pelora::training
