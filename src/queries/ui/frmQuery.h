#pragma once

#include "lists/ui/list_window_base.h"

#include "data/query.h"
#include "data/result_set.h"

#include <optional>
#include <vector>

namespace pelora::queries {

// The query result window: the one list window every query family shows its
// result in (the archive query, the canned change and contract queries, the
// reminders, the training and reward queries). The caller sets
// requestingWindow (the family), queryTitle (the caption and the export's
// file name) and currentQuery (a SELECT without ordering), and opens it
// modally with showQueryResult().
//
// It answers the list tools by the family's requesting name: the column
// chooser (显示字段), find (查找) and sort (排序), and the header sort with the
// qualifications of its title. 打开档案 opens the current row's employee,
// 导出 writes the list as <title>.xls, and 打印 prints a contract-expiry list
// (or the renewal confirmation form of one employee) through its drop-down;
// other lists are exported to be printed. The status bar shows today, the
// company, the row count and the state the archive query asked for.
class frmQuery : public lists::ListWindowBase {
    Q_OBJECT
public:
    // `firstRows`: the rows of currentQuery, already read by the caller
    // (a reminder reads them to know whether there are any), shown at the
    // opening instead of reading them again.
    explicit frmQuery(QWidget *parent = nullptr, std::optional<data::ResultSet> firstRows = std::nullopt);
    ~frmQuery() override;

    data::Query listQuery() const override;
    void rerunList() override;

    // --- tool bar ------------------------------------------------------------------
    void openRecord();   // 打开档案, double click, Enter
    void showColumns();  // 显示字段
    void exportResult(); // 导出
    void print();        // 打印 (a plain button)
    void printExpiryList(); // 打印 / 打印合同到期名单
    void printRenewalForm(); // 打印 / 打印个人续签合同确认表
    void closeWindow();  // 关闭

    void done(int result) override;

protected:
    void activated() override;
    void headerSorted() override;
    data::Query windowListQuery() const override;

private:
    void showPanels();

    data::Query query_;
    QString workSession_; // the family's work session, when its list is a work table
    std::optional<data::ResultSet> firstRows_;
};

// Opens the result window modally for the query in AppContext (nothing when
// currentQuery is empty); closing it clears currentOrderBy and
// requestingWindow.
void showQueryResult(std::optional<data::ResultSet> firstRows = std::nullopt);

} // namespace pelora::queries
