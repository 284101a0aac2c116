#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

namespace pelora::organisation {

// The department box of a dialog that assigns a department: a read-only box
// (txt部门) with the picker button beside it (cmdDepartment). A click on the
// box, or the button, opens the department picker; the box shows the picked
// department (AppContext pickedDepartmentName) after the picker closes and
// whenever the dialog becomes active again.
//
// keepsOnCancel tells whether the picker keeps the department chosen before
// when it is cancelled (a record being edited) or forgets it (a new one).
class DepartmentField : public QWidget {
    Q_OBJECT
public:
    explicit DepartmentField(std::function<bool()> keepsOnCancel, QWidget *parent = nullptr);

    QLineEdit *box() const { return box_; }
    QToolButton *button() const { return button_; }

    // Shows the picked department.
    void refresh();
    // Opens the picker (the box and the button do).
    void pick();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    std::function<bool()> keepsOnCancel_;
    QLineEdit *box_;
    QToolButton *button_;
    QWidget *watchedWindow_ = nullptr;
};

} // namespace pelora::organisation
