#pragma once

// The boxes the record window and the row dialogs are made of, beside the
// shell's date box and locked box.

#include <QLineEdit>

class QGridLayout;
class QLabel;
class QWidget;

namespace pelora::shell {
class DateBox;
}

namespace pelora::forms {

// An amount: right-aligned; while it has the focus it is left-aligned with
// its whole text selected.
class AmountBox : public QLineEdit {
    Q_OBJECT
public:
    explicit AmountBox(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
};

// A date box for a date that may be missing, named txt<column>.
shell::DateBox *makeOptionalDateBox(QWidget *parent, const QString &column);

// A text box the user only reads: locked (pale), reached by a click but not
// by the tab key.
QLineEdit *makeReadOnlyBox(QWidget *parent, const QString &objectName);

// A field the user is to fill shows a pale yellow background; off gives it
// back its ordinary one.
void showToFill(QWidget *field, bool on = true);

// A field on a grid with its label as its buddy: the label at (row, column),
// right-aligned, the field beside it over `span` columns. The label belongs
// to the field's parent.
QLabel *addLabelled(QGridLayout *grid, const QString &label, QWidget *field, int row, int column,
                    int span = 1);
// The label alone, for a field placed with something beside it (a unit, a button).
QLabel *addBuddyLabel(QGridLayout *grid, const QString &label, QWidget *buddy, int row, int column);

} // namespace pelora::forms
