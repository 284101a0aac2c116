/*
 * A QTableView over its own ListGridModel that shows a result set, sizes its columns and rows, and
 * runs cell editing through state of its own. A model reset passes through aboutToReset and
 * afterReset, which carry column widths, hidden flags and the current cell across a reload of the
 * same list. An edit goes from edit (which emits beforeEdit) to commitData (validateEdit, then the
 * model's setText) to closeEditor; editor_, editorIndex_, committing_, refused_ and deferred_ are
 * shared by these and by the mouse handlers. cellEdited is sent through tellEdited, after the
 * editor has closed. Long lists have their column widths measured in steps on later event-loop
 * turns, guarded by fitGeneration_.
 */
#include "shell/ui/list_grid.h"

#include "data/dates.h"
#include "shell/fonts.h"
#include "shell/text_widths.h"
#include "shell/ui/list_grid_delegates.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace pelora::shell {

using data::Kind;

namespace {

// The cap also stops fitRemainingRows from measuring a column that has already reached it.
constexpr int kMaxFittedWidth = 320;  // pixels; long texts are cut off, the tool tip shows them
// Rows measured before the first screen; those below are measured after it.
constexpr int kRowsFittedAtOnce = 1000;

// Per-column flags kept by position, for columns the list may not have yet.
void setFlag(std::vector<bool> &flags, int column, bool on)
{
    // A negative column is ignored rather than stored.
    if (column < 0)
        return;
    // Growing fills with false, so columns never set read as off: setting column 5 on an empty
    // vector gives six entries with only the last one true.
    if (static_cast<std::size_t>(column) >= flags.size())
        flags.resize(column + 1, false);
    flags[column] = on;
}

bool flag(const std::vector<bool> &flags, int column)
{
    // Columns outside the vector read as false, so a flag for a column the list does not have yet
    // is simply off.
    return column >= 0 && static_cast<std::size_t>(column) < flags.size() && flags[column];
}

} // namespace

// -----------------------------------------------------------------------------

ListGrid::ListGrid(QWidget *parent) : QTableView(parent)
{
    // The grid makes its own model and delegate, parented to itself; every other method reaches
    // the list through model_.
    setObjectName(QStringLiteral("fg"));
    model_ = new ListGridModel(this);
    setModel(model_);
    delegate_ = new ListGridDelegate(this);
    setItemDelegate(delegate_);

    // The two reset signals bracket each reload: state is saved in aboutToReset and put back in
    // afterReset.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, &ListGrid::aboutToReset);
    connect(model_, &QAbstractItemModel::modelReset, this, &ListGrid::afterReset);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // The header flips its arrow on a click; the window decides what it
        // shows, after it has sorted.
        if (sortColumn_ >= 0)
            horizontalHeader()->setSortIndicator(sortColumn_, sortDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
        emit headerClicked(section);
    });

    // The grid never sorts by itself: a header click only emits headerClicked, and the window
    // sorts and then calls setSortIndicator.
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Nothing opens an editor until setEditable(true) sets the triggers.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setTabKeyNavigation(false); // a list passes Tab on to the next control

    QHeaderView *h = horizontalHeader();
    h->setSectionsClickable(true);
    h->setSectionsMovable(false);
    h->setHighlightSections(false);
    h->setStretchLastSection(false);
    h->setDefaultAlignment(Qt::AlignCenter);
    h->setMinimumSectionSize(24);
    // The arrow appears only once setSortIndicator is called.
    h->setSortIndicatorShown(false);

    QHeaderView *v = verticalHeader();
    // Row heights are fixed; fitRowsToFont sets them from the cell font.
    v->setSectionResizeMode(QHeaderView::Fixed);
    v->setSectionsClickable(true);
    v->setHighlightSections(true);
    v->setDefaultAlignment(Qt::AlignCenter);

    applyLook();
}

ListGrid::~ListGrid() = default;

void ListGrid::applyLook()
{
    // Cells keep the window's font; the headers use the interface font,
    // whose CJK face shows the Chinese column names evenly.
    horizontalHeader()->setFont(uiFont());
    verticalHeader()->setFont(uiFont());
    horizontalHeader()->setMinimumHeight(textRowHeight(uiFont()) + 4);
    fitRowsToFont();
    // The current row stays plainly visible while another control has the
    // focus (the department tree beside most lists).
    QPalette p = palette();
    // The active highlight colours are copied into the inactive group.
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        p.setColor(QPalette::Inactive, role, p.color(QPalette::Active, role));
    setPalette(p);
}

// Compact rows: the cell font's glyphs as drawn and a little air.
void ListGrid::fitRowsToFont()
{
    const QFontMetrics fm(font());
    const int row = textRowHeight(font());
    verticalHeader()->setMinimumSectionSize(row);
    verticalHeader()->setDefaultSectionSize(row);
    // The row header is as wide as that two-character text in the cell font, plus 12 pixels.
    verticalHeader()->setFixedWidth(fm.horizontalAdvance(QStringLiteral("+*")) + 12);
}

void ListGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // Row heights follow any later font change of the grid.
    if (event->type() == QEvent::FontChange)
        fitRowsToFont();
}

// --- the list -------------------------------------------------------------------

void ListGrid::setResultSet(data::ResultSet rows)
{
    model_->setResultSet(std::move(rows));
}

int ListGrid::rowCount() const
{
    return model_->rowCount();
}

void ListGrid::aboutToReset()
{
    // While resetting_ is set, currentChanged opens no editor for the moves afterReset makes.
    resetting_ = true;
    // Raising the generation makes any fitRemainingRows step still queued return without
    // measuring.
    ++fitGeneration_; // the rows still to be measured are gone
    namesBeforeReset_ = model_->resultSet().columnNames();
    widthsBeforeReset_.clear();
    // A hidden column measures 0: it gets a width of its own again, for
    // when it is shown.
    for (int c = 0; c < namesBeforeReset_.size(); ++c)
        widthsBeforeReset_.push_back(isColumnHidden(c) ? -1 : horizontalHeader()->sectionSize(c));
    rowBeforeReset_ = currentIndex().row();
    columnBeforeReset_ = currentIndex().column();
    // The reset invalidates the edited cell, so the editor bookkeeping is dropped here and not in
    // closeEditor.
    editor_ = nullptr;
    editorIndex_ = QPersistentModelIndex();
    committing_ = refused_ = deferred_ = false;
}

void ListGrid::afterReset()
{
    const int columns = model_->columnCount();
    for (int c = 0; c < columns; ++c)
        QTableView::setColumnHidden(c, flag(hidden_, c));
    // With the same column names the old widths return, indexed safely since widthsBeforeReset_
    // has one entry per name; a stored -1 (hidden) is measured afresh. Different names get every
    // column fitted.
    if (columns > 0 && model_->resultSet().columnNames() == namesBeforeReset_) {
        for (int c = 0; c < columns; ++c)
            horizontalHeader()->resizeSection(c, widthsBeforeReset_[c] > 0 ? widthsBeforeReset_[c] : fittedWidth(c));
    } else {
        fitColumnsToContents();
    }

    // The same list again (after a save or a discard) keeps its place; a
    // new list starts at its first row.
    const bool same = model_->isResettingSameList();
    // The old row is clamped to the new list: row 7 before a reset that leaves 5 rows becomes row
    // 4. An empty list gives -1, and no cell becomes current.
    int row = same ? std::min(rowBeforeReset_, rowCount() - 1) : 0;
    int column = same && columnBeforeReset_ >= 0 && columnBeforeReset_ < columns && !isColumnHidden(columnBeforeReset_)
                     ? columnBeforeReset_
                     : firstVisibleColumn();
    // No current row before the reset (-1) in a list with rows starts at row 0.
    if (rowCount() > 0 && row < 0)
        row = 0;
    if (rowCount() > 0 && column >= 0) {
        moveCurrent(model_->index(row, column));
    } else if (lastRow_ != -1) {
        lastRow_ = -1;
        emit currentRowChanged(-1);
    }
    resetting_ = false;
}

// --- columns ----------------------------------------------------------------------

void ListGrid::setColumnHidden(int column, bool hide)
{
    // The flag is stored even for a column the model lacks yet; afterReset applies it when the
    // column arrives.
    setFlag(hidden_, column, hide);
    if (column >= 0 && column < model_->columnCount())
        applyColumnHidden(column, hide);
}

void ListGrid::setColumnVisibility(const std::vector<bool> &visible)
{
    // All earlier flags are replaced: columns beyond the vector read as shown.
    hidden_.assign(visible.size(), false);
    for (std::size_t i = 0; i < visible.size(); ++i)
        hidden_[i] = !visible[i];
    for (int c = 0; c < model_->columnCount(); ++c)
        applyColumnHidden(c, flag(hidden_, c));
}

bool ListGrid::isColumnVisible(int column) const
{
    return column >= 0 && column < model_->columnCount() && !isColumnHidden(column);
}

std::vector<int> ListGrid::visibleColumns() const
{
    std::vector<int> out;
    const QHeaderView *h = horizontalHeader();
    // Columns come in the header's visual order, which copySelection uses for the order of the
    // copied cells.
    for (int visual = 0; visual < h->count(); ++visual) {
        const int c = h->logicalIndex(visual);
        if (!isColumnHidden(c))
            out.push_back(c);
    }
    return out;
}

int ListGrid::twipsToPixels(int twips, const QWidget *widget)
{
    // 96 DPI is used only when there is neither a widget nor a primary screen.
    double dpi = 96;
    if (widget)
        dpi = widget->logicalDpiX();
    else if (const QScreen *s = QGuiApplication::primaryScreen())
        dpi = s->logicalDotsPerInchX();
    // 1440 twips make an inch: 1500 twips at 96 DPI give 1500 * 96 / 1440 = 100 pixels.
    return qRound(twips * dpi / 1440.0);
}

void ListGrid::setColumnWidthTwips(int column, int twips)
{
    setColumnWidth(column, twipsToPixels(twips, this));
}

int ListGrid::fittedWidth(int c) const
{
    TextWidths cells(font());
    return fittedWidth(c, cells);
}

int ListGrid::fittedWidth(int c, TextWidths &cells, int first, int end) const
{
    const QFontMetrics body(font());
    const QFontMetrics head(horizontalHeader()->font());
    // Room on both sides of the text for the style's focus frame, plus 10 pixels.
    const int padding = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 10;
    // Room for the header and its sort arrow.
    int w = head.horizontalAdvance(model_->columnName(c)) + 24;
    const Kind kind = model_->columnKind(c);
    // Dates are all as wide as their pattern.
    if (kind == Kind::Date)
        w = std::max(w, body.horizontalAdvance(QStringLiteral("0000-00-00")) + padding);
    // Yes/no and date columns, and masked columns, are not measured by their cell texts.
    if (kind != Kind::YesNo && kind != Kind::Date && !model_->isColumnMasked(c))
        w = std::max(w, model_->widestCellText(c, cells, first, end) + padding);
    // Every fitted width is capped at kMaxFittedWidth, so a very long text never makes a very wide
    // column.
    return std::min(w, kMaxFittedWidth);
}

void ListGrid::fitColumnsToContents()
{
    // The new generation makes earlier queued steps stop; fitWidths_ is kept for the steps of this
    // one to share.
    const int generation = ++fitGeneration_;
    fitWidths_ = std::make_unique<TextWidths>(font());
    const int columns = model_->columnCount();
    const int rows = rowCount();
    // With 2500 rows, rows 0 to 999 are measured now and the rest later, one column per event-loop
    // turn.
    const int atOnce = std::min(rows, kRowsFittedAtOnce);
    widthsFitted_.assign(static_cast<std::size_t>(columns), 0);
    for (int c = 0; c < columns; ++c) {
        widthsFitted_[static_cast<std::size_t>(c)] = fittedWidth(c, *fitWidths_, 0, atOnce);
        horizontalHeader()->resizeSection(c, widthsFitted_[static_cast<std::size_t>(c)]);
    }
    if (rows > atOnce && columns > 0)
        QTimer::singleShot(0, this, [this, generation, atOnce] { fitRemainingRows(generation, 0, atOnce); });
}

void ListGrid::fitRemainingRows(int generation, int column, int first)
{
    // The chain stops when a reset or a newer fit changed the generation, or after the last
    // column.
    if (generation != fitGeneration_ || !fitWidths_ || column >= model_->columnCount() ||
        static_cast<std::size_t>(column) >= widthsFitted_.size())
        return;
    const int before = widthsFitted_[static_cast<std::size_t>(column)];
    // A width the person or the window set since is theirs.
    const bool untouched = isColumnHidden(column) || horizontalHeader()->sectionSize(column) == before;
    if (untouched && before < kMaxFittedWidth) {
        // Only growth is applied: a narrower result leaves the first-screen width as it is.
        const int w = fittedWidth(column, *fitWidths_, first, -1);
        if (w > before) {
            widthsFitted_[static_cast<std::size_t>(column)] = w;
            horizontalHeader()->resizeSection(column, w);
        }
    }
    // Each step queues the next column, so the interface stays responsive between columns.
    QTimer::singleShot(0, this, [this, generation, column, first] { fitRemainingRows(generation, column + 1, first); });
}

void ListGrid::applyColumnHidden(int c, bool hide)
{
    // Showing a column whose section is 0 wide gives it a fitted width.
    QTableView::setColumnHidden(c, hide);
    // A column shown again never comes back without width.
    if (!hide && horizontalHeader()->sectionSize(c) <= 0)
        horizontalHeader()->resizeSection(c, fittedWidth(c));
}

void ListGrid::setSortIndicator(int column, bool descending)
{
    // Kept so the header-click handler can put back the arrow the header flipped on its own.
    sortColumn_ = column;
    sortDescending_ = descending;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void ListGrid::clearSortIndicator()
{
    sortColumn_ = -1;
    horizontalHeader()->setSortIndicatorShown(false);
}

// --- rows -------------------------------------------------------------------------

int ListGrid::currentRowIndex() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

int ListGrid::firstVisibleColumn() const
{
    for (int c = 0; c < model_->columnCount(); ++c)
        if (!isColumnHidden(c))
            return c;
    // If every column is hidden, column 0 is still returned; only a list with no columns gives -1.
    return model_->columnCount() > 0 ? 0 : -1;
}

void ListGrid::moveCurrent(const QModelIndex &index)
{
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
    // With row selection the whole row is selected along with the current cell.
    if (selectionBehavior() == SelectRows)
        flags |= QItemSelectionModel::Rows;
    selectionModel()->setCurrentIndex(index, flags);
}

bool ListGrid::setCurrentRowIndex(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    const QModelIndex cur = currentIndex();
    // The current column is kept unless it is hidden.
    const int column = cur.isValid() && !isColumnHidden(cur.column()) ? cur.column() : firstVisibleColumn();
    if (column < 0)
        return false;
    const QModelIndex target = model_->index(row, column);
    moveCurrent(target);
    scrollTo(target, QAbstractItemView::EnsureVisible);
    return true;
}

bool ListGrid::restorePosition()
{
    // A negative saved position, or one past the end of the list, moves nothing and gives false.
    return savedPosition_ >= 0 && setCurrentRowIndex(savedPosition_);
}

void ListGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    const int row = current.isValid() ? current.row() : -1;
    if (current.isValid())
        emit currentCellChanged(row, current.column());
    if (row != lastRow_) {
        lastRow_ = row;
        emit currentRowChanged(row);
    }
    // An entry edit opens only outside a reset, in an editable cell of a flagged column, with no
    // editor open, and only if the cell is still current after the signals above have been
    // handled.
    if (!resetting_ && current.isValid() && editsOnEntry(current.column())
        && model_->isCellEditable(current.row(), current.column()) && state() != EditingState
        && current == currentIndex())
        edit(current, AllEditTriggers, nullptr);
}

// --- editing ------------------------------------------------------------------------

void ListGrid::setEditable(bool on)
{
    model_->setEditable(on);
    // Editing also turns Tab into cell-to-cell movement and selection into single cells.
    setEditTriggers(on ? (DoubleClicked | EditKeyPressed | AnyKeyPressed) : NoEditTriggers);
    setTabKeyNavigation(on); // Tab moves from cell to cell in an editor
    setRowSelection(!on);
}

bool ListGrid::isEditable() const
{
    return model_->isEditable();
}

void ListGrid::setRowSelection(bool wholeRows)
{
    setSelectionBehavior(wholeRows ? SelectRows : SelectItems);
    // The current cell is selected again so that the new selection behaviour applies at once.
    if (currentIndex().isValid())
        moveCurrent(currentIndex());
}

void ListGrid::setColumnEditsOnEntry(int column, bool on)
{
    setFlag(editsOnEntry_, column, on);
}

bool ListGrid::editsOnEntry(int column) const
{
    return flag(editsOnEntry_, column);
}

bool ListGrid::editCurrentCell()
{
    const QModelIndex i = currentIndex();
    return i.isValid() && edit(i, AllEditTriggers, nullptr);
}

bool ListGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // The cell is being edited already (an editor opened on entry): nothing
    // more to open.
    if (state() == EditingState && editor_ && QPersistentModelIndex(index) == editorIndex_)
        return true;
    // beforeEdit is sent only when an editor would open: a valid, editable, non-yes/no cell with
    // an allowed trigger. A listener setting cancel keeps the editor closed.
    if (index.isValid() && state() != EditingState && model_->columnKind(index.column()) != Kind::YesNo
        && (index.flags() & Qt::ItemIsEditable) && (trigger == AllEditTriggers || (editTriggers() & trigger))) {
        bool cancel = false;
        emit beforeEdit(index.row(), index.column(), &cancel);
        if (cancel)
            return false;
    }
    return QTableView::edit(index, trigger, event);
}

void ListGrid::editorOpened(QWidget *editor, const QModelIndex &index)
{
    // Clears refused_, so a refusal of an earlier editor does not hold this one open.
    editor_ = editor;
    editorIndex_ = index;
    refused_ = false;
}

bool ListGrid::toggleCheck(const QModelIndex &index)
{
    bool cancel = false;
    emit beforeEdit(index.row(), index.column(), &cancel);
    if (cancel)
        return false;
    // A persistent index follows the cell if the change moves it; if the cell is gone, cellEdited
    // is not sent.
    const QPersistentModelIndex cell(index);
    model_->setValue(index.row(), index.column(), data::Value(!model_->value(index.row(), index.column()).toYesNo()));
    if (cell.isValid())
        emit cellEdited(cell.row(), cell.column());
    return true;
}

void ListGrid::commitData(QWidget *editor)
{
    // Showing a message from validateEdit takes the focus from the editor,
    // which asks once more to store it: that request is not a second edit.
    if (committing_ || editor != editor_ || !editorIndex_.isValid())
        return;
    // A click into the grid took the focus: the press decides (mousePressEvent),
    // so that the edit is checked once and a refused press stays unhandled.
    if (!explicitCommit_ && QApplication::focusWidget() == this) {
        deferred_ = true;
        return;
    }
    refused_ = false;
    // An unchanged editor stores nothing and counts as accepted.
    if (!ListGridDelegate::editorChanged(editor))
        return;
    const QString text = ListGridDelegate::editorText(editor);
    committing_ = true;
    bool cancel = false;
    emit validateEdit(editorIndex_.row(), editorIndex_.column(), text, &cancel);
    QString why;
    // The model may refuse the text and give a reason, shown as a tool tip at the lower left of
    // the cell and sent with editRefused.
    if (!cancel && editorIndex_.isValid() && !model_->setText(editorIndex_.row(), editorIndex_.column(), text, &why)) {
        cancel = true;
        const QRect cell = visualRect(editorIndex_);
        QToolTip::showText(viewport()->mapToGlobal(cell.bottomLeft()), why, this);
        emit editRefused(editorIndex_.row(), editorIndex_.column(), why);
    }
    committing_ = false;
    if (cancel) {
        // refused_ makes the closeEditor call that follows keep the editor open.
        refused_ = true;
        return;
    }
    // The edit is stored: the editor now holds the stored text. The window
    // hears of it once the editor has closed: what it does then (a message
    // box, a question) takes the focus from the editor, which would close it
    // under the commit still running.
    ListGridDelegate::rememberText(editor, text);
    editedCell_ = editorIndex_;
    // The queued call reaches tellEdited after the editor has closed; editedCell_ carries the cell
    // there.
    QMetaObject::invokeMethod(this, &ListGrid::tellEdited, Qt::QueuedConnection);
}

void ListGrid::tellEdited()
{
    if (!editedCell_.isValid())
        return;
    const QPersistentModelIndex cell = editedCell_;
    // Cleared before the signal, so the queued call and the direct one from closeEditor or
    // finishEditing send cellEdited once between them.
    editedCell_ = QPersistentModelIndex();
    emit cellEdited(cell.row(), cell.column());
}

void ListGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Close requests arriving while a commit runs, from a message box taking the focus, are
    // ignored.
    if (committing_)
        return;
    if (deferred_ && editor == editor_) {
        deferred_ = false;
        return;
    }
    // A cancel (RevertModelCache) still closes a refused editor.
    if (refused_ && editor == editor_ && hint != QAbstractItemDelegate::RevertModelCache) {
        // A refused text stays in edit.
        refused_ = false;
        editor->setFocus();
        if (auto *e = qobject_cast<QLineEdit *>(editor))
            e->selectAll();
        return;
    }
    refused_ = false;
    // Only the editor this grid tracks clears the bookkeeping; others are closed by the base class
    // alone.
    if (editor == editor_) {
        editor_ = nullptr;
        editorIndex_ = QPersistentModelIndex();
    }
    QTableView::closeEditor(editor, hint);
    // Enter or a picked date: the editor is gone and the close is done. An
    // editor closed by losing the focus is told on the next turn instead,
    // once the focus has settled.
    if (hint == QAbstractItemDelegate::SubmitModelCache)
        tellEdited();
}

bool ListGrid::finishEditing()
{
    // No editor open counts as finished.
    if (!editor_ || state() != EditingState)
        return true;
    QWidget *editor = editor_;
    // explicitCommit_ makes commitData check the text even while the grid itself has the focus.
    explicitCommit_ = true;
    commitData(editor);
    explicitCommit_ = false;
    if (refused_) {
        refused_ = false;
        editor->setFocus();
        return false;
    }
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    // Whoever finishes the edit goes on with the cells as the window left
    // them after it.
    tellEdited();
    return true;
}

void ListGrid::cancelEditing()
{
    // Clearing refused_ first makes closeEditor close the editor even after a refused text.
    if (!editor_)
        return;
    refused_ = false;
    closeEditor(editor_, QAbstractItemDelegate::RevertModelCache);
}

int ListGrid::addRow()
{
    // The new row becomes current in the column that was current, or in the first visible one.
    const int row = model_->addRow();
    const QModelIndex cur = currentIndex();
    const int column = cur.isValid() && !isColumnHidden(cur.column()) ? cur.column() : firstVisibleColumn();
    if (column >= 0) {
        moveCurrent(model_->index(row, column));
        scrollTo(model_->index(row, column));
    }
    return row;
}

bool ListGrid::deleteCurrentRow()
{
    const int row = currentRowIndex();
    if (row < 0)
        return false;
    // Any editor is cancelled before the row goes, so no edit is left on a deleted row.
    if (isEditing())
        cancelEditing();
    model_->deleteRow(row);
    return true;
}

void ListGrid::keyPressEvent(QKeyEvent *event)
{
    // keyPressed is emitted for every key, before the grid handles it.
    emit keyPressed(event->key(), event->modifiers());
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // In an editable list with no rows, F2 or a printable key (not Enter) asks the window for a
    // row through editWithoutRows.
    if (rowCount() == 0 && isEditable()
        && (event->key() == Qt::Key_F2 || (!enter && !event->text().isEmpty() && event->text().at(0).isPrint()))) {
        emit editWithoutRows();
        return;
    }
    // Enter outside an edit activates the row instead of moving the current cell down.
    if (enter && state() != EditingState) {
        if (currentRowIndex() >= 0)
            emit rowActivated(currentRowIndex());
        return;
    }
    QTableView::keyPressEvent(event);
}

void ListGrid::mousePressEvent(QMouseEvent *event)
{
    swallowRelease_ = false;
    if (editor_ && state() == EditingState) {
        // Clicking elsewhere ends the edit, unless its text is refused: then
        // the cell stays in edit and the click does nothing.
        if (indexAt(event->position().toPoint()) == QModelIndex(editorIndex_) || !finishEditing()) {
            deferred_ = false;
            if (editor_)
                editor_->setFocus();
            swallowRelease_ = true;
            event->accept();
            return;
        }
    }
    QTableView::mousePressEvent(event);
}

void ListGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // Only the release of a press swallowed above is dropped.
    if (swallowRelease_) {
        swallowRelease_ = false;
        event->accept();
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void ListGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A left double click on empty space of an editable, empty list asks for a row like F2 does.
    if (event->button() == Qt::LeftButton && !index.isValid() && rowCount() == 0 && isEditable()) {
        emit editWithoutRows();
        return;
    }
    // Decided before the base handler runs, since that handler may open the editor and change the
    // state.
    const bool opensEditor = index.isValid() && (index.flags() & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))
                             && (editTriggers() & DoubleClicked);
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && index.isValid() && !opensEditor)
        emit rowActivated(index.row());
}

void ListGrid::copySelection()
{
    const QModelIndex cur = currentIndex();
    if (!cur.isValid())
        return;
    QString text;
    // Row selection copies the visible cells of the current row, tab-separated, in visual order;
    // otherwise the current cell alone.
    if (selectionBehavior() == SelectRows) {
        QStringList cells;
        for (int c : visibleColumns())
            cells << model_->cellText(cur.row(), c);
        text = cells.join(u'\t');
    } else {
        text = model_->cellText(cur.row(), cur.column());
    }
    QGuiApplication::clipboard()->setText(text);
}

// --- look ---------------------------------------------------------------------------

ListGrid::HighlightColors ListGrid::highlightColors() const
{
    return {palette().color(QPalette::Active, QPalette::Highlight),
            palette().color(QPalette::Active, QPalette::HighlightedText)};
}

void ListGrid::setHighlightColors(const HighlightColors &colors)
{
    QPalette p = palette();
    // Both groups get the colours, so the highlight does not change when the grid loses the focus.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Highlight, colors.background);
        p.setColor(g, QPalette::HighlightedText, colors.foreground);
    }
    setPalette(p);
}

// --- export -----------------------------------------------------------------------------

bool ListGrid::hasRowHeaderColumn() const
{
    return !verticalHeader()->isHidden();
}

QString ListGrid::rowHeaderText(int) const
{
    // The base grid has no row header text; every row gives an empty string.
    return {};
}

QString ListGrid::headerCaption(int column) const
{
    return model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

QString ListGrid::cellText(int row, int column) const
{
    return model_->cellText(row, column);
}

data::Value ListGrid::cellValue(int row, int column) const
{
    return model_->value(row, column);
}

} // namespace pelora::shell
