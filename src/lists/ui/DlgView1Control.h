#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace pelora::lists {

// The column chooser: one check box per column of the requesting window's
// list (List1, laid out in four columns), ticked for the columns shown.
// 确定 shows exactly the ticked columns in that window and, for the windows
// that keep their choice, stores it.
class DlgView1Control : public QDialog {
    Q_OBJECT
public:
    explicit DlgView1Control(QWidget *parent = nullptr);

    // Lists the columns for requestingWindow. False when they could not be
    // read (the failure has been shown).
    bool load();

    QListWidget *list() const { return columnList_; }
    bool isTicked(int item) const;
    void setTicked(int item, bool on);

public slots:
    void cmdAll_Click();
    void cmdNone_Click();
    void cmdCancel_Click();
    void cmdOK_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void toggle(QListWidgetItem *item);
    void layOutColumns();

    QString requester_;
    QLabel *hintLabel_;
    QListWidget *columnList_;
    QPushButton *cmdAll_;
    QPushButton *cmdNone_;
    QPushButton *cmdCancel_;
    QPushButton *cmdOK_;
};

} // namespace pelora::lists
