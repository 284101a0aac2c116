#pragma once

#include "lists/ui/list_window.h"
#include "reports/excel_export.h"
#include "shell/ui/tool_bar.h"

#include "data/query.h"

#include <QDialog>
#include <QString>

#include <array>
#include <initializer_list>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QSplitter;
class QStatusBar;
class QToolBar;

namespace pelora::organisation {
class DepartmentTree;
}

namespace pelora::lists {

// Who may press a tool-bar button: a user holding any of the rights.
struct ButtonRight {
    QString caption;
    std::vector<int> anyOf;
};

// What tells one list window from another, besides its list query and its
// own buttons.
struct ListWindowRow {
    QString window;    // object name and list-window name ("frmBrowse")
    QString requester; // the name it answers the list tools by ("人事管理")
    QString caption;   // window title
    bool departmentTree = false; // the department tree beside the grid, with a splitter
    // The button that opens the current row (Enter and a double click).
    QString openButton;
    std::optional<reports::ListExport> exportFile; // 导出
    QString reportKind;                            // printKind of 打印窗口信息
    std::vector<ButtonRight> rights;
    // Stretch of the five status panels.
    std::array<int, 5> panelStretch = {0, 3, 1, 1, 2};
};

// The frame every list window is built on: the tool bar (Toolbar1), the
// department tree (TreeView1) and the grid (fg) side by side in a splitter,
// the status bar (StatusBar1) with five sunken panels (Panel1..Panel5). It
// sorts by a header click, opens the current row on Enter and a double
// click, deletes on the Delete key in the grid (through the 删除 button, so
// only when that is enabled), gives Insert to 新增 and Ctrl+F to 查找, shows
// the hourglass while the list is read, and becomes active again (the list
// again, the column choice, the row current before, the rights) after each
// window it opens has closed.
//
// A window derives from it with its row, its tool bar (the buttons are told
// apart by caption) and its list query, and calls activate() at the end of
// its constructor:
//
//     frmX::frmX(QWidget *parent)
//         : ListWindowBase(xRow(), {{u"修改", QStyle::SP_FileIcon, [this] { modify(); }}, ...}, parent)
//     {
//         activate();
//     }
//     data::Query frmX::listQuery() const { return xListQuery(departmentCode()); }
class ListWindowBase : public QDialog, public ListWindow {
    Q_OBJECT
public:
    ListWindowBase(ListWindowRow row, std::initializer_list<shell::ToolButton> toolBar, QWidget *parent = nullptr);
    ~ListWindowBase() override;

    const ListWindowRow &row() const { return row_; }

    // --- ListWindow ------------------------------------------------------------
    shell::ListGrid *listGrid() const override { return fg_; }
    // listQuery() becomes currentQuery and is run in currentOrderBy. Throws
    // data::DbError.
    void rerunList() override;

    // The window's list for what it shows now (department, period, library).
    virtual data::Query listQuery() const = 0;

    // --- parts ----------------------------------------------------------------
    // Null without a department tree.
    organisation::DepartmentTree *tree() const { return departmentTree_; }
    QSplitter *splitter() const { return splitter_; }
    QToolBar *toolBar() const { return toolBar_; }
    // The tool-bar button with the caption; a missing one is a fault of the
    // window (std::logic_error naming the caption).
    QAction *action(const QString &caption) const;
    QAction *action(const char16_t *caption) const { return action(QString::fromUtf16(caption)); }
    // Status-bar panel 1 to 5.
    QString panelText(int panel) const;
    void setPanel(int panel, const QString &text);
    // The department code of the node whose rows are listed; empty for all.
    const QString &departmentCode() const { return departmentCode_; }
    const QString &nodeName() const { return nodeName_; }

    // --- steps ----------------------------------------------------------------
    // Becoming active: the list again, the stored column choice, the panels
    // (activated()), the row current before, the rights on the tool bar.
    void activate();
    // A click on a tree node (the root: everything).
    virtual void nodeClicked(const QString &code, const QString &name, bool isRoot);
    // The list again after a list tool or a print; by default only the list.
    virtual void refreshList();

    // --- shared buttons ------------------------------------------------------------
    void toggleTree();      // 部门树图
    void chooseColumns();   // 界面字段控制
    void findRow();         // 查找
    void sortList();        // 排序
    void exportList();      // 导出
    void printWindowList(); // 打印窗口信息
    // The period items of 浏览选项 (the period is periodStart to periodEnd):
    // the period picker, the current month, and the whole span of the dates
    // of the window's `alldate` table; each then calls periodChanged().
    void choosePeriod();     // 选定时段
    void showCurrentMonth(); // 显示当月记录
    void showWholeSpan();    // 所有时段记录

protected:
    // Hooks, all empty by default.
    virtual void activated() {}           // after the list was read on activation
    virtual void treeClicked() {}         // after a tree click re-read the list
    virtual void headerSorted() {}        // after a header click
    virtual void currentRowChanged(int) {}
    // After a period item: by default the list again without ordering, as
    // on becoming active.
    virtual void periodChanged();
    // The query 打印窗口信息 prints; by default the list.
    virtual data::Query windowListQuery() const { return listQuery(); }

    // Runs the list with the hourglass, reporting a failure (false then).
    bool runListReporting();
    // The text of a column of the current row; empty without one.
    QString currentCell(const char16_t *column) const;
    // Opens a window from this one; when it has closed, this one becomes
    // active again. The window stays on screen under the window it opens:
    // hiding a modal window would end it.
    template <typename F>
    void openThenActivate(F &&open)
    {
        open();
        activate();
    }
    void setNodeName(const QString &name) { nodeName_ = name; }

private:
    void applyRights();

    ListWindowRow row_;
    QToolBar *toolBar_;
    QSplitter *splitter_ = nullptr;
    organisation::DepartmentTree *departmentTree_ = nullptr;
    shell::ListGrid *fg_;
    QStatusBar *statusBar_;
    std::array<QLabel *, 5> panels_{};
    QString departmentCode_;
    QString nodeName_;
};

} // namespace pelora::lists
