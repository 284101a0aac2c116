#pragma once

#include "queries/archive_query.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolBar;

namespace pelora::queries {

// The archive query dialog "查询档案项目选择": the basic conditions
// (department with the part of its tree, state with the leave kinds, post,
// sex, an education range) and three free conditions, each a field of the
// fixed list, an operator and one value (two for 介于). 查询 leaves the
// archive query in currentQuery (archiveStatus: the state asked for) and
// closes; a value that does not fit its field is told, naming its row, and
// the dialog stays open with everything as typed. 取消返回 leaves currentQuery
// empty.
class dlgQuery : public QDialog {
    Q_OBJECT
public:
    explicit dlgQuery(QWidget *parent = nullptr);
    ~dlgQuery() override;

    // Fills the education and post lists; a failure is shown and the
    // dialog stays usable.
    void load();

    void runQuery();         // 查询
    void cancel();           // 取消返回
    void chooseDepartment(); // a click or a key in 所属部门

    // What the dialog holds now.
    ArchiveConditions conditions() const;

    QToolBar *toolBar() const { return toolBar_; }
    QComboBox *fieldBox(int row) const { return rows_[row].field; }
    QComboBox *operatorBox(int row) const { return rows_[row].op; }
    QLineEdit *valueBox(int row) const { return rows_[row].value; }
    QLineEdit *secondValueBox(int row) const { return rows_[row].second; }

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fieldChosen(int row);
    void operatorChosen(int row);
    void stateChanged();
    void showDateHint();

    QToolBar *toolBar_;
    QLineEdit *txtDepartment_;
    QString departmentCode_;
    std::array<QRadioButton *, 4> scope_{};
    QComboBox *cboState_;
    std::array<QCheckBox *, 4> leaveKinds_{};
    QComboBox *cboPost_;
    QComboBox *cboSex_;
    QComboBox *cboEducationFrom_;
    QComboBox *cboEducationTo_;
    struct Row {
        QComboBox *field = nullptr;
        QComboBox *op = nullptr;
        QLineEdit *value = nullptr;
        QLabel *with = nullptr; // 与
        QLineEdit *second = nullptr;
        QLabel *between = nullptr; // 间
    };
    std::array<Row, FreeConditionRows> rows_;
    QLabel *lblDateHint_;
};

// 人事档案查询: the dialog, then (when it left a query) the result window;
// the personnel library chosen before is put back afterwards.
void runArchiveQuery();

} // namespace pelora::queries
