#pragma once

#include "archive/ui/list_window.h"

#include <QDialog>

class QAction;
class QLabel;
class QSplitter;
class QStatusBar;
class QToolBar;

namespace pelora::organisation {
class DepartmentTree;
}

namespace pelora::archive {

// The employee browse window "员工浏览": the employees of one personnel
// library (archiveStatus), of the whole company or of the department subtree
// clicked in the tree (TreeView1), in the grid fg. From here the clerk opens
// records, adds and deletes employees, finds and sorts rows, chooses the
// columns, exports and prints the list. It answers the list tools as
// "人事管理" and keeps its column choice in row 'personbrowse' of
// visibledTable.
//
// The window reads its list again each time it becomes active: after it is
// loaded and whenever a window it opened has closed.
class frmBrowse : public QDialog, public ListWindow {
    Q_OBJECT
public:
    explicit frmBrowse(QWidget *parent = nullptr);
    ~frmBrowse() override;

    // --- ListWindow ------------------------------------------------------------
    shell::ListGrid *listGrid() const override { return fg_; }
    // The list of the selected node and library, in currentOrderBy; this
    // becomes currentQuery. Throws data::DbError.
    void rerunList() override;

    // --- parts ----------------------------------------------------------------
    organisation::DepartmentTree *tree() const { return TreeView1_; }
    QToolBar *toolBar() const { return Toolbar1_; }
    QSplitter *splitter() const { return splitter_; }
    // Status-bar panel 1 to 5.
    QString panelText(int panel) const;
    // The department code of the node whose employees are listed; empty for
    // the whole library.
    const QString &departmentCode() const { return departmentCode_; }

    // --- steps ----------------------------------------------------------------
    // Becoming active: the list again, the stored column choice, the status
    // bar, the row current before, the rights on the tool bar.
    void activate();
    // A click on a tree node (the root: the whole library).
    void nodeClicked(const QString &code, const QString &name, bool isRoot);
    // 浏览选项: another personnel library.
    void chooseLibrary(const QString &status);
    // The list again after a 浏览选项 or 打印 item: first row current, the
    // library in the main window's caption.
    void refreshList();

    // --- tool bar ------------------------------------------------------------------
    void toggleTree();      // 部门树图
    void chooseColumns();   // 界面字段控制
    void addNew();          // 新增
    void openRecord();      // 档案, double click, Enter
    void deleteEmployee();  // 删除
    void findRow();         // 查找
    void sortList();        // 排序
    void importEmployees(); // 导入
    void exportList();      // 导出
    void printCard();       // 打印 / 打印档案卡片
    void printWindowList(); // 打印 / 打印窗口信息
    void printAttendance(); // 打印 / 出勤采集表
    void printAddressList(); // 打印 / 通讯录

private:
    void applyRights();
    void setPanel(int panel, const QString &text);
    void showLibraryPanels();
    void rowChanged(int row);
    QString currentCell(const char16_t *column) const;
    // Runs the list, reporting a failure (false then).
    bool runListReporting();
    // Opens a window from this one; when it has closed, this one becomes
    // active again.
    template <typename F>
    void openThenActivate(F &&open);

    QToolBar *Toolbar1_;
    QSplitter *splitter_;
    organisation::DepartmentTree *TreeView1_;
    shell::ListGrid *fg_;
    QStatusBar *StatusBar1_;
    QLabel *panels_[5];
    QString departmentCode_;
    QString nodeName_;
};

} // namespace pelora::archive
