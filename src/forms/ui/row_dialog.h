#pragma once

// The frame of a dialog that edits one row of an employee's list: a
// fixed-size dialog centred on its owner with a tool bar of its buttons (by
// default "确  定" / "取  消") and its fields made by its FieldBinder, in a
// column of labelled fields or placed on a grid.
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
// and writes it into that table on its save button; a dialog whose save does
// more overrides store() (and check() for what it refuses before, stored()
// for what it tells after).
//
// A dialog with other buttons describes them:
//
//     RowDialog(parent, "dlgY", u"…"_qs, row, nullptr,
//               {.buttons = {{u"新增确定", QStyle::SP_DialogSaveButton, ButtonRole::Save},
//                            {u"取消返回", QStyle::SP_DialogCancelButton, ButtonRole::Cancel}}})

#include "forms/row_store.h"
#include "forms/ui/field_binder.h"

#include <QDialog>
#include <QMargins>
#include <QStyle>

#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QFormLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QToolBar;
class QVBoxLayout;

namespace pelora::forms {

// What a button of the dialog's tool bar does: the save (the values are read
// and stored, then the dialog closes), the cancel (the dialog closes, no date
// box is checked on the way) or the dialog's own action.
enum class ButtonRole { Save, Cancel, Custom };

struct DialogButton {
    const char16_t *caption;
    QStyle::StandardPixmap icon;
    ButtonRole role;
    std::function<void()> pressed = {}; // a Custom button's action
};

// "确  定" (save) and "取  消" (cancel).
std::vector<DialogButton> standardButtons();

// The buttons and the spacing of the dialog's frame around its tool bar and fields.
struct DialogFrame {
    std::vector<DialogButton> buttons = standardButtons();
    QMargins margins{6, 4, 6, 6};
    int spacing = 4;
};

// The frame of a dialog with its own save caption and "取消返回".
DialogFrame saveAndReturnFrame(const char16_t *save, QStyle::StandardPixmap icon, QMargins margins, int spacing);

class RowDialog : public QDialog {
    Q_OBJECT
public:
    RowDialog(QWidget *parent, const char *objectName, const QString &caption, RowTarget target,
              const RowTable *table = nullptr, DialogFrame frame = {});

    const RowTarget &target() const { return target_; }
    FieldBinder &fields() { return fields_; }
    QAction *toolButton(const QString &caption) const;
    QToolBar *toolBar() const { return toolBar_; }

public slots:
    // The save button: the dates and amounts are read, the dialog's own checks
    // run, then the row is written and the dialog closes; a refused value or a
    // database error (told) keeps it open with what was typed.
    void confirm();
    void cancel(); // the cancel button

protected:
    // Labelled fields, from top to bottom.
    QLineEdit *addText(const QString &label, const QString &column);
    shell::DateBox *addDate(const QString &label, const QString &column);
    QComboBox *addList(const QString &label, const QString &column, bool editable = true);
    AmountBox *addAmount(const QString &label, const QString &column, AmountRule rule = AmountRule::Number);
    void addField(const QString &label, QWidget *field);
    // The column of labelled fields (made on first use), for a dialog that
    // adds its rows itself or sets its spacing.
    QFormLayout *form();
    // Fields on a grid (made on first use, below what is there already): the
    // label, as the field's buddy, at (row, column), right-aligned, the field
    // beside it over `span` columns.
    QGridLayout *grid();
    QLabel *place(const QString &label, QWidget *field, int row, int column, int span = 1);
    // A widget or layout of the dialog's own below what is there already.
    QVBoxLayout *body() { return layout_; }
    // Called once every field is there: the size is fixed, the place chosen,
    // the lists filled and the row to modify read (a failure is told).
    void finishLayout();
    // Writes the row; false keeps the dialog open. By default into the table:
    // a new row of the employee or the row modified. Throws data::DbError.
    virtual bool store(data::Connection &c, const Row &values);
    // Before anything is written: false (told, a field focused) refuses the save.
    virtual bool check(const Row &values);
    // After the row was written, before the dialog closes.
    virtual void stored() {}

    // Enter saves (not in a list of the dialog, nor without a save button), Esc cancels.
    void keyPressEvent(QKeyEvent *e) override;

private:
    const RowTarget target_;
    const RowTable *table_;
    FieldBinder fields_;
    QToolBar *toolBar_;
    QVBoxLayout *layout_;
    QFormLayout *form_ = nullptr;
    QGridLayout *grid_ = nullptr;
    bool hasSave_ = false;
};

} // namespace pelora::forms
