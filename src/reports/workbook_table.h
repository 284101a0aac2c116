#pragma once

#include "data/result_set.h"
#include "data/value.h"
#include "reports/workbook_error.h"

#include <QString>

#include <vector>

namespace pelora::reports {

// A table as it goes into a workbook: the header captions and the cells, by
// row and column. Lists in grids, result sets and query results all write
// through this one shape.
class WorkbookTable {
public:
    virtual ~WorkbookTable() = default;
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual QString caption(int column) const = 0;
    virtual data::Value value(int row, int column) const = 0;
    // What the column holds, when known (Null: learnt from the cells).
    virtual data::Kind kind(int column) const
    {
        Q_UNUSED(column);
        return data::Kind::Null;
    }
    // Numbers of the column shown with this many decimals (-1: as they come).
    virtual int decimals(int column) const
    {
        Q_UNUSED(column);
        return -1;
    }
};

// Writes a table into a new workbook at path (an existing file is replaced):
// sheet "Sheet1", the header row, then the rows in order; rows beyond what
// one sheet holds go on on "Sheet2" and further sheets, each with the header
// row. Throws WorkbookError.
void writeWorkbook(const QString &path, const WorkbookTable &table, const Progress &progress = {});

// A list as a list grid shows it: the grid's row-header column first when
// asked (an empty caption and empty cells unless the list gives texts: the
// layout the grid export writes and the bank-account import reads back by
// position), then some of the list's columns in the order given.
class ListTable : public WorkbookTable {
public:
    int columnCount() const override;
    QString caption(int column) const override;
    data::Value value(int row, int column) const override;
    data::Kind kind(int column) const override;
    int decimals(int column) const override;

protected:
    ListTable(bool rowHeaderColumn, std::vector<int> columns);
    virtual QString listCaption(int listColumn) const = 0;
    virtual data::Value listValue(int row, int listColumn) const = 0;
    virtual data::Kind listKind(int listColumn) const = 0;
    virtual int listDecimals(int listColumn) const
    {
        Q_UNUSED(listColumn);
        return -1;
    }
    virtual QString rowHeaderText(int row) const
    {
        Q_UNUSED(row);
        return {};
    }
    std::vector<int> columns_;

private:
    int source(int column) const; // -1: the row-header column
    bool rowHeader_;
};

// A result set as a grid shows it: all its columns, or the ones given.
class ResultSetTable : public ListTable {
public:
    ResultSetTable(const data::ResultSet &rows, bool rowHeaderColumn, std::vector<int> columns = {});
    int rowCount() const override;

protected:
    QString listCaption(int listColumn) const override;
    data::Value listValue(int row, int listColumn) const override;
    data::Kind listKind(int listColumn) const override;
    int listDecimals(int listColumn) const override;

private:
    const data::ResultSet &rows_;
};

} // namespace pelora::reports
