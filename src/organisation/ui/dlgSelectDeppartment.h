#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QPushButton;

namespace pelora::organisation {

class DepartmentTree;

// The department picker (选择部门). A click on a node is the pick
// (pickedDepartmentCode and pickedDepartmentName, "J" and companyName for the
// company); "选择" keeps it, "取消" (also Esc and the close box) empties both,
// except while a change record is being edited (changeDialogMode "修改"),
// which keeps the department it had. The requestingWindow found at opening is
// restored when the picker closes.
class dlgSelectDeppartment : public QDialog {
    Q_OBJECT
public:
    explicit dlgSelectDeppartment(QWidget *parent = nullptr);
    ~dlgSelectDeppartment() override;

    DepartmentTree *tree() const { return departmentTree_; }

public slots:
    void choose(); // 选择
    void reject() override; // 取消

protected:
    void done(int result) override;

private:
    void nodeClicked(const QString &code, const QString &name);
    void restoreRequestingWindow();

    DepartmentTree *departmentTree_;
    QPushButton *cmdSelect_;
    QPushButton *cmdCancel_;
    QString requestingBefore_;
    QString codeBefore_; // the pick the picker found when it opened
    QString nameBefore_;
    bool restored_ = false;
};

// The department the picker returns ("J" and the company's name for the
// company).
struct PickedDepartment {
    QString code;
    QString name;
};
// Shows the picker modally: the department picked when the person pressed
// "选择" (or double-clicked a node), nothing otherwise. pickedDepartmentCode
// and pickedDepartmentName hold the pick too.
std::optional<PickedDepartment> pickDepartment();
// The same for a query dialog that keeps the pick itself: the shared fields
// are empty before the picker opens and again after it closed.
std::optional<PickedDepartment> pickDepartmentForQuery();

} // namespace pelora::organisation
