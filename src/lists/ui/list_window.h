#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace pelora::shell {
class ListGrid;
}

namespace pelora::lists {

// What a list window offers the shared list tools: its grid, the columns of
// its list and a way to run its list again. A window derives from it (beside
// QWidget), names itself by its window name ("frmBrowse", "frmQuery", ...)
// and is found by the dialogs through the requesting name it answers for
// (the window table in lists/list_tools.h). The tools keep their state in
// AppContext: currentQuery, currentOrderBy, columnVisibility,
// columnSortDescending, savedPosition.
class ListWindow {
public:
    explicit ListWindow(QString windowName);
    virtual ~ListWindow();
    ListWindow(const ListWindow &) = delete;
    ListWindow &operator=(const ListWindow &) = delete;

    const QString &listWindowName() const { return windowName_; }

    // The grid that shows the list (fg; the salary window's fg1).
    virtual shell::ListGrid *listGrid() const = 0;
    // The column names of the list shown (by default the grid's).
    virtual QStringList listColumnNames() const;
    // Runs the list again and shows it. By default currentQuery followed by
    // currentOrderBy on a connection of its own; throws data::DbError.
    virtual void rerunList();

    // The window itself, for the dialogs it opens.
    QWidget *listWidget() const;

    // Hides list column i unless columnVisibility[i] is set (a column beyond
    // the array stays shown). The grid keeps the choice when it re-reads
    // its rows, and the window keeps it as its own (below).
    void GridcolunmVisible();

    // Sizes columnVisibility and columnSortDescending to the list shown (the
    // stored choice for the windows that keep one; throws data::DbError).
    // The arrays are shared by every window: a window without a stored
    // choice gets back the one it showed last (columns chosen, directions of
    // the header sort) when it is active again after a dialog or another
    // window; only its first list shows every column.
    void sizeColumnArrays();

    // A click on the header of a column: the sort toggle with the window's
    // qualifications, then the list again with its column choice. A failure
    // is not reported: the ordering before the click stays.
    void sortByHeader(int column);
    // Connects the grid's header clicks to sortByHeader.
    void connectHeaderSort();

    // The open window of a name, or the one that answers for a requesting
    // name; null when there is none.
    static ListWindow *named(const QString &windowName);
    static ListWindow *forRequester(const QString &requester);

private:
    QString windowName_;
    // The arrays as this window last applied them.
    std::vector<bool> keptVisible_;
    std::vector<bool> keptDescending_;
};

} // namespace pelora::lists
