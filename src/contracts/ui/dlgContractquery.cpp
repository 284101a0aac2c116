#include "contracts/ui/dlgContractquery.h"

#include "contracts/contract_store.h"
#include "data/dates.h"
#include "data/salary_columns.h"
#include "forms/field_values.h"
#include "shell/app_context.h"
#include "shell/fonts.h"
#include "shell/interaction.h"
#include "shell/ui/date_box.h"
#include "shell/ui/modal.h"
#include "shell/ui/placement.h"
#include "shell/ui/tool_bar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace pelora::contracts {

namespace {

struct RangeRow {
    const char16_t *caption;
    const char16_t *from; // nullptr: date boxes
    const char16_t *to;
    const char16_t *unit;
    bool salary = false;
};
const RangeRow kRanges[] = {
    {u"开始日期", nullptr, nullptr, u"之间"},
    {u"结止日期", nullptr, nullptr, u"之间"},
    {u"试用期限", u"0", u"90", u"天之间"},
    {u"合同期限", u"0", u"99", u"年之间"},
    // 转正工资 and 试用期工资 of 合同表.
    {u"合同期工资", u"0", u"999999.99", u"元之间", data::isSalaryColumn(u"转正工资")},
    {u"试用期工资", u"0", u"999999.99", u"元之间", data::isSalaryColumn(u"试用期工资")},
};

QString objectKey(const QString &caption)
{
    return caption;
}

} // namespace

dlgContractquery::dlgContractquery(QWidget *parent) : QDialog(parent)
{
    shell::shapeFixedDialog(this, QStringLiteral("dlgContractquery"), QStringLiteral("劳动合同查询选项"));
    setFont(shell::uiFont());
    auto *bar = shell::makeToolBar(this, {
                                             {u"确定", QStyle::SP_DialogOkButton, [this] { run(); }},
                                             {u"取消返回", QStyle::SP_DialogCancelButton, [this] { reject(); }},
                                         });
    auto *fields = new QWidget(this);
    auto *grid = new QGridLayout(fields);
    grid->setContentsMargins(16, 10, 16, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    int row = 0;
    for (const char16_t *name : {u"合同编号", u"员工编号", u"员工姓名"}) {
        auto *b = new QLineEdit(fields);
        b->setObjectName(QStringLiteral("txt") + QString::fromUtf16(name));
        auto *l = new QLabel(QString::fromUtf16(name), fields);
        l->setBuddy(b);
        grid->addWidget(l, row, 0, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(b, row++, 1, 1, 3);
    }
    cboKind_ = new QComboBox(fields);
    cboKind_->setObjectName(QStringLiteral("cbo合同类别"));
    cboKind_->setEditable(true);
    cboKind_->addItems(queryContractKinds());
    auto *kindLabel = new QLabel(QStringLiteral("合同类别"), fields);
    kindLabel->setBuddy(cboKind_);
    grid->addWidget(kindLabel, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(cboKind_, row++, 1, 1, 3);

    const QDate today = data::today();
    const bool salaries = shell::appContext().maySeeSalaries();
    for (const RangeRow &r : kRanges) {
        const QString caption = QString::fromUtf16(r.caption);
        // The salary ranges only for those who may see salaries.
        if (!salaries && r.salary)
            continue;
        auto *check = new QCheckBox(caption, fields);
        check->setObjectName(QStringLiteral("chk") + objectKey(caption));
        QLineEdit *from;
        QLineEdit *to;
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
        from->setEnabled(false);
        to->setEnabled(false);
        connect(check, &QCheckBox::toggled, from, &QWidget::setEnabled);
        connect(check, &QCheckBox::toggled, to, &QWidget::setEnabled);
        grid->addWidget(check, row, 0);
        grid->addWidget(from, row, 1);
        auto *dash = new QLabel(QStringLiteral("------"), fields);
        auto *line = new QHBoxLayout;
        line->addWidget(dash);
        line->addWidget(to, 1);
        line->addWidget(new QLabel(QString::fromUtf16(r.unit), fields));
        grid->addLayout(line, row++, 2, 1, 2);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(fields);
    setMinimumWidth(460);
    shell::appContext().currentQuery = {};
    shell::fixSize(this);
    shell::placeOnOwner(this, parentWidget());
}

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
    if (!dates(u"开始日期", &k.start) || !dates(u"结止日期", &k.expiry) || !numbers(u"合同期限", &k.years)
        || !numbers(u"试用期限", &k.probation) || !numbers(u"合同期工资", &k.regularPay)
        || !numbers(u"试用期工资", &k.probationPay))
        return;
    shell::AppContext &ctx = shell::appContext();
    ctx.currentOrderBy.clear();
    ctx.currentQuery = contractQuery(k, ctx.maySeeSalaries());
    accept();
}

void dlgContractquery::reject()
{
    shell::appContext().currentQuery = {};
    QDialog::reject();
}

bool runContractQueryDialog()
{
    shell::AppContext &ctx = shell::appContext();
    ctx.requestingWindow = QStringLiteral("合同查询");
    ctx.queryTitle = QStringLiteral("合同查询");
    ctx.currentQuery = {};
    dlgContractquery dialog(QApplication::activeWindow());
    return shell::runModal(&dialog) == QDialog::Accepted && !ctx.currentQuery.sql().isEmpty();
}

} // namespace pelora::contracts
