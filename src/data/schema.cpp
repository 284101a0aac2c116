/*
 * Defines the archive's tables in code and turns them into SQL through a Dialect. buildTables
 * assembles the table list, and schemaTables builds it once and caches it. createTableStatements
 * renders one table as a CREATE TABLE followed by its CREATE INDEX statements. createSchema runs
 * the dialect's prelude and then every table in list order. schemaDifferences reads the database
 * catalog and returns user-facing messages about missing or extra tables, columns, keys,
 * references and other objects. insertInitialContent fills a new database with the root
 * department, the administrator, the list settings, the statuses and the numbered code lists.
 */
#include "data/schema.h"

#include "data/connection.h"
#include "data/dialect.h"
#include "data/employment_status.h"

#include <algorithm>
#include <map>

namespace pelora::data {

namespace {

// A width above 0 later adds a CHECK on the text length; 0 adds none.
ColumnDef text(const char16_t *name, int width = 0)
{
    return ColumnDef{QString::fromUtf16(name), Kind::Text, width};
}
ColumnDef longText(const char16_t *name)
{
    // A text column without width, so no length CHECK is generated.
    return ColumnDef{QString::fromUtf16(name), Kind::Text, 0};
}
ColumnDef integer(const char16_t *name)
{
    return ColumnDef{QString::fromUtf16(name), Kind::Integer};
}
ColumnDef number(const char16_t *name)
{
    return ColumnDef{QString::fromUtf16(name), Kind::Number};
}
ColumnDef date(const char16_t *name)
{
    return ColumnDef{QString::fromUtf16(name), Kind::Date};
}
ColumnDef yesNo(const char16_t *name, bool defaultValue = false)
{
    ColumnDef c{QString::fromUtf16(name), Kind::YesNo};
    c.defaultValue = defaultValue;
    return c;
}
ColumnDef counter(const char16_t *name)
{
    // createTableStatements emits no PRIMARY KEY, NOT NULL or UNIQUE clause for a Counter, so only
    // the type that d.columnType returns appears for it.
    ColumnDef c{QString::fromUtf16(name), Kind::Counter};
    c.primaryKey = true;
    return c;
}
ColumnDef key(ColumnDef c)
{
    // A key column is both the primary key and NOT NULL.
    c.primaryKey = true;
    c.notNull = true;
    return c;
}
ColumnDef unique(ColumnDef c)
{
    c.unique = true;
    return c;
}
// An employee's rows go with the employee: a new number carries over, a
// deletion removes them.
ColumnDef employeeRef(const char16_t *name = u"员工编号")
{
    ColumnDef c = text(name);
    c.notNull = true;
    // Rendered as REFERENCES 基本表 (员工编号) ON UPDATE CASCADE ON DELETE CASCADE.
    c.references = ReferenceDef{QStringLiteral("基本表"), QStringLiteral("员工编号"), true};
    return c;
}

std::vector<TableDef> buildTables()
{
    std::vector<TableDef> t;

    ColumnDef department = text(u"部门级码", 16);
    // Deleting a department that is still referenced is refused (RESTRICT), unlike employee
    // references.
    department.references = ReferenceDef{QStringLiteral("部门表"), QStringLiteral("部门级码"), false};

    // Each entry gives the table name, its columns, the groups of columns unique together, and its
    // indexes.
    t.push_back({QStringLiteral("部门表"),
                 {key(text(u"部门级码", 16)), text(u"部门名称"), text(u"级别"), text(u"主管"), text(u"部门电话"),
                  longText(u"部门职责"), text(u"地址")},
                 {},
                 {}});

    t.push_back({QStringLiteral("基本表"),
                 {key(text(u"员工编号")), text(u"姓名"), integer(u"年龄"), text(u"性别"), date(u"出生日期"),
                  text(u"身份证"), text(u"婚姻状况"), text(u"政治面貌"), text(u"民族"), text(u"学历"),
                  text(u"专业"), text(u"毕业院校"), date(u"毕业日期"), text(u"职位"), text(u"职称"),
                  text(u"担任职务"), text(u"雇用性质"), text(u"员工类别"), date(u"参加工作日期"),
                  date(u"进本单位日期"), text(u"电话"), text(u"手机"), text(u"EMAIL"), text(u"家庭住址"),
                  text(u"籍贯"), text(u"状态", 16), department, longText(u"个人简历"), integer(u"工龄"),
                  integer(u"本单位工龄"), date(u"转正日期"), yesNo(u"是否转正"), text(u"户口所在地"),
                  text(u"照片"), text(u"所属部门")},
                 {},
                 {{QStringLiteral("部门级码")},
                  {QStringLiteral("状态")},
                  {QStringLiteral("姓名")},
                  // Covers what updateAll compares, so that a run with
                  // nothing to change reads this index, not the archive.
                  {QStringLiteral("出生日期"), QStringLiteral("年龄"), QStringLiteral("进本单位日期"),
                   QStringLiteral("本单位工龄"), QStringLiteral("参加工作日期"), QStringLiteral("工龄"),
                   QStringLiteral("员工编号")}}});

    // 记录编号 must be unique, and ID is a counter.
    t.push_back({QStringLiteral("调动记录"),
                 {employeeRef(), text(u"姓名"), date(u"变动日期"), text(u"变更说明"), text(u"部门"),
                  text(u"原部门"), text(u"职务"), text(u"原职务"), unique(text(u"记录编号")), counter(u"ID"),
                  text(u"部门级码", 16)},
                 {},
                 // (部门级码, 部门) covers what updateAll compares.
                 {{QStringLiteral("员工编号")},
                  {QStringLiteral("变动日期")},
                  {QStringLiteral("部门级码"), QStringLiteral("部门")}}});

    // Because the employee reference is unique and NOT NULL, each employee has at most one
    // contract row.
    t.push_back({QStringLiteral("合同表"),
                 {unique(text(u"合同编号")), unique(employeeRef()), text(u"姓名"), text(u"合同类别"),
                  date(u"首次签订日期"), date(u"首次终止日期"), integer(u"首次合同期限"), integer(u"试用期"),
                  date(u"最后到期日期"), integer(u"续签次数"), integer(u"续签年数"), integer(u"合同累计期限"),
                  number(u"试用期工资"), number(u"转正工资"), text(u"合同状态"), text(u"备注"),
                  text(u"部门级码", 16)},
                 {},
                 {{QStringLiteral("最后到期日期")}}});

    t.push_back({QStringLiteral("contractTable"),
                 {employeeRef(), date(u"续签开始日期"), date(u"续签结束日期"), integer(u"期限(年)"),
                  yesNo(u"无固定期限合同")},
                 {},
                 {{QStringLiteral("员工编号")}}});

    t.push_back({QStringLiteral("用户管理"),
                 {key(text(u"用户名")), text(u"密码"), yesNo(u"工资修改权"), yesNo(u"人事修改权"),
                  yesNo(u"数据恢复权"), yesNo(u"合同修改仅"), yesNo(u"浏览权"), yesNo(u"数据优化权")},
                 {},
                 {}});

    // The employee number is also the primary key here, so each employee has at most one salary
    // row.
    ColumnDef salaryKey = employeeRef();
    salaryKey.primaryKey = true;
    t.push_back({QStringLiteral("工资表"),
                 {salaryKey, number(u"基本工资"), number(u"岗位工资"), number(u"级别工资"), number(u"其它补贴"),
                  yesNo(u"核算"), text(u"工资级别"), text(u"代发银行"), text(u"银行帐号"), text(u"养保帐号"),
                  text(u"公积金帐号"), text(u"曾用名"), number(u"公积金基数")},
                 {},
                 {}});

    // The pair (员工编号, 变动日期) is unique together, so an employee has at most one change per date.
    t.push_back({QStringLiteral("工资变动表"),
                 {employeeRef(), date(u"变动日期"), number(u"基本工资"), number(u"岗位工资"), number(u"级别工资"),
                  number(u"其它补贴"), number(u"工资总额")},
                 {{QStringLiteral("员工编号"), QStringLiteral("变动日期")}},
                 {}});

    t.push_back({QStringLiteral("培训管理"),
                 {counter(u"ID"), employeeRef(), text(u"员工姓名"), text(u"培训课程"), text(u"培训方法"),
                  text(u"培训单位"), number(u"培训经费"), number(u"成绩"), text(u"培训结果"), text(u"备注"),
                  date(u"开始日期"), date(u"结束日期"), text(u"部门级码", 16)},
                 {},
                 {{QStringLiteral("员工编号")}, {QStringLiteral("结束日期")}}});

    t.push_back({QStringLiteral("培训经费"),
                 {text(u"部门名称"), number(u"经费小计"), integer(u"培训人数"), integer(u"及格人数"),
                  number(u"平均成绩"), text(u"部门级码", 16)},
                 {},
                 {}});

    ColumnDef times = integer(u"次数");
    // A new row takes 1 for 次数 when none is given.
    times.defaultValue = 1;
    t.push_back({QStringLiteral("奖惩表"),
                 {counter(u"IDD"), employeeRef(), date(u"奖惩日期"), text(u"奖惩类别"), times, text(u"提案人"),
                  date(u"事件发生日期"), text(u"奖惩说明")},
                 {},
                 {{QStringLiteral("员工编号")}, {QStringLiteral("奖惩日期")}}});

    t.push_back({QStringLiteral("家庭成员与社会关系表"),
                 {counter(u"id"), employeeRef(), text(u"成员姓名"), text(u"与本人关系"), date(u"出生日期_"),
                  text(u"工作单位"), text(u"担任职务"), text(u"政治面貌"), text(u"联系电话")},
                 {},
                 {{QStringLiteral("员工编号")}}});

    t.push_back({QStringLiteral("工作经历表"),
                 {counter(u"id"), employeeRef(), text(u"服务机构"), text(u"担任职务"), text(u"工作内容"),
                  date(u"起始日期"), date(u"终止日期"), number(u"工资待遇"), text(u"离职原因")},
                 {},
                 {{QStringLiteral("员工编号")}}});

    // One key column wname, then 33 YesNo columns w0 to w32, each defaulting to true.
    TableDef visible{QStringLiteral("visibledTable"), {key(text(u"wname"))}, {}, {}};
    for (int i = 0; i <= 32; ++i) {
        ColumnDef w{QStringLiteral("w%1").arg(i), Kind::YesNo};
        w.defaultValue = true;
        visible.columns.push_back(w);
    }
    t.push_back(visible);

    // Each code table gets a key code column and a value column, both Text without width.
    for (const CodeTableDef &c : codeTables()) {
        ColumnDef code{c.codeColumn, Kind::Text};
        t.push_back({c.table, {key(code), ColumnDef{c.valueColumn, Kind::Text}}, {}, {}});
    }
    t.push_back({QStringLiteral("在职状态表"), {key(text(u"状态", 16))}, {}, {}});
    return t;
}

QString defaultLiteral(const Value &v, const Dialect &d)
{
    // Only YesNo, Integer and Number defaults are rendered; any other kind yields an empty string.
    switch (v.kind()) {
    case Kind::YesNo: return d.yesNoLiteral(v.yesNo());
    case Kind::Integer: return QString::number(v.integer());
    case Kind::Number: return v.toText();
    default: return {};
    }
}

} // namespace

const ColumnDef *TableDef::column(const QString &n) const
{
    // Returns the first match regardless of case. The pointer lives as long as the TableDef it
    // points into.
    for (const ColumnDef &c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QStringList TableDef::columnNames() const
{
    QStringList out;
    for (const ColumnDef &c : columns)
        out << c.name;
    return out;
}

const std::vector<CodeTableDef> &codeTables()
{
    // Each entry gives the table, its code column and its value column. insertInitialContent looks
    // up its tables here.
    static const std::vector<CodeTableDef> tables = {
        {QStringLiteral("职称表"), QStringLiteral("编码"), QStringLiteral("职称")},
        {QStringLiteral("学历表"), QStringLiteral("学历编码"), QStringLiteral("学历")},
        {QStringLiteral("民族表"), QStringLiteral("编码"), QStringLiteral("民族")},
        {QStringLiteral("职务表"), QStringLiteral("编码"), QStringLiteral("职务")},
        {QStringLiteral("奖惩类别表"), QStringLiteral("编码"), QStringLiteral("奖惩类别")},
        {QStringLiteral("政治面貌"), QStringLiteral("编码"), QStringLiteral("政治面貌")},
        {QStringLiteral("员工类别表"), QStringLiteral("编码"), QStringLiteral("员工类别")},
        {QStringLiteral("银行名称表"), QStringLiteral("编码"), QStringLiteral("银行名称")},
        {QStringLiteral("离职类别表"), QStringLiteral("编码"), QStringLiteral("离职类别")},
    };
    return tables;
}

QStringList employmentStatuses()
{
    using namespace status;
    QStringList out;
    // The statuses are listed in this fixed order, which is also the order of the 在职状态表 rows that
    // insertInitialContent writes.
    for (const char16_t *s : {InService, Retired, Resigned, Seconded, UnpaidLeave})
        out << QString::fromUtf16(s);
    return out;
}

const std::vector<TableDef> &schemaTables()
{
    // Built on the first call; later calls return the same vector, so pointers from schemaTable
    // stay valid for the rest of the run.
    static const std::vector<TableDef> tables = buildTables();
    return tables;
}

const TableDef *schemaTable(const QString &name)
{
    // Matches regardless of case and returns the definition, whose name is the schema's own
    // spelling.
    for (const TableDef &t : schemaTables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QStringList createTableStatements(const TableDef &t, const Dialect &d)
{
    QStringList parts;
    for (const ColumnDef &c : t.columns) {
        QString col = quoteIdentifier(c.name) + u' ' + d.columnType(c.kind, c.width);
        // The constraints are left out for counters.
        if (c.kind != Kind::Counter) {
            if (c.primaryKey)
                col += QStringLiteral(" PRIMARY KEY");
            if (c.notNull)
                col += QStringLiteral(" NOT NULL");
            if (c.unique)
                col += QStringLiteral(" UNIQUE");
        }
        // A DEFAULT clause is written only when the column's default Value is not null.
        if (!c.defaultValue.isNull())
            col += QStringLiteral(" DEFAULT ") + defaultLiteral(c.defaultValue, d);
        // 部门级码 with width 16 gets CHECK (length(...) <= 16) on its quoted name.
        if (c.width > 0)
            col += QStringLiteral(" CHECK (length(%1) <= %2)").arg(quoteIdentifier(c.name)).arg(c.width);
        if (c.references) {
            // Every reference cascades updates. Deletion cascades only when cascadeDelete is set,
            // and is restricted otherwise.
            col += QStringLiteral(" REFERENCES %1 (%2) ON UPDATE CASCADE ON DELETE %3")
                       .arg(quoteIdentifier(c.references->table), quoteIdentifier(c.references->column),
                            c.references->cascadeDelete ? QStringLiteral("CASCADE") : QStringLiteral("RESTRICT"));
        }
        parts << col;
    }
    // A row-identity column is added only when the table has no counter and the dialect supplies
    // one.
    const bool counted = std::any_of(t.columns.begin(), t.columns.end(),
                                     [](const ColumnDef &c) { return c.kind == Kind::Counter; });
    if (!counted && !d.rowIdentityColumn().isEmpty())
        parts << d.rowIdentityColumn();
    // The table-level UNIQUE clauses follow the columns, one per group.
    for (const QStringList &u : t.uniqueTogether) {
        QStringList q;
        for (const QString &c : u)
            q << quoteIdentifier(c);
        parts << QStringLiteral("UNIQUE (%1)").arg(q.join(QStringLiteral(", ")));
    }
    QStringList out;
    out << QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(quoteIdentifier(t.name), parts.join(QStringLiteral(",\n  ")));
    for (const QStringList &columns : t.indexes) {
        QStringList quoted;
        for (const QString &c : columns)
            quoted << quoteIdentifier(c);
        // A one-column index is named ix_<table>_<column>; a longer one is named after its first
        // column with _etc, as in ix_调动记录_部门级码_etc.
        const QString name = columns.size() == 1 ? QStringLiteral("ix_%1_%2").arg(t.name, columns[0])
                                                 : QStringLiteral("ix_%1_%2_etc").arg(t.name, columns[0]);
        out << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                   .arg(quoteIdentifier(name), quoteIdentifier(t.name), quoted.join(QStringLiteral(", ")));
    }
    return out;
}

void createSchema(Connection &c)
{
    // The prelude runs first. In the table list, 部门表 and 基本表 come ahead of every table that
    // references them.
    for (const QString &sql : c.dialect().schemaPrelude())
        c.execute(Query(sql));
    for (const TableDef &t : schemaTables())
        for (const QString &sql : createTableStatements(t, c.dialect()))
            c.execute(Query(sql));
}


namespace {

// Tables older databases kept for the work of one operation; the program
// now makes them as temporary tables, but an older file may still hold them.
bool isOldWorkTable(const QString &name)
{
    // Compared without regard to case. 培训经费 is also a schema table, and schemaDifferences matches
    // schema tables before calling this, so the check matters only for the other names.
    for (const char16_t *t : {u"extable", u"SALARYUP", u"Mexcel", u"培训经费"})
        if (name.compare(QString::fromUtf16(t), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString listed(const QStringList &names)
{
    // The names are joined with the enumeration comma 、 used in the messages.
    return names.join(QStringLiteral("、"));
}

// The differences of one table of the archive that is there.
void compareTable(Connection &c, const TableDef &t, const QString &actualName, QStringList &problems)
{
    // Catalog column 1 is read as the column name, and column 5 as its place in the primary key,
    // with above zero meaning a key column.
    const ResultSet columns = c.select(c.dialect().catalogColumns(actualName));
    QStringList extra, keyColumns;
    // Keyed by the schema's spelling, so a catalog name that differs in case maps onto it through
    // t.column.
    std::map<QString, bool> found; // archive column (its spelling) -> there
    for (const ColumnDef &col : t.columns)
        found[col.name] = false;
    for (int r = 0; r < columns.rowCount(); ++r) {
        const QString name = columns.text(r, 1);
        const ColumnDef *def = t.column(name);
        if (!def) {
            // The server's row-id column is not reported as an extra column.
            if (name != QLatin1String(ServerRowIdColumn))
                extra << name;
            continue;
        }
        found[def->name] = true;
        if (columns.value(r, 5).toInteger() > 0)
            keyColumns << def->name;
    }
    QStringList missing, expectedKey;
    for (const ColumnDef &col : t.columns) {
        if (!found[col.name])
            missing << col.name;
        if (col.primaryKey)
            expectedKey << col.name;
    }
    if (!missing.isEmpty())
        problems << QStringLiteral("数据表“%1”缺少列（%2）。").arg(t.name, listed(missing));
    if (!extra.isEmpty())
        problems << QStringLiteral("数据表“%1”中有本系统没有的列（%2）。").arg(t.name, listed(extra));
    // Both lists are sorted, so the order of the key columns does not matter, only which columns
    // they are.
    keyColumns.sort();
    expectedKey.sort();
    if (keyColumns != expectedKey)
        problems << QStringLiteral("数据表“%1”的主键与本系统的不同。").arg(t.name);

    // References: each of the archive's, with its action on deletion, and no
    // other.
    QStringList wrong;
    std::map<QString, bool> referenceFound;
    const ResultSet refs = c.select(c.dialect().catalogReferences(actualName));
    for (int r = 0; r < refs.rowCount(); ++r) {
        // Catalog columns read here: 2 is the target table, 3 the referring column, 4 the target
        // column, and 6 the action on delete.
        const QString from = refs.text(r, 3);
        const ColumnDef *def = t.column(from);
        const TableDef *target = schemaTable(refs.text(r, 2));
        QString toColumn = refs.text(r, 4);
        // With no target column given, the target table's primary key column is used; if it has
        // several, the last one.
        if (toColumn.isEmpty() && target) {
            for (const ColumnDef &k : target->columns)
                if (k.primaryKey)
                    toColumn = k.name;
        }
        const QString onDelete = refs.text(r, 6).toUpper();
        // A reference agrees only if it names the right table and column, with CASCADE for
        // cascading references and RESTRICT or NO ACTION for the others.
        const bool agrees = def && def->references && target
                            && target->name == def->references->table
                            && toColumn.compare(def->references->column, Qt::CaseInsensitive) == 0
                            && (def->references->cascadeDelete
                                    ? onDelete == u"CASCADE"
                                    : (onDelete == u"RESTRICT" || onDelete == u"NO ACTION"));
        if (agrees)
            referenceFound[def->name] = true;
        else if (!wrong.contains(from))
            wrong << from;
    }
    // Declared references that the catalog does not show are also wrong, but only for columns that
    // exist, since missing columns are already reported.
    for (const ColumnDef &col : t.columns)
        if (col.references && found[col.name] && !referenceFound[col.name] && !wrong.contains(col.name))
            wrong << col.name;
    if (!wrong.isEmpty())
        problems << QStringLiteral("数据表“%1”的引用与本系统的不同（%2）。").arg(t.name, listed(wrong));
}

} // namespace

QStringList schemaDifferences(Connection &c, bool *noArchiveTables)
{
    QStringList problems;
    std::map<QString, QString> present; // archive table -> its name in the database
    QStringList foreignTables, views, triggers, rules;
    // Catalog kind "table", "view" and "trigger" are sorted into their own lists, and any other
    // kind counts as a rule.
    const ResultSet objects = c.select(Query(c.dialect().catalogObjectsSql()));
    for (int r = 0; r < objects.rowCount(); ++r) {
        const QString kind = objects.text(r, 0);
        const QString name = objects.text(r, 1);
        if (kind == u"table") {
            if (const TableDef *t = schemaTable(name))
                present[t->name] = name;
            else if (!isOldWorkTable(name))
                foreignTables << name;
        } else if (kind == u"view") {
            views << name;
        } else if (kind == u"trigger") {
            triggers << name;
        } else {
            rules << name;
        }
    }
    // The pointer is optional. When given, it is set to true when none of the schema tables
    // exists.
    if (noArchiveTables)
        *noArchiveTables = present.empty();
    // With no archive table at all, nothing is reported, not even foreign tables, views, triggers
    // or rules.
    if (present.empty())
        return problems;
    QStringList missing;
    for (const TableDef &t : schemaTables())
        if (!present.count(t.name))
            missing << t.name;
    if (!missing.isEmpty())
        problems << QStringLiteral("数据库中缺少数据表（%1）。").arg(listed(missing));
    // Present tables are compared one by one, in schema order.
    for (const TableDef &t : schemaTables())
        if (const auto it = present.find(t.name); it != present.end())
            compareTable(c, t, it->second, problems);
    if (!foreignTables.isEmpty())
        problems << QStringLiteral("数据库中有本系统没有的数据表（%1）。").arg(listed(foreignTables));
    if (!views.isEmpty())
        problems << QStringLiteral("数据库中有本系统没有的视图（%1）。").arg(listed(views));
    if (!triggers.isEmpty())
        problems << QStringLiteral("数据库中有本系统没有的触发器（%1）。").arg(listed(triggers));
    if (!rules.isEmpty())
        problems << QStringLiteral("数据库中有本系统没有的规则（%1）。").arg(listed(rules));
    return problems;
}

namespace {

struct CodeRows {
    const char16_t *table;
    std::vector<const char16_t *> values; // coded "01", "02", ... in this order
};

std::vector<CodeRows> installationCodes()
{
    // Two-digit codes sort the lists; the education codes follow the level,
    // the highest first.
    return {
        {u"职称表",
         {u"高级工程师", u"工程师", u"助理工程师", u"技术员", u"高级经济师", u"经济师", u"助理经济师",
          u"高级会计师", u"会计师", u"助理会计师", u"会计员", u"高级政工师", u"政工师", u"高级技师", u"技师",
          u"无"}},
        {u"学历表",
         {u"博士研究生", u"硕士研究生", u"大学本科", u"大学专科", u"中等专科", u"技工学校", u"高中", u"初中",
          u"小学"}},
        {u"民族表",
         {u"汉族", u"蒙古族", u"回族", u"藏族", u"维吾尔族", u"苗族", u"彝族", u"壮族", u"布依族",
          u"朝鲜族", u"满族", u"侗族", u"瑶族", u"白族", u"土家族", u"哈尼族", u"哈萨克族", u"傣族",
          u"黎族", u"傈僳族", u"佤族", u"畲族", u"高山族", u"拉祜族", u"水族", u"东乡族", u"纳西族",
          u"景颇族", u"柯尔克孜族", u"土族", u"达斡尔族", u"仫佬族", u"羌族", u"布朗族", u"撒拉族",
          u"毛南族", u"仡佬族", u"锡伯族", u"阿昌族", u"普米族", u"塔吉克族", u"怒族", u"乌孜别克族",
          u"俄罗斯族", u"鄂温克族", u"德昂族", u"保安族", u"裕固族", u"京族", u"塔塔尔族", u"独龙族",
          u"鄂伦春族", u"赫哲族", u"门巴族", u"珞巴族", u"基诺族"}},
        {u"职务表",
         {u"总经理", u"副总经理", u"总工程师", u"财务总监", u"部门经理", u"部门副经理", u"主任", u"副主任",
          u"主管", u"组长", u"职员", u"技术员", u"操作工"}},
        {u"奖惩类别表",
         {u"嘉奖", u"记功", u"记大功", u"通报表扬", u"年度先进个人", u"晋级", u"警告", u"记过", u"记大过",
          u"降级", u"撤职", u"留用察看"}},
        {u"政治面貌", {u"中共党员", u"中共预备党员", u"共青团员", u"民主党派", u"无党派人士", u"群众"}},
        {u"员工类别表",
         {u"管理人员", u"专业技术人员", u"生产人员", u"销售人员", u"后勤服务人员", u"临时工"}},
        {u"银行名称表",
         {u"中国工商银行", u"中国农业银行", u"中国银行", u"中国建设银行", u"交通银行", u"招商银行",
          u"中国邮政储蓄银行"}},
        // The leave kinds are the statuses of the leave libraries.
        {u"离职类别表", {status::Resigned, status::Seconded, status::UnpaidLeave, status::Retired}},
    };
}

} // namespace

void insertInitialContent(Connection &c, const QString &companyName, const QString &adminPasswordHash)
{
    // The root department gets level '0' and the company name.
    c.execute(Query("INSERT INTO 部门表 (部门级码, 部门名称, 级别) VALUES (?, ?, '0')",
                    {QString::fromUtf16(RootDepartmentCode), companyName}));
    // The administrator gets all six rights.
    c.execute(Query("INSERT INTO 用户管理 (用户名, 密码, 工资修改权, 人事修改权, 数据恢复权, 合同修改仅, 浏览权, 数据优化权) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                    {QString::fromUtf16(AdministratorName), adminPasswordHash, true, true, true, true, true, true}));
    // Two rows for visibledTable; their w columns take the default true.
    for (const char *list : {"personbrowse", "changebrowse"})
        c.execute(Query("INSERT INTO visibledTable (wname) VALUES (?)", {list}));
    for (const QString &s : employmentStatuses())
        c.execute(Query("INSERT INTO 在职状态表 (状态) VALUES (?)", {s}));
    for (const CodeRows &t : installationCodes()) {
        // Every table named in installationCodes must also appear in codeTables, because the match
        // found is used without a check.
        const auto def = std::find_if(codeTables().begin(), codeTables().end(),
                                      [&](const CodeTableDef &d) { return d.table == QString::fromUtf16(t.table); });
        const QString sql = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                                .arg(quoteIdentifier(def->table), quoteIdentifier(def->codeColumn),
                                     quoteIdentifier(def->valueColumn));
        for (std::size_t i = 0; i < t.values.size(); ++i) {
            // Codes are numbered from 1 and zero-padded to two digits: the third value gets "03",
            // and the 56th entry of 民族表 gets "56".
            c.execute(Query(sql, {QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                                  QString::fromUtf16(t.values[i])}));
        }
    }
}

} // namespace pelora::data
