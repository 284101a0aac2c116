#pragma once

// The frame of a dialog that edits one row of an employee's list: a
// fixed-size dialog centred on its owner with the tool bar "确  定" /
// "取  消" and a column of labelled fields made by its FieldBinder.
//
// A new row dialog is its list of fields and its store:
//
//     dlgX::dlgX(const forms::RowTarget &row, QWidget *parent)
//         : RowDialog(parent, "dlgX", u"…维护"_qs, row, &xRows())
//     {
//         addText(u"名称"_qs, u"名称"_qs);
//         addDate(u"日期"_qs, u"日期"_qs);
//         finishLayout();   // reads the row to modify
//     }
//
// With a RowTable the dialog reads the row it modifies when it is laid out
// and writes it into that table on "确  定"; a dialog whose save does more
// overrides store().

#include "forms/row_store.h"
#include "forms/ui/field_binder.h"

#include <QDialog>

class QAction;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QToolBar;

namespace pelora::forms {

class RowDialog : public QDialog {
    Q_OBJECT
public:
    RowDialog(QWidget *parent, const char *objectName, const QString &caption, RowTarget target,
              const RowTable *table = nullptr);

    const RowTarget &target() const { return target_; }
    FieldBinder &fields() { return fields_; }
    QAction *toolButton(const QString &caption) const;

public slots:
    // 确  定: the dates and amounts are read, then the row is written and the
    // dialog closes; a refused value or a database error (told) keeps it open
    // with what was typed.
    void confirm();
    void cancel(); // 取  消

protected:
    // Labelled fields, from top to bottom.
    QLineEdit *addText(const QString &label, const QString &column);
    shell::DateBox *addDate(const QString &label, const QString &column);
    QComboBox *addList(const QString &label, const QString &column, bool editable = true);
    AmountBox *addAmount(const QString &label, const QString &column, AmountRule rule = AmountRule::Number);
    void addField(const QString &label, QWidget *field);
    // Called once every field is there: the size is fixed, the place chosen,
    // the lists filled and the row to modify read (a failure is told).
    void finishLayout();
    // Writes the row; false keeps the dialog open. By default into the table:
    // a new row of the employee or the row modified. Throws data::DbError.
    virtual bool store(data::Connection &c, const Row &values);

    // Enter confirms, Esc cancels.
    void keyPressEvent(QKeyEvent *e) override;

private:
    const RowTarget target_;
    const RowTable *table_;
    FieldBinder fields_;
    QToolBar *Toolbar1_;
    QFormLayout *form_;
};

} // namespace pelora::forms
