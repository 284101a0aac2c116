#pragma once

#include "shell/ui/list_grid.h"

#include <QDialog>
#include <QPersistentModelIndex>

class QAction;
class QToolBar;

namespace pelora::shell {

// The grid of the user administration: it keeps an edit of the password
// column open while the text left there would leave the user without a
// password ("密码不能为空").
class UserListGrid : public ListGrid {
    Q_OBJECT
public:
    explicit UserListGrid(QWidget *parent = nullptr);
    // Whether the edit in progress may end with its present text; shows the
    // message when not.
    bool passwordEditMayEnd();

protected:
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    bool refuses(QWidget *editor) const;
    void keepInEdit(QWidget *editor);
    QPersistentModelIndex editing_; // the cell of the editor that is open
    bool telling_ = false;          // the message is on the screen
    bool justRefused_ = false;      // until the events of that refusal are through
};

// The user administration: every user but the administrator with his
// password and rights, edited in the grid and stored in one step.
class frmUser1 : public QDialog {
    Q_OBJECT
public:
    explicit frmUser1(QWidget *parent = nullptr);

    // Reads the list of users (the opening of the window).
    void load();

    UserListGrid *grid() const { return fg_; }
    // The tool bar button with the caption.
    QAction *toolButton(const QString &caption) const;

public slots:
    void addUser();    // 添加用户
    void deleteUser(); // 删除用户
    void saveEdits();  // 保存编辑
    void undoEdit();   // 撤销编辑
    void closeWindow(); // 关闭窗口

private:
    void readList();
    void cellEdited(int row, int column);
    // Whether the name and password cells start editing when they become current.
    void setEditsOnEntry(bool on);
    QToolBar *toolBar_;
    UserListGrid *fg_;
};

} // namespace pelora::shell
