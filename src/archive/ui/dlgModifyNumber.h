#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace pelora::archive {

// 员工编号维护: gives the employee selectedEmployeeNo a new number (as typed);
// his rows in the other tables follow it. 确定 (also Enter in 新编号) with an
// empty number does nothing; a number the database refuses is told and the
// dialog stays open. Closing it empties selectedEmployeeNo.
class dlgModifyNumber : public QDialog {
    Q_OBJECT
public:
    explicit dlgModifyNumber(QWidget *parent = nullptr);

    // Shows the employee's number and name (nothing when selectedEmployeeNo
    // is empty; a failure to read is told).
    void load();

public slots:
    void cmdOK_Click();
    void reject() override; // 取消, Esc, the close box

private:
    QLineEdit *txtOld_;
    QLineEdit *txtName_;
    QLineEdit *txtNew_;
    QPushButton *cmdOK_;
    QPushButton *cmdCancel_;
};

} // namespace pelora::archive
