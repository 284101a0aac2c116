#pragma once

#include "archive/person_record.h"

#include <QDialog>

#include <optional>

class QAction;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolBar;

namespace pelora::shell {
class ListGrid;
}

namespace pelora::archive {

class RecordBasicPage;

// The employee record window (员工档案资料) for selectedEmployeeNo: the
// basic information with the salary row and the contract summary, the
// résumé, and the lists of family members, work history, change records,
// training records and rewards and punishments. The basic information and
// the résumé are edited in place and saved with "保存记录" (right 人事修改权);
// family members and work history through their dialogs.
//
// Edits stay pending until they are saved or discarded; leaving a tab or
// closing the window with pending edits asks whether to save them
// (AskUpdate). Salary fields show "*" for each character to users without
// the salary or browse right.
class frmPersonDetail : public QDialog {
    Q_OBJECT
public:
    // The tabs by their numbers (not their order on the strip).
    enum Tab { Basic = 1, Family, WorkHistory, Changes, Training, Rewards, Resume };

    explicit frmPersonDetail(QWidget *parent = nullptr);
    ~frmPersonDetail() override;

    int currentTab() const { return tab_; }
    // Switches to a tab as a click on it does; false when the person chose
    // to stay (pending edits kept).
    bool showTab(int tab);
    bool isChanged() const { return changed_; }
    bool hasRecord() const { return record_.has_value(); }

    QAction *toolButton(const QString &caption) const;
    shell::ListGrid *grid() const { return fg_; }

    // Asks whether to save pending edits (users with 人事修改权); users
    // without it have them discarded. True to go on (saved or discarded),
    // false to stay (cancelled, or the save failed).
    bool AskUpdate();

public slots:
    void saveRecord();  // 保存记录
    void cancelEdit();  // 取消编辑
    void printRecord(); // 打印
    void closeWindow(); // 关闭窗口
    // Closing (关闭窗口, Esc, the close box): pending edits are asked about
    // first; cancelling keeps the window open.
    void reject() override;
    void addRow();     // 新  增
    void modifyRow();  // 修  改
    void deleteRow();  // 删  除

private:
    void tabClicked(int index);
    void loadTab();
    void loadRecord();
    void markChanged();

    // Writes the pending edits of the current tab; false (told) on failure.
    bool writePending();
    PersonList listOfTab() const;
    bool listTabEditable() const { return tab_ == Family || tab_ == WorkHistory; }
    // The family and work-history rows are added, changed and deleted by
    // users who may save the record (人事修改权).
    bool mayEditList() const;
    void rerunList();
    // The row dialog of the tab for a new row (none) or the row with the id.
    void openRowDialog(std::optional<qint64> rowId);

    QString employeeNo_;
    std::optional<PersonRecord> record_;
    int tab_ = Basic;
    bool changed_ = false;
    bool loading_ = false;
    bool opened_ = false;
    bool switching_ = false; // the strip is set back after a refused switch

    QToolBar *toolBar_;
    QTabBar *tabs_;
    QStackedWidget *pages_;
    RecordBasicPage *basicPage_;
    QPlainTextEdit *txtResume_;
    QWidget *listPage_;
    shell::ListGrid *fg_;
    QPushButton *cmdAdd_;
    QPushButton *cmdModify_;
    QPushButton *cmdDelete_;
};

} // namespace pelora::archive
