#pragma once

#include "lists/ui/list_window_base.h"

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
class frmBrowse : public lists::ListWindowBase {
    Q_OBJECT
public:
    explicit frmBrowse(QWidget *parent = nullptr);
    ~frmBrowse() override;

    // The list of the selected node and library.
    data::Query listQuery() const override;

    // 浏览选项: another personnel library.
    void chooseLibrary(const QString &status);
    // The list again after a 浏览选项 or 打印 item: first row current, the
    // library in the main window's caption.
    void refreshList() override;

    // --- tool bar ------------------------------------------------------------------
    void addNew();          // 新增
    void openRecord();      // 档案, double click, Enter
    void deleteEmployee();  // 删除
    void importEmployees(); // 导入
    void printCard();       // 打印 / 打印档案卡片
    void printAttendance(); // 打印 / 出勤采集表
    void printAddressList(); // 打印 / 通讯录

protected:
    void activated() override;
    void treeClicked() override;
    void headerSorted() override;
    void currentRowChanged(int row) override;
    data::Query windowListQuery() const override;

private:
    void showLibraryPanels();
};

} // namespace pelora::archive
