/*
 * Imports salary adjustments from a workbook in three stages. planSalaryAdjustments reads and
 * validates the sheet, gives undated rows today's date and queues questions for the person. It
 * leaves out rows already present in 工资变动表, duplicate sheet rows and rows naming unknown
 * employees. The caller answers the questions one at a time through nextQuestion and answer, which
 * may end the plan as cancelled or aborted and then empty it. writeSalaryAdjustments refuses to
 * run while a question is pending; otherwise it inserts the remaining rows and re-derives salaries
 * in one transaction. adjustmentOutcomeNotices turns the outcome into messages.
 */
#include "salary/salary_import.h"

#include "data/data_source.h"
#include "data/amounts.h"
#include "data/half_width.h"
#include "data/dates.h"
#include "data/dialect.h"
#include "data/paths.h"
#include "reports/xls_reader.h"
#include "salary/salary_records.h"

#include <QDir>
#include <QSet>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace pelora::salary {

using data::Value;

namespace {

// The order matters: index 0 is the employee number and index 1 the date, while 2 to 5 are the
// four amounts in the order the plan reads them.
const char16_t *const Required[] = {u"员工编号", u"变动日期", u"基本工资", u"岗位工资", u"级别工资", u"其它补贴"};

// An amount cell: its number (empty: 0); false for a cell that is none. A
// text is read as a clerk typed it (３７００, 3,500, ¥3500).
bool readAmount(const Value &v, double *out)
{
    // A null cell counts as an amount of 0, not as a bad cell.
    if (v.isNull()) {
        *out = 0;
        return true;
    }
    if (v.kind() == data::Kind::Text) {
        const QString t = data::halfWidth(v.toText()).trimmed();
        if (t.isEmpty()) {
            *out = 0;
            return true;
        }
        const std::optional<double> d = data::parseTypedAmount(t);
        if (d)
            *out = *d;
        return d.has_value();
    }
    // Date and yes/no cells are refused as amounts; any other kind is read through toNumber.
    if (v.kind() == data::Kind::Date || v.kind() == data::Kind::YesNo)
        return false;
    *out = v.toNumber();
    return true;
}

// A date cell: a date, a text or number in one of the typed spellings; an
// invalid date for an empty cell; false for a cell that is no date.
bool readDate(const Value &v, QDate *out)
{
    *out = QDate();
    if (v.isNull())
        return true;
    if (v.kind() == data::Kind::Date) {
        *out = v.toDate();
        return true;
    }
    // Non-date cells are turned into text by sheetText first, so a number cell is parsed as its
    // digits.
    const QString t = sheetText(v).trimmed();
    if (t.isEmpty())
        return true;
    *out = data::parseTypedDate(t);
    // A text that cannot be parsed returns false with an invalid date; an empty cell returns true
    // with an invalid date, and callers tell the two apart by the return value.
    return out->isValid();
}

QString badAmountText(int row, const QString &employeeNo, const QString &column, const QString &text)
{
    return QStringLiteral("名单第%1条记录（员工编号 %2）的“%3”不是数字：%4\n现在退出导入操作。请修改工资调整名单。")
        .arg(QString::number(row), employeeNo, column, text);
}

QString badDateText(int row, const QString &employeeNo, const QString &text)
{
    return QStringLiteral("名单第%1条记录（员工编号 %2）的“变动日期”不是日期：%3\n")
               .arg(QString::number(row), employeeNo, text)
           + dateColumnText();
}

} // namespace

QString adjustmentWorkbookPath()
{
    return data::reportFolder() + u'/' + QString::fromUtf16(AdjustmentWorkbook);
}

data::Query adjustmentSheetQuery()
{
    // The NULL 变动日期 column gives the draft sheet an empty date column for the clerk to fill in.
    return data::Query(QStringLiteral("SELECT 部门表.部门名称, 基本表.姓名, 基本表.员工编号, 工资表.基本工资, "
                                      "工资表.岗位工资, 工资表.级别工资, 工资表.其它补贴, NULL AS 变动日期 "
                                      "FROM 工资表 INNER JOIN 基本表 ON 基本表.员工编号 = 工资表.员工编号 "
                                      "INNER JOIN 部门表 ON 部门表.部门级码 = 基本表.部门级码 ORDER BY ")
                       + data::dataSourceDialect().textOrder(QStringLiteral("部门表.部门名称"))
                       + QStringLiteral(", 基本表.员工编号"));
}

QString adjustmentInstructions()
{
    return QStringLiteral("导入工资调整记录：\n"
                          "从Excel文档中批量导入，并创建工资调整记录，并将员工档案工资表\n"
                          "中各工资项目更新为最后一次变动日期时的数值。步骤：\n"
                          "\n"
                          "1. 按'导出'菜单下的'调资草表'按钮,导出全体员工表格。\n"
                          "2. 用Excel打开草表，编辑修改内容，完毕后保存在原来的文件夹内。\n"
                          "   ‘变动日期’列单元格格式必须是日期型，键入的格式是 '2007-01-01'\n"
                          "   Excel文件名必须是《工资调整名单》,存放路径必须是：")
           + QDir::toNativeSeparators(data::programFolder()) + QStringLiteral("/report/  \n")
           + QStringLiteral("3. 按'导入调资'按钮完成导入。\n"
                            "\n"
                            "按‘取消’进行准备工作；按‘确定’开始导入操作。");
}

QString sheetText(const Value &v)
{
    if (v.isNull())
        return {};
    if (v.kind() == data::Kind::Number) {
        const double d = v.toNumber();
        // A whole number shows without decimals or exponent: exactly while
        // the number holds every digit, beyond that as the fifteen digits a
        // spreadsheet keeps, padded with zeros.
        if (std::floor(d) == d && std::fabs(d) < 9007199254740992.0)
            return QString::number(static_cast<qint64>(d));
        // Example: 1.23456789012345678e20 formats as 1.23456789012346e+20; its 15 digits
        // 123456789012346 are padded to 21 characters, giving 123456789012346000000.
        if (std::floor(d) == d && std::fabs(d) < 1e300) {
            // The absolute value is formatted so the first character is always a digit; the sign
            // is put back at the end.
            const QString e = QString::number(std::fabs(d), 'e', 14); // d.dddddddddddddde+XX
            const int exponent = e.mid(e.indexOf(u'e') + 1).toInt();
            QString digits = e.left(1) + e.mid(2, 14);
            digits = digits.leftJustified(exponent + 1, u'0');
            return d < 0 ? u'-' + digits : digits;
        }
        // Fractions keep at most 15 significant digits, e.g. 0.1 + 0.2 shows as 0.3.
        return QString::number(d, 'g', 15);
    }
    if (v.kind() == data::Kind::Date)
        return data::dateText(v.toDate());
    return v.toText();
}

QString missingColumnText()
{
    return QStringLiteral("导入文件中 '列名' 不符合要求或某些列不存在，请检查。\n\n"
                          "必须具有的列名：员工编号，变动日期，基本工资，岗位工资，级别工资，其它补贴."
                          "现在退出导入操作。请修改导入文档。");
}

QString dateColumnText()
{
    return QStringLiteral("Excel文档中有关 变动日期 列中肯定有不按日期格式填写的日期，正确的日期格式为：")
           + data::dateText(data::today()) + QStringLiteral("\n系统将退出导入操作过程。请修改工资调整名单。");
}

QString missingDatesQuestion()
{
    return QStringLiteral("名单中有些记录没有填写'变动日期'，或者该列的单元格格式不是日期格式，\n"
                          "不是日期格式的字符读不进系统。\n"
                          "允许系统将当天日期作为‘变动日期’请按‘确定’，否则请按‘取消’，退出修改文档。");
}

QString duplicateQuestion(const QString &employeeNo, const QString &date)
{
    return QStringLiteral("员工编号　= ") + employeeNo + QStringLiteral("  变动日期 = ") + date
           + QStringLiteral("\n的记录已经存在！将不能导入。按‘忽略’不再提示，继续后面的导入；按‘终止’退出导入操作；"
                            "按‘重试’继续导入，有检查提示。");
}

QString importedText(qint64 count)
{
    return QStringLiteral("共导入") + QString::number(count) + QStringLiteral("条工资调整记录。");
}

QString missingEmployeesText(qint64 count)
{
    return QStringLiteral("Excel文档中还有") + QString::number(count)
           + QStringLiteral("条多余记录，这些员工在数据库中还没有建立基本的人事档案。");
}

QString abortedText()
{
    return QStringLiteral("导入已终止：名单中的记录一条也没有导入，员工档案工资没有改变。");
}

QString importCancelledText()
{
    return QStringLiteral("导入已取消：名单中的记录一条也没有导入，员工档案工资没有改变。");
}

QString cancelledText(const QString &date)
{
    return QStringLiteral("批量删除 ") + date + QStringLiteral(" 工资调整记录，已完成！");
}

data::ResultSet readAdjustmentSheet(const QString &path, const reports::Progress &progress)
{
    // The workbook is read with ColumnKinds::AllText; readAmount and readDate still accept the
    // other kinds.
    return reports::readWorkbook(path, {}, progress, reports::ColumnKinds::AllText).rows;
}

AdjustmentPlan planSalaryAdjustments(data::Connection &c, const data::ResultSet &sheet)
{
    AdjustmentPlan plan;
    // The required columns.
    int col[6];
    // Columns are found by header name; if any one is missing the plan is refused before a single
    // row is read.
    for (int i = 0; i < 6; ++i) {
        col[i] = sheet.columnIndex(QStringView(Required[i]));
        if (col[i] < 0) {
            plan.refusal = missingColumnText();
            return plan;
        }
    }
    const int noCol = col[0];
    const int dateCol = col[1];
    const int rows = sheet.rowCount();

    // Each date must be a date, then each amount a number (an empty one
    // is 0).
    std::vector<Adjustment> adjustments(static_cast<std::size_t>(rows));
    // Every date is checked before any amount, so a sheet with both kinds of fault reports the
    // date first.
    for (int r = 0; r < rows; ++r) {
        Adjustment &a = adjustments[static_cast<std::size_t>(r)];
        a.employeeNo = sheetText(sheet.value(r, noCol)).trimmed();
        if (!readDate(sheet.value(r, dateCol), &a.date)) {
            plan.refusal = badDateText(r + 1, a.employeeNo, sheetText(sheet.value(r, dateCol)).trimmed());
            return plan;
        }
    }
    bool missingDates = false;
    for (int r = 0; r < rows; ++r) {
        Adjustment &a = adjustments[static_cast<std::size_t>(r)];
        double *amount[4] = {&a.amounts.basic, &a.amounts.post, &a.amounts.level, &a.amounts.other};
        for (int k = 0; k < 4; ++k) {
            const Value v = sheet.value(r, col[2 + k]);
            if (!readAmount(v, amount[k])) {
                plan.refusal = badAmountText(r + 1, a.employeeNo, QString::fromUtf16(Required[2 + k]), sheetText(v));
                return plan;
            }
        }
        // This is reached only once every amount in the row has been read, since a bad amount
        // returns earlier.
        if (!a.date.isValid())
            missingDates = true;
    }

    // The rows without a date take today, if the person agrees; the
    // duplicates below are those of today then.
    if (missingDates) {
        // Today is filled in at planning time, before the answer is known; a Cancel later empties
        // the plan, so those dates are never written.
        AdjustmentQuestion q;
        q.kind = AdjustmentQuestion::Kind::MissingDates;
        q.message = shell::Message{missingDatesQuestion(), {}, shell::Icon::Warning, shell::Buttons::OkCancel, {}};
        plan.questions.push_back(std::move(q));
        const QDate today = data::today();
        for (Adjustment &a : adjustments)
            if (!a.date.isValid())
                a.date = today;
    }

    // What the database holds already: the employees, and the changes of
    // the dates the sheet names.
    QSet<QString> employees;
    {
        // All employee numbers are loaded once rather than queried for each row.
        data::Cursor cur = c.cursor(data::Query("SELECT 员工编号 FROM 基本表"));
        while (cur.next())
            employees.insert(cur.value(0).toText());
    }
    QSet<QString> taken; // employee number + '\t' + date
    // There is one query per distinct date, e.g. 300 rows spread over 2 dates run two queries.
    QSet<QDate> dates;
    for (const Adjustment &a : adjustments)
        dates.insert(a.date);
    for (const QDate &d : dates) {
        data::Cursor cur = c.cursor(data::Query("SELECT 员工编号 FROM 工资变动表 WHERE 变动日期 = ?", {d}));
        const QString suffix = u'\t' + data::dateText(d);
        while (cur.next())
            taken.insert(cur.value(0).toText() + suffix);
    }

    // A duplicate is left out whatever the answer that lets the import go
    // on (Retry or Ignore), so the rows to write do not depend on them.
    plan.adjustments.reserve(adjustments.size());
    for (const Adjustment &a : adjustments) {
        // The same dateText spelling is used for the database keys, so sheet keys and stored keys
        // compare equal.
        const QString key = a.employeeNo + u'\t' + data::dateText(a.date);
        // The duplicate test comes before the employee test, so a duplicate for an unknown
        // employee is asked about rather than counted as missing.
        if (taken.contains(key)) {
            AdjustmentQuestion q;
            q.kind = AdjustmentQuestion::Kind::Duplicate;
            q.employeeNo = a.employeeNo;
            q.date = a.date;
            q.message = shell::Message{duplicateQuestion(a.employeeNo, data::dateText(a.date)), {},
                                       shell::Icon::Warning, shell::Buttons::AbortRetryIgnore, std::nullopt};
            plan.questions.push_back(std::move(q));
            continue;
        }
        if (!employees.contains(a.employeeNo)) {
            ++plan.outcome.missingEmployees;
            continue;
        }
        // Adding the key makes a later sheet row with the same employee and date a duplicate too,
        // asked about like one already in the database.
        taken.insert(key);
        plan.adjustments.push_back(a);
    }
    // Finished here means planning succeeded; the answers to the questions can still change it.
    plan.outcome.ending = ImportOutcome::Ending::Finished;
    return plan;
}

const AdjustmentQuestion *AdjustmentPlan::nextQuestion() const
{
    // No question is offered once the plan has ended or every question has been asked.
    if (outcome.ending != ImportOutcome::Ending::Finished || asked_ >= questions.size())
        return nullptr;
    return &questions[asked_];
}

void AdjustmentPlan::answer(shell::Answer a)
{
    const AdjustmentQuestion *q = nextQuestion();
    // Calling answer while no question is pending is a caller error.
    if (!q)
        throw std::logic_error("answer without a question");
    // asked_ advances before the switch, so Ignore's jump to the end is not undone afterwards.
    ++asked_;
    switch (q->kind) {
    case AdjustmentQuestion::Kind::MissingDates:
        // Any answer other than Ok cancels the whole import.
        if (a != shell::Answer::Ok)
            outcome.ending = ImportOutcome::Ending::Cancelled;
        break;
    // Retry only moves on to the next question; the duplicate stays left out whichever answer
    // continues the import.
    case AdjustmentQuestion::Kind::Duplicate:
        if (a == shell::Answer::Abort)
            outcome.ending = ImportOutcome::Ending::Aborted;
        else if (a == shell::Answer::Ignore)
            asked_ = questions.size(); // the later duplicates are left out unasked
        break;
    }
    // A cancelled or aborted plan drops its rows and its count of missing employees, so nothing
    // can be written from it.
    if (outcome.ending != ImportOutcome::Ending::Finished) {
        adjustments.clear();
        outcome.missingEmployees = 0;
    }
}

bool AdjustmentPlan::readyToWrite() const
{
    return outcome.ending == ImportOutcome::Ending::Finished && !nextQuestion();
}

void writeSalaryAdjustments(data::Connection &c, AdjustmentPlan &plan, const reports::Progress &progress)
{
    // A pending question throws here, while an ended plan returns below without opening a
    // transaction.
    if (plan.nextQuestion())
        throw std::logic_error("salary adjustments written before every question was answered");
    if (plan.outcome.ending != ImportOutcome::Ending::Finished)
        return;
    data::Transaction work(c);
    // The history is locked inside the transaction, before any insert.
    lockSalaryHistory(c);
    const data::Query insert("INSERT INTO 工资变动表 (员工编号, 变动日期, 基本工资, 岗位工资, 级别工资, 其它补贴, "
                             "工资总额) VALUES (?, ?, ?, ?, ?, ?, ?)");
    const qint64 total = static_cast<qint64>(plan.adjustments.size());
    qint64 done = 0;
    // Progress is reported at the start, after every 200 rows and at the end, e.g. 450 rows report
    // 0, 200, 400 and 450 of 450.
    if (progress)
        progress(0, total);
    for (const Adjustment &a : plan.adjustments) {
        data::Query q = insert;
        q.bind(a.employeeNo).bind(a.date).bind(a.amounts.basic).bind(a.amounts.post);
        q.bind(a.amounts.level).bind(a.amounts.other).bind(a.amounts.total());
        c.execute(q);
        if (progress && (++done % 200 == 0))
            progress(done, total);
    }
    // Salaries are re-derived only when at least one row was inserted.
    if (!plan.adjustments.empty())
        deriveAllSalaries(c);
    // The last moment a cancel is heard: afterwards the work is done.
    if (progress)
        progress(total, total);
    work.commit();
    // imported is set only after the commit, and counts every planned row, since each one was
    // inserted.
    plan.outcome.imported = total;
}

std::vector<AdjustmentNotice> adjustmentOutcomeNotices(const ImportOutcome &outcome)
{
    std::vector<AdjustmentNotice> notices;
    // An aborted import gets one information notice, while a cancelled one gets none from here.
    if (outcome.ending == ImportOutcome::Ending::Aborted)
        notices.push_back({abortedText(), shell::Icon::Information});
    if (outcome.ending != ImportOutcome::Ending::Finished)
        return notices;
    notices.push_back({importedText(outcome.imported), shell::Icon::None});
    if (outcome.missingEmployees > 0)
        notices.push_back({missingEmployeesText(outcome.missingEmployees), shell::Icon::None});
    return notices;
}

} // namespace pelora::salary
