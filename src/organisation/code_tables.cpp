#include "organisation/code_tables.h"

#include <QSet>

#include <algorithm>

namespace pelora::organisation {

const std::vector<CodeTableEntry> &codeTableEntries()
{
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
    for (const CodeTableEntry &e : codeTableEntries())
        if (e.table.table == table)
            return &e;
    return nullptr;
}

data::ResultSet readCodeTable(data::Connection &c, const data::CodeTableDef &table)
{
    // Table and column names come from the schema, never from the user.
    const data::TableDef *def = data::schemaTable(table.table);
    QStringList columns;
    if (def) {
        for (const QString &name : def->columnNames())
            columns << data::quoteIdentifier(name);
    } else {
        columns << data::quoteIdentifier(table.codeColumn) << data::quoteIdentifier(table.valueColumn);
    }
    const QString quoted = data::quoteIdentifier(table.table);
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
        taken.insert(code);
        // Codes too long to be counted are left to the user.
        if (!allDigits(code) || code.size() > 9)
            continue;
        width = std::max(width, static_cast<int>(code.size()));
        highest = std::max(highest, code.toLongLong());
    }
    if (width == 0)
        width = 2;
    qint64 limit = 1;
    for (int i = 0; i < width; ++i)
        limit *= 10;
    const auto text = [width](qint64 n) { return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')); };
    if (highest + 1 < limit && !taken.contains(text(highest + 1)))
        return text(highest + 1);
    for (qint64 n = 1; n < limit; ++n)
        if (!taken.contains(text(n)))
            return text(n);
    return {};
}

QString proposeCode(const shell::ListGridModel &model, const data::CodeTableDef &table)
{
    const int column = model.columnIndex(table.codeColumn);
    QStringList codes;
    if (column >= 0)
        for (int r = 0; r < model.rowCount(); ++r)
            codes << model.value(r, column).toText();
    return proposeCode(codes);
}

} // namespace pelora::organisation
