#pragma once

#include <QDialog>

class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace pelora::shell {

// "设定备份路径": the folder backups go to (Data/BackupAddress), typed or
// chosen in the tree of the computer's folders.
class dlgDirector : public QDialog {
    Q_OBJECT
public:
    explicit dlgDirector(QWidget *parent = nullptr);

    QLineEdit *pathBox() const { return txtPath_; }
    QTreeView *folderTree() const { return folderTree_; }

    void cmdOK_Click();
    void cmdDefault_Click();
    // The folder of the tree's current item into the path box.
    void folderChosen();

private:
    QLineEdit *txtPath_;
    QTreeView *folderTree_;
    QFileSystemModel *folders_;
    QPushButton *cmdOK_;
    QPushButton *cmdCancel_;
    QPushButton *cmdDefault_;
};

} // namespace pelora::shell
