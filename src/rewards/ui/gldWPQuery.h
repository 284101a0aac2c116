#pragma once

#include <QDialog>

class QListWidget;

namespace pelora::shell {
class DateBox;
}

namespace pelora::rewards {

// The reward/punishment query (奖惩查询): a date range (both empty: every
// record) and the categories ticked (none: all). 查询 leaves the query in
// AppContext currentQuery; 取消返回 leaves it empty. One date alone is
// refused with "请输入日期".
class gldWPQuery : public QDialog {
    Q_OBJECT
public:
    explicit gldWPQuery(QWidget *parent = nullptr);

    // The categories and the span of the records' dates; false (told) when
    // they cannot be read.
    bool load();

    QListWidget *categories() const { return List1_; }
    shell::DateBox *startBox() const { return Text1_; }
    shell::DateBox *endBox() const { return Text4_; }

public slots:
    void run();             // 查询
    void reject() override; // 取消返回

private:
    shell::DateBox *Text1_;
    shell::DateBox *Text4_;
    QListWidget *List1_;
};

// Opens the dialog; true when a query was handed over.
bool runRewardQueryDialog();

} // namespace pelora::rewards
