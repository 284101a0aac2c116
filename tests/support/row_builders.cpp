/*
 * Builds test rows. Each builder keeps its columns as an ordered list of name and value pairs, and
 * setting a column to null removes it from that list. insert turns the list into one parameterised
 * INSERT, with one question mark per column and the values bound in the same order. The typed
 * builders only seed their key columns and a few defaults in their constructors, while CodeRow
 * takes its two column names from the code table definitions. insertStaff combines the builders
 * into a whole staff inside one transaction.
 */
#include "support/row_builders.h"

#include "data/dates.h"
#include "data/query.h"
#include "data/schema.h"
#include "support/test_installation.h"

#include <QStringList>

#include <stdexcept>

namespace pelora::test {

qint64 RowBuilder::insert(data::Connection &c) const
{
    // Names, placeholders and values are appended in one pass, so the Nth placeholder always binds
    // the Nth value. Table and column names are quoted because they include non-ASCII text.
    QStringList names, marks;
    std::vector<data::Value> values;
    for (const auto &[column, v] : columns_) {
        names << data::quoteIdentifier(column);
        marks << QStringLiteral("?");
        values.push_back(v);
    }
    c.execute(data::Query(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(data::quoteIdentifier(table_), names.join(QStringLiteral(", ")),
                                   marks.join(QStringLiteral(", "))),
                          std::move(values)));
    return c.lastInsertId();
}

qint64 RowBuilder::insert(const TestInstallation &inst) const
{
    // Opens a connection just for this one insert and goes through the overload above.
    auto c = inst.connect();
    return insert(*c);
}

data::Value RowBuilder::value(const QString &column) const
{
    // The first match wins, and put keeps names unique, so there is at most one. A column set to
    // null was erased by put, so it reads back as null, the same as a column never set.
    for (const auto &[name, v] : columns_)
        if (name == column)
            return v;
    return {};
}

void RowBuilder::put(const QString &column, const data::Value &v)
{
    // An existing column is overwritten in place and keeps the position where it was first set. A
    // null value erases it instead, which is how set(column, nullptr) drops a constructor's
    // default. The return right after erase keeps the invalidated iterator from being used.
    for (auto it = columns_.begin(); it != columns_.end(); ++it) {
        if (it->first == column) {
            if (v.isNull())
                columns_.erase(it);
            else
                it->second = v;
            return;
        }
    }
    // A null value for a column that was never set adds nothing.
    if (!v.isNull())
        columns_.emplace_back(column, v);
}

void RowBuilder::putDate(const QString &column, const data::Value &v)
{
    // Only text is parsed: "2005-01-01" becomes a QDate and is stored as one. Text that does not
    // parse, a QDate, and any other kind are stored as given.
    if (v.kind() == data::Kind::Text) {
        const QDate d = data::parseDateText(v.text());
        if (d.isValid()) {
            put(column, d);
            return;
        }
    }
    put(column, v);
}

// The level comes from the code length: "J001" gives (4-1)/3 = 1, "J002001" gives (7-1)/3 = 2, and
// an empty code gives 0.
DepartmentRow::DepartmentRow(const QString &code) : RowOf(QStringLiteral("部门表"))
{
    set(u"部门级码", code);
    set(u"部门名称", QString(QStringLiteral("部门") + code));
    // One letter for the company, three characters for each level below it.
    set(u"级别", QString::number(code.isEmpty() ? 0 : (code.size() - 1) / 3));
}

EmployeeRow::EmployeeRow(const QString &number) : RowOf(QStringLiteral("基本表"))
{
    set(u"员工编号", number);
    set(u"姓名", QString(QStringLiteral("员工") + number));
    set(u"状态", QStringLiteral("在职"));
}

SalaryRow::SalaryRow(const QString &employee) : RowOf(QStringLiteral("工资表"))
{
    set(u"员工编号", employee);
}

SalaryChangeRow::SalaryChangeRow(const QString &employee) : RowOf(QStringLiteral("工资变动表"))
{
    set(u"员工编号", employee);
    // The date is given as text so that it goes through putDate and is stored as a QDate.
    putDate(QStringLiteral("变动日期"), QStringLiteral("2005-01-01"));
}

SalaryChangeRow &SalaryChangeRow::amounts(double basic, double post, double level, double other)
{
    set(u"基本工资", basic);
    set(u"岗位工资", post);
    set(u"级别工资", level);
    set(u"其它补贴", other);
    // The total is the sum of the four amounts, so amounts(2000, 500, 300, 0) stores 2800. The
    // total only disagrees with the parts if the column is set again afterwards.
    return set(u"工资总额", basic + post + level + other);
}

ContractRow::ContractRow(const QString &employee) : RowOf(QStringLiteral("合同表"))
{
    set(u"员工编号", employee);
    set(u"合同编号", employee);
}

RenewalRow::RenewalRow(const QString &employee) : RowOf(QStringLiteral("contractTable"))
{
    set(u"员工编号", employee);
}

ChangeRecordRow::ChangeRecordRow(const QString &employee) : RowOf(QStringLiteral("调动记录"))
{
    set(u"员工编号", employee);
}

TrainingRow::TrainingRow(const QString &employee) : RowOf(QStringLiteral("培训管理"))
{
    set(u"员工编号", employee);
}

RewardRow::RewardRow(const QString &employee) : RowOf(QStringLiteral("奖惩表"))
{
    set(u"员工编号", employee);
}

FamilyMemberRow::FamilyMemberRow(const QString &employee) : RowOf(QStringLiteral("家庭成员与社会关系表"))
{
    set(u"员工编号", employee);
}

UserRow::UserRow(const QString &name) : RowOf(QStringLiteral("用户管理"))
{
    set(u"用户名", name);
}

UserRow &UserRow::right(int index, bool granted)
{
    static const char16_t *const columns[] = {u"工资修改权", u"人事修改权", u"数据恢复权",
                                              u"浏览权",     u"合同修改仅", u"数据优化权"};
    // Index 1 maps to the first column and 6 to the last; 0 or 7 throws std::out_of_range before
    // anything is set.
    if (index < 1 || index > 6)
        throw std::out_of_range("a right's index runs from 1 to 6");
    return set(columns[index - 1], granted);
}

CodeRow::CodeRow(const QString &table, const QString &code, const QString &value) : RowOf(table)
{
    // The first definition whose table matches supplies the code and value column names. A table
    // not found in codeTables() throws std::invalid_argument.
    for (const data::CodeTableDef &t : data::codeTables()) {
        if (t.table == table) {
            set(t.codeColumn, code);
            set(t.valueColumn, value);
            return;
        }
    }
    throw std::invalid_argument("not a code table");
}

QStringList insertStaff(data::Connection &c, int employees)
{
    static const char16_t *const surnames[] = {u"张", u"王", u"李", u"赵", u"刘", u"陈", u"杨", u"黄", u"周", u"吴", u"徐", u"孙"};
    static const char16_t *const givenNames[] = {u"伟", u"芳", u"娜", u"敏", u"静", u"丽", u"强", u"磊", u"军", u"洋", u"艳", u"勇"};
    static const struct {
        const char *code;
        const char16_t *name;
    } departments[] = {{"J001", u"行政部"}, {"J002", u"生产部"}, {"J002001", u"一车间"}, {"J003", u"销售部"}};
    static const char16_t *const education[] = {u"本科", u"大专", u"硕士", u"高中"};

    // Every department and staff row is inserted under one transaction, which is committed only
    // after the last employee.
    data::Transaction t(c);
    // Departments go in first, so each employee's department code already has its row.
    for (const auto &d : departments)
        DepartmentRow(QString::fromLatin1(d.code)).name(d.name).insert(c);
    QStringList numbers;
    for (int i = 0; i < employees; ++i) {
        // Employee numbers are i+1 padded to six digits: i = 0 gives 000001, and i = 41 gives
        // 000042.
        const QString no = QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'));
        const auto &d = departments[i % 4];
        // The given-name index equals (i/12 + 5·(i mod 12)) mod 12. For one surname it runs
        // through all twelve names as i/12 goes from 0 to 11, so every i below 144 gets its own
        // pair. For example, i = 13 gives surname 1 and given name (1 + 65) mod 12 = 6. From 144
        // on, i is appended to keep names apart.
        const QString name = QString::fromUtf16(surnames[i % 12]) + QString::fromUtf16(givenNames[(i / 12 + i * 5) % 12])
                             + (i >= 144 ? QString::number(i) : QString());
        // Months stay within 1 to 12 and days at 28 or below, so every date is valid. For i = 0,
        // the employee is born 1960-01-01 and joins 1995-01-01.
        const QDate born(1960 + i % 30, 1 + i % 12, 1 + i % 28);
        const QDate joined(1995 + i % 10, 1 + (i * 7) % 12, 1 + (i * 3) % 28);
        // Age and years with the company are both counted from the year 2005.
        EmployeeRow(no)
            .name(name)
            .sex(i % 2 ? u"男" : u"女")
            .born(born)
            .age(2005 - born.year())
            .set(u"身份证", QStringLiteral("1101011%1%2").arg(no).arg(born.toString(QStringLiteral("yyyy"))))
            .education(education[i % 4])
            .post(i % 5 == 0 ? u"主任" : u"职员")
            .startedWork(joined.addYears(-2))
            .joined(joined)
            .companyYears(2005 - joined.year())
            .set(u"电话", QStringLiteral("010-6%1").arg(no))
            .set(u"手机", QStringLiteral("139%1").arg(no))
            .email(QStringLiteral("staff%1@example.com").arg(no))
            .set(u"家庭住址", QStringLiteral("北京市东城区%1号").arg(i + 1))
            .department(QString::fromLatin1(d.code))
            .departmentName(d.name)
            .confirmed(i % 3 != 0)
            .insert(c);
        // Basic pay cycles from 2000 to 2900 in steps of 100, following i mod 10.
        SalaryRow(no).basic(2000 + 100 * (i % 10)).post(500).level(300).other(0).accounted(true).insert(c);
        ChangeRecordRow(no)
            .name(name)
            .on(joined)
            .says(u"调入本单位")
            .department(d.name)
            .departmentCode(QString::fromLatin1(d.code))
            .number(QStringLiteral("JZ%1%2").arg(joined.toString(QStringLiteral("yyyyMM"))).arg(i + 1, 4, 10, QLatin1Char('0')))
            .insert(c);
        // Only even i get a contract, that is 000001, 000003 and so on. Each is a three-year
        // contract starting on the joining date.
        if (i % 2 == 0)
            ContractRow(no)
                .name(name)
                .kind(u"固定期限")
                .firstSigned(joined)
                .firstEnds(joined.addYears(3))
                .firstYears(3)
                .expires(joined.addYears(3))
                .totalYears(3)
                .status(u"生效")
                .department(QString::fromLatin1(d.code))
                .insert(c);
        numbers << no;
    }
    t.commit();
    return numbers;
}

} // namespace pelora::test
