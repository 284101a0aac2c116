/*
 * Reads and writes an employee's record for the record window. One joined query over 基本表, 工资表 and
 * 部门表 fills a PersonRecord. writePersonChanges splits a map of changed columns by table and
 * updates both rows inside one transaction. The column lists, held in function-local statics,
 * decide which columns the query selects and which columns a write may touch. The same code
 * supplies the contract summary, the photo checks, the tab lists and the two RowTable stores that
 * deletePersonListRow looks up by list kind.
 */
#include "archive/person_record.h"

#include "data/connection.h"
#include "data/dates.h"
#include "data/query.h"

#include <QFileInfo>
#include <QImageReader>

#include <stdexcept>

namespace pelora::archive {

using data::Query;
using data::Value;

namespace {

// Builds a QStringList from UTF-16 literals, in the given order, so column names can be written as
// Chinese text.
QStringList names(std::initializer_list<const char16_t *> list)
{
    QStringList out;
    for (const char16_t *n : list)
        out << QString::fromUtf16(n);
    return out;
}

// The record query: the 工资表 columns, then those of 基本表, then the
// department's name.
const QStringList &salaryQueryColumns()
{
    // Built once on the first call and shared after that; this order sets the order of the first
    // result columns.
    static const QStringList c = names({u"基本工资", u"岗位工资", u"级别工资", u"其它补贴", u"核算", u"工资级别",
                                        u"代发银行", u"银行帐号", u"养保帐号", u"公积金帐号", u"曾用名"});
    return c;
}

const QStringList &personQueryColumns()
{
    // readPersonRecord keys values by column name, so the order only shapes the result set. The
    // department name must stay outside this list because it is read as the last column.
    static const QStringList c =
        names({u"员工编号", u"姓名", u"年龄", u"性别", u"出生日期", u"身份证", u"婚姻状况", u"政治面貌", u"民族",
               u"学历", u"专业", u"毕业院校", u"毕业日期", u"职位", u"职称", u"担任职务", u"雇用性质", u"员工类别",
               u"参加工作日期", u"进本单位日期", u"电话", u"手机", u"EMAIL", u"家庭住址", u"籍贯", u"状态",
               u"部门级码", u"个人简历", u"工龄", u"本单位工龄", u"转正日期", u"是否转正", u"户口所在地", u"照片"});
    return c;
}

// Produces one "alias.quoted AS quoted" item per column. For example, alias s with 核算 selects s's
// 核算 under the bare name 核算, so readPersonRecord can key the value without the alias.
QString columnList(const QString &alias, const QStringList &columns)
{
    QStringList out;
    for (const QString &c : columns)
        out << alias + u'.' + data::quoteIdentifier(c) + QStringLiteral(" AS ") + data::quoteIdentifier(c);
    return out.join(QStringLiteral(", "));
}

// The store of a list tab that the window deletes from.
const forms::RowTable &listStore(PersonList list)
{
    // Only Family and WorkHistory map to a RowTable. Any other list throws before forms::deleteRow
    // is reached.
    switch (list) {
    case PersonList::Family: return familyMembers();
    case PersonList::WorkHistory: return workHistory();
    default: throw std::invalid_argument("only the family and work-history lists are edited");
    }
}

} // namespace

// --- the record ----------------------------------------------------------------

const QStringList &editedPersonColumns()
{
    // Also holds the derived columns 年龄, 工龄 and 本单位工龄, so a derived value set by
    // writePersonChanges lands in the 基本表 update.
    static const QStringList c = names({u"身份证", u"政治面貌", u"性别", u"民族", u"学历", u"出生日期", u"婚姻状况",
                                        u"毕业日期", u"毕业院校", u"专业", u"职称", u"担任职务", u"状态",
                                        u"员工类别", u"雇用性质", u"参加工作日期", u"进本单位日期", u"籍贯",
                                        u"家庭住址", u"户口所在地", u"电话", u"EMAIL", u"手机", u"是否转正",
                                        u"转正日期", u"部门级码", u"照片", u"个人简历", u"年龄", u"工龄",
                                        u"本单位工龄"});
    return c;
}

const QStringList &editedSalaryColumns()
{
    static const QStringList c = names({u"曾用名", u"工资级别", u"基本工资", u"岗位工资", u"级别工资", u"其它补贴",
                                        u"核算", u"代发银行", u"银行帐号", u"养保帐号", u"公积金帐号"});
    return c;
}

const QStringList &salaryFieldColumns()
{
    static const QStringList c = names({u"工资级别", u"基本工资", u"岗位工资", u"级别工资", u"其它补贴"});
    return c;
}

const QStringList &personDateColumns()
{
    static const QStringList c = names({u"出生日期", u"毕业日期", u"参加工作日期", u"进本单位日期", u"转正日期"});
    return c;
}

Value PersonRecord::value(const QString &column) const
{
    const auto it = values.find(column);
    // A column the query did not return gives a default Value without adding a map entry.
    return it == values.end() ? Value() : it->second;
}

std::optional<PersonRecord> readPersonRecord(data::Connection &c, const QString &employeeNo)
{
    // An employee saved without a department (or with a code no department
    // has) is still shown, with no department name, so that one can be
    // given to him here.
    const QString sql = QStringLiteral("SELECT %1, %2, d.部门名称 FROM 基本表 p "
                                       "INNER JOIN 工资表 s ON p.员工编号 = s.员工编号 "
                                       "LEFT JOIN 部门表 d ON d.部门级码 = p.部门级码 WHERE p.员工编号 = ?")
                            .arg(columnList(QStringLiteral("s"), salaryQueryColumns()),
                                 columnList(QStringLiteral("p"), personQueryColumns()));
    // Only the employee number is bound as a parameter; the spliced column lists come from the
    // fixed statics.
    const data::ResultSet rs = c.select(Query(sql, {employeeNo}));
    // Because of the INNER JOIN, no row also covers an employee who has a 基本表 row but no 工资表 row.
    if (rs.rowCount() == 0)
        return std::nullopt;
    PersonRecord r;
    r.employeeNo = employeeNo;
    const int columns = rs.columnCount();
    // Every column but the last is keyed by its AS name. The last is d.部门名称, which goes to
    // departmentName and stays out of values.
    for (int i = 0; i < columns - 1; ++i)
        r.values[rs.column(i).name] = rs.value(0, i);
    r.departmentName = rs.text(0, columns - 1);
    return r;
}

void writePersonChanges(data::Connection &c, const QString &employeeNo, const std::map<QString, Value> &changes)
{
    // Changes are split by table so each table gets at most one UPDATE.
    std::map<QString, Value> person;
    std::map<QString, Value> salary;
    const QDate today = data::today();
    for (const auto &[column, value] : changes) {
        // An unknown column throws inside this loop, before the transaction begins, so nothing has
        // been written yet.
        if (editedPersonColumns().contains(column))
            person[column] = value;
        else if (editedSalaryColumns().contains(column))
            salary[column] = value;
        else
            throw std::invalid_argument("not a column of the record window: " + column.toStdString());
        // Each of the three date columns also sets its derived column. For example, 出生日期
        // 1990-12-31 with today 2024-01-01 stores 年龄 = 34, the calendar-year difference; a null
        // date stores 0.
        const QString derived = derivedYearsColumn(column);
        if (!derived.isEmpty())
            person[derived] = yearsSince(value.toDate(), today);
    }
    // Builds one parameterised UPDATE per table, with one SET item per column; an empty map sends
    // nothing.
    const auto update = [&](const QString &table, const std::map<QString, Value> &values) {
        if (values.empty())
            return;
        QStringList sets;
        std::vector<Value> params;
        for (const auto &[column, value] : values) {
            sets << data::quoteIdentifier(column) + QStringLiteral(" = ?");
            // An empty text is no value.
            params.push_back(value.kind() == data::Kind::Text ? Value::textOrNull(value.text()) : value);
        }
        // Appended after all the SET values because its placeholder, in the WHERE clause, is the
        // last one in the statement.
        params.push_back(employeeNo);
        c.execute(Query(QStringLiteral("UPDATE %1 SET %2 WHERE 员工编号 = ?")
                            .arg(data::quoteIdentifier(table), sets.join(QStringLiteral(", "))),
                        std::move(params)));
    };
    // If either UPDATE throws, commit is skipped, so neither table's change is committed.
    data::Transaction t(c);
    update(QStringLiteral("基本表"), person);
    update(QStringLiteral("工资表"), salary);
    t.commit();
}

QString readResume(data::Connection &c, const QString &employeeNo)
{
    return c.scalar(Query("SELECT 个人简历 FROM 基本表 WHERE 员工编号 = ?", {employeeNo})).toText();
}

void writeResume(data::Connection &c, const QString &employeeNo, const QString &resume)
{
    // An empty résumé is stored as null through textOrNull, as writePersonChanges does for text.
    c.execute(Query("UPDATE 基本表 SET 个人简历 = ? WHERE 员工编号 = ?",
                    {Value::textOrNull(resume), employeeNo}));
}

// --- derived values --------------------------------------------------------------

int yearsSince(const QDate &date, const QDate &today)
{
    // A missing date yields 0, so a derived column is still written when its date is cleared.
    return date.isValid() ? data::calendarYearsBetween(date, today) : 0;
}

QString derivedYearsColumn(const QString &dateColumn)
{
    // Only these three dates have derived years. Any other column, such as 毕业日期, returns empty and
    // adds nothing to the write.
    if (dateColumn == u"出生日期")
        return QStringLiteral("年龄");
    if (dateColumn == u"参加工作日期")
        return QStringLiteral("工龄");
    if (dateColumn == u"进本单位日期")
        return QStringLiteral("本单位工龄");
    return {};
}

QString birthDateProblem(const QDate &birthDate, const QDate &today)
{
    // Today itself is accepted; only a strictly later date produces the message, and an invalid
    // date produces none.
    if (!birthDate.isValid() || birthDate <= today)
        return {};
    return QStringLiteral("出生日期 %1 晚于今天（%2），请输入正确的出生日期。")
        .arg(data::dateText(birthDate), data::dateText(today));
}

// --- the contract summary -------------------------------------------------------

std::optional<ContractSummary> readContractSummary(data::Connection &c, const QString &employeeNo)
{
    // Only the first row is read, and the column positions 0 to 4 below follow this SELECT list.
    const data::ResultSet rs = c.select(Query("SELECT 首次签订日期, 合同累计期限, 合同状态, 最后到期日期, 合同编号 "
                                              "FROM 合同表 WHERE 员工编号 = ?",
                                              {employeeNo}));
    if (rs.rowCount() == 0)
        return std::nullopt;
    ContractSummary s;
    s.firstSigned = rs.value(0, 0).toDate();
    // Whether a contract exists is derived from whether 首次签订日期 is non-null in that row.
    s.signedContract = !rs.isNull(0, 0);
    s.totalYears = rs.value(0, 1);
    s.status = rs.text(0, 2);
    s.lastEnd = rs.value(0, 3).toDate();
    s.number = rs.text(0, 4);
    return s;
}

// --- the photo -------------------------------------------------------------------

QString photoProblem(const QString &path)
{
    const QFileInfo info(path);
    // A directory at the path counts as not found, since isFile is required as well.
    if (!info.exists() || !info.isFile())
        return QStringLiteral("文件未找到：%1").arg(path);
    QImageReader reader(path);
    // canRead only tests whether Qt recognises an image format in the file; it does not decode the
    // picture.
    if (!reader.canRead())
        return QStringLiteral("无法读取图片文件：%1").arg(path);
    return {};
}

QString missingPhotoMessage(const QString &problem)
{
    return problem + QStringLiteral("\n\n没有找到该员工照片文件。进入后可重新载入照片。");
}

// --- the lists of the tabs ---------------------------------------------------------

data::ResultSet readPersonList(data::Connection &c, PersonList list, const QString &employeeNo)
{
    // Family and WorkHistory select id last, so a row's id is available to pass to
    // deletePersonListRow. Training selects every column of 培训管理.
    switch (list) {
    case PersonList::Family:
        return c.select(Query("SELECT 成员姓名, 与本人关系, 出生日期_, 工作单位, 担任职务, 政治面貌, 联系电话, id "
                              "FROM 家庭成员与社会关系表 WHERE 员工编号 = ?",
                              {employeeNo}));
    case PersonList::WorkHistory:
        return c.select(Query("SELECT 服务机构, 担任职务, 工作内容, 起始日期, 终止日期, 工资待遇, 离职原因, id "
                              "FROM 工作经历表 WHERE 员工编号 = ?",
                              {employeeNo}));
    case PersonList::Changes:
        return c.select(Query("SELECT 变动日期, 变更说明, 原部门, 部门, 原职务, 职务 FROM 调动记录 WHERE 员工编号 = ?",
                              {employeeNo}));
    case PersonList::Training:
        return c.select(Query("SELECT * FROM 培训管理 WHERE 员工编号 = ?", {employeeNo}));
    case PersonList::Rewards:
        return c.select(Query("SELECT 奖惩日期, 奖惩类别, 提案人, 事件发生日期, 奖惩说明 FROM 奖惩表 WHERE 员工编号 = ?",
                              {employeeNo}));
    }
    // Reached only for a value outside the enum; it returns an empty ResultSet.
    return {};
}

bool deletePersonListRow(data::Connection &c, PersonList list, qint64 id)
{
    // Changes, Training and Rewards make listStore throw std::invalid_argument.
    return forms::deleteRow(c, listStore(list), id);
}

// --- family members and work history ----------------------------------------------

const forms::RowTable &familyMembers()
{
    // The table, its id column and its employee-number column come first, then the edited columns
    // in the same order dlgAddfamilymember adds its fields.
    static const forms::RowTable t{QStringLiteral("家庭成员与社会关系表"), QStringLiteral("id"), QStringLiteral("员工编号"),
                                   names({u"成员姓名", u"与本人关系", u"出生日期_", u"工作单位", u"担任职务", u"政治面貌",
                                          u"联系电话"}),
                                   true};
    return t;
}

const forms::RowTable &workHistory()
{
    // Unlike readPersonList's SELECT for this tab, the edited columns here start with the two
    // dates.
    static const forms::RowTable t{QStringLiteral("工作经历表"), QStringLiteral("id"), QStringLiteral("员工编号"),
                                   names({u"起始日期", u"终止日期", u"服务机构", u"担任职务", u"工作内容", u"离职原因",
                                          u"工资待遇"}),
                                   true};
    return t;
}

} // namespace pelora::archive
