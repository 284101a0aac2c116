#pragma once

#include <QDate>
#include <QDialog>

class QGroupBox;
class QPushButton;

namespace pelora::shell {
class DateBox;
}

namespace pelora::lists {

// The period picker: "自" (txtStart) and "至" (txtEnd), each a date box with
// a calendar drop-down, starting at the requester's period. 确定 makes the
// two dates periodStart and periodEnd; 取消 leaves the period as it was.
class dlgSelectdate : public QDialog {
    Q_OBJECT
public:
    explicit dlgSelectdate(QWidget *parent = nullptr);

    // Sets the boxes for requestingWindow (a failure to read the journal is
    // shown, and the boxes start at the current period).
    bool load();

    shell::DateBox *startBox() const { return txtStart_; }
    shell::DateBox *endBox() const { return txtEnd_; }

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    void reject() override;

private:
    QDate rememberedStart_;
    QDate rememberedEnd_;
    QGroupBox *periodFrame_;
    shell::DateBox *txtStart_;
    shell::DateBox *txtEnd_;
    QPushButton *cmdOK_;
    QPushButton *cmdCancel_;
};

} // namespace pelora::lists
