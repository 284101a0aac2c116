#pragma once

#include "lists/ui/period_list_window.h"

namespace pelora::rewards {

// The reward/punishment window (奖惩管理): the records of the employees of
// the department clicked, their 奖惩日期 within the period. 新增 picks the
// employee first.
class frmRewardPunish : public lists::PeriodListWindow {
    Q_OBJECT
public:
    explicit frmRewardPunish(QWidget *parent = nullptr);
    ~frmRewardPunish() override;

    data::Query listQuery() const override;

    void addRecord() override;
    void modifyRecord() override;
    void deleteRecord() override;
};

void showRewardWindow();
// The main menu's reward commands.
void registerRewardCommands();

} // namespace pelora::rewards
