#pragma once

// The store of a row dialog: one table whose rows belong to an employee and
// are told apart by a key of their own (id), with the columns the dialog
// edits. Reading, adding, changing and deleting one row; the table and
// column names come from the description, every value is bound.
//
//     const RowTable &t = familyMembers();            // the store's description
//     insertRow(c, t, employeeNo, values);            // values: column → value
//     updateRow(c, t, id, values);

#include "forms/field_values.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace pelora::data {
class Connection;
}

namespace pelora::forms {

struct RowTable {
    QString table;
    QString keyColumn;      // the row's own key (id)
    QString ownerColumn;    // the employee a row belongs to (员工编号)
    QStringList columns;    // the columns a dialog reads and writes
    // An empty text is written as an empty text, not as null.
    bool keepsEmptyTexts = false;
};

// The row a dialog edits: the employee's new row, or his row with the key.
struct RowTarget {
    QString employeeNo;
    std::optional<qint64> rowId; // none: a new row

    static RowTarget newRow(const QString &employeeNo) { return {employeeNo, std::nullopt}; }
    static RowTarget existing(const QString &employeeNo, qint64 id) { return {employeeNo, id}; }
    bool isNew() const { return !rowId.has_value(); }
};

// The edited columns of the row with the key; nothing when there is none.
std::optional<Row> readRow(data::Connection &c, const RowTable &t, qint64 id);
// Adds a row of the employee with the given columns (the others stay null);
// its key. A column the table does not edit is refused with
// std::invalid_argument. Throws data::DbError.
qint64 insertRow(data::Connection &c, const RowTable &t, const QString &employeeNo, const Row &values);
// Sets the given columns of the row with the key; false when there is none.
bool updateRow(data::Connection &c, const RowTable &t, qint64 id, const Row &values);
// Deletes the row with the key; false when there was none.
bool deleteRow(data::Connection &c, const RowTable &t, qint64 id);

// Writes the row of a target: a new row of the employee, or the row with the
// key. False when the row to modify is gone.
bool writeRow(data::Connection &c, const RowTable &t, const RowTarget &target, const Row &values);

} // namespace pelora::forms
