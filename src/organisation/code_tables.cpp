/*
 * Pairs the data layer's code tables with the editor's list keys, and looks an entry up by table
 * name or by the archive column that takes its values. It reads a table's values or whole rows in
 * the order of the code column, gives the fixed choices of columns that have no code table, and
 * proposes the code for a new row. codeTableEntries builds its list once, and both lookups search
 * that list. readCodeTable and prepareCodeTableModel work as a pair: the rows come back with row
 * identities, and the model is then pointed at the same table, so its edits are written back
 * there.
 */
#include "organisation/code_tables.h"

#include "data/employment_status.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <utility>

namespace pelora::organisation {

const std::vector<CodeTableEntry> &codeTableEntries()
{
    // Built on the first call only. The i-th key goes with the i-th table, and the loop stops at
    // the shorter of the two lists, so any tables beyond the nine keys get no entry.
    static const std::vector<CodeTableEntry> entries = [] {
        const QStringList keys = {QStringLiteral("k1"), QStringLiteral("k2"), QStringLiteral("k3"),
                                  QStringLiteral("k4"), QStringLiteral("k5"), QStringLiteral("k6"),
                                  QStringLiteral("K7"), QStringLiteral("K8"), QStringLiteral("K9")};
        std::vector<CodeTableEntry> out;
        const auto &tables = data::codeTables();
        for (std::size_t i = 0; i < tables.size() && i < static_cast<std::size_t>(keys.size()); ++i)
            out.push_back({keys[static_cast<int>(i)], tables[i]});
        return out;
    }();
    return entries;
}

const CodeTableEntry *findCodeTable(const QString &table)
{
    // Returns a pointer into the static vector, which lives as long as the program, so the pointer
    // stays valid.
    for (const CodeTableEntry &e : codeTableEntries())
        if (e.table.table == table)
            return &e;
    return nullptr;
}

const CodeTableEntry *codeTableOfColumn(const QString &column)
{
    // Both 担任职务 and 职务 map to 职务表. The table is then looked up by name, so a name that is not
    // among the entries still gives null.
    static const std::pair<const char16_t *, const char16_t *> columns[] = {
        {u"政治面貌", u"政治面貌"}, {u"民族", u"民族表"},         {u"学历", u"学历表"},
        {u"职称", u"职称表"},       {u"担任职务", u"职务表"},     {u"职务", u"职务表"},
        {u"员工类别", u"员工类别表"}, {u"代发银行", u"银行名称表"}, {u"奖惩类别", u"奖惩类别表"},
        {u"离职类别", u"离职类别表"},
    };
    for (const auto &[name, table] : columns)
        if (column == QStringView(name))
            return findCodeTable(QString::fromUtf16(table));
    return nullptr;
}

QStringList readCodeValues(data::Connection &c, const data::CodeTableDef &table)
{
    // The values come back sorted by the code column, not by the values themselves.
    const data::ResultSet rs = c.select(data::Query(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                                        .arg(data::quoteIdentifier(table.valueColumn),
                                                             data::quoteIdentifier(table.table),
                                                             data::quoteIdentifier(table.codeColumn))));
    return rs.columnTexts(0);
}

const QStringList &fixedChoices(const QString &column)
{
    const auto list = [](std::initializer_list<const char16_t *> items) {
        QStringList out;
        for (const char16_t *item : items)
            out << QString::fromUtf16(item);
        return out;
    };
    // Built once on first use. 婚姻状况 and 雇用性质 begin with an empty text so the column may be left
    // empty.
    static const std::map<QString, QStringList> lists = {
        {QStringLiteral("性别"), list({u"男", u"女"})},
        {QStringLiteral("婚姻状况"), list({u"", u"已婚", u"未婚", u"离异", u"丧偶"})},
        {QStringLiteral("状态"), list({data::status::InService, data::status::Retired, data::status::Resigned,
                                      data::status::UnpaidLeave, data::status::Seconded})},
        {QStringLiteral("雇用性质"), list({u"", u"全民合同制员工", u"集体合同制员工", u"临时合同工", u"劳动合同",
                                          u"劳动聘用合同", u"特聘合同"})},
        {QStringLiteral("与本人关系"), list({u"丈夫", u"妻子", u"儿子", u"女儿", u"父亲", u"母亲", u"爷爷", u"奶奶",
                                           u"公公", u"婆婆", u"岳父", u"岳母", u"哥哥", u"弟弟", u"姐姐", u"妹妹"})},
    };
    // A static empty list lets an unknown column still get a reference back.
    static const QStringList none;
    const auto it = lists.find(column);
    return it == lists.end() ? none : it->second;
}

data::ResultSet readCodeTable(data::Connection &c, const data::CodeTableDef &table)
{
    // Table and column names come from the schema, never from the user.
    const data::TableDef *def = data::schemaTable(table.table);
    QStringList columns;
    // When the schema knows the table, every column is read in schema order; otherwise only the
    // code and value columns are read.
    if (def) {
        for (const QString &name : def->columnNames())
            columns << data::quoteIdentifier(name);
    } else {
        columns << data::quoteIdentifier(table.codeColumn) << data::quoteIdentifier(table.valueColumn);
    }
    const QString quoted = data::quoteIdentifier(table.table);
    // The dialect's row-identity expression comes first, ahead of the data columns.
    const QString sql = QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %4")
                            .arg(c.dialect().rowIdentity(quoted), columns.join(QStringLiteral(", ")), quoted,
                                 data::quoteIdentifier(table.codeColumn));
    return c.selectWithRowIds(data::Query(sql));
}

void prepareCodeTableModel(shell::ListGridModel &model, const data::CodeTableDef &table)
{
    shell::SaveTarget target;
    target.table = table.table;
    model.setSaveTarget(std::move(target));
    model.setEditable(true);
}

namespace {

bool allDigits(const QString &s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QString proposeCode(const QStringList &codes)
{
    QSet<QString> taken;
    int width = 0;
    qint64 highest = 0;
    for (const QString &code : codes) {
        // Every code is recorded as taken, numeric or not, so a proposal never repeats text that
        // is already present.
        taken.insert(code);
        // Codes too long to be counted are left to the user.
        if (!allDigits(code) || code.size() > 9)
            continue;
        // Capping numeric codes at nine digits keeps the limit at 10^9 or less, well within
        // qint64.
        width = std::max(width, static_cast<int>(code.size()));
        highest = std::max(highest, code.toLongLong());
    }
    // With no numeric code at all the width is 2, so an empty list gives "01".
    if (width == 0)
        width = 2;
    // limit = 10^width; for example, width 2 gives 100, so "01" to "99" are the candidates.
    qint64 limit = 1;
    for (int i = 0; i < width; ++i)
        limit *= 10;
    const auto text = [width](qint64 n) { return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')); };
    // Example: for "01" and "05", highest is 5, so the result is "06". For "01", "02" and "99",
    // 100 is not below 100, so the scan below returns "03".
    if (highest + 1 < limit && !taken.contains(text(highest + 1)))
        return text(highest + 1);
    for (qint64 n = 1; n < limit; ++n)
        if (!taken.contains(text(n)))
            return text(n);
    // Every number of this width is taken.
    return {};
}

QString proposeCode(const shell::ListGridModel &model, const data::CodeTableDef &table)
{
    // Without a code column the list is empty, and the proposal is "01".
    const int column = model.columnIndex(table.codeColumn);
    QStringList codes;
    if (column >= 0)
        for (int r = 0; r < model.rowCount(); ++r)
            codes << model.value(r, column).toText();
    return proposeCode(codes);
}

} // namespace pelora::organisation
