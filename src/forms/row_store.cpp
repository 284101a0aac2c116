/*
 * Builds the parameterised SQL that reads, inserts, updates and deletes one row of a RowTable by
 * its key column. checkedValues orders the written columns by t.columns so that column names and
 * parameters stay aligned. keyCondition then adds the key as the last placeholder. writeRow picks
 * update or insert by whether the target carries a row id.
 */
#include "forms/row_store.h"

#include "data/connection.h"
#include "data/query.h"

#include <stdexcept>
#include <vector>

namespace pelora::forms {

using data::Query;
using data::Value;

namespace {

// The columns and values of a write, in the table's column order; an empty
// text is null unless the table keeps empty texts.
void checkedValues(const RowTable &t, const Row &values, QStringList *columns, std::vector<Value> *params)
{
    // Any name outside t.columns throws before any SQL runs; the message names the table and the
    // column.
    for (const auto &[column, value] : values)
        if (!t.columns.contains(column))
            throw std::invalid_argument("not a column of " + t.table.toStdString() + ": " + column.toStdString());
    // Walking t.columns, not the row, gives the table's order. Columns that the row lacks are
    // simply not written, so an update leaves them as they are.
    for (const QString &column : t.columns) {
        const auto it = values.find(column);
        if (it == values.end())
            continue;
        const Value &v = it->second;
        columns->append(data::quoteIdentifier(column));
        // Unless the table keeps empty texts, "" is bound as null.
        params->push_back(v.kind() == data::Kind::Text && !t.keepsEmptyTexts ? Value::textOrNull(v.text()) : v);
    }
}

QString keyCondition(const RowTable &t)
{
    // The key is bound as a parameter, so its value must come after every other parameter of the
    // statement.
    return data::quoteIdentifier(t.keyColumn) + QStringLiteral(" = ?");
}

} // namespace

std::optional<Row> readRow(data::Connection &c, const RowTable &t, qint64 id)
{
    QStringList columns;
    for (const QString &column : t.columns)
        columns << data::quoteIdentifier(column);
    const data::ResultSet rs = c.select(Query(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                                  .arg(columns.join(QStringLiteral(", ")),
                                                       data::quoteIdentifier(t.table), keyCondition(t)),
                                              {id}));
    // No row with that key gives nothing rather than an empty row.
    if (rs.rowCount() == 0)
        return std::nullopt;
    return rowOf(rs, 0);
}

qint64 insertRow(data::Connection &c, const RowTable &t, const QString &employeeNo, const Row &values)
{
    QStringList columns;
    std::vector<Value> params;
    checkedValues(t, values, &columns, &params);
    // The owner column goes last, so employeeNo is the last parameter.
    columns << data::quoteIdentifier(t.ownerColumn);
    params.push_back(employeeNo);
    QStringList marks;
    // One mark per column: three values plus the owner give "?, ?, ?, ?".
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    c.execute(Query(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(data::quoteIdentifier(t.table), columns.join(QStringLiteral(", ")),
                             marks.join(QStringLiteral(", "))),
                    std::move(params)));
    // Read right after the insert, on the same connection.
    return c.lastInsertId();
}

bool updateRow(data::Connection &c, const RowTable &t, qint64 id, const Row &values)
{
    QStringList columns;
    std::vector<Value> params;
    checkedValues(t, values, &columns, &params);
    // With nothing to write, no UPDATE runs; the count still tells whether the row exists.
    if (columns.isEmpty())
        return c.scalar(Query(QStringLiteral("SELECT count(*) FROM %1 WHERE %2")
                                  .arg(data::quoteIdentifier(t.table), keyCondition(t)),
                              {id}))
                   .toInteger()
               > 0;
    for (QString &column : columns)
        column += QStringLiteral(" = ?");
    // The id follows the SET parameters, matching the placeholder of keyCondition.
    params.push_back(id);
    // True when at least one row was changed.
    return c.execute(Query(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                               .arg(data::quoteIdentifier(t.table), columns.join(QStringLiteral(", ")),
                                    keyCondition(t)),
                           std::move(params)))
           > 0;
}

bool deleteRow(data::Connection &c, const RowTable &t, qint64 id)
{
    return c.execute(Query(QStringLiteral("DELETE FROM %1 WHERE %2").arg(data::quoteIdentifier(t.table), keyCondition(t)),
                           {id}))
           > 0;
}

bool writeRow(data::Connection &c, const RowTable &t, const RowTarget &target, const Row &values)
{
    if (target.rowId)
        return updateRow(c, t, *target.rowId, values);
    // The new id is not passed on; an insert reports true.
    insertRow(c, t, target.employeeNo, values);
    return true;
}

} // namespace pelora::forms
