#pragma once

// Pieces the record window and its two row dialogs share: the amount box and
// the frame of a dialog that edits one row of a list of the employee.

#include <QDialog>
#include <QLineEdit>

#include <functional>

class QAction;
class QFormLayout;
class QToolBar;

namespace pelora::shell {
class DateBox;
}

namespace pelora::archive {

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

// A fixed-size dialog centred on its owner with the tool bar "确  定" /
// "取  消" and a column of labelled fields, for one row of an employee's list.
// It takes what the caller left in AppContext when it opens: the employee
// (selectedEmployeeNo), whether it modifies a row (editingExistingRow) and
// which (selectedRowId). "确  定" runs store(): true closes the dialog; a
// database error is shown by its description and the dialog stays open with
// what was typed.
class RowDialog : public QDialog {
    Q_OBJECT
public:
    RowDialog(QWidget *parent, const char *objectName, const QString &caption);

    QAction *toolButton(const QString &caption) const;

public slots:
    void confirm(); // 确  定
    void cancel();  // 取  消

protected:
    // Adds a labelled field named txt<column>.
    QLineEdit *addText(const QString &label, const QString &column);
    shell::DateBox *addDate(const QString &label, const QString &column);
    void addField(const QString &label, const QString &column, QWidget *field);
    // Called once every field is there: the size is fixed, the place chosen.
    void finishLayout();
    // The row written; false keeps the dialog open.
    virtual bool store() = 0;
    // Every date box holds a date or nothing; otherwise the first that does
    // not is told and takes the focus.
    bool checkDates() const;

    // Enter confirms, Esc cancels.
    void keyPressEvent(QKeyEvent *e) override;

    const QString employeeNo_;
    const bool editing_;
    const qint64 rowId_;

private:
    QToolBar *Toolbar1_;
    QFormLayout *form_;
};

} // namespace pelora::archive
