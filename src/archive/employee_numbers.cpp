#include "archive/employee_numbers.h"

#include "changes/change_records.h"
#include "data/connection.h"
#include "data/dates.h"
#include "data/employment_status.h"
#include "data/settings.h"

#include <algorithm>

namespace pelora::archive {

namespace {

// The serial of a drawn number: its characters after the prefix, all digits.
bool isSerial(QStringView s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
}

QString padded(qint64 serial, int digits)
{
    return QStringLiteral("%1").arg(serial, digits, 10, QLatin1Char('0'));
}

QString usedUpText(const QString &prefix, int width)
{
    if (prefix.isEmpty())
        return QStringLiteral("%1 位的员工编号已经用完，不能再自动编号。请加大默认宽度。").arg(width);
    return QStringLiteral("以“%1”开头的 %2 位员工编号已经用完，不能再自动编号。请加大默认宽度或换一个前缀。")
        .arg(prefix)
        .arg(width);
}

} // namespace

int defaultNumberWidth()
{
    const int width = data::settingInt(data::setting::NumberWidth, data::setting::DefaultNumberWidth);
    return width >= MinNumberWidth && width <= MaxNumberWidth ? width : data::setting::DefaultNumberWidth;
}

QString widthPrompt(int currentWidth)
{
    return QStringLiteral("员工编号宽度的有效宽度范围为4-8位，\n当前已设定的默认宽度是:") + QString::number(currentWidth)
           + QStringLiteral("\n\n请输入希望的宽度值：");
}

WidthAnswer readWidthAnswer(const QString &answer)
{
    const QString text = answer.trimmed();
    bool isNumber = false;
    const double value = text.toDouble(&isNumber);
    if (!isNumber)
        return {};
    // A width is a whole number of characters; a fraction is no valid width.
    if (value < MinNumberWidth || value > MaxNumberWidth || value != static_cast<int>(value)) {
        return {data::setting::DefaultNumberWidth,
                QStringLiteral("设定值 ") + text + QStringLiteral(" 超出有效范围（4-8），请重新设置。")};
    }
    return {static_cast<int>(value), {}};
}

QString numberPrefix(const QString &typed)
{
    qsizetype end = 0;
    while (end < typed.size() && !typed[end].isDigit())
        ++end;
    return typed.left(end).trimmed().toUpper();
}

DrawnNumber nextEmployeeNumber(data::Connection &c, const QString &prefix, int width)
{
    const int digits = width - static_cast<int>(prefix.size());
    if (digits <= 0) {
        return {{},
                QStringLiteral("编号前缀“%1”已有 %2 个字符，默认宽度 %3 位中没有留给序号的位置，不能自动编号。"
                               "请缩短前缀或加大默认宽度。")
                    .arg(prefix)
                    .arg(prefix.size())
                    .arg(width)};
    }
    qint64 limit = 1;
    for (int i = 0; i < digits; ++i)
        limit *= 10;

    // The largest number of the width with the prefix (or "0") whose serial
    // is all digits; walking down, numbers with other characters after the
    // prefix are passed over.
    const QString lead = prefix.isEmpty() ? QStringLiteral("0") : prefix;
    qint64 serial = 1;
    {
        data::Cursor rows = c.cursor(data::Query(
            "SELECT 员工编号 FROM 基本表 WHERE length(员工编号) = ? AND substr(员工编号, 1, ?) = ? "
            "ORDER BY 员工编号 DESC",
            {width, static_cast<int>(lead.size()), lead}));
        while (rows.next()) {
            const QString number = rows.value(0).toText();
            const QStringView tail = QStringView(number).mid(prefix.size());
            if (isSerial(tail)) {
                serial = tail.toLongLong() + 1;
                break;
            }
        }
    }
    if (serial >= limit)
        return {{}, usedUpText(prefix, width)};

    // The zero-numbers run on into the numbers without a leading zero
    // (099999 + 1 = 100000), which may exist already: go on to the first
    // number that is free.
    QString number = prefix + padded(serial, digits);
    data::Cursor taken = c.cursor(data::Query(
        "SELECT 员工编号 FROM 基本表 WHERE length(员工编号) = ? AND 员工编号 >= ? ORDER BY 员工编号", {width, number}));
    while (taken.next()) {
        const QString existing = taken.value(0).toText();
        if (existing != number) {
            if (existing > number)
                break;
            continue;
        }
        if (++serial >= limit)
            return {{}, usedUpText(prefix, width)};
        number = prefix + padded(serial, digits);
    }
    return {number, {}};
}

SavedEmployee saveNewEmployee(data::Connection &c, const NewEmployee &e, const QDate &saveDate)
{
    data::Transaction work(c);
    QString number = e.number.trimmed();
    if (e.proposal) {
        // Two workstations may have been proposed the same number: the first
        // to save keeps it, the next draws again. One at a time, so what the
        // check reads is what the one before wrote.
        c.lockUntilEnd(QStringLiteral("基本表.员工编号"));
        if (employeeName(c, number)) {
            const DrawnNumber drawn = nextEmployeeNumber(c, e.proposal->prefix, e.proposal->width);
            if (!drawn.problem.isEmpty())
                throw data::DbError(data::DbCondition::UniqueViolation, drawn.problem);
            number = drawn.number;
        }
    }
    // No department is stored as null: an empty code would name a department
    // that does not exist.
    c.execute(data::Query("INSERT INTO 基本表 (员工编号, 姓名, 所属部门, 部门级码, 状态, 进本单位日期) "
                          "VALUES (?, ?, ?, ?, ?, ?)",
                          {number, e.name, data::Value::textOrNull(e.departmentName),
                           data::Value::textOrNull(e.departmentCode), QString::fromUtf16(data::status::InService), e.hireDate}));
    // The years with the company are stored with the date they follow, as
    // the record window shows them.
    if (e.hireDate.isValid())
        c.execute(data::Query("UPDATE 基本表 SET 本单位工龄 = ? WHERE 员工编号 = ?",
                              {data::calendarYearsBetween(e.hireDate, saveDate), number}));
    c.execute(data::Query("INSERT INTO 工资表 (员工编号) VALUES (?)", {number}));
    QString recordNo;
    if (e.newHire) {
        recordNo = changes::writeHireRecord(
            c, {number, e.name, e.hireDate, e.departmentName, e.departmentCode}, saveDate);
    }
    work.commit();
    return {number, recordNo};
}

std::optional<QString> employeeName(data::Connection &c, const QString &employeeNo)
{
    const data::ResultSet rs =
        c.select(data::Query("SELECT 姓名 FROM 基本表 WHERE 员工编号 = ?", {employeeNo}));
    if (rs.rowCount() == 0)
        return std::nullopt;
    return rs.text(0, 0);
}

bool changeEmployeeNumber(data::Connection &c, const QString &oldNo, const QString &newNo)
{
    return c.execute(data::Query("UPDATE 基本表 SET 员工编号 = ? WHERE 员工编号 = ?", {newNo.trimmed(), oldNo})) > 0;
}

QString numberChangedText(const QString &name, const QString &oldNo, const QString &newNo)
{
    return QStringLiteral("员工 ") + name + QStringLiteral(" 的职号由 ") + oldNo + QStringLiteral(" 成功更改为 ") + newNo;
}

QString employeeGoneText(const QString &employeeNo)
{
    return QStringLiteral("没有编号为 %1 的员工（可能已被删除），编号没有更改。").arg(employeeNo);
}

} // namespace pelora::archive
