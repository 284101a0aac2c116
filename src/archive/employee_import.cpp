/*
 * Brings employees from a workbook sheet into the archive by way of a work table. The user's
 * column choices are first limited to the work table's own columns. readWorkTable then reads every
 * work-table row once, converting each mapped cell to the kind of its 基本表 column, resolving its
 * department against the department tree and recording why the row would be refused. checkImport
 * turns that reading into findings, one per check and one per mapped date row, and writes each
 * resolved department code back into the work table. importEmployees makes the same reading inside
 * one transaction, updates or inserts each accepted row under its own savepoint, and gathers the
 * skipped rows that importOutcomeText reports.
 */
#include "archive/employee_import.h"

#include "data/dates.h"
#include "data/half_width.h"
#include "data/employment_status.h"
#include "data/query.h"
#include "data/schema.h"
#include "reports/workbook_interchange.h"
#include "reports/xls_reader.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <memory>

#include <unordered_map>

namespace pelora::archive {

using data::Query;
using data::Value;

namespace {

// The work table's name, quoted for SQL.
QString table()
{
    return data::quoteIdentifier(QString::fromUtf16(ImportTable));
}

QString q(const QString &name)
{
    return data::quoteIdentifier(name);
}

// The education given to rows that have none; importEmployees adds it to 学历表 under code "99" when
// it is missing.
const QString kNoEducation = QStringLiteral("没填写");
const QString kNoEducationCode = QStringLiteral("99");

// The date rows the checks look at, in their order, with their headings.
struct DateRow {
    int row;
    const char16_t *heading;
};
// Their order here is the order of the BadDate findings of checkImport.
constexpr DateRow kDateRows[] = {
    {RowBorn, u"出生日期  中有部份记录不能导入，可能格式不对或没有填写"},
    {RowGraduated, u"毕业日期  中有部份记录不能导入，可能格式不对或没有填写"},
    {RowStartedWork, u"参加工作日期 中有部份记录不能导入，可能格式不对或没有填写"},
    {RowJoined, u"进本单位日期  中有部份记录不能导入，可能格式不对或没有填写"},
    {RowConfirmedOn, u"转正日期 中有部份记录不能导入，可能格式不对或没有填写"},
};

// A mapping shorter than importRows() leaves its tail rows unmapped.
bool mapped(const ImportMapping &m, int row)
{
    return row < static_cast<int>(m.size()) && !m[row].isEmpty();
}

// The mapping with every chosen name checked against the work table's
// columns: a name reaches SQL only quoted and only when it is one of them.
ImportMapping checkedMapping(data::Connection &c, const ImportMapping &mapping)
{
    // Empty when the work table does not exist, so any chosen name then throws.
    const QStringList columns = workTableColumns(c);
    ImportMapping m(importRows().size());
    for (std::size_t i = 0; i < m.size() && i < mapping.size(); ++i) {
        // An empty or undetermined choice stays unmapped. The result always has one entry per
        // import row, and entries of `mapping` beyond that count are ignored.
        if (mapping[i].isEmpty() || mapping[i] == QString::fromUtf16(Undetermined))
            continue;
        if (!columns.contains(mapping[i]))
            throw data::DbError(data::DbCondition::NoSuchColumn,
                                QStringLiteral("工作表中没有列“%1”。").arg(mapping[i]));
        m[i] = mapping[i];
    }
    return m;
}

// A row of the work table as the checks and the import both see it: what
// the checks say of a row and what the import does with it come from this
// one reading.
struct FirstRow {
    // False in a default FirstRow, which is what firstRow returns when no row fits.
    bool found = false;
    QString number;
    QString name;
    // The row's field picked by firstRow's member pointer; empty when none was given.
    QString value;
};

// An archive column fed from the sheet, with the kind of its values.
struct Target {
    int row;
    QString column;
    // Text until readWorkTable reads the real kinds from 基本表.
    data::Kind kind;
};

bool isDateRow(int row)
{
    // A linear search over the five date rows.
    return std::any_of(std::begin(kDateRows), std::end(kDateRows), [row](const DateRow &d) { return d.row == row; });
}

// Columns holding numbers or codes: digits and letters typed in full width
// are their plain forms there.
bool isNumberColumn(int row)
{
    return row == RowNumber || row == RowDepartmentCode || row == RowIdentityNumber || row == RowPhone
        || row == RowMobile;
}

// A number cell holds whole numbers exactly only below 2^53: a longer number
// (an 18-digit identity number typed as a number) has lost its last digits.
constexpr double kExactDigitsLimit = reports::InexactNumberLimit;

// Such a number as the reader gives it in a text column.
bool isInexactNumberText(const QString &text)
{
    // Matches one digit, a point, digits and a positive exponent, as in "1.2345678901234E+17".
    // Plain digit strings do not match.
    static const QRegularExpression shown(QStringLiteral("^-?[0-9]\\.[0-9]+E\\+[0-9]+$"));
    return shown.match(text).hasMatch();
}

QString inexactNumberProblem(const QString &column)
{
    return QStringLiteral("“%1”的数字位数太多，已无法准确读出，请在Excel中把这一列设为文本后重新输入").arg(column);
}

// A cell's value as the archive column takes it; a text saying why it
// cannot when it cannot (a date is never stored as text, a number never
// rounded, a text never cut).
struct Converted {
    Value value;
    QString problem;
    bool unreadableDate = false; // an empty or unreadable date, as the date check says
};

QString readableText(const QString &column, const QString &text, Converted &out)
{
    // The problem is recorded, but the text is still returned.
    if (text.contains(QChar(0xFFFD)) || text.contains(QChar(0)))
        out.problem = QStringLiteral("“%1”中有无法识别的字符（空字符），请在Excel中重新输入").arg(column);
    return text;
}

Converted convert(const Target &t, const Value &v)
{
    Converted out;
    // A null cell gives a null value and no problem. For a date column the date check still sees
    // that null value as an empty date.
    if (v.isNull())
        return out;
    switch (t.kind) {
    case data::Kind::Date: {
        QDate d;
        if (v.kind() == data::Kind::Date)
            d = v.date();
        else if (v.kind() == data::Kind::Text)
            d = data::parseTypedDate(v.text());
        else if (v.kind() == data::Kind::Number || v.kind() == data::Kind::Integer)
            d = data::parseTypedDate(v.toText()); // 19880607 typed as a number
        if (d.isValid())
            out.value = Value(d);
        else if (!(v.kind() == data::Kind::Text && v.text().trimmed().isEmpty()))
            out.unreadableDate = true;
        return out;
    }
    case data::Kind::Integer: {
        // Full-width digits become plain ones before parsing, so "１２" reads as 12.
        const QString text = data::halfWidth(v.toText()).trimmed();
        if (text.isEmpty())
            return out;
        bool ok = false;
        const double n = text.toDouble(&ok);
        // "3.5" fails the whole-number test and "12" becomes 12. A value at or beyond the exact
        // limit is refused rather than stored with lost digits.
        if (!ok || n != std::floor(n) || std::fabs(n) >= kExactDigitsLimit)
            out.problem = QStringLiteral("“%1”应填写整数，“%2”不是整数").arg(t.column, text);
        else
            out.value = Value(static_cast<qint64>(n));
        return out;
    }
    case data::Kind::YesNo: {
        const QString text = data::halfWidth(v.toText()).trimmed();
        // The yes and no spellings are disjoint, so at most one loop sets the value. An empty text
        // stays null with no problem.
        for (const char16_t *yes : {u"是", u"True", u"Yes", u"1", u"-1", u"√"})
            if (text.compare(QString::fromUtf16(yes), Qt::CaseInsensitive) == 0)
                out.value = Value(true);
        for (const char16_t *no : {u"否", u"False", u"No", u"0", u"×"})
            if (text.compare(QString::fromUtf16(no), Qt::CaseInsensitive) == 0)
                out.value = Value(false);
        if (out.value.isNull() && !text.isEmpty())
            out.problem = QStringLiteral("“%1”只能填写“是”或“否”，不能是“%2”").arg(t.column, text);
        return out;
    }
    default: break;
    }
    // A text column.
    if (v.kind() == data::Kind::Number || v.kind() == data::Kind::Integer) {
        const double n = v.toNumber();
        // A number cell in a text column, such as a phone number typed as a number, is refused
        // from 2^53 upward, because its last digits are already gone.
        if (std::fabs(n) >= kExactDigitsLimit) {
            out.problem = inexactNumberProblem(t.column);
            return out;
        }
        out.value = Value(data::formatNumber(n)); // a whole number without ".0"
        return out;
    }
    QString text = v.toText().trimmed();
    // Only code-like columns are folded to half width; names and other texts keep full-width
    // characters.
    if (isNumberColumn(t.row))
        text = data::halfWidth(text).trimmed();
    if (isInexactNumberText(text)) {
        out.problem = inexactNumberProblem(t.column);
        return out;
    }
    out.value = Value::textOrNull(readableText(t.column, text, out));
    return out;
}

// The department tree: each department's code, name and path of names
// from the top (生产部/一车间/乙班).
struct Departments {
    struct Entry {
        QString code;
        QString name;
        QStringList path;
    };
    std::vector<Entry> entries;

    // A department's path is built by looking up the prefixes of its code, at lengths 4, 7, 10 and
    // so on. For a code of seven characters, left(4) gives the parent's name and left(7) its own,
    // so the path is [parent, self]. A prefix naming no department is skipped. A code shorter than
    // 4, the root, gets only its own name.
    explicit Departments(data::Connection &c)
    {
        const data::ResultSet rs = c.select(Query("SELECT 部门级码, 部门名称 FROM 部门表"));
        std::unordered_map<QString, QString> names;
        for (int r = 0; r < rs.rowCount(); ++r)
            names.emplace(rs.value(r, 0).toText(), rs.value(r, 1).toText().trimmed());
        for (const auto &[code, name] : names) {
            Entry e{code, name, {}};
            // The root "J" (the company) is named by itself, and is no part
            // of the paths below it.
            if (code.size() < 4)
                e.path << name;
            for (qsizetype len = 4; len <= code.size(); len += 3)
                if (const auto it = names.find(code.left(len)); it != names.end())
                    e.path << it->second;
            entries.push_back(std::move(e));
        }
        // Sorting by code fixes the order of byCode and named results, and so the order of the
        // candidate lists; iterating the unordered map gives no such order.
        std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.code < b.code; });
    }

    // A linear, exact comparison. readWorkTable trims the sheet's code and folds it to half width
    // before the call.
    const Entry *byCode(const QString &code) const
    {
        for (const Entry &e : entries)
            if (e.code == code)
                return &e;
        return nullptr;
    }

    // The departments a name or a path (ending in the department's name,
    // "一车间/乙班" or "生产部/一车间/乙班") names.
    std::vector<const Entry *> named(const QString &text) const
    {
        // Either slash separates the parts. Empty parts are dropped, so "生产部//乙班" gives [生产部, 乙班].
        QStringList parts = data::halfWidth(text).split(QRegularExpression(QStringLiteral("[/\\\\]")));
        for (QString &p : parts)
            p = p.trimmed();
        parts.removeAll(QString());
        std::vector<const Entry *> out;
        // An empty text names no department, so such a row is refused as having an undefined
        // department.
        if (parts.isEmpty())
            return out;
        // A department matches when its path ends with the parts. For example, "一车间/乙班" matches
        // the path [生产部, 一车间, 乙班], and "乙班" alone matches every 乙班 in the tree.
        for (const Entry &e : entries) {
            if (e.path.size() < parts.size())
                continue;
            if (e.path.mid(e.path.size() - parts.size()) == parts)
                out.push_back(&e);
        }
        return out;
    }
};

QString pathText(const Departments::Entry &e)
{
    return e.path.join(u'/');
}

// One row of the work table, read.
struct RowReading {
    int sheetRow = 0;
    QString number;
    QString name;
    QString department;               // as the sheet has it
    const Departments::Entry *found = nullptr;
    QStringList candidates;           // the paths of the departments a repeated name names
    QString status;
    QString education;
    std::vector<Converted> values;    // per target
    QString refusal;                  // why the import leaves the row out; empty: imported
};

struct WorkTableReading {
    // Shared, so every copy of the reading keeps alive the entries that its rows' `found` pointers
    // point to.
    std::shared_ptr<const Departments> departments; // what the rows' departments point into
    std::vector<Target> targets;
    std::vector<RowReading> rows;
    QString definedStatuses;
    QString definedEducations;
};

// All values of a code table's column, each followed by a blank: the
// checks look for a status or an education inside this text.
QString codeValuesText(data::Connection &c, const QString &tableName, const QString &column)
{
    // Each value is followed by a blank, so "在职" and "退休" give "在职 退休 ".
    const data::ResultSet rs = c.select(Query(QStringLiteral("SELECT %1 FROM %2").arg(q(column), q(tableName))));
    QString text;
    for (int r = 0; r < rs.rowCount(); ++r)
        text += rs.value(r, 0).toText() + u' ';
    return text;
}

bool definedIn(const QString &defined, const QString &value)
{
    // A plain substring test on that blank-joined text; an empty value always counts as defined.
    return value.isEmpty() || defined.contains(value);
}

// The status and education texts are read first. The target kinds are then probed from 基本表, and
// the work table is walked in row-identity order with a cursor. Each row yields converted values,
// a department and its refusal. `seen` tracks the numbers already accepted.
WorkTableReading readWorkTable(data::Connection &c, const ImportMapping &m, const reports::Progress &progress = {})
{
    const auto &rows = importRows();
    WorkTableReading w;
    w.definedStatuses = codeValuesText(c, QStringLiteral("在职状态表"), QStringLiteral("状态"));
    if (mapped(m, RowEducation))
        w.definedEducations = codeValuesText(c, QStringLiteral("学历表"), QStringLiteral("学历"));

    // The archive columns written from the sheet: every mapped row but the
    // number (the key) and the department code (looked up), with their kinds.
    QStringList targetColumns;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (mapped(m, i) && i != RowNumber && i != RowDepartmentCode) {
            w.targets.push_back({i, rows[i].column, data::Kind::Text});
            targetColumns << q(rows[i].column);
        }
    if (!targetColumns.isEmpty()) {
        // LIMIT 0 fetches no rows; the probe is only for the column kinds. It is skipped when
        // nothing but the number and code is mapped, and the targets then stay Text.
        const data::ResultSet probe = c.select(
            Query(QStringLiteral("SELECT %1 FROM 基本表 LIMIT 0").arg(targetColumns.join(QStringLiteral(", ")))));
        for (std::size_t i = 0; i < w.targets.size(); ++i)
            w.targets[i].kind = probe.column(static_cast<int>(i)).kind;
    }

    // The row identity under a name of its own: the server leaves its row
    // number column out of what a query gives.
    QStringList select{QStringLiteral("(%1) AS sheet_row").arg(c.dialect().rowIdentity(QStringLiteral("x"))),
                       q(m[RowNumber])};
    // The cursor's columns are: 0 the sheet row, 1 the number, then one per target in targets
    // order, and last the department code when it is mapped. The index `at` below relies on this
    // order.
    for (const Target &t : w.targets)
        select << QStringLiteral("x.") + q(m[t.row]);
    const bool codeMapped = mapped(m, RowDepartmentCode);
    if (codeMapped)
        select << QStringLiteral("x.") + q(m[RowDepartmentCode]);
    // Used only as the total for progress reports.
    const qint64 total = c.scalar(Query(QStringLiteral("SELECT count(*) FROM %1").arg(table()))).toInteger();
    data::Cursor cursor = c.cursor(Query(QStringLiteral("SELECT %1 FROM %2 x ORDER BY %3")
                                             .arg(select.join(QStringLiteral(", ")), table(),
                                                  c.dialect().rowIdentity(QStringLiteral("x")))));
    w.departments = std::make_shared<const Departments>(c);
    const Departments &departments = *w.departments;
    QSet<QString> seen;
    while (cursor.next()) {
        RowReading r;
        r.sheetRow = static_cast<int>(cursor.value(0).toInteger());
        // Reports every 256 rows, starting with 0 of total before the first row.
        if (progress && (w.rows.size() & 255) == 0)
            progress(static_cast<qint64>(w.rows.size()), total);
        // The number is converted as text, so a numeric cell becomes its digits and a number too
        // long to hold exactly gives a problem.
        const Target numberTarget{RowNumber, rows[RowNumber].column, data::Kind::Text};
        Converted number = convert(numberTarget, cursor.value(1));
        r.number = number.value.toText();
        // Only the first problem is kept, the number's first and then the targets' in column
        // order.
        QString valueProblem = number.problem;
        QString badDate;
        int at = 2;
        for (const Target &t : w.targets) {
            const Value v = cursor.value(at++);
            Converted cv = convert(t, v);
            if (t.row == RowName)
                r.name = cv.value.toText();
            else if (t.row == RowDepartment)
                r.department = v.toText().trimmed();
            else if (t.row == RowStatus)
                r.status = cv.value.toText();
            else if (t.row == RowEducation)
                r.education = cv.value.toText();
            // badDate names the first date column whose value came out null, whether empty or
            // unreadable.
            if (isDateRow(t.row) && cv.value.isNull() && badDate.isEmpty())
                badDate = t.column;
            if (valueProblem.isEmpty())
                valueProblem = cv.problem;
            r.values.push_back(std::move(cv));
        }
        // The department: its code when the sheet gives one that names a
        // department, else its name or path, which must name exactly one.
        if (codeMapped) {
            const QString code = data::halfWidth(cursor.value(at).toText()).trimmed();
            // An empty code, or one naming no department, leaves `found` null, and the name or
            // path is tried next.
            r.found = code.isEmpty() ? nullptr : departments.byCode(code);
        }
        if (!r.found) {
            const std::vector<const Departments::Entry *> named = departments.named(r.department);
            if (named.size() == 1)
                r.found = named.front();
            // Candidates are listed only when several departments match; one match sets `found`
            // and none leaves the row unresolved.
            for (const Departments::Entry *e : named)
                if (named.size() > 1)
                    r.candidates << pathText(*e);
        }

        // Only the first applicable reason is kept. A row with an empty name and an undefined
        // status, for example, is refused for the name.
        if (r.number.isEmpty())
            r.refusal = QStringLiteral("员工编号为空");
        else if (r.name.isEmpty())
            r.refusal = QStringLiteral("姓名为空");
        else if (!r.candidates.isEmpty())
            r.refusal = QStringLiteral("部门“%1”有多个：%2，请写出部门的路径或部门级码")
                            .arg(r.department, r.candidates.join(QStringLiteral("、")));
        else if (!r.found)
            r.refusal = QStringLiteral("部门“%1”没有定义").arg(r.department);
        else if (!definedIn(w.definedStatuses, r.status))
            r.refusal = QStringLiteral("状态“%1”没有定义").arg(r.status);
        else if (mapped(m, RowEducation) && !definedIn(w.definedEducations, r.education))
            r.refusal = QStringLiteral("学历“%1”没有定义").arg(r.education);
        else if (!badDate.isEmpty())
            r.refusal = QStringLiteral("%1为空或不是日期").arg(badDate);
        else if (!valueProblem.isEmpty())
            r.refusal = valueProblem;
        else if (seen.contains(r.number))
            r.refusal = QStringLiteral("员工编号与前面的行重复");
        // Only accepted rows enter `seen`, so a refused row never makes a later row with the same
        // number a repeat.
        if (r.refusal.isEmpty())
            seen.insert(r.number);
        w.rows.push_back(std::move(r));
    }
    return w;
}

// The first row read that fits a test.
template <typename Test>
FirstRow firstRow(const WorkTableReading &w, Test test, QString RowReading::*value = nullptr)
{
    // Rows are tested in sheet order.
    for (const RowReading &r : w.rows)
        if (test(r))
            return {true, r.number, r.name, value ? r.*value : QString()};
    return {};
}

// The opening lines of the code checks' texts: an empty value, and a value
// not among the defined ones ("《在职状态》", "'学历'").
QString emptyValueLead(const QString &chosen, const FirstRow &r)
{
    return QStringLiteral("Excel文件中有一条记录在《") + chosen + QStringLiteral("》列上为空。") + u'\n'
        + QStringLiteral("例如在Excel中的数据行 '") + r.number + QStringLiteral("  ") + r.name + QStringLiteral("  ____'")
        + u'\n';
}

QString undefinedValueLead(const QString &chosen, const QString &kind, const FirstRow &r)
{
    return QStringLiteral("Excel文件中《") + chosen + QStringLiteral("》列 输入了系统中没有定义的") + kind
        + QStringLiteral("类别。") + u'\n' + QStringLiteral("例如在Excel中的数据行 '") + r.number + QStringLiteral("  ")
        + r.name + QStringLiteral("  ") + r.value + u'\'' + u'\n' + QStringLiteral("您必须在Excel中修改。符合系统定义的状态,例：")
        + u'\n';
}

} // namespace

const std::vector<ImportRow> &importRows()
{
    // Thirty-three rows. The label is the sheet heading and the column is the 基本表 column; the two
    // differ only for 所属部门, which is stored in 部门名称.
    static const std::vector<ImportRow> rows = [] {
        const char16_t *columns[] = {
            u"员工编号", u"姓名",     u"年龄",     u"性别",         u"出生日期",     u"身份证",   u"婚姻状况",
            u"政治面貌", u"民族",     u"学历",     u"专业",         u"毕业院校",     u"毕业日期", u"职称",
            u"所属部门", u"担任职务", u"员工类别", u"雇用性质",     u"参加工作日期", u"进本单位日期",
            u"电话",     u"手机",     u"EMAIL",    u"家庭住址",     u"籍贯",         u"状态",     u"工龄",
            u"本单位工龄", u"转正日期", u"是否转正", u"部门级码",   u"户口所在地",   u"个人简历",
        };
        std::vector<ImportRow> out;
        for (const char16_t *c : columns) {
            const QString name = QString::fromUtf16(c);
            out.push_back({name, name == u"所属部门" ? QStringLiteral("部门名称") : name});
        }
        return out;
    }();
    return rows;
}

bool isWorkbookPath(const QString &path)
{
    // The suffix is compared in any letter case, so "a.xls" qualifies and "a.xlsx" does not.
    return !path.isEmpty() && path.endsWith(QStringLiteral("XLS"), Qt::CaseInsensitive);
}

qint64 openWorkbookIntoWorkTable(data::Connection &c, const QString &workbook, const reports::Progress &progress)
{
    return reports::sheetIntoWorkTable(c, workbook, QString::fromUtf16(ImportTable), progress);
}

QStringList workTableColumns(data::Connection &c)
{
    if (!c.workTableExists(QString::fromUtf16(ImportTable)))
        return {};
    // LIMIT 0 reads only the column names.
    return c.select(Query(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(table()))).columnNames();
}

ImportMapping automaticMapping(const QStringList &workbookColumns)
{
    ImportMapping m;
    // Each row takes the sheet column whose heading equals its label exactly, otherwise it stays
    // unmapped; the result always has one entry per import row.
    for (const ImportRow &r : importRows())
        m.push_back(workbookColumns.contains(r.label) ? r.label : QString());
    return m;
}

QString missingRequiredColumnsText(const ImportMapping &m)
{
    // Any one of the four missing gives the same text, which names all four columns; when all four
    // are mapped the text is empty.
    for (int row : {RowNumber, RowName, RowDepartment, RowStatus}) {
        if (mapped(m, row))
            continue;
        const auto &rows = importRows();
        return QStringLiteral("您的Excel文件中可能没有《") + rows[RowNumber].label + QStringLiteral("》、《")
            + rows[RowName].label + QStringLiteral("》、《") + rows[RowDepartment].label + QStringLiteral("》或《")
            + rows[RowStatus].label + QStringLiteral("》数据列。") + u'\n'
            + QStringLiteral("请认真检查Excel文件中是否有相应的列名，或下拉右边列表框选择Excel文件中相关的列名。");
    }
    return {};
}

std::vector<ImportFinding> checkImport(data::Connection &c, const ImportMapping &mapping)
{
    using Kind = ImportFinding::Kind;
    // Throws before any check when a chosen name is not a work-table column.
    const ImportMapping m = checkedMapping(c, mapping);
    std::vector<ImportFinding> out;
    // With a required column unmapped there are no findings at all.
    if (!missingRequiredColumnsText(m).isEmpty())
        return out;
    const QString more = QStringLiteral("继续检查其它数据列吗？");

    // 1. The employee numbers must have been read as texts.
    {
        const data::ResultSet probe =
            c.select(Query(QStringLiteral("SELECT %1 FROM %2 LIMIT 0").arg(q(m[RowNumber]), table())));
        // A number column not read as text stops the checks at this single finding.
        if (probe.column(0).kind != data::Kind::Text) {
            out.push_back({Kind::NumberNotText,
                           QStringLiteral("供导入的Excel文档中，'员工编号'一列的格式必须是文本。") + u'\n'
                               + QStringLiteral("请用Excel打开导入文件，选中整个‘员工编号'列，右键弹出菜单，") + u'\n'
                               + QStringLiteral("选择 '设置单元格格式，然后选择'文本'类型。按F1获得帮助。")});
            return out;
        }
    }
    // Read once; every later check looks at this reading.
    const WorkTableReading w = readWorkTable(c, m);

    // 2. Names.
    if (const FirstRow r = firstRow(w, [](const RowReading &x) { return x.name.isEmpty(); }); r.found) {
        out.push_back({Kind::EmptyName, QStringLiteral("Excel文件中部份记录的《") + m[RowName]
                                            + QStringLiteral("》为空。") + u'\n'
                                            + QStringLiteral("例如在Excel中的 员工编号 = ") + r.number
                                            + QStringLiteral(" 的记录行中姓名为空") + u'\n'
                                            + QStringLiteral("请在Excel中修改，否则这些姓名为空的记录不能导入。")
                                            + QStringLiteral("\n\n") + more});
    }

    // 3. Departments: the code of each row's department goes into the work
    // table; a name that names no department, or several, is told.
    {
        const QString code = q(QStringLiteral("部门级码"));
        // The code column is added only when the work table lacks it, so checking again reuses it.
        if (!workTableColumns(c).contains(QStringLiteral("部门级码"))) {
            c.execute(Query(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                .arg(table(), code, c.dialect().columnType(data::Kind::Text, 16))));
        }
        data::Transaction t(c);
        const QString update = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                   .arg(table(), code, c.dialect().rowIdentity(table()));
        // A row without a resolved department keeps its code cell as it was.
        for (const RowReading &r : w.rows)
            if (r.found)
                c.execute(Query(update, {r.found->code, qint64(r.sheetRow)}));
        t.commit();
        const FirstRow unknown = firstRow(
            w, [](const RowReading &x) { return !x.found && x.candidates.isEmpty(); }, &RowReading::department);
        if (unknown.found) {
            out.push_back({Kind::UnknownDepartment,
                           QStringLiteral("员工编号 ") + unknown.number
                               + QStringLiteral(" 一行记录, 数据库的部门名称中没有定义：") + unknown.value + u'\n'
                               + QStringLiteral("建议：要么在Excel中修改，要么在系统中设置这些相同的部门。(系统,机构部门设置)")
                               + u'\n' + QStringLiteral("否则含有这些部门名称的记录不能导入。") + u'\n' + more});
        }
        for (const RowReading &r : w.rows) {
            if (r.candidates.isEmpty())
                continue;
            out.push_back({Kind::AmbiguousDepartment,
                           QStringLiteral("员工编号 ") + r.number + QStringLiteral(" 一行记录（第 %1 行）的部门名称“")
                                   .arg(r.sheetRow)
                               + r.department + QStringLiteral("”在系统中有多个部门：")
                               + r.candidates.join(QStringLiteral("、")) + u'\n'
                               + QStringLiteral("请在Excel中写出部门的路径（例如 ") + r.candidates.front()
                               + QStringLiteral("）或填写部门级码，否则这样的记录不能导入。") + u'\n' + more});
            // Only the first ambiguous row is told.
            break;
        }
    }

    // 4. Status.
    {
        const QString chosen = m[RowStatus];
        if (const FirstRow r = firstRow(w, [](const RowReading &x) { return x.status.isEmpty(); }); r.found) {
            out.push_back({Kind::EmptyStatus,
                           emptyValueLead(chosen, r) + QStringLiteral("必须在Excel中修改。系统已定义的状态,例如：") + u'\n'
                               + QStringLiteral("在职，退休，请辞，外调，停薪留职等，否则导入不能显示。如果不填写则自动为'在职'。")
                               + u'\n'
                               + QStringLiteral("如果不修改这些非系统要求的在职状态，该条记录导入后不能显示。")
                               + QStringLiteral("\n\n") + more});
        }
        // An empty status counts as defined here, so an empty row gives only the EmptyStatus
        // finding.
        const FirstRow r = firstRow(
            w, [&](const RowReading &x) { return !definedIn(w.definedStatuses, x.status); }, &RowReading::status);
        if (r.found) {
            out.push_back({Kind::UndefinedStatus,
                           undefinedValueLead(chosen, QStringLiteral("《在职状态》"), r)
                               + QStringLiteral("在职，退休，请辞，外调，停薪留职。如果不填写则自动为'在职'。") + u'\n'
                               + QStringLiteral("如果不修改这些非系统要求的在职状态，该条记录导入后不能显示。")
                               + QStringLiteral("\n\n") + more});
        }
    }

    // 5. Education, when it is mapped.
    if (mapped(m, RowEducation)) {
        const QString chosen = m[RowEducation];
        if (const FirstRow r = firstRow(w, [](const RowReading &x) { return x.education.isEmpty(); }); r.found) {
            out.push_back({Kind::EmptyEducation,
                           emptyValueLead(chosen, r) + QStringLiteral("建议：要么在Excel中修改，要么在系统学历表中设置一个'没填写'类别。(系统,基础类别设置,学历表)")
                               + QStringLiteral("\n\n如果不填写则自动更改为'没填写'。继续检查其它数据列？")});
        }
        const FirstRow r = firstRow(
            w, [&](const RowReading &x) { return !definedIn(w.definedEducations, x.education); },
            &RowReading::education);
        if (r.found) {
            out.push_back({Kind::UndefinedEducation,
                           undefinedValueLead(chosen, QStringLiteral("'学历'"), r)
                               + QStringLiteral("如果不修改这些非系统要求的学历类别，该条记录导入后不利于系统的检索查询工作。")
                               + QStringLiteral("\n\n") + more});
        }
    }

    // 6. Dates, each when it is mapped: empty, or no date in any spelling
    // the date boxes take.
    for (const DateRow &d : kDateRows) {
        const auto t = std::find_if(w.targets.begin(), w.targets.end(), [&](const Target &x) { return x.row == d.row; });
        if (t == w.targets.end())
            continue;
        const std::size_t at = static_cast<std::size_t>(t - w.targets.begin());
        // `at` indexes the row's values, which were pushed once per target in targets order.
        const FirstRow r = firstRow(w, [at](const RowReading &x) { return x.values[at].value.isNull(); });
        if (r.found) {
            out.push_back({Kind::BadDate, QString::fromUtf16(d.heading) + u'\n'
                                              + QStringLiteral("请检查Excel文档。员工编号=") + r.number + u'\n'
                                              + QStringLiteral("正确的格式是  ") + data::dateText(data::today())
                                              + u'\n' + more});
        }
    }

    // 7. Values the archive cannot hold as they are, and numbers given twice.
    for (const RowReading &r : w.rows) {
        // The number's own problem is not among the values, so it shows only as the row's refusal
        // and not here.
        const auto bad = std::find_if(r.values.begin(), r.values.end(),
                                      [](const Converted &x) { return !x.problem.isEmpty(); });
        if (bad == r.values.end())
            continue;
        out.push_back({Kind::UnreadableValue, QStringLiteral("Excel文件第 %1 行（员工编号 %2）的数据不能导入：")
                                                      .arg(r.sheetRow)
                                                      .arg(r.number)
                                                  + bad->problem + QStringLiteral("。") + u'\n' + more});
        // Only the first row with an unreadable value is told.
        break;
    }
    for (const RowReading &r : w.rows) {
        // Matched on the refusal text, so a repeated number is not told when an earlier reason
        // already refused that row.
        if (r.refusal != QStringLiteral("员工编号与前面的行重复"))
            continue;
        out.push_back({Kind::RepeatedNumber, QStringLiteral("Excel文件第 %1 行的员工编号 %2 与前面的行重复，这一行不能导入。")
                                                     .arg(r.sheetRow)
                                                     .arg(r.number)
                                                 + u'\n' + more});
        break;
    }
    return out;
}

QString importVerdictQuestion()
{
    return QStringLiteral("数据检查中发现了一些错误,系统将不导入这些有错误的记录。") + u'\n'
        + QStringLiteral("没有错误的记录可以正常导入。") + u'\n' + QStringLiteral("按'否'放弃导入，修改Excel文档。")
        + u'\n' + QStringLiteral("放弃一些错误的数据，坚持导入请按'是'，然后按'导入'按钮");
}

QString importGiveUpText()
{
    return QStringLiteral("按'离开'按钮关闭此窗口，修改Excel文档后重新开始检查。");
}

ImportOutcome importEmployees(data::Connection &c, const ImportMapping &mapping, const reports::Progress &progress)
{
    // Checks the mapping again and refuses outright when a required column is unmapped. Everything
    // after that runs in one transaction, the reading included.
    const ImportMapping m = checkedMapping(c, mapping);
    if (const QString missing = missingRequiredColumnsText(m); !missing.isEmpty())
        throw data::DbError(data::DbCondition::Other, missing);
    const QString codeColumn = QStringLiteral("部门级码");
    const QString inService = QString::fromUtf16(data::status::InService);

    data::Transaction transaction(c);
    const WorkTableReading w = readWorkTable(c, m, progress);
    const qint64 total = static_cast<qint64>(w.rows.size());

    // 1. The education "没填写" for rows without one.
    const bool educationMapped = mapped(m, RowEducation);
    // The 没填写 education is added only when education is mapped and 学历表 lacks it.
    if (educationMapped
        && c.scalar(Query("SELECT count(*) FROM 学历表 WHERE 学历 = ?", {kNoEducation})).toInteger() == 0) {
        c.execute(Query("INSERT INTO 学历表 (学历编码, 学历) VALUES (?, ?)", {kNoEducationCode, kNoEducation}));
    }

    // The statements are the same for every row (prepared once by the
    // connection); only the values change.
    QStringList insertColumns{q(QStringLiteral("员工编号")), q(codeColumn)};
    // The update sets the code first and then the targets, with the number last for the WHERE
    // clause.
    QStringList assignments{q(codeColumn) + QStringLiteral(" = ?")};
    for (const Target &t : w.targets) {
        insertColumns << q(t.column);
        assignments << q(t.column) + QStringLiteral(" = ?");
    }
    const bool statusMapped = mapped(m, RowStatus);
    if (!statusMapped)
        insertColumns << q(QStringLiteral("状态"));
    QStringList marks;
    for (int i = 0; i < insertColumns.size(); ++i)
        marks << QStringLiteral("?");
    const QString insertEmployee = QStringLiteral("INSERT INTO 基本表 (%1) VALUES (%2)")
                                       .arg(insertColumns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    const QString updateEmployee = QStringLiteral("UPDATE 基本表 SET %1 WHERE 员工编号 = ?")
                                       .arg(assignments.join(QStringLiteral(", ")));

    ImportOutcome outcome;
    std::vector<Value> values;
    qint64 done = 0;
    for (const RowReading &r : w.rows) {
        // Reports after every 256 rows, then once more with the total at the end.
        if (progress && (++done & 255) == 0)
            progress(done, total);
        SkippedRow skip{r.sheetRow, r.number, r.name, r.refusal};
        if (!r.refusal.isEmpty()) {
            outcome.skipped.push_back(skip);
            continue;
        }
        // The row's values for the archive.
        values.clear();
        for (std::size_t i = 0; i < w.targets.size(); ++i) {
            const int row = w.targets[i].row;
            Value v = r.values[i].value;
            // An empty status becomes 在职 and an empty education becomes 没填写.
            if (row == RowStatus && v.isNull())
                v = Value(inService);
            if (row == RowEducation && v.isNull())
                v = Value(kNoEducation);
            // A path such as "生产部/一车间" stores "一车间".
            if (row == RowDepartment)
                v = Value(r.found->name); // the department's own name, also for a path
            values.push_back(v);
        }
        // An empty refusal means `found` was resolved, so it is never null here.
        const Value code(r.found->code);

        // Each row is all or nothing within the import.
        c.execute(Query("SAVEPOINT import_row"));
        try {
            const bool exists = !c.scalar(Query("SELECT 1 FROM 基本表 WHERE 员工编号 = ?", {r.number})).isNull();
            if (exists) {
                std::vector<Value> params{code};
                params.insert(params.end(), values.begin(), values.end());
                params.push_back(r.number);
                c.execute(Query(updateEmployee, params));
                ++outcome.updated;
            } else {
                std::vector<Value> params{r.number, code};
                params.insert(params.end(), values.begin(), values.end());
                if (!statusMapped)
                    params.push_back(inService);
                c.execute(Query(insertEmployee, params));
                // A new employee also gets an empty 工资表 row with his number.
                c.execute(Query("INSERT INTO 工资表 (员工编号) VALUES (?)", {r.number}));
                ++outcome.added;
            }
            c.execute(Query("RELEASE import_row"));
        } catch (const data::DbError &e) {
            // Kept so that a failure of the rollback does not hide the row's own error.
            const std::exception_ptr first = std::current_exception();
            try {
                c.execute(Query("ROLLBACK TO import_row"));
                c.execute(Query("RELEASE import_row"));
            } catch (const data::DbError &) {
                // The engine has ended the whole transaction (a full disk
                // does): the import stops with nothing of it kept, and the
                // first failure is the one told.
                std::rethrow_exception(first);
            }
            // The row is skipped with the engine's description as its reason, and the loop
            // continues.
            skip.reason = e.description();
            outcome.skipped.push_back(skip);
        }
    }
    // Commits only after every row; an exception before this point leaves the import uncommitted.
    transaction.commit();
    if (progress)
        progress(total, total);
    return outcome;
}

QString importOutcomeText(const ImportOutcome &o, int listedSkips)
{
    QString text = QStringLiteral("导入数据完成！") + u'\n'
        + QStringLiteral("新增员工 %1 名，更新员工 %2 名，未导入 %3 行。").arg(o.added).arg(o.updated).arg(o.skipped.size());
    // A zero or negative listedSkips lists no rows at all.
    const int listed = std::min<int>(listedSkips, static_cast<int>(o.skipped.size()));
    if (listed > 0) {
        text += u'\n' + QStringLiteral("未导入的行：");
        for (int i = 0; i < listed; ++i) {
            const SkippedRow &s = o.skipped[i];
            // simplified() folds line breaks and repeated blanks into single blanks, so each
            // skipped row stays on one line even with an empty name.
            text += u'\n'
                + QStringLiteral("第 %1 行 %2 %3：%4").arg(s.sheetRow).arg(s.employeeNo, s.name, s.reason).simplified();
        }
        if (listed < static_cast<int>(o.skipped.size()))
            text += u'\n' + QStringLiteral("……另有 %1 行未导入。").arg(o.skipped.size() - listed);
    }
    return text;
}

} // namespace pelora::archive
