#pragma once

// The frame of a query or option dialog: a fixed-size dialog centred on its
// owner, the tool bar Toolbar1 with 确定 (or 查询) and 取消返回, and under it
// a panel of labelled rows. Enter runs 确定/查询, Esc is 取消返回.
//
// A dialog on the frame is its rows and its confirm():
//
//     dlgX::dlgX(const XOptions &options, QWidget *parent)
//         : OptionDialog(parent, "dlgX", u"…选项"_s, OptionDialog::Confirm)
//     {
//         addRow(u"员工姓名"_s, nameBox_);   // the label is the box's buddy
//         finishLayout();
//     }
//
// Options come in as arguments; the dialog gives its choice back as a typed
// result, and the command that opened it hands it on (AppContext).

#include "data/query.h"

#include <QDialog>
#include <QMargins>

#include <optional>

class QFormLayout;
class QKeyEvent;
class QLayout;
class QToolBar;

namespace pelora::forms {

// A query handed over to the result window: the requesting name (its
// family), its title, its ordering and the query itself.
struct QueryChoice {
    QString requester;
    QString title;
    QString orderBy;
    data::Query query;
};

// Hands the choice over through AppContext, where the result window reads it.
void handOver(const QueryChoice &choice);

class OptionDialog : public QDialog {
    Q_OBJECT
public:
    // Options: 确定 takes the options over. Query: 确定 hands a query over.
    // Search: the same with 查询.
    enum Kind { Options, Query, Search };

    OptionDialog(QWidget *parent, const char *objectName, const QString &caption, Kind kind);

    QToolBar *toolBar() const { return Toolbar1_; }
    // The query a query dialog handed over; nothing before 确定/查询 or
    // after 取消返回.
    const std::optional<QueryChoice> &chosenQuery() const { return chosen_; }

public slots:
    // 确定/查询: reads the options; a refused value is told and keeps the
    // dialog open, otherwise it is accepted.
    virtual void confirm() = 0;
    // 取消返回 (and Esc, the close box): a query dialog hands nothing over.
    void reject() override;

protected:
    // The panel under the tool bar, parent of the rows' widgets.
    QWidget *panel() const { return panel_; }
    QFormLayout *form() const { return form_; }
    // A row: the label (the field's buddy) and its field.
    void addRow(const QString &label, QWidget *field);
    void addRow(const QString &label, QLayout *field);
    void addRow(QWidget *label, QLayout *field);
    // A row across both columns.
    void addRow(QWidget *wide);
    // The panel's margins (16, 10, 16, 16 unless set).
    void setPanelMargins(const QMargins &margins);
    // Called once every row is there: the size is fixed and the place chosen.
    void finishLayout();
    // A query dialog's choice: kept, handed over and the dialog accepted.
    void acceptQuery(QueryChoice choice);

    void keyPressEvent(QKeyEvent *e) override;

private:
    const Kind kind_;
    std::optional<QueryChoice> chosen_;
    QToolBar *Toolbar1_;
    QWidget *panel_;
    QFormLayout *form_;
};

} // namespace pelora::forms
