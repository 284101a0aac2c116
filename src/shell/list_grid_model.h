#pragma once

#include "data/connection.h"
#include "data/result_set.h"
#include "data/value.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pelora::shell {

class TextWidths;

// Where the pending changes of a grid are written: one table of the database.
// Result columns are written to the table column they came from (the columns
// whose ColumnInfo.table is the table, by their origin) unless the window
// names the pairs itself. Rows are found by the row identities of the result
// (Connection::selectWithRowIds), so tables without a key of their own work.
struct SaveTarget {
    struct Column {
        int resultColumn;
        QString tableColumn;
    };
    QString table;
    // Empty: derived from the result's column origins.
    std::vector<Column> columns;
    // Written into every new row (e.g. the employee of a renewal). A new row
    // shows them too where a result column maps to the same table column.
    std::vector<std::pair<QString, data::Value>> fixedValues;
};

// The rows of one query as a table model, with the batch editing every list
// and table editor of the system uses: changed cells, added rows and deleted
// rows stay pending on top of the stored rows until saveAll() writes them in
// one step or discardAll() forgets them.
//
// Model column i is column i of the query; the row-header column of the grid
// is the view's vertical header. Cells are read straight from the columnar
// result set: a list of a hundred thousand rows costs no object per cell.
class ListGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class RowState { Stored, Modified, Added };

    // Called for every pending value as it is written (not for fixed values):
    // the table column, the value typed, and the model row. The user
    // administration turns a typed password into its hash here.
    using WriteTransform = std::function<data::Value(const QString &tableColumn, const data::Value &value, int row)>;

    explicit ListGridModel(QObject *parent = nullptr);
    ~ListGridModel() override;

    // Shows a new list; all pending changes are dropped. Column options stay
    // as they are (columns are addressed by position).
    void setResultSet(data::ResultSet rows);
    const data::ResultSet &resultSet() const { return base_; }

    // --- reading --------------------------------------------------------------
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QString columnName(int column) const;
    data::Kind columnKind(int column) const;
    // Position of a column by name (case-insensitive); -1 when there is none.
    int columnIndex(QStringView name) const;
    // The current value of a cell, pending changes included.
    data::Value value(int row, int column) const;
    data::Value value(int row, QStringView columnName) const;
    // The text of a cell as the list presents it: empty for null and for
    // masked columns, dates yyyy-MM-dd, numbers without needless decimals,
    // yes/no as "是"/"否" (the grid draws a check box instead).
    QString cellText(int row, int column) const;
    // The widest cell text of a column over the rows [first, end) (end -1:
    // to the last row), as `widths` measures it; texts of stored rows are
    // measured where they are kept, as UTF-8, without copies.
    int widestCellText(int column, TextWidths &widths, int first = 0, int end = -1) const;
    // The row identity of a stored row; -1 for added rows or a list without.
    qint64 rowId(int row) const;

    // --- column options -------------------------------------------------------
    // Editing as a whole (off: a read-only list).
    void setEditable(bool on);
    bool isEditable() const { return editable_; }
    // Per column. By default a column is editable unless it is a counter or,
    // with a save target, a column that is not written to the target table.
    void setColumnEditable(int column, bool on);
    bool isColumnEditable(int column) const;
    bool isCellEditable(int row, int column) const;
    // A drop-down list of choices. Fixed lists refuse other texts; an empty
    // text (no value) is always allowed.
    void setColumnChoices(int column, const QStringList &choices, bool fixed);
    QStringList columnChoices(int column) const;
    bool hasFixedChoices(int column) const;
    // A masked column never shows its value (the stored password hash):
    // every stored row shows the same asterisks, and so does a value typed
    // into it; a new row shows nothing until something is typed.
    void setColumnMasked(int column, bool on);
    bool isColumnMasked(int column) const;

    // --- editing --------------------------------------------------------------
    // Sets a cell from text typed by the user, read by the column's kind: an
    // empty text is no value; a text that is not a number or a date in such a
    // column, or not in a fixed choice list, is refused with the reason in
    // *whyNot. Editability is not checked here (the grid does).
    bool setText(int row, int column, const QString &text, QString *whyNot = nullptr);
    // Sets a cell from the program (e.g. a term computed from two dates).
    void setValue(int row, int column, const data::Value &value);
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Appends an empty row (with the fixed values of the save target) and
    // returns its position.
    int addRow();
    // Removes a row from the list; a stored row is deleted when saved.
    void deleteRow(int row);
    // Forgets the pending changes of one row: a modified row shows its stored
    // values again, an added row disappears, a deleted row does not return.
    void discardRow(int row);
    // Forgets all pending changes and shows the stored rows again.
    void discardAll();
    bool hasPendingChanges() const;
    RowState rowState(int row) const;

    // --- saving ---------------------------------------------------------------
    void setSaveTarget(SaveTarget target);
    const SaveTarget &saveTarget() const { return target_; }
    // The table column a result column is written to; empty when none.
    QString targetColumn(int column) const;
    void setWriteTransform(WriteTransform transform) { transform_ = std::move(transform); }

    // Writes all pending changes to the target table inside one transaction:
    // deletions, then changed cells (only the changed columns of a row), then
    // new rows. On failure the DbError is thrown and everything stays pending;
    // on success the list shows what was written and nothing is pending.
    void saveAll(data::Connection &connection);

    // True while the model resets to show the same list again after a save
    // or a discard (a grid keeps its current position then).
    bool isResettingSameList() const { return sameListReset_; }

    // Approximate heap bytes held for the list (stored rows and overlay).
    std::size_t memoryBytes() const;

    // Parses a typed text for a column kind; the reason when it is refused.
    static bool parseText(data::Kind kind, const QString &text, data::Value *out, QString *whyNot);

private:
    struct ColumnOptions {
        int editable = -1; // -1: default rule
        bool masked = false;
        bool fixedChoices = false;
        QStringList choices;
    };
    struct AddedRow {
        std::vector<data::Value> cells;
        std::vector<bool> set; // cells given a value (written on insert)
        bool removed = false;
    };
    using RowEdits = std::vector<std::pair<int, data::Value>>;

    // Shows new rows (null: the stored rows again) with nothing pending;
    // sameList: the list shown before (a save or a discard), so a grid keeps
    // its place.
    void resetTo(data::ResultSet *rows, bool sameList);
    // Source index of a model row: < base rows a stored row, else an added row.
    int source(int row) const { return ordered_ ? order_[row] : row; }
    bool isAdded(int src) const { return src >= base_.rowCount(); }
    const data::Value *pendingValue(int src, int column) const;
    data::Value normalise(int column, data::Value v) const;
    void storeValue(int row, int column, data::Value v);
    void materialiseOrder();
    void emitRowChanged(int row);
    ColumnOptions &options(int column);
    const ColumnOptions *optionsOf(int column) const;
    void rebuildMapping();
    std::vector<int> mappedColumns() const; // result columns written, in order
    data::Value writtenValue(int column, const data::Value &v, int row) const;

    data::ResultSet base_;
    // Until a row is removed, the model rows are the stored rows in order,
    // then the added rows; afterwards order_ lists the source of each row.
    bool ordered_ = false;
    std::vector<int> order_;
    int visibleRows_ = 0;
    std::unordered_map<int, RowEdits> edits_; // stored row -> changed cells
    std::vector<AddedRow> added_;
    std::vector<int> deleted_; // stored rows deleted, in order of deletion

    bool editable_ = false;
    std::vector<ColumnOptions> options_;
    SaveTarget target_;
    std::vector<QString> mapping_; // per result column: table column or empty
    WriteTransform transform_;
    bool sameListReset_ = false;
};

} // namespace pelora::shell
