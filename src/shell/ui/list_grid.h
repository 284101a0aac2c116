#pragma once

#include "shell/list_grid_model.h"

#include <QColor>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>

#include <memory>
#include <vector>

namespace pelora::shell {

class ListGridDelegate;
class TextWidths;

// The grid every list window and table editor shows its rows in. It shows a
// ListGridModel: one row per row of the query, the query's columns in order,
// a header row with the column names and a row-header column (the vertical
// header) in front of them. Columns are addressed by their model position
// (query column i); the row-header column is not counted.
//
// The grid does not sort: a click on a column header is reported and the
// window runs its query again. Hidden columns stay hidden when the rows are
// read again, until the window applies new choices.
class ListGrid : public QTableView {
    Q_OBJECT
public:
    struct HighlightColors {
        QColor background;
        QColor foreground;
    };

    explicit ListGrid(QWidget *parent = nullptr);
    ~ListGrid() override;

    ListGridModel *gridModel() const { return model_; }

    // --- the list ---------------------------------------------------------------
    // Shows a new list (pending changes are dropped); the first row becomes
    // current. Hidden columns, and the widths when the columns are the same
    // as before, are kept.
    void setResultSet(data::ResultSet rows);
    int rowCount() const;

    // --- columns ----------------------------------------------------------------
    // Hides or shows a column; the choice outlives re-reads of the rows.
    void setColumnHidden(int column, bool hide);
    // Applies a whole choice: column i is shown when visible[i] is true;
    // columns beyond the list are shown.
    void setColumnVisibility(const std::vector<bool> &visible);
    bool isColumnVisible(int column) const;
    // The shown columns, in the order they appear.
    std::vector<int> visibleColumns() const;
    // Widths as the windows give them: 1440 twips to the inch.
    void setColumnWidthTwips(int column, int twips);
    static int twipsToPixels(int twips, const QWidget *widget = nullptr);
    // Sizes every column to its header and its texts: the first rows at once,
    // the rows below after the screen is painted (a column per turn of the
    // event loop, widening a column only where a longer text lies further
    // down), so a long list shows at once and still cuts no text off.
    void fitColumnsToContents();

    // The arrow in a column header that shows how the window sorted.
    void setSortIndicator(int column, bool descending);
    void clearSortIndicator();

    // --- rows -------------------------------------------------------------------
    // The current row's position (0 = first row); -1 when there is none.
    int currentRowIndex() const;
    // Makes a row current and scrolls it into view; false when there is no
    // such row.
    bool setCurrentRowIndex(int row);
    // A remembered position that survives a re-read of the rows.
    int savedPosition() const { return savedPosition_; }
    void setSavedPosition(int row) { savedPosition_ = row; }
    void rememberPosition() { savedPosition_ = currentRowIndex(); }
    // Makes the remembered row current when the list still has it.
    bool restorePosition();

    // --- editing ----------------------------------------------------------------
    // An editable grid selects cells and starts editing on typing, F2 or a
    // double click; a read-only list selects whole rows.
    void setEditable(bool on);
    bool isEditable() const;
    void setRowSelection(bool wholeRows);
    // Editing starts at once, with the whole text selected, when a cell of
    // the column becomes current.
    void setColumnEditsOnEntry(int column, bool on);
    bool editsOnEntry(int column) const;
    // Starts editing the current cell.
    bool editCurrentCell();
    using QTableView::edit;
    // Ends the edit in progress: its text is checked and stored. False when
    // it is refused; the cell then stays in edit.
    bool finishEditing();
    // Ends the edit in progress without storing it.
    void cancelEditing();
    bool isEditing() const { return state() == EditingState; }
    // Appends an empty row and makes it current; its position.
    int addRow();
    // Removes the current row (pending until saved); false when there is none.
    bool deleteCurrentRow();

    // --- look -------------------------------------------------------------------
    HighlightColors highlightColors() const;
    void setHighlightColors(const HighlightColors &colors);

    // --- what an export writes ----------------------------------------------------
    // The row-header column comes first (an empty caption and empty cells),
    // then visibleColumns() with their captions and cell texts.
    bool hasRowHeaderColumn() const;
    QString rowHeaderCaption() const { return {}; }
    QString rowHeaderText(int row) const;
    QString headerCaption(int column) const;
    QString cellText(int row, int column) const;
    data::Value cellValue(int row, int column) const;

signals:
    // A click on the header of a column (model position).
    void headerClicked(int column);
    // The current row changed (-1: none).
    void currentRowChanged(int row);
    // A double click on a row, or Enter: list windows open the record.
    void rowActivated(int row);
    // Editable grids.
    void currentCellChanged(int row, int column);
    // Editing of a cell is about to start (also a check box about to be
    // toggled); set *cancel to keep the cell as it is.
    void beforeEdit(int row, int column, bool *cancel);
    // The user ends an edit that changed the text; set *cancel to keep the
    // cell in edit (the window tells the user why).
    void validateEdit(int row, int column, const QString &text, bool *cancel);
    // A cell was changed by the user (stored as a pending change). Told once
    // the cell's editor has closed (at once when finishEditing() ends the
    // edit, else on the next turn of the event loop), so a window may show
    // a message from it.
    void cellEdited(int row, int column);
    // The grid refused a typed text (not a number, not a date, ...).
    void editRefused(int row, int column, const QString &reason);
    // A key reached the grid (not an open editor), before the grid acts on it.
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    // The user tried to edit while the grid holds no rows.
    void editWithoutRows();

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    friend class ListGridDelegate;
    void editorOpened(QWidget *editor, const QModelIndex &index);
    // Emits cellEdited for the edit stored last, when not told yet.
    void tellEdited();
    bool toggleCheck(const QModelIndex &index);
    void aboutToReset();
    void afterReset();
    void moveCurrent(const QModelIndex &index);
    int firstVisibleColumn() const;
    // The width that shows a column's header and the texts of all its rows.
    int fittedWidth(int column) const;
    // The same for the rows [first, end) (end -1: to the last row) with the
    // character widths measured so far (for many columns).
    int fittedWidth(int column, TextWidths &cells, int first = 0, int end = -1) const;
    // The deferred part of fitColumnsToContents: the rows from `first` on of
    // one column, then the next column on the next turn.
    void fitRemainingRows(int generation, int column, int first);
    // Hides or shows a column; one shown again gets a width when it has none.
    void applyColumnHidden(int column, bool hide);
    void copySelection();
    void applyLook();
    void fitRowsToFont();

    ListGridModel *model_;
    ListGridDelegate *delegate_;
    std::vector<bool> hidden_;
    std::vector<bool> editsOnEntry_;
    int savedPosition_ = -1;
    int sortColumn_ = -1;
    bool sortDescending_ = false;

    // The editor open (the grid has at most one) and its cell.
    QPointer<QWidget> editor_;
    QPersistentModelIndex editorIndex_;
    bool committing_ = false;    // an edit is being checked and stored
    bool refused_ = false;       // the last check refused the edit
    bool explicitCommit_ = false; // finishEditing() asks
    bool deferred_ = false;      // left to the mouse press that took the focus
    bool swallowRelease_ = false;
    // A stored edit cellEdited has not told yet.
    QPersistentModelIndex editedCell_;

    // Kept over a reset of the model.
    QStringList namesBeforeReset_;
    std::vector<int> widthsBeforeReset_;
    int rowBeforeReset_ = -1;
    int columnBeforeReset_ = -1;
    int lastRow_ = -1;
    bool resetting_ = false;

    // The fitting of the rows below the first ones: which fitting it belongs
    // to (a new list or a new fitting drops an older one), the character
    // widths it measures with, the widths it set for the first rows.
    int fitGeneration_ = 0;
    std::unique_ptr<TextWidths> fitWidths_;
    std::vector<int> widthsFitted_;
};

} // namespace pelora::shell
