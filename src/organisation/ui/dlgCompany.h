#pragma once

#include <QDialog>

class QAction;
class QLineEdit;
class QToolBar;

namespace pelora::organisation {

// The company information (公司名称): name, telephone and address of the
// root row of 部门表. "确定" stores them and makes the name the text of every
// department tree's root from then on; "取消返回" leaves without storing.
class dlgCompany : public QDialog {
    Q_OBJECT
public:
    explicit dlgCompany(QWidget *parent = nullptr);

    QAction *toolButton(const QString &caption) const;

public slots:
    void confirm(); // 确定
    void cancel();  // 取消返回

private:
    QToolBar *toolBar_;
    QLineEdit *txtName_;
    QLineEdit *txtPhone_;
    QLineEdit *txtAddress_;
};

} // namespace pelora::organisation
