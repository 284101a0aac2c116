/*
 * Makes the widgets of a form, one per column, and keeps each in a list of fields with its kind,
 * its amount rule, its mask and the text it showed when a row was read. The factory methods create
 * and name a widget, connect its user signals to notify and add the field. read shows a row and
 * records each field's shown text; changedColumns and values(Which::Changed) compare the current
 * text against it. The reading_ flag is raised while a row is read or choices are filled, so
 * widgets that signal on programmatic changes do not emit edited. Whether an amount is masked is
 * decided by hidden at each call, from the current amountsVisible_.
 */
#include "forms/ui/field_binder.h"

#include "forms/ui/field_widgets.h"
#include "organisation/code_tables.h"
#include "shell/app_context.h"
#include "shell/db_step.h"
#include "shell/interaction.h"
#include "shell/ui/date_box.h"
#include "shell/ui/locked_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

namespace pelora::forms {

using data::Value;

namespace {

// The object name of every field but a check box: the column 出生日期 gives txt出生日期.
QString fieldName(const QString &column)
{
    return QStringLiteral("txt") + column;
}

// A list that cannot be typed into shows a text it does not offer as an entry of its own.
void setComboText(QComboBox *box, const QString &text)
{
    // An editable list takes any text straight into its edit line and leaves its entries alone.
    if (box->isEditable()) {
        box->setEditText(text);
        return;
    }
    int i = box->findText(text);
    // When the text is not found it is appended and chosen, so a stored value outside the choices
    // still shows. An empty text in a 是/否 list finds its empty first entry instead.
    if (i < 0) {
        box->addItem(text);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

} // namespace

// Whether masked amounts show in clear is taken from the application context once, here.
// setAmountsVisible changes it afterwards, and hidden reads the current value, so it must be set
// before read for the shown text to match.
FieldBinder::FieldBinder(QObject *parent) : QObject(parent), amountsVisible_(shell::appContext().maySeeSalaries())
{
}

void FieldBinder::add(Field f)
{
    fields_.push_back(std::move(f));
}

void FieldBinder::notify(const QString &column)
{
    // Programmatic changes during read or fillChoices are silenced here, because setPlainText and
    // setEditText emit the same signals that typing does.
    if (!reading_)
        emit edited(column);
}

QLineEdit *FieldBinder::text(QWidget *parent, const QString &column)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(fieldName(column));
    // textEdited comes only from typing, never from setText.
    connect(box, &QLineEdit::textEdited, this, [this, column] { notify(column); });
    add({column, Kind::Text, box, AmountRule::Number, false, {}});
    return box;
}

QPlainTextEdit *FieldBinder::multiLine(QWidget *parent, const QString &column)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(fieldName(column));
    box->setTabChangesFocus(true);
    // textChanged also fires on setPlainText; the reading_ flag in notify filters that out.
    connect(box, &QPlainTextEdit::textChanged, this, [this, column] { notify(column); });
    add({column, Kind::MultiLine, box, AmountRule::Number, false, {}});
    return box;
}

QLineEdit *FieldBinder::readOnly(QWidget *parent, const QString &column)
{
    // No signal is connected: a read-only field never reports an edit, and changedColumns and
    // values both skip it.
    QLineEdit *box = makeReadOnlyBox(parent, fieldName(column));
    add({column, Kind::ReadOnly, box, AmountRule::Number, false, {}});
    return box;
}

shell::DateBox *FieldBinder::date(QWidget *parent, const QString &column)
{
    shell::DateBox *box = makeOptionalDateBox(parent, column);
    // Both typing and the picker count as an edit.
    connect(box, &QLineEdit::textEdited, this, [this, column] { notify(column); });
    connect(box, &shell::DateBox::datePicked, this, [this, column] { notify(column); });
    add({column, Kind::Date, box, AmountRule::Number, false, {}});
    return box;
}

QComboBox *FieldBinder::combo(QWidget *parent, const QString &column, bool editable)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(fieldName(column));
    // The wheel over a list the person is not in changes nothing.
    box->setFocusPolicy(Qt::StrongFocus);
    box->installEventFilter(this);
    box->setEditable(editable);
    // With NoInsert, Enter in the edit line keeps the typed text as text and does not add it to
    // the entries.
    if (editable)
        box->setInsertPolicy(QComboBox::NoInsert);
    // The field is not added here; list and yesNo add it with their own kind.
    return box;
}

QComboBox *FieldBinder::list(QWidget *parent, const QString &column, bool editable)
{
    QComboBox *box = combo(parent, column, editable);
    // Fixed choices come first; fillChoices appends the code-table values after them.
    box->addItems(organisation::fixedChoices(column));
    if (editable) {
        // The list starts blank rather than on the first fixed choice.
        box->setCurrentIndex(-1);
        connect(box, &QComboBox::editTextChanged, this, [this, column] { notify(column); });
        // A chosen entry becomes the field's text; the field keeps the focus.
        connect(box, &QComboBox::activated, box, [box] { box->setFocus(); });
    } else {
        // activated comes only from a choice the person makes, never from setCurrentIndex.
        connect(box, &QComboBox::activated, this, [this, column] { notify(column); });
    }
    add({column, Kind::List, box, AmountRule::Number, false, {}});
    return box;
}

QComboBox *FieldBinder::yesNo(QWidget *parent, const QString &column)
{
    QComboBox *box = combo(parent, column, false);
    // Index 0 is the empty entry that shows null.
    box->addItems({QString(), QStringLiteral("是"), QStringLiteral("否")});
    connect(box, &QComboBox::activated, this, [this, column] { notify(column); });
    add({column, Kind::YesNo, box, AmountRule::Number, false, {}});
    return box;
}

QCheckBox *FieldBinder::check(QWidget *parent, const QString &column, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    // Named chk, not txt, unlike every other field.
    box->setObjectName(QStringLiteral("chk") + column);
    connect(box, &QCheckBox::clicked, this, [this, column] { notify(column); });
    add({column, Kind::Check, box, AmountRule::Number, false, {}});
    return box;
}

AmountBox *FieldBinder::amount(QWidget *parent, const QString &column, AmountRule rule, bool masked)
{
    auto *box = new AmountBox(parent);
    box->setObjectName(fieldName(column));
    connect(box, &QLineEdit::textEdited, this, [this, column] { notify(column); });
    // The rule and the mask stay with the field, for show, values and hidden.
    add({column, Kind::Amount, box, rule, masked, {}});
    return box;
}

QWidget *FieldBinder::widget(const QString &column) const
{
    // The first field with the column wins; a later field with the same column is reached only by
    // columns and the loops over all fields.
    for (const Field &f : fields_)
        if (f.column == column)
            return f.widget;
    return nullptr;
}

bool FieldBinder::isHidden(const QString &column) const
{
    for (const Field &f : fields_)
        if (f.column == column)
            return hidden(f);
    // A column without a field counts as not hidden.
    return false;
}

QStringList FieldBinder::columns() const
{
    QStringList out;
    for (const Field &f : fields_)
        out << f.column;
    return out;
}

// --- choices ---------------------------------------------------------------------

bool FieldBinder::fillChoices()
{
    // Only a list whose column has a code table needs the database. With none, no connection is
    // opened and the call returns true.
    const bool needed = std::any_of(fields_.begin(), fields_.end(), [](const Field &f) {
        return f.kind == Kind::List && organisation::codeTableOfColumn(f.column);
    });
    if (!needed)
        return true;
    // Returns the result of runOnConnection, which is false when the step failed.
    return shell::runOnConnection([this](data::Connection &c) { fillChoices(c); });
}

void FieldBinder::fillChoices(data::Connection &c)
{
    // The earlier flag is restored afterwards, so a call made inside a read keeps that read quiet
    // to its end.
    const bool was = reading_;
    reading_ = true;
    for (const Field &f : fields_) {
        if (f.kind != Kind::List)
            continue;
        // The values are appended after the fixed choices that list() put in.
        if (const organisation::CodeTableEntry *entry = organisation::codeTableOfColumn(f.column))
            static_cast<QComboBox *>(f.widget)->addItems(organisation::readCodeValues(c, entry->table));
    }
    reading_ = was;
}

// --- reading ---------------------------------------------------------------------

namespace {

// A text read into a box shows its beginning: a long address or e-mail
// would otherwise be scrolled to its end, its start hidden.
void showFromStart(QLineEdit *box, const QString &text)
{
    box->setText(text);
    box->setCursorPosition(0);
}

} // namespace

void FieldBinder::show(const Field &f, const Value &v)
{
    // Each kind converts the value its own way. The widget is cast to the type its factory made,
    // so a field's kind and widget must match.
    switch (f.kind) {
    case Kind::Text:
    case Kind::ReadOnly: showFromStart(static_cast<QLineEdit *>(f.widget), v.toText()); break;
    case Kind::MultiLine: static_cast<QPlainTextEdit *>(f.widget)->setPlainText(v.toText()); break;
    case Kind::Date: static_cast<shell::DateBox *>(f.widget)->setDate(v.toDate()); break;
    case Kind::List: setComboText(static_cast<QComboBox *>(f.widget), v.toText()); break;
    case Kind::YesNo: setComboText(static_cast<QComboBox *>(f.widget), yesNoText(v)); break;
    case Kind::Check: static_cast<QCheckBox *>(f.widget)->setChecked(v.toYesNo()); break;
    case Kind::Amount: {
        auto *box = static_cast<QLineEdit *>(f.widget);
        // A LeadingNumber amount shows the formatted number. The other rules go through
        // amountText, which is told whether to show the amount in clear.
        showFromStart(box, f.rule == AmountRule::LeadingNumber ? data::formatNumber(v.toNumber())
                                                               : amountText(v, !hidden(f)));
        // A hidden amount is also locked, so the person cannot change what he cannot see.
        if (hidden(f))
            shell::showLocked(box, true);
        break;
    }
    }
}

QString FieldBinder::shownText(const Field &f) const
{
    // This is the text compared with loaded: a check box gives 1 or empty, a list its current
    // text, a line box its text.
    switch (f.kind) {
    case Kind::List:
    case Kind::YesNo: return static_cast<QComboBox *>(f.widget)->currentText();
    case Kind::Check: return static_cast<QCheckBox *>(f.widget)->isChecked() ? QStringLiteral("1") : QString();
    case Kind::MultiLine: return static_cast<QPlainTextEdit *>(f.widget)->toPlainText();
    default: return static_cast<QLineEdit *>(f.widget)->text();
    }
}

void FieldBinder::read(const Row &row)
{
    const bool was = reading_;
    reading_ = true;
    for (const Field &f : fields_)
        show(f, valueOf(row, f.column));
    // loaded is taken from the widgets after showing, so a value the widget reformats (a date, an
    // amount) does not count as a change.
    for (Field &f : fields_)
        f.loaded = shownText(f);
    reading_ = was;
}

void FieldBinder::read(const data::ResultSet &rs, int row)
{
    // Converts one result row with rowOf and reads it like any other row.
    read(rowOf(rs, row));
}

// --- writing ---------------------------------------------------------------------

QStringList FieldBinder::changedColumns() const
{
    // Read-only and hidden fields never count, whatever their boxes hold.
    QStringList out;
    for (const Field &f : fields_)
        if (f.kind != Kind::ReadOnly && !hidden(f) && shownText(f) != f.loaded)
            out << f.column;
    return out;
}

bool FieldBinder::checkDates() const
{
    // Stops at the first date the box refuses.
    for (const Field &f : fields_)
        if (f.kind == Kind::Date && !static_cast<shell::DateBox *>(f.widget)->check())
            return false;
    return true;
}

std::optional<Row> FieldBinder::values(Which which) const
{
    // Fields are visited in the order they were added, so the first bad date or amount is the one
    // reported.
    Row out;
    for (const Field &f : fields_) {
        if (f.kind == Kind::ReadOnly || hidden(f))
            continue;
        // A date is read (and a wrong one told) whether it changed or not.
        if (f.kind == Kind::Date && !static_cast<shell::DateBox *>(f.widget)->check())
            return std::nullopt;
        const QString shown = shownText(f);
        // With Changed, a field that still shows its loaded text is left out, so the row holds
        // only what the person altered.
        if (which == Which::Changed && shown == f.loaded)
            continue;
        // For example, an emptied text box gives an empty text when empty texts are kept, and a
        // null otherwise.
        const Value text = keepEmptyTexts_ ? Value(shown) : Value::textOrNull(shown);
        switch (f.kind) {
        case Kind::ReadOnly: break;
        case Kind::Text:
        case Kind::MultiLine:
        case Kind::List: out[f.column] = text; break;
        case Kind::Date: out[f.column] = Value(static_cast<shell::DateBox *>(f.widget)->date()); break;
        // yesNoValue turns the shown 是/否 text into the column's value.
        case Kind::YesNo: out[f.column] = yesNoValue(shown); break;
        // A check box writes its state, not the 1 or empty used for comparison.
        case Kind::Check: out[f.column] = static_cast<QCheckBox *>(f.widget)->isChecked(); break;
        case Kind::Amount:
            switch (f.rule) {
            case AmountRule::Text: out[f.column] = text; break;
            // Never refused: the leading number of the text is written.
            case AmountRule::LeadingNumber: out[f.column] = leadingNumber(shown); break;
            case AmountRule::Number: {
                const std::optional<Value> v = amountValue(shown);
                // Refused: the person is told, the box takes the focus with its text selected, and
                // no row is returned.
                if (!v) {
                    auto *box = static_cast<QLineEdit *>(f.widget);
                    shell::say(notAnAmountText(shown));
                    box->setFocus();
                    box->selectAll();
                    return std::nullopt;
                }
                out[f.column] = *v;
                break;
            }
            }
            break;
        }
    }
    return out;
}

bool FieldBinder::eventFilter(QObject *watched, QEvent *e)
{
    // Turning the wheel over a list the person is not in changes nothing
    // (it would choose an entry, with whatever word the choice has).
    if (e->type() == QEvent::Wheel)
        if (auto *box = qobject_cast<QComboBox *>(watched); box && !box->hasFocus())
            return true;
    // Every other event, and a wheel over a focused list, goes on as usual.
    return QObject::eventFilter(watched, e);
}

} // namespace pelora::forms
