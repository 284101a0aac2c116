#include "archive/employee_import.h"

#include "data/dates.h"
#include "data/employment_status.h"
#include "data/query.h"
#include "data/schema.h"
#include "reports/workbook_interchange.h"

#include <QSet>

#include <algorithm>

#include <unordered_map>

namespace pelora::archive {

using data::Query;
using data::Value;

namespace {

QString table()
{
    return data::quoteIdentifier(QString::fromUtf16(ImportTable));
}

QString q(const QString &name)
{
    return data::quoteIdentifier(name);
}

const QString kNoEducation = QStringLiteral("没填写");
const QString kNoEducationCode = QStringLiteral("99");

// The date rows the checks look at, in their order, with their headings.
struct DateRow {
    int row;
    const char16_t *heading;
};
constexpr DateRow kDateRows[] = {
    {RowBorn, u"出生日期  中有部份记录不能导入，可能格式不对或没有填写"},
    {RowGraduated, u"毕业日期  中有部份记录不能导入，可能格式不对或没有填写"},
    {RowStartedWork, u"参加工作日期 中有部份记录不能导入，可能格式不对或没有填写"},
    {RowJoined, u"进本单位日期  中有部份记录不能导入，可能格式不对或没有填写"},
    {RowConfirmedOn, u"转正日期 中有部份记录不能导入，可能格式不对或没有填写"},
};

bool mapped(const ImportMapping &m, int row)
{
    return row < static_cast<int>(m.size()) && !m[row].isEmpty();
}

// The mapping with every chosen name checked against the work table's
// columns: a name reaches SQL only quoted and only when it is one of them.
ImportMapping checkedMapping(data::Connection &c, const ImportMapping &mapping)
{
    const QStringList columns = workTableColumns(c);
    ImportMapping m(importRows().size());
    for (std::size_t i = 0; i < m.size() && i < mapping.size(); ++i) {
        if (mapping[i].isEmpty() || mapping[i] == QString::fromUtf16(Undetermined))
            continue;
        if (!columns.contains(mapping[i]))
            throw data::DbError(data::DbCondition::NoSuchColumn,
                                QStringLiteral("工作表中没有列“%1”。").arg(mapping[i]));
        m[i] = mapping[i];
    }
    return m;
}

// The text an employee number is kept as: a number read from a numeric
// column loses the ".0" the spreadsheet gave it.
QString numberText(const Value &v)
{
    return v.isNull() ? QString() : v.toText().trimmed();
}

// The first row of extable (in sheet order) that fits a condition on the
// mapped columns: its 员工编号, 姓名 and the value looked at.
struct FirstRow {
    bool found = false;
    QString number;
    QString name;
    QString value;
};

FirstRow firstRow(data::Connection &c, const ImportMapping &m, const QString &valueColumn, const QString &where,
                  const std::vector<Value> &params = {})
{
    const QString sql = QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 ORDER BY %6 LIMIT 1")
                            .arg(q(m[RowNumber]), q(m[RowName]), valueColumn, table(), where,
                                 c.dialect().rowIdentity(table()));
    const data::ResultSet rs = c.select(Query(sql, params));
    FirstRow r;
    if (rs.rowCount() == 0)
        return r;
    r.found = true;
    r.number = numberText(rs.value(0, 0));
    r.name = rs.value(0, 1).toText();
    r.value = rs.value(0, 2).toText();
    return r;
}

QString emptyCondition(const QString &quotedColumn)
{
    // A column of the sheet may hold numbers: compared as its text.
    return QStringLiteral("(%1 IS NULL OR trim(CAST(%1 AS TEXT)) = '')").arg(quotedColumn);
}

// All values of a code table's column, each followed by a blank: the
// checks look for a status or an education inside this text.
QString codeValuesText(data::Connection &c, const QString &tableName, const QString &column)
{
    const data::ResultSet rs = c.select(Query(QStringLiteral("SELECT %1 FROM %2").arg(q(column), q(tableName))));
    QString text;
    for (int r = 0; r < rs.rowCount(); ++r)
        text += rs.value(r, 0).toText() + u' ';
    return text;
}

// The first row whose value (a text of a code column) does not occur inside
// the text of the defined values.
FirstRow firstUndefined(data::Connection &c, const ImportMapping &m, int row, const QString &defined)
{
    const QString column = q(m[row]);
    const QString text = QStringLiteral("CAST(%1 AS TEXT)").arg(column);
    return firstRow(c, m, column,
                    QStringLiteral("NOT %1 AND NOT %2").arg(emptyCondition(column), c.dialect().containsText(QStringLiteral("?"), text)),
                    {defined});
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
    return c.select(Query(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(table()))).columnNames();
}

ImportMapping automaticMapping(const QStringList &workbookColumns)
{
    ImportMapping m;
    for (const ImportRow &r : importRows())
        m.push_back(workbookColumns.contains(r.label) ? r.label : QString());
    return m;
}

QString missingRequiredColumnsText(const ImportMapping &m)
{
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
    const ImportMapping m = checkedMapping(c, mapping);
    std::vector<ImportFinding> out;
    if (!missingRequiredColumnsText(m).isEmpty())
        return out;

    // 1. The employee numbers must have been read as texts.
    {
        const data::ResultSet probe =
            c.select(Query(QStringLiteral("SELECT %1 FROM %2 LIMIT 0").arg(q(m[RowNumber]), table())));
        if (probe.column(0).kind != data::Kind::Text) {
            out.push_back({Kind::NumberNotText,
                           QStringLiteral("供导入的Excel文档中，'员工编号'一列的格式必须是文本。") + u'\n'
                               + QStringLiteral("请用Excel打开导入文件，选中整个‘员工编号'列，右键弹出菜单，") + u'\n'
                               + QStringLiteral("选择 '设置单元格格式，然后选择'文本'类型。按F1获得帮助。")});
            return out;
        }
    }

    // 2. Names.
    {
        const QString name = q(m[RowName]);
        const FirstRow r = firstRow(c, m, name, emptyCondition(name));
        if (r.found) {
            out.push_back({Kind::EmptyName, QStringLiteral("Excel文件中部份记录的《") + m[RowName]
                                                + QStringLiteral("》为空。") + u'\n'
                                                + QStringLiteral("例如在Excel中的 员工编号 = ") + r.number
                                                + QStringLiteral(" 的记录行中姓名为空") + u'\n'
                                                + QStringLiteral("请在Excel中修改，否则这些姓名为空的记录不能导入。")
                                                + QStringLiteral("\n\n继续检查其它数据列吗？")});
        }
    }

    // 3. Departments: the code of each row's department name.
    {
        const QString code = q(QStringLiteral("部门级码"));
        if (!workTableColumns(c).contains(QStringLiteral("部门级码"))) {
            c.execute(Query(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                .arg(table(), code, c.dialect().columnType(data::Kind::Text, 16))));
        }
        const QString name = q(m[RowDepartment]);
        c.execute(Query(QStringLiteral("UPDATE %1 SET %2 = (SELECT d.部门级码 FROM 部门表 d WHERE d.部门名称 = %1.%3) "
                                       "WHERE EXISTS (SELECT 1 FROM 部门表 d WHERE d.部门名称 = %1.%3)")
                            .arg(table(), code, name)));
        const FirstRow r = firstRow(c, m, name, code + QStringLiteral(" IS NULL"));
        if (r.found) {
            out.push_back({Kind::UnknownDepartment,
                           QStringLiteral("员工编号 ") + r.number + QStringLiteral(" 一行记录, 数据库的部门名称中没有定义：")
                               + r.value + u'\n'
                               + QStringLiteral("建议：要么在Excel中修改，要么在系统中设置这些相同的部门。(系统,机构部门设置)")
                               + u'\n' + QStringLiteral("否则含有这些部门名称的记录不能导入。") + u'\n'
                               + QStringLiteral("继续检查其它数据列吗？")});
        }
    }

    // 4. Status.
    {
        const QString defined = codeValuesText(c, QStringLiteral("在职状态表"), QStringLiteral("状态"));
        const QString status = q(m[RowStatus]);
        const QString chosen = m[RowStatus];
        if (const FirstRow r = firstRow(c, m, status, emptyCondition(status)); r.found) {
            out.push_back({Kind::EmptyStatus,
                           emptyValueLead(chosen, r) + QStringLiteral("必须在Excel中修改。系统已定义的状态,例如：") + u'\n'
                               + QStringLiteral("在职，退休，请辞，外调，停薪留职等，否则导入不能显示。如果不填写则自动为'在职'。")
                               + u'\n'
                               + QStringLiteral("如果不修改这些非系统要求的在职状态，该条记录导入后不能显示。")
                               + QStringLiteral("\n\n继续检查其它数据列吗？")});
        }
        if (const FirstRow r = firstUndefined(c, m, RowStatus, defined); r.found) {
            out.push_back({Kind::UndefinedStatus,
                           undefinedValueLead(chosen, QStringLiteral("《在职状态》"), r)
                               + QStringLiteral("在职，退休，请辞，外调，停薪留职。如果不填写则自动为'在职'。") + u'\n'
                               + QStringLiteral("如果不修改这些非系统要求的在职状态，该条记录导入后不能显示。")
                               + QStringLiteral("\n\n继续检查其它数据列吗？")});
        }
    }

    // 5. Education, when it is mapped.
    if (mapped(m, RowEducation)) {
        const QString defined = codeValuesText(c, QStringLiteral("学历表"), QStringLiteral("学历"));
        const QString education = q(m[RowEducation]);
        const QString chosen = m[RowEducation];
        if (const FirstRow r = firstRow(c, m, education, emptyCondition(education)); r.found) {
            out.push_back({Kind::EmptyEducation,
                           emptyValueLead(chosen, r) + QStringLiteral("建议：要么在Excel中修改，要么在系统学历表中设置一个'没填写'类别。(系统,基础类别设置,学历表)")
                               + QStringLiteral("\n\n如果不填写则自动更改为'没填写'。继续检查其它数据列？")});
        }
        if (const FirstRow r = firstUndefined(c, m, RowEducation, defined); r.found) {
            out.push_back({Kind::UndefinedEducation,
                           undefinedValueLead(chosen, QStringLiteral("'学历'"), r)
                               + QStringLiteral("如果不修改这些非系统要求的学历类别，该条记录导入后不利于系统的检索查询工作。")
                               + QStringLiteral("\n\n继续检查其它数据列吗？")});
        }
    }

    // 6. Dates, each when it is mapped.
    for (const DateRow &d : kDateRows) {
        if (!mapped(m, d.row))
            continue;
        const QString column = q(m[d.row]);
        const FirstRow r = firstRow(c, m, column, column + QStringLiteral(" IS NULL"));
        if (r.found) {
            out.push_back({Kind::BadDate, QString::fromUtf16(d.heading) + u'\n'
                                              + QStringLiteral("请检查Excel文档。员工编号=") + r.number + u'\n'
                                              + QStringLiteral("正确的格式是  ") + data::dateText(data::today())
                                              + u'\n' + QStringLiteral("继续检查其它数据列吗？")});
        }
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
    const ImportMapping m = checkedMapping(c, mapping);
    if (const QString missing = missingRequiredColumnsText(m); !missing.isEmpty())
        throw data::DbError(data::DbCondition::Other, missing);
    const auto &rows = importRows();
    const QString codeColumn = QStringLiteral("部门级码");
    const QString inService = QString::fromUtf16(data::status::InService);

    // The archive columns written from the sheet: every mapped row but the
    // number (the key) and the department code (looked up from the name).
    struct Target {
        int row;
        QString column;
    };
    std::vector<Target> targets;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (mapped(m, i) && i != RowNumber && i != RowDepartmentCode)
            targets.push_back({i, rows[i].column});

    // What is read of each row: the mapped columns, then the department
    // code found by the department's name, or the sheet's own code when it
    // names a department.
    QStringList select{q(m[RowNumber])};
    for (const Target &t : targets)
        select << q(m[t.row]);
    const QString byName = QStringLiteral("(SELECT d.部门级码 FROM 部门表 d WHERE d.部门名称 = x.%1)").arg(q(m[RowDepartment]));
    const QString byCode = mapped(m, RowDepartmentCode)
        ? QStringLiteral("(SELECT d.部门级码 FROM 部门表 d WHERE d.部门级码 = x.%1)").arg(q(m[RowDepartmentCode]))
        : QStringLiteral("NULL");
    select << QStringLiteral("coalesce(%1, %2)").arg(byName, byCode);
    const int codeAt = select.size() - 1;

    data::Transaction transaction(c);
    const qint64 total = c.scalar(Query(QStringLiteral("SELECT count(*) FROM %1").arg(table()))).toInteger();

    // 1. The education "没填写" for rows without one.
    const bool educationMapped = mapped(m, RowEducation);
    if (educationMapped
        && c.scalar(Query("SELECT count(*) FROM 学历表 WHERE 学历 = ?", {kNoEducation})).toInteger() == 0) {
        c.execute(Query("INSERT INTO 学历表 (学历编码, 学历) VALUES (?, ?)", {kNoEducationCode, kNoEducation}));
    }

    // The statements are the same for every row (prepared once by the
    // connection); only the values change.
    QStringList insertColumns{q(QStringLiteral("员工编号")), q(codeColumn)};
    QStringList assignments{q(codeColumn) + QStringLiteral(" = ?")};
    for (const Target &t : targets) {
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
    QSet<QString> seen;
    data::Cursor cursor = c.cursor(Query(QStringLiteral("SELECT %1 FROM %2 x ORDER BY %3")
                                             .arg(select.join(QStringLiteral(", ")), table(),
                                                  c.dialect().rowIdentity(QStringLiteral("x")))));
    int sheetRow = 1;
    std::vector<Value> values;
    while (cursor.next()) {
        ++sheetRow;
        if (progress && (sheetRow & 255) == 0)
            progress(sheetRow - 1, total);
        SkippedRow skip;
        skip.sheetRow = sheetRow;
        skip.employeeNo = numberText(cursor.value(0));
        const auto skipWith = [&](const QString &reason) {
            skip.reason = reason;
            outcome.skipped.push_back(skip);
        };
        int at = 1;
        for (const Target &t : targets) {
            if (t.row == RowName)
                skip.name = cursor.value(at).toText().trimmed();
            ++at;
        }
        if (skip.employeeNo.isEmpty()) {
            skipWith(QStringLiteral("员工编号为空"));
            continue;
        }
        if (skip.name.isEmpty()) {
            skipWith(QStringLiteral("姓名为空"));
            continue;
        }
        const Value code = cursor.value(codeAt);
        if (code.isNull()) {
            at = 1;
            QString department;
            for (const Target &t : targets) {
                if (t.row == RowDepartment)
                    department = cursor.value(at).toText();
                ++at;
            }
            skipWith(QStringLiteral("部门“%1”没有定义").arg(department));
            continue;
        }
        if (seen.contains(skip.employeeNo)) {
            skipWith(QStringLiteral("员工编号与前面的行重复"));
            continue;
        }
        // The row's values for the archive.
        values.clear();
        QString badDate;
        at = 1;
        for (const Target &t : targets) {
            Value v = cursor.value(at++);
            if (v.kind() == data::Kind::Text) {
                const QString trimmed = v.text().trimmed();
                v = Value::textOrNull(trimmed);
            }
            if (t.row == RowStatus && v.isNull())
                v = Value(inService);
            if (t.row == RowEducation && v.isNull())
                v = Value(kNoEducation);
            const bool isDateRow = t.row == RowBorn || t.row == RowGraduated || t.row == RowStartedWork
                || t.row == RowJoined || t.row == RowConfirmedOn;
            if (isDateRow && v.isNull() && badDate.isEmpty())
                badDate = rows[t.row].column;
            values.push_back(v);
        }
        if (!badDate.isEmpty()) {
            skipWith(QStringLiteral("%1为空或不是日期").arg(badDate));
            continue;
        }
        seen.insert(skip.employeeNo);

        // Each row is all or nothing within the import.
        c.execute(Query("SAVEPOINT import_row"));
        try {
            const bool exists =
                !c.scalar(Query("SELECT 1 FROM 基本表 WHERE 员工编号 = ?", {skip.employeeNo})).isNull();
            if (exists) {
                std::vector<Value> params{code};
                params.insert(params.end(), values.begin(), values.end());
                params.push_back(skip.employeeNo);
                c.execute(Query(updateEmployee, params));
                ++outcome.updated;
            } else {
                std::vector<Value> params{skip.employeeNo, code};
                params.insert(params.end(), values.begin(), values.end());
                if (!statusMapped)
                    params.push_back(inService);
                c.execute(Query(insertEmployee, params));
                c.execute(Query("INSERT INTO 工资表 (员工编号) VALUES (?)", {skip.employeeNo}));
                ++outcome.added;
            }
            c.execute(Query("RELEASE import_row"));
        } catch (const data::DbError &e) {
            c.execute(Query("ROLLBACK TO import_row"));
            c.execute(Query("RELEASE import_row"));
            seen.remove(skip.employeeNo);
            skipWith(e.description());
        }
    }
    transaction.commit();
    if (progress)
        progress(total, total);
    return outcome;
}

QString importOutcomeText(const ImportOutcome &o, int listedSkips)
{
    QString text = QStringLiteral("导入数据完成！") + u'\n'
        + QStringLiteral("新增员工 %1 名，更新员工 %2 名，未导入 %3 行。").arg(o.added).arg(o.updated).arg(o.skipped.size());
    const int listed = std::min<int>(listedSkips, static_cast<int>(o.skipped.size()));
    if (listed > 0) {
        text += u'\n' + QStringLiteral("未导入的行：");
        for (int i = 0; i < listed; ++i) {
            const SkippedRow &s = o.skipped[i];
            text += u'\n'
                + QStringLiteral("第 %1 行 %2 %3：%4").arg(s.sheetRow).arg(s.employeeNo, s.name, s.reason).simplified();
        }
        if (listed < static_cast<int>(o.skipped.size()))
            text += u'\n' + QStringLiteral("……另有 %1 行未导入。").arg(o.skipped.size() - listed);
    }
    return text;
}

} // namespace pelora::archive
