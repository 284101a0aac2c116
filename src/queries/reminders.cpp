/*
 * Supplies the texts, menu items and queries of the three reminders, and reads the numbers typed
 * into day boxes. Texts and titles splice the day count into fixed words. Queries bind dates and
 * the in-service status as values, while the data source's dialect supplies the month-day and
 * date-addition expressions. birthdayMonthDays works out the distinct month-days of the window
 * that birthdayReminderQuery matches with IN. daysFromText clamps the leading number of a text,
 * and attendanceDayFromText range-checks it.
 */
#include "queries/reminders.h"

#include "data/data_source.h"
#include "data/dates.h"
#include "data/dialect.h"
#include "data/employment_status.h"
#include "data/salary_columns.h"
#include "data/schema.h"
#include "forms/field_values.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace pelora::queries {

namespace {

// Days ahead beyond any use (about 270 years): larger numbers are taken as
// this, so that no date overflows.
constexpr double MaxDays = 99999;

} // namespace

// The five texts follow ReminderTexts' field order: box title, none with the flag on, none, found
// with the flag on, result title.
ReminderTexts reminderTexts(Reminder r, int days)
{
    const QString n = QString::number(days);
    switch (r) {
    case Reminder::Birthday:
        return {QStringLiteral("生日提醒功能"),
                QStringLiteral("生日提醒功能已打开，最近 ") + n + QStringLiteral(" 天内没有员工生日！"),
                QStringLiteral("最近 ") + n + QStringLiteral(" 天内没有员工生日！"),
                QStringLiteral("生日提醒功能已打开，最近 ") + n + QStringLiteral(" 天内有员工生日！"),
                QStringLiteral("生日提醒(提前") + n + QStringLiteral("天)")};
    case Reminder::Contract:
        return {QStringLiteral("合同提醒功能"),
                QStringLiteral("合同到期功能已打开，最近 ") + n + QStringLiteral(" 天内没有员工合同到期！"),
                QStringLiteral("最近 ") + n + QStringLiteral(" 天内没有员工合同到期！"),
                QStringLiteral("合同到期提醒功能已打开，最近 ") + n + QStringLiteral(" 天内有员工合同到期！"),
                QStringLiteral("合同到期提醒(提前") + n + QStringLiteral("天)")};
    case Reminder::Probation:
        return {QStringLiteral("试用期提醒功能"),
                QStringLiteral("试用期到期功能已打开，最近 ") + n + QStringLiteral(" 天内没有员工试用期到期！"),
                QStringLiteral("最近 ") + n + QStringLiteral(" 天内没有员工试用期到期！"),
                QStringLiteral("试用期到期提醒功能已打开，最近 ") + n + QStringLiteral(" 天内有员工试用期到期！"),
                QStringLiteral("试用期到期提醒(提前") + n + QStringLiteral("天)")};
    }
    // Only for a value outside the enumerators: every text is empty.
    return {};
}

QString reminderMenuItem(Reminder r)
{
    switch (r) {
    case Reminder::Birthday: return QStringLiteral("mnuBirthday");
    case Reminder::Contract: return QStringLiteral("mnuAtterm");
    case Reminder::Probation: return QStringLiteral("mnuTryoutQ");
    }
    return {};
}

QStringList birthdayMonthDays(const QDate &today, int days)
{
    // Four years and a day hold every day of the year, 29 February included.
    const int last = std::clamp(days, 0, 4 * 366);
    // seen holds the month-days already taken; out keeps them in window order, starting with
    // today.
    std::set<QString> seen;
    QStringList out;
    // The bound is inclusive: days 3 gives today and the next three days; days of 0 or less give
    // today alone, and the clamp caps the loop at 1464 steps.
    for (int i = 0; i <= last; ++i) {
        const QString md = today.addDays(i).toString(QStringLiteral("MM-dd"));
        // insert reports false for a repeat, so a window longer than a year lists each month-day
        // once.
        if (seen.insert(md).second)
            out << md;
    }
    return out;
}

data::Query birthdayReminderQuery(const QDate &today, int days)
{
    const QStringList monthDays = birthdayMonthDays(today, days);
    QStringList marks;
    std::vector<data::Value> values;
    // The status is bound first and the month-days after, matching "状态 = ?" before the IN list;
    // the list is never empty because today is always in it.
    values.emplace_back(QString::fromUtf16(data::status::InService));
    for (const QString &md : monthDays) {
        marks << QStringLiteral("?");
        values.emplace_back(md);
    }
    // The inner join leaves out employees whose 部门级码 has no row in 部门表.
    return data::Query(
        QStringLiteral("SELECT 部门表.部门名称, 基本表.员工编号, 基本表.姓名, 基本表.年龄, 基本表.性别, 基本表.出生日期, "
                       "基本表.婚姻状况, 基本表.参加工作日期, 基本表.进本单位日期, 基本表.电话, 基本表.手机, 基本表.家庭住址"
                       " FROM 基本表 INNER JOIN 部门表 ON 基本表.部门级码 = 部门表.部门级码"
                       " WHERE 基本表.状态 = ? AND %1 IN (%2)")
            .arg(data::dataSourceDialect().monthDayOf(QStringLiteral("基本表.出生日期")), marks.join(u',')),
        std::move(values));
}

data::Query contractReminderQuery(const QDate &end, bool withSalaries)
{
    QStringList columns;
    for (const char16_t *c : {u"合同编号", u"员工编号", u"姓名", u"合同类别", u"首次签订日期", u"首次终止日期",
                              u"首次合同期限", u"试用期", u"最后到期日期", u"续签次数", u"续签年数", u"合同累计期限",
                              u"试用期工资", u"转正工资", u"合同状态", u"备注", u"部门级码"}) {
        const QString name = QString::fromUtf16(c);
        // Salary columns of 合同表 are dropped unless the user may see salaries; 职位 and 部门名称 are
        // always added after.
        if (withSalaries || !data::isSalaryColumn(name))
            columns << QStringLiteral("合同表.") + name;
    }
    columns << QStringLiteral("基本表.职位") << QStringLiteral("部门表.部门名称");
    // The contracts come first, by their expiry dates (few end before the
    // window does), and each finds its employee: CROSS JOIN keeps that order
    // where the engine would otherwise walk all employees in service.
    return data::Query(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
                           + QStringLiteral(" FROM 合同表 CROSS JOIN 基本表"
                                            " INNER JOIN 部门表 ON 基本表.部门级码 = 部门表.部门级码"
                                            " WHERE 合同表.员工编号 = 基本表.员工编号"
                                            " AND 合同表.最后到期日期 <= ? AND 基本表.状态 = ?"),
                       {end, QString::fromUtf16(data::status::InService)});
}

data::Query probationReminderQuery(const QDate &today, int days, bool withSalaries)
{
    QStringList columns;
    // The columns follow the schema's order for 合同表, filtered like the contract reminder's.
    for (const QString &name : data::schemaTable(QStringLiteral("合同表"))->columnNames())
        if (withSalaries || !data::isSalaryColumn(name))
            columns << QStringLiteral("合同表.") + name;
    // A dialect expression for the probation end: 首次签订日期 plus 试用期 days; %2 is used twice, and arg
    // replaces both.
    const QString probationEnd =
        data::dataSourceDialect().addDays(QStringLiteral("合同表.首次签订日期"), QStringLiteral("合同表.试用期"));
    // Both bounds are included; a negative days value acts as 0, so the window is today alone.
    return data::Query(QStringLiteral("SELECT %1 FROM 合同表 WHERE %2 >= ? AND %2 <= ?")
                           .arg(columns.join(QStringLiteral(", ")), probationEnd),
                       {today, today.addDays(std::max(days, 0))});
}

QString contractQueryTitle(int days)
{
    return QStringLiteral("合同到期查询(提前 %1 天)").arg(days);
}

QString probationQueryTitle(int days)
{
    return QStringLiteral("试用期到期查询(提前 %1 天)").arg(days);
}

int daysFromText(const QString &text)
{
    // The clamp keeps the value within int range before the cast ("1e9" gives 99999); halves go to
    // the even neighbour: 2.5 gives 2, 3.5 gives 4.
    const double d = std::clamp(forms::leadingNumber(text), -MaxDays, MaxDays);
    // nearbyint rounds halves to the even neighbour (the default mode).
    return static_cast<int>(std::nearbyint(d));
}

std::optional<int> attendanceDayFromText(const QString &text)
{
    // A text without a number reads as 0, which is no day either.
    const double d = forms::leadingNumber(text);
    // Checked before rounding: 0.6 is refused though it would round to 1, 31.4 gives 31, and 31.5
    // is refused.
    if (d < 1 || d > 31)
        return std::nullopt;
    return static_cast<int>(std::nearbyint(d));
}

} // namespace pelora::queries
