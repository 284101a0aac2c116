#pragma once

#include "forms/ui/option_dialog.h"

#include <array>

class QCheckBox;
class QLineEdit;

namespace pelora::queries {

// The reminder options "系统提醒选项": for the birthday, contract-end and
// probation-end reminders the days ahead and whether each runs when the
// program starts. Opening reads the three switches from the settings again;
// 确定 stores days and switches (AppContext and settings), 取消返回 changes
// nothing.
class dlgAlarm : public forms::OptionDialog {
    Q_OBJECT
public:
    explicit dlgAlarm(QWidget *parent = nullptr);
    ~dlgAlarm() override;

    void load();
    void confirm() override; // 确定

    // Row 0 birthday, 1 contract, 2 probation.
    QLineEdit *daysBox(int row) const { return days_[row]; }
    QCheckBox *switchBox(int row) const { return switches_[row]; }

private:
    std::array<QLineEdit *, 3> days_{};
    std::array<QCheckBox *, 3> switches_{};
};

} // namespace pelora::queries
