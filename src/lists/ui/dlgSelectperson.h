#pragma once

#include "lists/list_tools.h"

#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QPushButton;
class QStringListModel;

namespace pelora::lists {

// The employee picker: the employees the operation in dialogMode may be
// applied to, as "员工编号      姓名" sorted (List1). Typing a number or a
// name (Text1, shown in upper case) selects the first entry containing it;
// a click copies the entry's number into the box. Enter or a double click
// is 确定: selectedEmployeeNo and selectedEmployeeName receive the selected
// employee, both empty when none is selected or the dialog is cancelled.
class dlgSelectperson : public QDialog {
    Q_OBJECT
public:
    explicit dlgSelectperson(QWidget *parent = nullptr);

    // Lists the employees for dialogMode (an empty list is told).
    void load();

    // The entry selected; -1 when none.
    int selectedEntry() const;
    void selectEntry(int entry);
    const std::vector<PickerEntry> &entries() const { return entries_; }

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    void reject() override;

private:
    void typed(const QString &text);
    void entryClicked(const QModelIndex &index);

    std::vector<PickerEntry> entries_;
    QLineEdit *typedBox_;
    QListView *employeeList_;
    QStringListModel *model_;
    QPushButton *cmdOK_;
    QPushButton *cmdCancel_;
};

} // namespace pelora::lists
