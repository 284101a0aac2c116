#pragma once

#include "lists/list_tools.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pelora::lists {

// The find dialog: the text (Text1), the column it is looked for in
// (Combo1, editable, "所有列" or a column of the requester's list) and
// "完全匹配" (Check1). 确定 searches the target window's list from its first
// row, 下一个 from the row after the current one; the row found becomes the
// target's current row and savedPosition.
class dlgSSearch : public QDialog {
    Q_OBJECT
public:
    explicit dlgSSearch(QWidget *parent = nullptr);

    // Offers the columns for requestingWindow. False when they could not be
    // read (the failure has been shown).
    bool load();

    FindOptions options() const;

public slots:
    void cmdOK_Click();
    void cmdNext_Click();
    void cmdClose_Click();

private:
    void search(int from);
    void setNextEnabled(bool on);

    QString requester_;
    QLabel *hintLabel_;
    QLineEdit *findTextBox_;
    QComboBox *columnBox_;
    QCheckBox *wholeMatchBox_;
    QPushButton *cmdOK_;
    QPushButton *cmdNext_;
    QPushButton *cmdClose_;
};

} // namespace pelora::lists
