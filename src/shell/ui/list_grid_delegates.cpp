/*
 * Builds, fills, places and reads the grid's cell editors, and draws and toggles the check boxes
 * of yes/no columns. createEditor picks an editor from the column's kind and masking and reports
 * it to the grid through editorOpened. setEditorData loads the cell's edit text and also stores it
 * in a dynamic property, which editorChanged later compares with. setModelData does nothing,
 * because the grid stores edits itself; after a store, rememberText moves that comparison text
 * forward. Yes/no cells get no editor: paint centres their box, and editorEvent passes clicks and
 * space to ListGrid::toggleCheck.
 */
#include "shell/ui/list_grid_delegates.h"

#include "data/dates.h"
#include "shell/ui/calendar_drop_down.h"
#include "shell/ui/list_grid.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <functional>

namespace pelora::shell {

using data::Kind;

namespace {

// The date cell editor: year-month-day typed, or picked from the calendar that
// drops down from the button at its right end (also Alt+Down or F4).
class DateCellEditor : public QLineEdit {
public:
    // The drop-down is a child of the editor, so Qt deletes it along with the editor.
    explicit DateCellEditor(QWidget *parent) : QLineEdit(parent), dropDown_(new CalendarDropDown(this))
    {
        setPlaceholderText(QStringLiteral("年-月-日"));
        // A picked date replaces the text with data::dateText's form of it, then runs onPicked
        // when one is set.
        QObject::connect(dropDown_, &CalendarDropDown::picked, this, [this](const QDate &d) {
            setText(data::dateText(d));
            if (onPicked)
                onPicked();
        });
    }

    // Empty unless the delegate sets it; an empty function is skipped.
    std::function<void()> onPicked;

    void showCalendar() { dropDown_->show(); }
    QCalendarWidget *calendar() const { return dropDown_->calendar(); }

protected:
    // Keys that CalendarDropDown::opensCalendar accepts open the calendar and stop there, so the
    // line edit never sees them.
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

// The property of an editor that holds the text it was opened with.
const char *const kInitialText = "peloraInitialText";

} // namespace

// The grid is both the delegate's QObject parent and the grid_ every method uses to reach the
// model.
ListGridDelegate::ListGridDelegate(ListGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}

// The order of the checks decides the editor. Yes/no columns get none. Masked columns get a
// password box, even when they have choices. Columns with choices get a combo box, date columns a
// DateCellEditor, and every other column a plain line edit.
QWidget *ListGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const ListGridModel *m = grid_->gridModel();
    const int column = index.column();
    const Kind kind = m->columnKind(column);
    QWidget *editor = nullptr;
    // No editor opens, and editorOpened is not called; these cells change only through
    // editorEvent.
    if (kind == Kind::YesNo)
        return nullptr;
    if (m->isColumnMasked(column)) {
        auto *e = new QLineEdit(parent);
        e->setEchoMode(QLineEdit::Password);
        editor = e;
    } else if (const QStringList choices = m->columnChoices(column); !choices.isEmpty()) {
        auto *c = new QComboBox(parent);
        // With fixed choices the combo box is not editable and starts with an empty item, so the
        // cell can be set back to no value. Otherwise the list only suggests, and any text may be
        // typed.
        const bool fixed = m->hasFixedChoices(column);
        c->setEditable(!fixed);
        if (fixed)
            c->addItem(QString()); // no value
        c->addItems(choices);
        c->setMaxVisibleItems(20);
        editor = c;
    } else if (kind == Kind::Date) {
        auto *d = new DateCellEditor(parent);
        // createEditor is const but the commitData and closeEditor signals are not; the cast lets
        // the picked callback emit them.
        auto *self = const_cast<ListGridDelegate *>(this);
        // Picking a date stores the text and closes the editor in one step, with no Enter needed.
        d->onPicked = [self, d] {
            emit self->commitData(d);
            emit self->closeEditor(d, QAbstractItemDelegate::SubmitModelCache);
        };
        editor = d;
    } else {
        auto *e = new QLineEdit(parent);
        if (kind == Kind::Integer || kind == Kind::Number || kind == Kind::Counter)
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        editor = e;
    }
    // The date editor is a QLineEdit too, so it loses its frame as well; combo boxes keep theirs.
    if (auto *e = qobject_cast<QLineEdit *>(editor))
        e->setFrame(false);
    // Runs once for each editor that is built, after its setup, so the grid can track the one open
    // editor.
    grid_->editorOpened(editor, index);
    return editor;
}

// The cell's EditRole text is both shown and recorded under kInitialText, so a cell that is left
// as it opened counts as unchanged.
void ListGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    editor->setProperty(kInitialText, text);
    if (auto *c = qobject_cast<QComboBox *>(editor)) {
        // When the text is not in the list, an editable combo shows it as typed text. A fixed
        // combo keeps the item it was built with, which is the empty item at index 0.
        const int i = c->findText(text);
        if (i >= 0)
            c->setCurrentIndex(i);
        else if (c->isEditable())
            c->setEditText(text);
        // The whole text is selected, so typing replaces it.
        if (c->lineEdit())
            c->lineEdit()->selectAll();
    } else if (auto *e = qobject_cast<QLineEdit *>(editor)) {
        e->setText(text);
        e->selectAll();
    }
}

void ListGridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &) const
{
    // Combo boxes and date editors may widen to their size hint but never shrink below the cell;
    // the height stays the cell's.
    QRect r = option.rect;
    if (dynamic_cast<DateCellEditor *>(editor) || qobject_cast<QComboBox *>(editor))
        r.setWidth(std::max(r.width(), editor->sizeHint().width()));
    editor->setGeometry(r);
}

// An editor of any other type gives an empty string.
QString ListGridDelegate::editorText(const QWidget *editor)
{
    if (auto *c = qobject_cast<const QComboBox *>(editor))
        return c->currentText();
    if (auto *e = qobject_cast<const QLineEdit *>(editor))
        return e->text();
    return {};
}

// For example, an editor opened with 12 that still shows 12 gives false; one changed to 13 gives
// true.
bool ListGridDelegate::editorChanged(const QWidget *editor)
{
    return editorText(editor) != editor->property(kInitialText).toString();
}

// Yes/no cells are drawn in two passes: first the cell's background and selection, without text or
// indicator, then the indicator alone, centred.
void ListGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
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
    // Focus is cleared from the box so that only the cell shows it; a cell the user cannot check
    // draws its box disabled.
    check.state &= ~QStyle::State_HasFocus;
    check.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        check.state &= ~QStyle::State_Enabled;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
}

// Only user-checkable yes/no cells are handled here. Other columns go to the base class, and
// read-only check cells return false, so the view acts on the event as usual.
bool ListGridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    if (grid_->gridModel()->columnKind(index.column()) != Kind::YesNo)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    // Only a left button counts. Both event types are claimed inside the box, but only the release
    // toggles.
    case QEvent::MouseButtonDblClick: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton)
            return false;
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget *widget = option.widget;
        // The hit test allows 3 pixels of slack on every side, so a click just outside the box
        // still counts.
        const QRect box = checkRect(opt, widget ? widget->style() : QApplication::style(), widget);
        // A little slack around the box: it is small.
        if (!box.adjusted(-3, -3, 3, 3).contains(me->position().toPoint()))
            return false;
        if (event->type() == QEvent::MouseButtonRelease)
            grid_->toggleCheck(index);
        return true;
    }
    // Space or Select toggles the current cell's box; any other key returns false and goes on to
    // the view.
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

// After the grid stores a text, that text becomes the comparison text, so editorChanged stays
// false until the user types again.
void ListGridDelegate::rememberText(QWidget *editor, const QString &text)
{
    editor->setProperty(kInitialText, text);
}

// The indicator's size comes from the style with the check feature forced on, since the cell's
// options may lack it. The box is that size, centred in the whole cell, and both painting and hit
// testing use it.
QRect ListGridDelegate::checkRect(const QStyleOptionViewItem &opt, const QStyle *style, const QWidget *widget)
{
    QStyleOptionViewItem o = opt;
    o.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QSize size = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &o, widget).size();
    return QStyle::alignedRect(opt.direction, Qt::AlignCenter, size, opt.rect);
}

} // namespace pelora::shell
