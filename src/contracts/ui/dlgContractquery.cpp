/*
 * Builds the contract query options dialog: three text boxes, an editable category combo and one
 * row per entry of kRanges, where a check box switches on that row's two end boxes. Every widget
 * gets an object name of a prefix plus its caption, so run() reads the widgets back through box(),
 * rangeCheck(), rangeFrom() and rangeTo() rather than through stored pointers. run() gathers the
 * trimmed texts and each ticked range into ContractConditions and stops at the first range whose
 * ends fail. Otherwise it hands contractQuery(...) to acceptQuery. runContractQueryDialog runs the
 * dialog modally and returns its chosen query only when it was accepted.
 */
#include "contracts/ui/dlgContractquery.h"

#include "contracts/contract_store.h"
#include "data/dates.h"
#include "data/salary_columns.h"
#include "forms/field_values.h"
#include "shell/app_context.h"
#include "shell/interaction.h"
#include "shell/ui/date_box.h"
#include "shell/ui/modal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <vector>

namespace pelora::contracts {

namespace {

// One range row: a null from means two date boxes, and then to is unused. Otherwise from and to
// are the default texts of the two number boxes. unit is the label after the second box. salary
// marks a row that is left out for users who may not see salaries.
struct RangeRow {
    const char16_t *caption;
    const char16_t *from; // nullptr: date boxes
    const char16_t *to;
    const char16_t *unit;
    bool salary = false;
};
// The order of the entries is the order of the rows on screen. The salary flags are worked out
// once, when the table is initialised, from data::isSalaryColumn. A row whose flag comes out false
// is shown to every user.
const RangeRow kRanges[] = {
    {u"开始日期", nullptr, nullptr, u"之间"},
    {u"结止日期", nullptr, nullptr, u"之间"},
    {u"试用期限", u"0", u"90", u"天之间"},
    {u"合同期限", u"0", u"99", u"年之间"},
    // 转正工资 and 试用期工资 of 合同表.
    {u"合同期工资", u"0", u"999999.99", u"元之间", data::isSalaryColumn(u"转正工资")},
    {u"试用期工资", u"0", u"999999.99", u"元之间", data::isSalaryColumn(u"试用期工资")},
};

// Every object name of a range goes through this key, both when the constructor names the widgets
// and when the lookups find them, so a change here keeps the two in step.
QString objectKey(const QString &caption)
{
    return caption;
}

} // namespace

// maySeeSalaries_ decides here which rows exist. run() passes it on to contractQuery as well.
dlgContractquery::dlgContractquery(bool maySeeSalaries, QWidget *parent)
    : OptionDialog(parent, "dlgContractquery", QStringLiteral("劳动合同查询选项"), Query),
      maySeeSalaries_(maySeeSalaries)
{
    QWidget *fields = panel();
    // Each box is named "txt" plus its caption, which is the key box() takes.
    for (const char16_t *name : {u"合同编号", u"员工编号", u"员工姓名"}) {
        auto *b = new QLineEdit(fields);
        b->setObjectName(QStringLiteral("txt") + QString::fromUtf16(name));
        addRow(QString::fromUtf16(name), b);
    }
    cboKind_ = new QComboBox(fields);
    cboKind_->setObjectName(QStringLiteral("cbo合同类别"));
    cboKind_->setEditable(true);
    // The combo is editable, so a category outside queryContractKinds() can still be typed.
    cboKind_->addItems(queryContractKinds());
    addRow(QStringLiteral("合同类别"), cboKind_);

    // today is read once, so every date box starts on the same day.
    const QDate today = data::today();
    std::vector<QCheckBox *> checks;
    for (const RangeRow &r : kRanges) {
        const QString caption = QString::fromUtf16(r.caption);
        // The salary ranges only for those who may see salaries.
        if (!maySeeSalaries_ && r.salary)
            continue;
        // A skipped salary row creates no check box, so rangeCheck() returns null for it, a case
        // that numbers() in run() allows for.
        auto *check = new QCheckBox(caption, fields);
        check->setObjectName(QStringLiteral("chk") + objectKey(caption));
        QLineEdit *from;
        QLineEdit *to;
        // DateBox is stored as a QLineEdit here, and run() static_casts it back. That cast is
        // right only because date rows always take this branch.
        if (!r.from) {
            auto *a = new shell::DateBox(fields);
            auto *b = new shell::DateBox(fields);
            a->setDate(today);
            b->setDate(today);
            from = a;
            to = b;
        } else {
            from = new QLineEdit(QString::fromUtf16(r.from), fields);
            to = new QLineEdit(QString::fromUtf16(r.to), fields);
            from->setAlignment(Qt::AlignRight);
            to->setAlignment(Qt::AlignRight);
        }
        from->setObjectName(QStringLiteral("from") + objectKey(caption));
        to->setObjectName(QStringLiteral("to") + objectKey(caption));
        // Both ends start disabled, and the two toggled connections keep their enabled state equal
        // to the check state.
        from->setEnabled(false);
        to->setEnabled(false);
        connect(check, &QCheckBox::toggled, from, &QWidget::setEnabled);
        connect(check, &QCheckBox::toggled, to, &QWidget::setEnabled);
        auto *line = new QHBoxLayout;
        line->addWidget(from, 1);
        line->addWidget(new QLabel(QStringLiteral("------"), fields));
        line->addWidget(to, 1);
        line->addWidget(new QLabel(QString::fromUtf16(r.unit), fields));
        addRow(check, line);
        checks.push_back(check);
    }
    // The check boxes stand flush left, one under another, as wide as the widest.
    int widest = 0;
    for (const QCheckBox *check : checks)
        widest = std::max(widest, check->sizeHint().width());
    for (QCheckBox *check : checks)
        check->setMinimumWidth(widest);
    // finishLayout() comes only after every row has been added.
    setMinimumWidth(460);
    finishLayout();
}

// Returns null for any name other than the three captions given to text boxes.
QLineEdit *dlgContractquery::box(const QString &name) const
{
    return findChild<QLineEdit *>(QStringLiteral("txt") + name);
}

QCheckBox *dlgContractquery::rangeCheck(const QString &caption) const
{
    return findChild<QCheckBox *>(QStringLiteral("chk") + objectKey(caption));
}

QLineEdit *dlgContractquery::rangeFrom(const QString &caption) const
{
    return findChild<QLineEdit *>(QStringLiteral("from") + objectKey(caption));
}

QLineEdit *dlgContractquery::rangeTo(const QString &caption) const
{
    return findChild<QLineEdit *>(QStringLiteral("to") + objectKey(caption));
}

void dlgContractquery::run()
{
    ContractConditions k;
    k.number = box(QStringLiteral("合同编号"))->text().trimmed();
    k.employeeNo = box(QStringLiteral("员工编号"))->text().trimmed();
    k.name = box(QStringLiteral("员工姓名"))->text().trimmed();
    k.kind = cboKind_->currentText().trimmed();
    // An unticked range leaves its condition empty and counts as success. Date rows are never
    // salary rows, so their check box always exists and is not null-checked here. A false result
    // makes run() return before acceptQuery, so the dialog stays open.
    const auto dates = [&](const char16_t *caption, std::optional<std::pair<QDate, QDate>> *out) {
        const QString c = QString::fromUtf16(caption);
        if (!rangeCheck(c)->isChecked())
            return true;
        auto *a = static_cast<shell::DateBox *>(rangeFrom(c));
        auto *b = static_cast<shell::DateBox *>(rangeTo(c));
        if (!a->check() || !b->check())
            return false;
        *out = std::pair{a->date(), b->date()};
        return true;
    };
    // The check box may be missing because the salary row was skipped. Each end must parse with
    // forms::amountValue. For example, from "0" and to "abc" warns about "abc" and focuses and
    // selects the to box.
    const auto numbers = [&](const char16_t *caption, std::optional<std::pair<double, double>> *out) {
        const QString c = QString::fromUtf16(caption);
        const QCheckBox *check = rangeCheck(c);
        if (!check || !check->isChecked())
            return true; // not offered, or not asked for
        double ends[2] = {0, 0};
        QLineEdit *boxes[] = {rangeFrom(c), rangeTo(c)};
        for (int i = 0; i < 2; ++i) {
            const QString typed = boxes[i]->text().trimmed();
            const std::optional<data::Value> v = forms::amountValue(typed);
            if (!v || v->isNull()) {
                shell::say(QStringLiteral("“%1”不是有效的数字，请输入数字。").arg(typed), {}, shell::Icon::Warning);
                boxes[i]->setFocus();
                boxes[i]->selectAll();
                return false;
            }
            ends[i] = v->toNumber();
        }
        *out = std::pair{ends[0], ends[1]};
        return true;
    };
    // The checks short-circuit in this order, which differs from the row order: with bad ends in
    // both 试用期限 and 合同期限, the 合同期限 box is the one reported and focused.
    if (!dates(u"开始日期", &k.start) || !dates(u"结止日期", &k.expiry) || !numbers(u"合同期限", &k.years)
        || !numbers(u"试用期限", &k.probation) || !numbers(u"合同期工资", &k.regularPay)
        || !numbers(u"试用期工资", &k.probationPay))
        return;
    // The same text fills the first two fields of the QueryChoice, and the third is left empty.
    const QString family = QStringLiteral("合同查询");
    acceptQuery({family, family, {}, contractQuery(k, maySeeSalaries_)});
}

std::optional<forms::QueryChoice> runContractQueryDialog()
{
    // The current query in the app context is reset before the dialog opens.
    shell::appContext().currentQuery = {};
    dlgContractquery dialog(shell::appContext().maySeeSalaries(), QApplication::activeWindow());
    // Any result other than Accepted, such as 取消返回, gives nothing.
    if (shell::runModal(&dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenQuery();
}

} // namespace pelora::contracts
