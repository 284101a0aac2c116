#pragma once

#include <QDialog>

#include <array>

class QComboBox;
class QPushButton;

namespace pelora::lists {

// The sort dialog: four choose-only lists of the requester's columns
// (Combo1 to Combo4, "第一序列" to "第四序列"); the first starts on the first
// column, the others empty. 确定 sets currentOrderBy to the chosen columns in
// list order, ascending.
class dlgOrderby : public QDialog {
    Q_OBJECT
public:
    explicit dlgOrderby(QWidget *parent = nullptr);

    // Fills the lists for requestingWindow. False when the columns could not
    // be read (the failure has been shown).
    bool load();

    QComboBox *sequence(int i) const { return combos_[i]; }

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    QString requester_;
    std::array<QComboBox *, 4> combos_{};
    QPushButton *cmdOK_;
    QPushButton *cmdCancel_;
};

} // namespace pelora::lists
