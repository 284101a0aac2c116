#pragma once

#include "forms/ui/option_dialog.h"
#include "lists/list_tools.h"

class QListWidget;

namespace pelora::shell {
class DateBox;
}

namespace pelora::rewards {

// The reward/punishment query (奖惩查询): a date range (both empty: every
// record, over the span of the records' dates) and the categories ticked
// (none: all). 查询 hands the query over; 取消返回 hands nothing over. One
// date alone is refused with "请输入日期".
class gldWPQuery : public forms::OptionDialog {
    Q_OBJECT
public:
    explicit gldWPQuery(QWidget *parent = nullptr);

    // The categories and the span of the records' dates; false (told) when
    // they cannot be read.
    bool load();

    QListWidget *categories() const { return categoryList_; }
    shell::DateBox *startBox() const { return startBox_; }
    shell::DateBox *endBox() const { return endBox_; }
    // The span of the records' dates (today where there are none).
    const lists::Period &span() const { return span_; }

public slots:
    void run(); // 查询
    void confirm() override { run(); }

private:
    lists::Period span_;
    shell::DateBox *startBox_;
    shell::DateBox *endBox_;
    QListWidget *categoryList_;
};

// Opens the dialog; the query handed over, or nothing.
std::optional<forms::QueryChoice> runRewardQueryDialog();

} // namespace pelora::rewards
