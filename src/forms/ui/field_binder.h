#pragma once

// The binder of a form: one object that makes the fields of a row, keyed by
// column, reads a row into them, tells which columns the person changed and
// gives the values to write.
//
//     FieldBinder fields;
//     form->addRow(u"姓名"_qs, fields.text(this, u"成员姓名"_qs));
//     form->addRow(u"出生日期"_qs, fields.date(this, u"出生日期_"_qs));
//     fields.read(row);                          // column → value
//     ...
//     if (const std::optional<Row> v = fields.values())   // refused ones told
//         store(*v);
//
// Every field is named txt<column> (a check box chk<column>). Empty texts
// are null unless kept; dates are dates (null when empty); amounts are
// numbers, masked for users who may not see salaries and then locked and
// never written (what a person may not see he may not change); read-only
// fields are shown, never written.

#include "forms/field_values.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace pelora::data {
class Connection;
}

namespace pelora::shell {
class DateBox;
}

namespace pelora::forms {

class AmountBox;

// How an amount field reads its text.
enum class AmountRule {
    Number,        // a number, or null when empty; any other text is refused
    LeadingNumber, // the leading number of the text ("3000元": 3000), 0 without one
    Text,          // the text as typed (a salary grade), shown as an amount is
};

class FieldBinder : public QObject {
    Q_OBJECT
public:
    explicit FieldBinder(QObject *parent = nullptr);

    // --- the fields -------------------------------------------------------------
    QLineEdit *text(QWidget *parent, const QString &column);
    // A text of several lines (a remark, a description); the tab key leaves it.
    QPlainTextEdit *multiLine(QWidget *parent, const QString &column);
    // Locked and pale (shell::showLocked); shown, never written.
    QLineEdit *readOnly(QWidget *parent, const QString &column);
    // A date that may be missing.
    shell::DateBox *date(QWidget *parent, const QString &column);
    // The choices of the column: its code table (organisation::codeTableOfColumn,
    // filled by fillChoices) or its fixed list (organisation::fixedChoices).
    // Editable: a chosen entry is copied into the field, which keeps the
    // focus, and any other text may be typed; otherwise only an entry is taken.
    QComboBox *list(QWidget *parent, const QString &column, bool editable = true);
    // 是 / 否 for a yes/no column, empty for null.
    QComboBox *yesNo(QWidget *parent, const QString &column);
    QCheckBox *check(QWidget *parent, const QString &column, const QString &caption);
    // Masked: shown as "*" for each character unless amounts are visible,
    // and then locked and never written.
    AmountBox *amount(QWidget *parent, const QString &column, AmountRule rule = AmountRule::Number,
                      bool masked = false);

    QWidget *widget(const QString &column) const; // null when the column has no field
    template <class W>
    W *field(const QString &column) const
    {
        return qobject_cast<W *>(widget(column));
    }
    QStringList columns() const;

    // Empty texts are written as empty texts, not as null.
    void setEmptyTextsKept(bool on) { keepEmptyTexts_ = on; }
    // Masked amounts are shown in clear; by default for users who may see
    // salaries (AppContext::maySeeSalaries).
    void setAmountsVisible(bool on) { amountsVisible_ = on; }
    bool amountsVisible() const { return amountsVisible_; }
    // A masked amount shown as "*" (amounts not visible): it stays locked and
    // is never written, whatever its box holds.
    bool isHidden(const QString &column) const;

    // --- choices ----------------------------------------------------------------
    // Adds the values of their code tables to the lists that have one, on one
    // connection; a failure is told (false). No connection without such a list.
    bool fillChoices();
    void fillChoices(data::Connection &c); // throws data::DbError

    // --- reading ----------------------------------------------------------------
    // Shows a row (a column it lacks shows empty) and remembers what each
    // field shows, for changedColumns.
    void read(const Row &row);
    void read(const data::ResultSet &rs, int row);

    // --- writing ----------------------------------------------------------------
    // The columns whose fields show another text than when the row was read.
    QStringList changedColumns() const;
    bool isChanged() const { return !changedColumns().isEmpty(); }

    // Every date field holds a date or nothing; otherwise the first that does
    // not is told and takes the focus.
    bool checkDates() const;

    enum class Which { All, Changed };
    // The values to write of the editable fields, all or the changed ones;
    // nothing when a date or an amount cannot be read (the first such field
    // is told and takes the focus).
    std::optional<Row> values(Which which = Which::All) const;

signals:
    // The person changed a field (typed, picked, chose, ticked); not sent
    // while a row is read or choices are filled.
    void edited(const QString &column);

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    enum class Kind { Text, MultiLine, ReadOnly, Date, List, YesNo, Check, Amount };
    struct Field {
        QString column;
        Kind kind;
        QWidget *widget;
        AmountRule rule = AmountRule::Number;
        bool masked = false;
        QString loaded; // the text shown when the row was read
    };

    bool hidden(const Field &f) const { return f.kind == Kind::Amount && f.masked && !amountsVisible_; }
    void add(Field f);
    QComboBox *combo(QWidget *parent, const QString &column, bool editable);
    void show(const Field &f, const data::Value &v);
    QString shownText(const Field &f) const;
    void notify(const QString &column);

    std::vector<Field> fields_;
    bool reading_ = false;
    bool keepEmptyTexts_ = false;
    bool amountsVisible_ = false;
};

} // namespace pelora::forms
