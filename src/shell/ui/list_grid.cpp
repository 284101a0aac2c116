#include "shell/ui/list_grid.h"

#include "data/dates.h"
#include "shell/fonts.h"
#include "shell/text_widths.h"
#include "shell/ui/calendar_drop_down.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace pelora::shell {

using data::Kind;

namespace {

constexpr int kMaxFittedWidth = 320;  // pixels; long texts are cut off, the tool tip shows them

// The date cell editor: yyyy-MM-dd typed, or picked from the calendar that
// drops down from the button at its right end (also Alt+Down or F4).
class DateCellEditor : public QLineEdit {
public:
    explicit DateCellEditor(QWidget *parent) : QLineEdit(parent), dropDown_(new CalendarDropDown(this))
    {
        setPlaceholderText(QStringLiteral("yyyy-MM-dd"));
        QObject::connect(dropDown_, &CalendarDropDown::picked, this, [this](const QDate &d) {
            setText(data::dateText(d));
            if (onPicked)
                onPicked();
        });
    }

    std::function<void()> onPicked;

    void showCalendar() { dropDown_->show(); }
    QCalendarWidget *calendar() const { return dropDown_->calendar(); }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (CalendarDropDown::opensCalendar(e)) {
            showCalendar();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }

private:
    CalendarDropDown *dropDown_;
};

const char *const kInitialText = "peloraInitialText";

// Per-column flags kept by position, for columns the list may not have yet.
void setFlag(std::vector<bool> &flags, int column, bool on)
{
    if (column < 0)
        return;
    if (static_cast<std::size_t>(column) >= flags.size())
        flags.resize(column + 1, false);
    flags[column] = on;
}

bool flag(const std::vector<bool> &flags, int column)
{
    return column >= 0 && static_cast<std::size_t>(column) < flags.size() && flags[column];
}

} // namespace

// Editors by the kind of the column, check boxes drawn in the middle of the
// cell, and toggling them by click or space. Storing an edit is the grid's
// work (ListGrid::commitData), so that it can refuse it.
class ListGridDelegate : public QStyledItemDelegate {
public:
    explicit ListGridDelegate(ListGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const ListGridModel *m = grid_->gridModel();
        const int column = index.column();
        const Kind kind = m->columnKind(column);
        QWidget *editor = nullptr;
        if (kind == Kind::YesNo)
            return nullptr;
        if (m->isColumnMasked(column)) {
            auto *e = new QLineEdit(parent);
            e->setEchoMode(QLineEdit::Password);
            editor = e;
        } else if (const QStringList choices = m->columnChoices(column); !choices.isEmpty()) {
            auto *c = new QComboBox(parent);
            const bool fixed = m->hasFixedChoices(column);
            c->setEditable(!fixed);
            if (fixed)
                c->addItem(QString()); // no value
            c->addItems(choices);
            c->setMaxVisibleItems(20);
            editor = c;
        } else if (kind == Kind::Date) {
            auto *d = new DateCellEditor(parent);
            auto *self = const_cast<ListGridDelegate *>(this);
            d->onPicked = [self, d] {
                emit self->commitData(d);
                emit self->closeEditor(d, QAbstractItemDelegate::NoHint);
            };
            editor = d;
        } else {
            auto *e = new QLineEdit(parent);
            if (kind == Kind::Integer || kind == Kind::Number || kind == Kind::Counter)
                e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            editor = e;
        }
        if (auto *e = qobject_cast<QLineEdit *>(editor))
            e->setFrame(false);
        grid_->editorOpened(editor, index);
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        editor->setProperty(kInitialText, text);
        if (auto *c = qobject_cast<QComboBox *>(editor)) {
            const int i = c->findText(text);
            if (i >= 0)
                c->setCurrentIndex(i);
            else if (c->isEditable())
                c->setEditText(text);
            if (c->lineEdit())
                c->lineEdit()->selectAll();
        } else if (auto *e = qobject_cast<QLineEdit *>(editor)) {
            e->setText(text);
            e->selectAll();
        }
    }

    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override {}

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &) const override
    {
        QRect r = option.rect;
        if (dynamic_cast<DateCellEditor *>(editor) || qobject_cast<QComboBox *>(editor))
            r.setWidth(std::max(r.width(), editor->sizeHint().width()));
        editor->setGeometry(r);
    }

    static QString editorText(const QWidget *editor)
    {
        if (auto *c = qobject_cast<const QComboBox *>(editor))
            return c->currentText();
        if (auto *e = qobject_cast<const QLineEdit *>(editor))
            return e->text();
        return {};
    }

    static bool editorChanged(const QWidget *editor)
    {
        return editorText(editor) != editor->property(kInitialText).toString();
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (grid_->gridModel()->columnKind(index.column()) != Kind::YesNo) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        const QRect box = checkRect(opt, style, widget);
        // The cell without its check box, then the box in the middle.
        QStyleOptionViewItem cell = opt;
        cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        cell.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        QStyleOptionViewItem check = opt;
        check.rect = box;
        check.state &= ~QStyle::State_HasFocus;
        check.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        if (!(index.flags() & Qt::ItemIsUserCheckable))
            check.state &= ~QStyle::State_Enabled;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (grid_->gridModel()->columnKind(index.column()) != Kind::YesNo)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        if (!(index.flags() & Qt::ItemIsUserCheckable))
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            auto *me = static_cast<QMouseEvent *>(event);
            if (me->button() != Qt::LeftButton)
                return false;
            QStyleOptionViewItem opt = option;
            initStyleOption(&opt, index);
            const QWidget *widget = option.widget;
            const QRect box = checkRect(opt, widget ? widget->style() : QApplication::style(), widget);
            // A little slack around the box: it is small.
            if (!box.adjusted(-3, -3, 3, 3).contains(me->position().toPoint()))
                return false;
            if (event->type() == QEvent::MouseButtonRelease)
                grid_->toggleCheck(index);
            return true;
        }
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key != Qt::Key_Space && key != Qt::Key_Select)
                return false;
            grid_->toggleCheck(index);
            return true;
        }
        default: return false;
        }
    }

private:
    static QRect checkRect(const QStyleOptionViewItem &opt, const QStyle *style, const QWidget *widget)
    {
        QStyleOptionViewItem o = opt;
        o.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QSize size = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &o, widget).size();
        return QStyle::alignedRect(opt.direction, Qt::AlignCenter, size, opt.rect);
    }

    ListGrid *grid_;
};

// -----------------------------------------------------------------------------

ListGrid::ListGrid(QWidget *parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("fg"));
    model_ = new ListGridModel(this);
    setModel(model_);
    delegate_ = new ListGridDelegate(this);
    setItemDelegate(delegate_);

    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, &ListGrid::aboutToReset);
    connect(model_, &QAbstractItemModel::modelReset, this, &ListGrid::afterReset);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // The header flips its arrow on a click; the window decides what it
        // shows, after it has sorted.
        if (sortColumn_ >= 0)
            horizontalHeader()->setSortIndicator(sortColumn_, sortDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
        emit headerClicked(section);
    });

    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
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
    h->setSortIndicatorShown(false);

    QHeaderView *v = verticalHeader();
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
    verticalHeader()->setFixedWidth(fm.horizontalAdvance(QStringLiteral("+*")) + 12);
}

void ListGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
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
    resetting_ = true;
    namesBeforeReset_ = model_->resultSet().columnNames();
    widthsBeforeReset_.clear();
    for (int c = 0; c < namesBeforeReset_.size(); ++c)
        widthsBeforeReset_.push_back(horizontalHeader()->sectionSize(c));
    rowBeforeReset_ = currentIndex().row();
    columnBeforeReset_ = currentIndex().column();
    editor_ = nullptr;
    editorIndex_ = QPersistentModelIndex();
    committing_ = refused_ = deferred_ = false;
}

void ListGrid::afterReset()
{
    const int columns = model_->columnCount();
    for (int c = 0; c < columns; ++c)
        QTableView::setColumnHidden(c, flag(hidden_, c));
    if (columns > 0 && model_->resultSet().columnNames() == namesBeforeReset_) {
        for (int c = 0; c < columns; ++c)
            horizontalHeader()->resizeSection(c, widthsBeforeReset_[c]);
    } else {
        fitColumnsToContents();
    }

    // The same list again (after a save or a discard) keeps its place; a
    // new list starts at its first row.
    const bool same = model_->isResettingSameList();
    int row = same ? std::min(rowBeforeReset_, rowCount() - 1) : 0;
    int column = same && columnBeforeReset_ >= 0 && columnBeforeReset_ < columns && !isColumnHidden(columnBeforeReset_)
                     ? columnBeforeReset_
                     : firstVisibleColumn();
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
    setFlag(hidden_, column, hide);
    if (column >= 0 && column < model_->columnCount())
        QTableView::setColumnHidden(column, hide);
}

void ListGrid::setColumnVisibility(const std::vector<bool> &visible)
{
    hidden_.assign(visible.size(), false);
    for (std::size_t i = 0; i < visible.size(); ++i)
        hidden_[i] = !visible[i];
    for (int c = 0; c < model_->columnCount(); ++c)
        QTableView::setColumnHidden(c, flag(hidden_, c));
}

bool ListGrid::isColumnVisible(int column) const
{
    return column >= 0 && column < model_->columnCount() && !isColumnHidden(column);
}

std::vector<int> ListGrid::visibleColumns() const
{
    std::vector<int> out;
    const QHeaderView *h = horizontalHeader();
    for (int visual = 0; visual < h->count(); ++visual) {
        const int c = h->logicalIndex(visual);
        if (!isColumnHidden(c))
            out.push_back(c);
    }
    return out;
}

int ListGrid::twipsToPixels(int twips, const QWidget *widget)
{
    double dpi = 96;
    if (widget)
        dpi = widget->logicalDpiX();
    else if (const QScreen *s = QGuiApplication::primaryScreen())
        dpi = s->logicalDotsPerInchX();
    return qRound(twips * dpi / 1440.0);
}

void ListGrid::setColumnWidthTwips(int column, int twips)
{
    setColumnWidth(column, twipsToPixels(twips, this));
}

void ListGrid::fitColumnsToContents()
{
    const QFontMetrics body(font());
    const QFontMetrics head(horizontalHeader()->font());
    TextWidths cells(font());
    const int padding = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 10;
    for (int c = 0; c < model_->columnCount(); ++c) {
        // Room for the header and its sort arrow.
        int w = head.horizontalAdvance(model_->columnName(c)) + 24;
        if (model_->columnKind(c) == Kind::Date)
            w = std::max(w, body.horizontalAdvance(QStringLiteral("0000-00-00")) + padding);
        // Every row counts, not only those shown first: a longer name further
        // down would be cut off.
        // (Dates are all as wide as their pattern.)
        const Kind kind = model_->columnKind(c);
        if (kind != Kind::YesNo && kind != Kind::Date && !model_->isColumnMasked(c))
            w = std::max(w, widestCell(*model_, c, cells) + padding);
        horizontalHeader()->resizeSection(c, std::min(w, kMaxFittedWidth));
    }
}

void ListGrid::setSortIndicator(int column, bool descending)
{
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
    return model_->columnCount() > 0 ? 0 : -1;
}

void ListGrid::moveCurrent(const QModelIndex &index)
{
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
    if (selectionBehavior() == SelectRows)
        flags |= QItemSelectionModel::Rows;
    selectionModel()->setCurrentIndex(index, flags);
}

bool ListGrid::setCurrentRowIndex(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    const QModelIndex cur = currentIndex();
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
    if (!resetting_ && current.isValid() && editsOnEntry(current.column())
        && model_->isCellEditable(current.row(), current.column()) && state() != EditingState
        && current == currentIndex())
        edit(current, AllEditTriggers, nullptr);
}

// --- editing ------------------------------------------------------------------------

void ListGrid::setEditable(bool on)
{
    model_->setEditable(on);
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
    if (!ListGridDelegate::editorChanged(editor))
        return;
    const QString text = ListGridDelegate::editorText(editor);
    committing_ = true;
    bool cancel = false;
    emit validateEdit(editorIndex_.row(), editorIndex_.column(), text, &cancel);
    QString why;
    if (!cancel && editorIndex_.isValid() && !model_->setText(editorIndex_.row(), editorIndex_.column(), text, &why)) {
        cancel = true;
        const QRect cell = visualRect(editorIndex_);
        QToolTip::showText(viewport()->mapToGlobal(cell.bottomLeft()), why, this);
        emit editRefused(editorIndex_.row(), editorIndex_.column(), why);
    }
    committing_ = false;
    if (cancel) {
        refused_ = true;
        return;
    }
    // The edit is stored: the editor now holds the stored text.
    editor->setProperty(kInitialText, text);
    emit cellEdited(editorIndex_.row(), editorIndex_.column());
}

void ListGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (committing_)
        return;
    if (deferred_ && editor == editor_) {
        deferred_ = false;
        return;
    }
    if (refused_ && editor == editor_ && hint != QAbstractItemDelegate::RevertModelCache) {
        // A refused text stays in edit.
        refused_ = false;
        editor->setFocus();
        if (auto *e = qobject_cast<QLineEdit *>(editor))
            e->selectAll();
        return;
    }
    refused_ = false;
    if (editor == editor_) {
        editor_ = nullptr;
        editorIndex_ = QPersistentModelIndex();
    }
    QTableView::closeEditor(editor, hint);
}

bool ListGrid::finishEditing()
{
    if (!editor_ || state() != EditingState)
        return true;
    QWidget *editor = editor_;
    explicitCommit_ = true;
    commitData(editor);
    explicitCommit_ = false;
    if (refused_) {
        refused_ = false;
        editor->setFocus();
        return false;
    }
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void ListGrid::cancelEditing()
{
    if (!editor_)
        return;
    refused_ = false;
    closeEditor(editor_, QAbstractItemDelegate::RevertModelCache);
}

int ListGrid::addRow()
{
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
    if (isEditing())
        cancelEditing();
    model_->deleteRow(row);
    return true;
}

void ListGrid::keyPressEvent(QKeyEvent *event)
{
    emit keyPressed(event->key(), event->modifiers());
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (rowCount() == 0 && isEditable()
        && (event->key() == Qt::Key_F2 || (!enter && !event->text().isEmpty() && event->text().at(0).isPrint()))) {
        emit editWithoutRows();
        return;
    }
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
    if (event->button() == Qt::LeftButton && !index.isValid() && rowCount() == 0 && isEditable()) {
        emit editWithoutRows();
        return;
    }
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
