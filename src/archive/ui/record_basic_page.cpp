/*
 * Builds the 基本信息 page of the record window and keeps track of its edits. Most fields are bound to
 * record columns through fields_, which fills them in read and reports each edit to fieldEdited.
 * The department, photo, status and salary fields take extra steps of their own. showRecord fills
 * the page and sets the baseline: the shown status, the stored derived years, the stored photo and
 * no picked department. pendingChanges then builds the row to save from the binder's changed
 * values, plus whichever derived years, department code and photo path differ from that baseline.
 * edited tells the owner about every accepted edit.
 */
#include "archive/ui/record_basic_page.h"

#include "data/dates.h"
#include "forms/ui/field_widgets.h"
#include "organisation/ui/dlgSelectDeppartment.h"
#include "shell/app_context.h"
#include "shell/interaction.h"
#include "shell/ui/date_box.h"
#include "shell/ui/locked_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace pelora::archive {

namespace {

using data::Value;

const QString kStatusWarning = QStringLiteral("如果是正常的工作状态改变，请执行 <人事变动—>离职登记> 。\n"
                                              "在此的修改不会另加修改记录，以后查不到具体的变动内容。\n"
                                              "坚持要修改请按 是，放弃请按 否。");
const QString kEmploymentNote = QStringLiteral(" 在此处改变雇用性质,前提必须是：合同管理中还没有签订合同记录，\n"
                                               "在合同管理中对合同类别赋值后，此处即自行更正。");
const QString kDepartmentWarning = QStringLiteral("如果是正常的内部调动工作，请执行 <人事变动—>人事调动> 。\n"
                                                  "在此的修改不会另加修改记录，以后查不到具体的调动内容。\n"
                                                  "坚持要修改请按 是，放弃请按 否。");
const QString kSalaryNote = QStringLiteral("友好提醒：工资项目的编辑与修改最好在薪资调整窗口内进行，此处的变更不会记录在调资记录中。"
                                           "\n\n按[取消]放弃修改，按[确定]进行修改。");
const QString kPhotoFilter = QStringLiteral("picture(*.bmp;jpg;jpeg)|*.bmp;*.jpg;*.JPEG");

// Turns a UTF-16 literal column or box name into a QString.
QString col(const char16_t *name)
{
    return QString::fromUtf16(name);
}

// The lists of the page keep a narrow width of their own.
QComboBox *sized(QComboBox *box)
{
    // Room for six characters, so a long choice does not widen its group.
    box->setMinimumContentsLength(6);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

} // namespace

RecordBasicPage::RecordBasicPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("basicPage"));
    // Every edit of a bound field arrives in fieldEdited, which decides whether it becomes an
    // edited signal.
    connect(&fields_, &forms::FieldBinder::edited, this, &RecordBasicPage::fieldEdited);

    // Person.
    QGroupBox *person = group(QStringLiteral("个人信息"), QStringLiteral("fraPerson"));
    {
        auto *g = static_cast<QGridLayout *>(person->layout());
        int slot = 0;
        // Fields go two label and field pairs per row, with slot advancing by span. For example,
        // 姓名 takes slot 0 (row 0, left) and 年龄 slot 1 (row 0, right). 身份证, with span 2, takes slot
        // 2 and all of row 1, so 曾用名 lands at slot 4, row 2.
        const auto add = [&](const char16_t *label, QWidget *field, int span = 1) {
            place(g, 2, slot, QString::fromUtf16(label), field, span);
        };
        add(u"姓名", fields_.readOnly(person, col(u"姓名")));
        add(u"年龄", fields_.readOnly(person, col(u"年龄")));
        add(u"身份证", fields_.text(person, col(u"身份证")), 2);
        add(u"曾用名", fields_.text(person, col(u"曾用名")));
        add(u"性别", sized(fields_.list(person, col(u"性别"))));
        add(u"出生日期", fields_.date(person, col(u"出生日期")));
        add(u"婚姻状况", sized(fields_.list(person, col(u"婚姻状况"), false)));
        add(u"政治面貌", sized(fields_.list(person, col(u"政治面貌"))));
        add(u"民族", sized(fields_.list(person, col(u"民族"))));
        add(u"学历", sized(fields_.list(person, col(u"学历"))));
        add(u"毕业日期", fields_.date(person, col(u"毕业日期")));
        add(u"专业", fields_.text(person, col(u"专业")), 2);
        add(u"毕业院校", fields_.text(person, col(u"毕业院校")), 2);
    }

    // Contact.
    QGroupBox *contact = group(QStringLiteral("联系方式"), QStringLiteral("fraContact"));
    {
        auto *g = static_cast<QGridLayout *>(contact->layout());
        int slot = 0;
        const auto add = [&](const char16_t *label, const char16_t *column, int span = 1) {
            place(g, 2, slot, QString::fromUtf16(label), fields_.text(contact, col(column)), span);
        };
        add(u"籍贯", u"籍贯");
        // The caption and the column differ here: 联系电话 is bound to 电话, and 电子邮件 to EMAIL.
        add(u"联系电话", u"电话");
        add(u"手机", u"手机");
        add(u"电子邮件", u"EMAIL");
        add(u"户口所在地", u"户口所在地", 2);
        add(u"家庭住址", u"家庭住址", 2);
    }

    // Employment.
    QGroupBox *work = group(QStringLiteral("工作信息"), QStringLiteral("fraEmployment"));
    {
        auto *g = static_cast<QGridLayout *>(work->layout());
        int slot = 0;
        const auto add = [&](const char16_t *label, QWidget *field, int span = 1) {
            place(g, 2, slot, QString::fromUtf16(label), field, span);
        };
        // The department is not bound to a column. The name is shown read-only, and a code picked
        // with the button is kept in pickedDepartment_ for pendingChanges.
        auto *department = new QWidget(work);
        txtDepartment_ = forms::makeReadOnlyBox(department, QStringLiteral("txt所属部门"));
        cmdDepartment_ = new QPushButton(QStringLiteral("…"), department);
        cmdDepartment_->setObjectName(QStringLiteral("cmdDepartment"));
        cmdDepartment_->setToolTip(QStringLiteral("从部门树图中选择部门"));
        cmdDepartment_->setFixedWidth(30);
        auto *row = new QHBoxLayout(department);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        row->addWidget(txtDepartment_, 1);
        row->addWidget(cmdDepartment_);
        connect(cmdDepartment_, &QPushButton::clicked, this, &RecordBasicPage::chooseDepartment);
        add(u"所属部门", department, 2);
        add(u"职称", sized(fields_.list(work, col(u"职称"))));
        add(u"担任职务", sized(fields_.list(work, col(u"担任职务"))));
        add(u"状态", sized(fields_.list(work, col(u"状态"), false)));
        add(u"员工类别", sized(fields_.list(work, col(u"员工类别"))));
        QComboBox *employment = sized(fields_.list(work, col(u"雇用性质")));
        add(u"雇用性质", employment, 2);
        // activated fires only when the person chooses an item, not when showRecord fills the
        // list.
        connect(employment, &QComboBox::activated, this, &RecordBasicPage::employmentChosen);
        add(u"参加工作日期", fields_.date(work, col(u"参加工作日期")));
        add(u"进本单位日期", fields_.date(work, col(u"进本单位日期")));
        add(u"工龄", fields_.readOnly(work, col(u"工龄")));
        add(u"本单位工龄", fields_.readOnly(work, col(u"本单位工龄")));
    }

    // Contract summary, read-only but for the probation.
    QGroupBox *contract = group(QStringLiteral("合同信息"), QStringLiteral("fraContract"));
    {
        auto *g = static_cast<QGridLayout *>(contract->layout());
        int slot = 0;
        const auto summary = [&](const char16_t *label, const char16_t *name) {
            QLineEdit *box = forms::makeReadOnlyBox(contract, QStringLiteral("txt") + col(name));
            // The summary boxes are kept by name for showContract. They are not bound, so they
            // never appear among the changes.
            contractBoxes_[col(name)] = box;
            place(g, 2, slot, QString::fromUtf16(label), box);
        };
        summary(u"有无合同", u"有无合同");
        summary(u"年限", u"合同累计期限");
        summary(u"合同状态", u"合同状态");
        summary(u"到期日期", u"最后到期日期");
        summary(u"合同编号", u"合同编号");
        summary(u"签订日期", u"首次签订日期");
        // Unlike the summary boxes, 是否转正 and 转正日期 are bound fields, so they can be edited and are
        // saved.
        place(g, 2, slot, QStringLiteral("是否转正"), sized(fields_.yesNo(contract, col(u"是否转正"))));
        place(g, 2, slot, QStringLiteral("转正日期"), fields_.date(contract, col(u"转正日期")));
    }

    // Salary: the grade as typed, the four amounts as numbers.
    QGroupBox *salary = group(QStringLiteral("工资"), QStringLiteral("fraSalary"));
    {
        auto *g = static_cast<QGridLayout *>(salary->layout());
        int slot = 0;
        for (const QString &column : salaryFieldColumns()) {
            // 工资级别 is kept as text, and every other salary column as a number.
            const forms::AmountRule rule = column == u"工资级别" ? forms::AmountRule::Text : forms::AmountRule::Number;
            forms::AmountBox *box = fields_.amount(salary, column, rule, true);
            // The amounts start locked. Only editSalary unlocks them, through setSalaryEditable.
            shell::showLocked(box);
            place(g, 2, slot, column, box);
        }
        auto *actions = new QWidget(salary);
        auto *row = new QHBoxLayout(actions);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(fields_.check(actions, col(u"核算"), QStringLiteral("参与工资核算")));
        row->addStretch(1);
        cmdSalary_ = new QPushButton(QStringLiteral("工资修改"), actions);
        cmdSalary_->setObjectName(QStringLiteral("cmdSalary"));
        row->addWidget(cmdSalary_);
        connect(cmdSalary_, &QPushButton::clicked, this, &RecordBasicPage::editSalary);
        // The check box and button go in the right-hand pair of row slot/2. With an odd number of
        // amounts they sit beside the last one; with an even number they begin a new row whose
        // left half stays empty.
        g->addWidget(actions, slot / 2, 2, 1, 2);
    }

    // Bank.
    QGroupBox *bank = group(QStringLiteral("银行帐号"), QStringLiteral("fraBank"));
    {
        auto *g = static_cast<QGridLayout *>(bank->layout());
        int slot = 0;
        place(g, 2, slot, QStringLiteral("代发银行"), sized(fields_.list(bank, col(u"代发银行"))));
        place(g, 2, slot, QStringLiteral("养保帐号"), fields_.text(bank, col(u"养保帐号")));
        place(g, 2, slot, QStringLiteral("银行帐号"), fields_.text(bank, col(u"银行帐号")), 2);
        place(g, 2, slot, QStringLiteral("公积金帐号"), fields_.text(bank, col(u"公积金帐号")));
    }

    // Photo.
    QGroupBox *photo = group(QStringLiteral("照片"), QStringLiteral("fraPhoto"));
    {
        auto *g = static_cast<QGridLayout *>(photo->layout());
        picPhoto_ = new QLabel(photo);
        picPhoto_->setObjectName(QStringLiteral("picPhoto"));
        picPhoto_->setFixedSize(150, 190);
        picPhoto_->setFrameShape(QFrame::Panel);
        picPhoto_->setFrameShadow(QFrame::Sunken);
        picPhoto_->setScaledContents(true);
        cmdLoadPhoto_ = new QPushButton(QStringLiteral("调入照片"), photo);
        cmdLoadPhoto_->setObjectName(QStringLiteral("cmdLoadPhoto"));
        cmdClearPhoto_ = new QPushButton(QStringLiteral("取消照片"), photo);
        cmdClearPhoto_->setObjectName(QStringLiteral("cmdClearPhoto"));
        g->addWidget(picPhoto_, 0, 0, 1, 2, Qt::AlignHCenter);
        g->addWidget(cmdLoadPhoto_, 1, 0);
        g->addWidget(cmdClearPhoto_, 1, 1);
        g->setRowStretch(2, 1);
        connect(cmdLoadPhoto_, &QPushButton::clicked, this, &RecordBasicPage::loadPhoto);
        connect(cmdClearPhoto_, &QPushButton::clicked, this, &RecordBasicPage::clearPhoto);
    }

    // The derived years follow their dates.
    for (const QString &date : personDateColumns())
        if (!derivedYearsColumn(date).isEmpty())
            connect(fields_.field<shell::DateBox>(date), &QLineEdit::textChanged, this,
                    [this, date] { updateYears(date); });

    // The fields of each group keep together at its top.
    for (QGroupBox *box : {person, contact, work, contract, salary, bank}) {
        auto *g = static_cast<QGridLayout *>(box->layout());
        // A stretching empty row after the last one keeps the fields at the top of each group.
        g->setRowStretch(g->rowCount(), 1);
    }

    // Two columns of groups with the photo on the right.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->addWidget(person, 0, 0);
    grid->addWidget(contact, 1, 0);
    grid->addWidget(work, 0, 1);
    grid->addWidget(contract, 1, 1);
    grid->addWidget(salary, 2, 0);
    grid->addWidget(bank, 2, 1);
    // The photo spans all three rows of groups, in the third column.
    grid->addWidget(photo, 0, 2, 3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Row 3 takes any extra height, so the groups keep their natural size.
    grid->setRowStretch(3, 1);
}

QGroupBox *RecordBasicPage::group(const QString &title, const QString &name)
{
    auto *box = new QGroupBox(title, this);
    box->setObjectName(name);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    return box;
}

void RecordBasicPage::place(QGridLayout *grid, int pairsPerRow, int &slot, const QString &label, QWidget *field,
                            int span)
{
    // A slot becomes a row and a pair. For example, slot 5 with two pairs per row gives row 2,
    // pair 1, so the label goes in column 2 and the field in column 3.
    const int row = slot / pairsPerRow;
    const int pair = slot % pairsPerRow;
    auto *caption = new QLabel(label, grid->parentWidget());
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setBuddy(field);
    // One label width everywhere, so that the fields of the groups above
    // each other line up.
    caption->setMinimumWidth(caption->fontMetrics().horizontalAdvance(QStringLiteral("参加工作日期")));
    grid->addWidget(caption, row, pair * 2);
    // A field covers span*2-1 columns: one for a single pair, and three for a span of 2, which
    // also takes over the next pair's label column.
    grid->addWidget(field, row, pair * 2 + 1, 1, span * 2 - 1);
    // Only the field columns stretch, so the labels keep their width.
    for (int p = 0; p < pairsPerRow; ++p)
        grid->setColumnStretch(p * 2 + 1, 1);
    slot += span;
}

void RecordBasicPage::fillChoices()
{
    // The record window calls this once, before the first record is shown, so the lists hold their
    // choices when read fills them.
    fields_.fillChoices();
}

// --- showing -----------------------------------------------------------------------

void RecordBasicPage::showRecord(const std::optional<PersonRecord> &record,
                                 const std::optional<ContractSummary> &contract)
{
    hasRecord_ = record.has_value();
    // A department picked during an earlier showing must not be saved with this one.
    pickedDepartment_.reset();
    // The salary amounts are locked again at every showing, even after 工资修改 has unlocked them.
    setSalaryEditable(false);
    // Without a record, an empty row clears every bound field.
    fields_.read(record ? record->values : forms::Row());
    // The derived years follow their dates as of today; without a date they
    // show what is stored.
    for (const QString &date : personDateColumns()) {
        const QString years = derivedYearsColumn(date);
        if (years.isEmpty())
            continue;
        // With a valid date, the years are computed from it as of today. Without one, the stored
        // value is shown, or nothing when there is no record. storedYears_ always keeps the stored
        // text, so yearsOutdated and pendingChanges can tell when the shown years differ.
        const QDate d = record ? record->value(date).toDate() : QDate();
        fields_.field<QLineEdit>(years)->setText(d.isValid() ? QString::number(yearsSince(d, data::today()))
                                                 : record   ? record->value(years).toText()
                                                            : QString());
        storedYears_[years] = record ? record->value(years).toText() : QString();
    }
    // statusChosen compares the list's later choices with this baseline.
    statusShown_ = fields_.field<QComboBox>(col(u"状态"))->currentText();
    txtDepartment_->setText(record ? record->departmentName : QString());
    // storedPhoto_ and photoPath_ start equal and differ only after loadPhoto or clearPhoto.
    // pendingChanges saves the path only when they differ.
    storedPhoto_ = photoPath_ = record ? record->value(col(u"照片")).toText() : QString();
    // Without a record the whole page is disabled, so nothing on it can be edited.
    setEnabled(hasRecord_);
    cmdSalary_->setEnabled(maySalaryBeChanged());
    showContract(record ? contract : std::nullopt);
}

void RecordBasicPage::showContract(const std::optional<ContractSummary> &s)
{
    // With no summary, 有无合同 shows 无 and every other box is emptied.
    const auto set = [this](const char16_t *name, const QString &text) { contractBoxes_[col(name)]->setText(text); };
    set(u"有无合同", s && s->signedContract ? col(u"有") : col(u"无"));
    set(u"合同累计期限", s ? s->totalYears.toText() : QString());
    set(u"合同状态", s ? s->status : QString());
    set(u"最后到期日期", s ? data::dateText(s->lastEnd) : QString());
    set(u"合同编号", s ? s->number : QString());
    set(u"首次签订日期", s ? data::dateText(s->firstSigned) : QString());
}

void RecordBasicPage::showPhoto(bool tellProblem)
{
    // The frame is cleared first, so a missing path or a picture that cannot be shown leaves it
    // empty.
    picPhoto_->clear();
    if (photoPath_.isEmpty())
        return;
    // An empty problem text means the file can be shown.
    const QString problem = photoProblem(photoPath_);
    if (problem.isEmpty()) {
        picPhoto_->setPixmap(QPixmap(photoPath_));
        return;
    }
    if (tellProblem)
        shell::say(missingPhotoMessage(problem));
}

void RecordBasicPage::updateYears(const QString &dateColumn)
{
    auto *box = fields_.field<shell::DateBox>(dateColumn);
    auto *years = fields_.field<QLineEdit>(derivedYearsColumn(dateColumn));
    // An emptied date shows 0 years. A date that is not yet valid, for example while it is still
    // being typed, leaves the years as they are.
    if (box->text().trimmed().isEmpty())
        years->setText(QStringLiteral("0"));
    else if (const QDate d = box->date(); d.isValid())
        years->setText(QString::number(yearsSince(d, data::today())));
}

// Off locks every amount. On unlocks only the amounts that are not hidden from this user.
void RecordBasicPage::setSalaryEditable(bool on)
{
    // An amount shown as "*" stays locked: what a person may not see he may
    // not change.
    for (const QString &column : salaryFieldColumns())
        shell::showLocked(fields_.field<QLineEdit>(column), !on || fields_.isHidden(column));
}

bool RecordBasicPage::maySalaryBeChanged()
{
    // The salary right alone decides both the 工资修改 button and whether salary columns are kept in
    // the changes.
    return shell::hasRight(shell::SalaryRight);
}

// --- the choices with a word of their own ----------------------------------------------

void RecordBasicPage::fieldEdited(const QString &column)
{
    // A status choice counts as an edit only after the warning is confirmed. Every other field
    // counts at once.
    if (column == u"状态")
        statusChosen();
    else
        emit edited();
}

void RecordBasicPage::statusChosen()
{
    auto *box = fields_.field<QComboBox>(col(u"状态"));
    const QString chosen = box->currentText();
    // Choosing the status that is already shown needs no question.
    if (chosen == statusShown_)
        return;
    if (!shell::askYesNo(kStatusWarning, {}, shell::Icon::Warning, shell::Answer::No)) {
        // No puts the shown status back, and no edit is signalled.
        box->setCurrentIndex(box->findText(statusShown_));
        return;
    }
    // The baseline moves to the confirmed choice, so choosing it again asks nothing more.
    statusShown_ = chosen;
    emit edited();
    box->setFocus();
}

void RecordBasicPage::employmentChosen()
{
    auto *box = fields_.field<QComboBox>(col(u"雇用性质"));
    const QString chosen = box->currentText();
    // The note is told on every choice, and the chosen text is kept afterwards. The change reaches
    // pendingChanges through the binder like any bound field.
    shell::say(kEmploymentNote);
    box->setEditText(chosen);
    box->setFocus();
}

void RecordBasicPage::chooseDepartment()
{
    if (!hasRecord_)
        return;
    // The warning defaults to No, so Enter keeps the department.
    if (!shell::askYesNo(kDepartmentWarning, {}, shell::Icon::Warning, shell::Answer::No))
        return;
    shell::AppContext &ctx = shell::appContext();
    // The shared pick fields are cleared before and after the dialog. An empty code afterwards
    // means nothing was picked, and a pick cannot leak into a later caller.
    ctx.pickedDepartmentName.clear();
    ctx.pickedDepartmentCode.clear();
    organisation::pickDepartment();
    if (!ctx.pickedDepartmentCode.isEmpty()) {
        txtDepartment_->setText(ctx.pickedDepartmentName);
        // pendingChanges saves this code to 部门级码. Only the name is shown.
        pickedDepartment_ = ctx.pickedDepartmentCode;
        emit edited();
    }
    ctx.pickedDepartmentName.clear();
    ctx.pickedDepartmentCode.clear();
}

void RecordBasicPage::editSalary()
{
    // Without a record, or without the salary right, the button does nothing, even though it is
    // also disabled in showRecord.
    if (!hasRecord_ || !maySalaryBeChanged())
        return;
    if (!shell::askOkCancel(kSalaryNote, {}, shell::Icon::Information))
        return;
    // Only the amounts visible to this user are unlocked, and the focus goes to 级别工资.
    setSalaryEditable(true);
    fields_.widget(col(u"级别工资"))->setFocus();
}

void RecordBasicPage::loadPhoto()
{
    if (!hasRecord_)
        return;
    shell::FileRequest r;
    r.mode = shell::FileMode::Open;
    r.title = QStringLiteral("调入照片");
    r.filter = kPhotoFilter;
    // A cancelled or empty choice leaves the photo as it was.
    const std::optional<QString> path = shell::interaction().chooseFile(r);
    if (!path || path->isEmpty())
        return;
    // A file that cannot be used is told and not taken, so the shown photo stays.
    if (const QString problem = photoProblem(*path); !problem.isEmpty()) {
        shell::say(problem);
        return;
    }
    // Only the path is kept; pendingChanges saves it to 照片 when it differs from the stored one.
    photoPath_ = *path;
    showPhoto(false);
    emit edited();
}

void RecordBasicPage::clearPhoto()
{
    if (!hasRecord_)
        return;
    // An empty path saves as an empty 照片 when a photo was stored.
    photoPath_.clear();
    picPhoto_->clear();
    emit edited();
}

// --- the pending edits ---------------------------------------------------------------

bool RecordBasicPage::yearsOutdated() const
{
    // With no record nothing is outdated. Otherwise the shown text of each derived years field is
    // compared with the stored text.
    if (!hasRecord_)
        return false;
    for (const auto &[years, stored] : storedYears_)
        if (fields_.field<QLineEdit>(years)->text() != stored)
            return true;
    return false;
}

std::optional<forms::Row> RecordBasicPage::pendingChanges()
{
    // When the binder gives no row, that result is passed on unchanged and nothing is saved.
    std::optional<forms::Row> changes = fields_.values(forms::FieldBinder::Which::Changed);
    if (!changes)
        return std::nullopt;
    auto *birth = fields_.field<shell::DateBox>(col(u"出生日期"));
    // The birth date is checked against today at every save, even when it was not edited. A
    // problem is told, the field is selected for correction, and nothing is saved.
    if (const QString problem = birthDateProblem(birth->date(), data::today()); !problem.isEmpty()) {
        shell::say(problem, {}, shell::Icon::Warning);
        birth->setFocus();
        birth->selectAll();
        return std::nullopt;
    }
    // The derived years are stored as shown (a date that did not change
    // keeps years that may be stale or missing in the table).
    if (hasRecord_)
        for (const QString &date : personDateColumns()) {
            const QString years = derivedYearsColumn(date);
            if (years.isEmpty() || changes->count(date))
                continue; // a changed date stores its years itself
            const QString shown = fields_.field<QLineEdit>(years)->text();
            if (shown == storedYears_[years])
                continue;
            // An empty shown value is stored as null, and any other value as its integer; for
            // example, "12" is stored as 12.
            if (shown.isEmpty())
                (*changes)[years] = data::Value();
            else
                (*changes)[years] = shown.toInt();
        }
    // Salaries are changed here only by users who may change them.
    if (!maySalaryBeChanged())
        for (const QString &column : salaryFieldColumns())
            changes->erase(column);
    // The department code and the photo are added after the salary columns are removed, and only
    // when they differ from the baseline that showRecord set.
    if (pickedDepartment_)
        (*changes)[col(u"部门级码")] = *pickedDepartment_;
    // For example, when a stored photo is cleared, photoPath_ is empty and differs from
    // storedPhoto_, so an empty 照片 is saved.
    if (hasRecord_ && photoPath_ != storedPhoto_)
        (*changes)[col(u"照片")] = photoPath_;
    return changes;
}

} // namespace pelora::archive
