#pragma once

#include "organisation/departments.h"

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolBar;

namespace pelora::organisation {

class DepartmentTree;

// The department window (部门设置): the tree, where departments are added,
// deleted and renamed and moved among their siblings, and the head, phone and
// duties of the department clicked last. Those are stored when the person
// clicks another department; before clicking the company or leaving (退出,
// Esc, the close box) drops them, the window asks whether to store them
// (cancelling stays where the edits are).
class frmDepartment : public QDialog {
    Q_OBJECT
public:
    explicit frmDepartment(QWidget *parent = nullptr);

    DepartmentTree *tree() const { return departmentTree_; }
    QAction *toolButton(const QString &caption) const;
    // The department clicked last ("J" for the company); empty before the
    // first click.
    const QString &lastClickedCode() const { return lastClicked_; }

public slots:
    void addDepartment();        // 新增部门
    void killDepartment();       // 删除部门
    void renameBm();             // 部门更名
    void closeWindow();          // 退出
    void showCodeChange();       // 修改后三位代码
    void changeDepartmentCode(); // 确定
    void cancelCodeChange();     // 取消
    void reject() override;

private:
    void nodeClicked(const QString &code, const QString &name, bool isRoot);
    void showDetails(const DepartmentDetails &d);
    DepartmentDetails shownDetails() const;
    void setCodeChangeVisible(bool visible);
    // Fills the tree again and selects a node (by code).
    void refill(const QString &select);
    void forgetLastClicked();
    // The boxes differ from the stored head, phone and duties of the
    // department clicked last.
    bool detailsPending() const;
    // Asks whether to store pending edits before they are dropped: true to
    // go on (stored or dropped), false to stay (cancelled, or the store
    // failed and was told).
    bool settleDetails();

    QToolBar *toolBar_;
    DepartmentTree *departmentTree_;
    QLineEdit *txtHead_;
    QLineEdit *txtPhone_;
    QLineEdit *txtCode_;
    QPushButton *cmdChangeCode_;
    QLabel *lblNewCode_;
    QLineEdit *txtNewCode_;
    QPushButton *cmdCodeOK_;
    QPushButton *cmdCodeCancel_;
    QPlainTextEdit *txtDuties_;

    QString lastClicked_;
    // What the boxes showed when the department was read, so that an
    // unchanged department is not written back.
    DepartmentDetails shownFromStore_;
};

} // namespace pelora::organisation
