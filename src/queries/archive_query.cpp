/*
 * Turns the archive query form into SQL. A fixed table maps each field label to its column and
 * kind; freeCondition and fieldValue check a free row against it and give either a parameterised
 * condition or a ConditionProblem naming the row. archiveCondition joins the department, post,
 * sex, state, education and free-row parts with andAlso, stopping at the first problem, and
 * archiveQuery puts the result after a SELECT over four joined tables. Salary fields and columns
 * are offered and selected only when withSalaries is set.
 */
#include "queries/archive_query.h"

#include "data/connection.h"
#include "data/dates.h"
#include "data/half_width.h"
#include "data/employment_status.h"
#include "data/salary_columns.h"
#include "organisation/department_code.h"

#include <QLocale>

#include <algorithm>

namespace pelora::queries {

namespace {

// The label is also the column name in 基本表; numbers and dates propose a range.
QueryField basic(const char16_t *label, FieldKind kind = FieldKind::Text)
{
    const QString l = QString::fromUtf16(label);
    return {l, QStringLiteral("基本表.") + l, kind, kind == FieldKind::Number || kind == FieldKind::Date};
}
// Same for 工资表, where only numbers propose a range.
QueryField salary(const char16_t *label, FieldKind kind = FieldKind::Text)
{
    const QString l = QString::fromUtf16(label);
    return {l, QStringLiteral("工资表.") + l, kind, kind == FieldKind::Number};
}

// Inner joins: an employee lacking a 工资表 row, a known department or a known education is not
// returned at all.
const QString kFrom = QStringLiteral(" FROM 基本表"
                                     " INNER JOIN 工资表 ON 基本表.员工编号 = 工资表.员工编号"
                                     " INNER JOIN 部门表 ON 基本表.部门级码 = 部门表.部门级码"
                                     " INNER JOIN 学历表 ON 基本表.学历 = 学历表.学历");

QString rowText(int row)
{
    // Rows are counted from 1, e.g. rowText(2) begins "第2行附加条件：".
    return QStringLiteral("第%1行附加条件：").arg(row);
}

// Digits and signs typed in full width (as a Chinese input method gives
// them) read as their plain forms.
QString plainDigits(const QString &text)
{
    return data::halfWidth(text).trimmed();
}

// A LIKE pattern that finds the text anywhere, its own "%", "_" and "\"
// taken literally (the statement says ESCAPE '\').
QString containsPattern(const QString &text)
{
    // Example: "5%_" becomes "%5\%\_%".
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (const QChar ch : text) {
        if (ch == u'%' || ch == u'_' || ch == u'\\')
            escaped += u'\\';
        escaped += ch;
    }
    return u'%' + escaped + u'%';
}

// A typed value as its field compares it, or why it does not fit.
std::variant<data::Value, QString> fieldValue(const QueryField &f, const QString &typed, int row)
{
    const QString t = typed.trimmed();
    // Text is taken trimmed and never refused, even when empty. Numbers are read in the C locale,
    // so the decimal point is "." whatever the system language, and full-width "１２" reads as 12.
    switch (f.kind) {
    case FieldKind::Text: return data::Value(t);
    case FieldKind::Number: {
        if (t.isEmpty())
            return rowText(row) + QStringLiteral("请填写“%1”要比较的数值。").arg(f.label);
        bool ok = false;
        const double d = QLocale::c().toDouble(plainDigits(t), &ok);
        if (!ok)
            return rowText(row) + QStringLiteral("“%1”不是数字，“%2”要填写数字。").arg(t, f.label);
        return data::Value(d);
    }
    case FieldKind::Date: {
        if (t.isEmpty())
            return rowText(row) + QStringLiteral("请填写“%1”要比较的日期。").arg(f.label);
        const QDate d = data::parseTypedDate(plainDigits(t));
        if (!d.isValid())
            return rowText(row) + data::notADateText(t);
        return data::Value(d);
    }
    case FieldKind::YesNo: {
        // Matching ignores case, so "yes" and "TRUE" count; anything else, including an empty
        // value, is a problem.
        const QString v = plainDigits(t);
        for (const char16_t *yes : {u"是", u"True", u"Yes", u"1", u"-1", u"√"})
            if (v.compare(QString::fromUtf16(yes), Qt::CaseInsensitive) == 0)
                return data::Value(true);
        for (const char16_t *no : {u"否", u"False", u"No", u"0", u"×"})
            if (v.compare(QString::fromUtf16(no), Qt::CaseInsensitive) == 0)
                return data::Value(false);
        return rowText(row) + QStringLiteral("“%1”只能填写“是”或“否”。").arg(f.label);
    }
    }
    // Reached only for a kind outside the four cases.
    return data::Value(t);
}

// One free row: its condition (empty when its field is not chosen), or why
// it cannot be used.
std::variant<data::Query, ConditionProblem> freeCondition(const FreeCondition &fc, int row, bool withSalaries)
{
    const QString label = fc.field.trimmed();
    // A row with no field chosen adds nothing, whatever its operator and values.
    if (label.isEmpty())
        return data::Query();
    const QueryField *f = queryField(label);
    if (!f)
        return ConditionProblem{row, rowText(row) + QStringLiteral("没有“%1”这一项，请在列表中选择。").arg(label), {}};
    if (!withSalaries && isSalaryField(*f))
        return ConditionProblem{row, rowText(row) + QString::fromUtf16(SalaryConditionRefused), {}};
    // A field with no column, such as 医保帐号, is listed but refused here.
    if (f->column.isEmpty())
        return ConditionProblem{row, rowText(row) + QStringLiteral("档案中没有“%1”这一项，不能按它查询。").arg(label),
                                {}};
    const std::optional<Operator> op = operatorOf(fc.op.trimmed());
    if (!op)
        return ConditionProblem{row, rowText(row) + QStringLiteral("请为“%1”选择比较方式。").arg(label), {}};

    // 包含字符 on a number or date matches the column's text: 年龄 包含字符 "3" gives "CAST(基本表.年龄 AS TEXT)
    // LIKE ? ESCAPE '\'" bound to "%3%". On a yes-or-no field it falls through to the comparison
    // below.
    if (*op == Operator::Contains && f->kind != FieldKind::YesNo) {
        // Numbers and dates are looked at as the text they show.
        const QString operand =
            f->kind == FieldKind::Text ? f->column : QStringLiteral("CAST(%1 AS TEXT)").arg(f->column);
        return data::Query(operand + QStringLiteral(" LIKE ? ESCAPE '\\'"), {containsPattern(fc.value.trimmed())});
    }

    auto first = fieldValue(*f, fc.value, row);
    if (auto *why = std::get_if<QString>(&first))
        return ConditionProblem{row, *why, {}};
    const data::Value low = std::get<data::Value>(first);
    // With no second value the range is the single first value: 年龄 介于 30 gives "基本表.年龄 >= ? AND
    // 基本表.年龄 <= ?" bound to 30 and 30.
    if (*op == Operator::Between) {
        data::Value high = low;
        if (!fc.secondValue.trimmed().isEmpty()) {
            auto second = fieldValue(*f, fc.secondValue, row);
            if (auto *why = std::get_if<QString>(&second))
                return ConditionProblem{row, *why, {}};
            high = std::get<data::Value>(second);
        }
        return data::Query(QStringLiteral("%1 >= ? AND %1 <= ?").arg(f->column), {low, high});
    }
    // Indexed by the Operator value, the position in operatorTexts: 介于 (0) never reaches here,
    // 包含字符 (1) on a yes-or-no field becomes "=", and 2 to 7 are the operators as written.
    static const char *const comparison[] = {nullptr, "=", "=", ">", ">=", "<", "<=", "<>"};
    return data::Query(QStringLiteral("%1 %2 ?").arg(f->column, QString::fromLatin1(comparison[int(*op)])), {low});
}

void andAlso(data::Query &where, const data::Query &part)
{
    // Empty parts are skipped, so no stray AND appears; each part is wrapped in parentheses and
    // its values are bound in the order of its "?" marks.
    if (part.isEmpty())
        return;
    if (!where.isEmpty())
        where.append(" AND ");
    where.append(u'(' + part.sql() + u')');
    for (const data::Value &v : part.params())
        where.bind(v);
}

} // namespace

const std::vector<QueryField> &queryFields()
{
    using K = FieldKind;
    // Built on the first call and kept, so a pointer from queryField stays valid for the whole
    // run.
    static const std::vector<QueryField> fields = [] {
        // 员工号 and 部门名称 are spelled out because the label differs from the column or the column is
        // in 部门表.
        std::vector<QueryField> f = {
            {QStringLiteral("员工号"), QStringLiteral("基本表.员工编号"), K::Text, false},
            basic(u"姓名"),
            salary(u"曾用名"),
            basic(u"年龄", K::Number),
            basic(u"出生日期", K::Date),
            basic(u"身份证"),
            basic(u"婚姻状况"),
            basic(u"政治面貌"),
            basic(u"民族"),
            basic(u"专业"),
            basic(u"毕业院校"),
            basic(u"毕业日期", K::Date),
            {QStringLiteral("部门名称"), QStringLiteral("部门表.部门名称"), K::Text, false},
            basic(u"职位"),
            basic(u"职称"),
            basic(u"雇用性质"),
            basic(u"员工类别"),
            basic(u"参加工作日期", K::Date),
            basic(u"进本单位日期", K::Date),
            basic(u"电话"),
            basic(u"手机"),
            basic(u"EMAIL"),
            basic(u"家庭住址"),
            basic(u"籍贯"),
            basic(u"户口所在地"),
            basic(u"个人简历"),
            basic(u"工龄", K::Number),
            basic(u"本单位工龄", K::Number),
            basic(u"转正日期", K::Date),
            basic(u"是否转正", K::YesNo),
            salary(u"基本工资", K::Number),
            salary(u"岗位工资", K::Number),
            salary(u"级别工资", K::Number),
            salary(u"其它补贴", K::Number),
            salary(u"核算", K::YesNo),
            salary(u"工资级别"),
            salary(u"代发银行"),
            salary(u"银行帐号"),
            salary(u"养保帐号"),
            // Kept in the list, but the archive keeps no such account.
            {QStringLiteral("医保帐号"), QString(), K::Text, false},
        };
        // 工资级别 is a text, but ranges of it are what people ask for.
        for (QueryField &q : f)
            if (q.label == u"工资级别")
                q.proposesRange = true;
        return f;
    }();
    return fields;
}

std::vector<Education> readEducations(data::Connection &c)
{
    // Ordered by 学历编码, each as name and code; archiveCondition compares education levels by that
    // code.
    const data::ResultSet rs = c.select(data::Query("SELECT 学历, 学历编码 FROM 学历表 ORDER BY 学历编码"));
    std::vector<Education> out;
    out.reserve(static_cast<std::size_t>(rs.rowCount()));
    for (int r = 0; r < rs.rowCount(); ++r)
        out.push_back({rs.text(r, 0), rs.text(r, 1)});
    return out;
}

QStringList readPosts(data::Connection &c)
{
    QStringList posts = c.select(data::Query("SELECT 职务 FROM 职务表 ORDER BY 编码")).columnTexts(0);
    // QString() equals an empty string in Qt, so both null and empty posts are dropped.
    posts.removeAll(QString());
    return posts;
}

bool isSalaryField(const QueryField &field)
{
    return data::isSalaryColumn(field.column);
}

QStringList offeredFieldLabels(bool withSalaries)
{
    QStringList out;
    // Keeps the order of queryFields.
    for (const QueryField &f : queryFields())
        if (withSalaries || !isSalaryField(f))
            out << f.label;
    return out;
}

const QueryField *queryField(const QString &label)
{
    // Exact, case-sensitive match on the label; callers trim first.
    for (const QueryField &f : queryFields())
        if (f.label == label)
            return &f;
    return nullptr;
}

QStringList operatorTexts()
{
    // Each text's position is its Operator value (operatorOf casts the index), and freeCondition's
    // comparison table uses the same positions, so the three must change together.
    return {QStringLiteral("介于"), QStringLiteral("包含字符"), QStringLiteral("="), QStringLiteral(">"),
            QStringLiteral(">="),   QStringLiteral("<"),        QStringLiteral("<="), QStringLiteral("<>")};
}

std::optional<Operator> operatorOf(const QString &text)
{
    const int i = operatorTexts().indexOf(text);
    if (i < 0)
        return std::nullopt;
    return static_cast<Operator>(i);
}

std::variant<data::Query, ConditionProblem> archiveCondition(const ArchiveConditions &c, bool withSalaries)
{
    // No leave kinds is refused before anything else, whatever state is chosen.
    if (c.leaveKinds.isEmpty())
        return ConditionProblem{0, QString::fromUtf16(NoLeaveKindMessage), QStringLiteral("查询")};

    data::Query where;
    if (!c.departmentCode.isEmpty()) {
        const QString &code = c.departmentCode;
        DepartmentScope scope = c.scope;
        // For the company every scope becomes the whole subtree, so even the two "except" scopes
        // on the company match everyone.
        if (organisation::isRootCode(code))
            scope = DepartmentScope::WithSubdepartments;
        // The department is told by its code: two departments may share a name.
        switch (scope) {
        case DepartmentScope::WithSubdepartments:
            andAlso(where, data::Query("基本表.部门级码 LIKE ?", {organisation::subtreePattern(code)}));
            break;
        case DepartmentScope::WithoutSubdepartments:
            andAlso(where, data::Query("基本表.部门级码 = ?", {code}));
            break;
        case DepartmentScope::ExceptDepartment:
            andAlso(where, data::Query("基本表.部门级码 <> ?", {code}));
            break;
        case DepartmentScope::ExceptSubtree:
            andAlso(where, data::Query("基本表.部门级码 NOT LIKE ?", {organisation::subtreePattern(code)}));
            break;
        }
    }
    if (!c.post.isEmpty())
        andAlso(where, data::Query("基本表.担任职务 = ?", {c.post}));
    if (!c.sex.isEmpty())
        andAlso(where, data::Query("基本表.性别 = ?", {c.sex}));

    // 在职 matches the in-service status, 所有 any set status, 离职 any of the leave kinds; another
    // state adds no condition.
    if (c.state == u"在职") {
        andAlso(where, data::Query("基本表.状态 = ?", {QString::fromUtf16(data::status::InService)}));
    } else if (c.state == u"所有") {
        andAlso(where, data::Query("基本表.状态 IS NOT NULL"));
    } else if (c.state == u"离职") {
        // One "?" per leave kind, e.g. three kinds give "基本表.状态 IN (?,?,?)", their trimmed texts
        // collected in a scratch query and bound in the same order.
        QStringList marks;
        data::Query in;
        for (const QString &kind : c.leaveKinds) {
            marks << QStringLiteral("?");
            in.bind(kind.trimmed());
        }
        andAlso(where, data::Query(QStringLiteral("基本表.状态 IN (%1)").arg(marks.join(u',')), in.params()));
    }

    // A first level alone matches its name exactly; both levels match every code between them,
    // compared as text; a second level alone adds nothing.
    if (c.educationFrom) {
        if (!c.educationTo) {
            andAlso(where, data::Query("基本表.学历 = ?", {c.educationFrom->name}));
        } else {
            // The two levels in either order.
            const QString low = std::min(c.educationFrom->code, c.educationTo->code);
            const QString high = std::max(c.educationFrom->code, c.educationTo->code);
            andAlso(where, data::Query("学历表.学历编码 >= ? AND 学历表.学历编码 <= ?", {low, high}));
        }
    }

    // Free rows are checked in order and the first problem ends the whole condition.
    for (int i = 0; i < FreeConditionRows; ++i) {
        auto part = freeCondition(c.free[i], i + 1, withSalaries);
        if (auto *problem = std::get_if<ConditionProblem>(&part))
            return *problem;
        andAlso(where, std::get<data::Query>(part));
    }
    return where;
}

bool asksAboutSalaries(const ArchiveConditions &c)
{
    // True when any free row names a salary field, whatever its operator or values.
    return std::any_of(c.free.begin(), c.free.end(), [](const FreeCondition &f) {
        const QueryField *field = queryField(f.field.trimmed());
        return field && isSalaryField(*field);
    });
}

QStringList archiveQueryColumns(bool withSalaries)
{
    // The fixed select list; it includes columns such as 性别, 学历, 状态 and 公积金帐号 that are not among
    // the query fields.
    QStringList columns = {
        QStringLiteral("部门表.部门名称"), QStringLiteral("基本表.员工编号"), QStringLiteral("基本表.姓名"),
        QStringLiteral("工资表.曾用名"),
    };
    for (const char16_t *c : {u"年龄", u"性别", u"出生日期", u"身份证", u"婚姻状况", u"政治面貌", u"民族", u"学历",
                              u"专业", u"毕业院校", u"毕业日期", u"职位", u"职称", u"担任职务", u"雇用性质",
                              u"员工类别", u"参加工作日期", u"进本单位日期", u"电话", u"手机", u"EMAIL", u"家庭住址",
                              u"籍贯", u"户口所在地", u"状态", u"个人简历", u"工龄", u"本单位工龄", u"转正日期",
                              u"是否转正"})
        columns << QStringLiteral("基本表.") + QString::fromUtf16(c);
    for (const char16_t *c : {u"基本工资", u"岗位工资", u"级别工资", u"其它补贴", u"核算", u"工资级别", u"代发银行",
                              u"银行帐号", u"养保帐号", u"公积金帐号"})
        columns << QStringLiteral("工资表.") + QString::fromUtf16(c);
    // Without salaries every salary column is removed, by the same test that isSalaryField uses.
    if (!withSalaries)
        columns.removeIf([](const QString &column) { return data::isSalaryColumn(column); });
    return columns;
}

data::Query archiveQuery(const data::Query &condition, bool withSalaries)
{
    data::Query q(QStringLiteral("SELECT ") + archiveQueryColumns(withSalaries).join(QStringLiteral(", ")) + kFrom);
    // The condition's SQL and values are appended together; an empty condition gives no WHERE, so
    // every joined row is returned.
    if (!condition.isEmpty()) {
        q.append(" WHERE ");
        q.append(condition);
    }
    return q;
}

} // namespace pelora::queries
