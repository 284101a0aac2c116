#pragma once

#include "rewards/reward_records.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolBar;

namespace pelora::shell {
class DateBox;
}

namespace pelora::rewards {

// The reward/punishment dialog: a new record of one employee (新增奖惩记录)
// or one record changed (修改奖惩记录, `recordId` given). The category is
// one of 奖惩类别表 or typed; nothing is required.
class dlgRewardPunish : public QDialog {
    Q_OBJECT
public:
    dlgRewardPunish(const QString &employeeNo, std::optional<qint64> recordId, QWidget *parent = nullptr);

    // Reads the employee's name or the record and the categories; false
    // (told) when it cannot.
    bool load();

    QToolBar *toolBar() const { return Toolbar1_; }

public slots:
    void save(); // 新增确定 / 修改确认

private:
    QString employeeNo_;
    std::optional<qint64> recordId_;
    QToolBar *Toolbar1_;
    QLineEdit *Text1_;
    QLineEdit *Text2_;
    QComboBox *Combo1_;
    QLineEdit *Text4_;
    shell::DateBox *DTPicker1_;
    shell::DateBox *DTPicker2_;
    QPlainTextEdit *Text5_;
};

// Opens the dialog; true when the record was written.
bool showRewardDialog(const QString &employeeNo, std::optional<qint64> recordId = std::nullopt);

} // namespace pelora::rewards
