#pragma once

#include "forms/ui/row_dialog.h"
#include "rewards/reward_records.h"

#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace pelora::shell {
class DateBox;
}

namespace pelora::rewards {

// The reward/punishment dialog: a new record of one employee (新增奖惩记录)
// or one record changed (修改奖惩记录, `recordId` given). The category is
// one of 奖惩类别表 or typed; nothing is required.
class dlgRewardPunish : public forms::RowDialog {
    Q_OBJECT
public:
    dlgRewardPunish(const QString &employeeNo, std::optional<qint64> recordId, QWidget *parent = nullptr);

    // Reads the employee's name or the record and the categories; false
    // (told) when it cannot.
    bool load();

public slots:
    void save() { confirm(); } // 新增确定 / 修改确认

protected:
    bool check(const forms::Row &values) override;
    bool store(data::Connection &c, const forms::Row &values) override;
    void stored() override;

private:
    QString employeeNo_;
    std::optional<qint64> recordId_;
    QLineEdit *employeeNoBox_;
    QLineEdit *nameBox_;
    QComboBox *categoryBox_;
    QLineEdit *proposerBox_;
    shell::DateBox *eventDateBox_;
    shell::DateBox *rewardDateBox_;
    QPlainTextEdit *descriptionBox_;
};

// Opens the dialog; true when the record was written.
bool showRewardDialog(const QString &employeeNo, std::optional<qint64> recordId = std::nullopt);

} // namespace pelora::rewards
