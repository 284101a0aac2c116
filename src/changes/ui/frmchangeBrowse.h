#pragma once

#include "lists/ui/list_window_base.h"

#include <QStringList>

namespace pelora::changes {

// The change-record browse window "员工变动记录浏览": the change journal of one
// kind or all kinds (changeKindFilter), one period (periodStart to periodEnd)
// and the department subtree clicked in the tree. From here the clerk writes
// new records (the new-employee card, transfers, leave and reinstatement,
// each after the employee picker), opens a record in the dialog of its kind
// (by its number's prefix), deletes records, finds rows, chooses the columns,
// exports and prints the list. It answers the list tools as "变动管理" and
// keeps its column choice in row 'changebrowse' of visibledTable.
//
// The window starts on the whole journal and every department code ("J");
// records without a department are listed only after a click on the root.
// A filter, period or tree click rebuilds the list without ordering, so a
// header sort lasts until then; when a dialog closes the list is read again
// as it was.
class frmchangeBrowse : public lists::ListWindowBase {
    Q_OBJECT
public:
    explicit frmchangeBrowse(QWidget *parent = nullptr);
    ~frmchangeBrowse() override;

    data::Query listQuery() const override;
    void nodeClicked(const QString &code, const QString &name, bool isRoot) override;

    // --- 浏览选项 ------------------------------------------------------------------
    void chooseKind(const QString &filter); // 新增员工 … 显示以上所有类别

    // --- tool bar ------------------------------------------------------------------
    void addNewEmployee();   // 新增 / 新员工入职
    void addTransfer();      // 新增 / 员工调动
    void addLeave();         // 新增 / 离职登记
    void addReinstatement(); // 新增 / 复职登记
    void modify();           // 修改, double click, Enter
    void deleteRecord();     // 删除

protected:
    void activated() override;
    void treeClicked() override;
    void periodChanged() override;

private:
    // Becoming active with the leave kinds read again.
    void becomeActive();
    // Widens the period so that it holds the records with an ID from
    // `firstId` to `lastId` (what a dialog just saved), or all added after
    // `lastBefore`.
    void keepInView(qint64 firstId, qint64 lastId);
    void keepAddedInView(qint64 lastBefore);
    // The list again without ordering, the panels and the rights.
    void rebuild();
    void showPanels();

    QStringList leaveKinds_;
    bool wholeCompany_ = false; // the root was clicked: no department condition
};

} // namespace pelora::changes
