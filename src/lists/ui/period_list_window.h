#pragma once

#include "lists/ui/list_window_base.h"

#include <functional>

namespace pelora::data {
class Connection;
}

namespace pelora::lists {

// A list window of dated records of the employees (training, rewards and
// punishments): the department tree, the period on the records' date and
// the tool bar 部门树图, 浏览选项 (界面字段控制, 选定时段, 显示当月记录,
// 所有时段记录), 新增, 修改, 删除, 查找, 导出, 打印, 关闭. The status bar shows
// the date, the department (the company until a node is clicked), the
// number of records and the period.
//
// It opens on the whole span of the records' dates (`alldate` of its row)
// and the subtree of the root ("J"). A derived window gives its row, its
// list query and what 新增, 修改 and 删除 do.
class PeriodListWindow : public ListWindowBase {
    Q_OBJECT
public:
    PeriodListWindow(ListWindowRow row, QWidget *parent = nullptr);

    // The row of such a window: named `window`, answering the list tools by
    // its caption, which is also its report's kind; the tree, 修改 opening
    // the current row, 导出 to `exportFile`, 新增/修改/删除 for the personnel
    // right.
    static ListWindowRow datedRecordsRow(const QString &window, const QString &caption,
                                         reports::ListExport exportFile);

    // The code whose subtree is listed: the node clicked, "J" at first.
    QString subtreeCode() const;

    // A tree click lists the node's subtree without ordering.
    void nodeClicked(const QString &code, const QString &name, bool isRoot) override;

    virtual void addRecord() = 0;    // 新增
    virtual void modifyRecord() = 0; // 修改, Enter and a double click
    virtual void deleteRecord() = 0; // 删除

protected:
    // Opening: the whole span of the dates; the derived window's constructor
    // then calls activate().
    void startOnWholeSpan();
    // After a dialog that wrote records: the whole span again, the list and
    // the row current before.
    void afterEdit();
    // 删除 of the current row after the question (stop icon, No the
    // default); `remove` deletes it. The row after it takes its place.
    void deleteCurrent(const QString &question, const std::function<void(data::Connection &)> &remove);

    void activated() override;
    void treeClicked() override;
    void periodChanged() override;

private:
    void showCountAndPeriod(const QString &periodLabel);
};

} // namespace pelora::lists
