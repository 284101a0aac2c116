#pragma once

#include "data/schema.h"

#include <QDialog>

class QAction;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QToolBar;

namespace pelora::shell {
class ListGrid;
}

namespace pelora::organisation {

// The code-table editor (基本代码设置): the nine code tables in a list, the
// rows of the chosen one in an editable grid. Edits, new rows and deletions
// stay pending until "保存编辑" writes them all or "撤销编辑" drops them;
// showing another table or closing the window asks first. A new row is given
// the next code, so that typing the value is enough.
class DlgBaseSet : public QDialog {
    Q_OBJECT
public:
    // Opens on the table named in codeTableName (the first table when that
    // names none of them).
    explicit DlgBaseSet(QWidget *parent = nullptr);

    QListWidget *tableList() const { return tableList_; }
    shell::ListGrid *grid() const { return fg_; }
    QAction *toolButton(const QString &caption) const;
    // The table shown in the grid.
    const QString &currentTable() const { return table_.table; }

    // Shows another table (as a click in the list does). When the grid holds
    // changes not yet saved, asks whether to save them first; false when the
    // table shown stays (the person cancelled, or the save failed).
    bool chooseTable(const QString &table);

public slots:
    void addRecord();    // 添加记录
    void deleteRecord(); // 删除记录
    void saveEdits();    // 保存编辑
    void undoEdits();    // 撤销编辑
    void closeWindow();  // 关闭窗口
    // Closing (关闭窗口, Esc, the close box) asks about changes not yet
    // saved; cancelling keeps the window open.
    void reject() override;

private:
    // Reads the rows of the table (pending changes are dropped); the row with
    // the given code becomes current when there is one.
    bool readTable(const QString &currentCode = {});
    bool save();
    // Ends the edit in progress and asks whether to save pending changes:
    // true to go on (saved or dropped), false to stay (cancelled, a value
    // refused, or the save failed).
    bool settlePending();
    void markSelected(QListWidgetItem *chosen);
    void listRowChanged(int row);

    QToolBar *toolBar_;
    QListWidget *tableList_;
    QLabel *tableTitle_;
    shell::ListGrid *fg_;
    data::CodeTableDef table_;
    bool switching_ = false;
};

} // namespace pelora::organisation
