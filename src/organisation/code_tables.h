#pragma once

#include "data/connection.h"
#include "data/schema.h"
#include "shell/list_grid_model.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace pelora::organisation {

// The nine code tables as the code-table editor lists them: its list key
// ("k1" to "k6", "K7" to "K9") and the table with its code and value column.
struct CodeTableEntry {
    QString key;
    data::CodeTableDef table;
};
const std::vector<CodeTableEntry> &codeTableEntries();
// The entry of a table by its name (exactly as listed); null when the name
// is none of the nine.
const CodeTableEntry *findCodeTable(const QString &table);

// The code table whose values a column of the archive takes (民族 → 民族表,
// 担任职务 → 职务表, 代发银行 → 银行名称表, ...); null for other columns.
const CodeTableEntry *codeTableOfColumn(const QString &column);
// The values of a code table in the order of its code column.
QStringList readCodeValues(data::Connection &c, const data::CodeTableDef &table);

// The fixed choices of a column, in the order they are offered (性别,
// 婚姻状况, 状态, 雇用性质, 与本人关系; an empty first entry where the
// column may be left empty); empty for a column without them.
const QStringList &fixedChoices(const QString &column);

// All rows of a code table, all its columns in the table's order, ordered by
// its code column (学历编码 for 学历表, 编码 for the others), with the row
// identities the grid saves by.
data::ResultSet readCodeTable(data::Connection &c, const data::CodeTableDef &table);

// Prepares a grid model over a code table's rows: editable, every pending
// change written to that table.
void prepareCodeTableModel(shell::ListGridModel &model, const data::CodeTableDef &table);

// The code proposed for a new row, given the codes the list holds: one more
// than the highest numeric code, as wide as the widest one ("01" for an empty
// list). When that number would need another digit (学历表 keeps "没填写" at
// "99" last), the lowest free number of that width, so the new value sorts
// before it. Empty when every number of that width is taken.
QString proposeCode(const QStringList &codes);

// The proposal for a new row of a grid model over a code table: from the
// codes in the model, pending changes included.
QString proposeCode(const shell::ListGridModel &model, const data::CodeTableDef &table);

} // namespace pelora::organisation
