#pragma once

#include "contracts/contract_store.h"

#include <QDialog>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolBar;

namespace pelora::shell {
class DateBox;
class ListGrid;
} // namespace pelora::shell

namespace pelora::contracts {

// The contract dialog (合同新签/修改). dialogMode "新签合同" signs a new
// contract for selectedEmployeeNo, "修改" edits his contract, "续签" opens on
// his renewals with a new renewal row. The contract tab writes the contract
// and the employee's 雇用性质 together; the renewal tab writes the pending
// renewal rows together. A save that fails (a contract number another
// contract holds, a box that is no number) is told and the dialog stays open
// with everything typed.
class dlgContract : public QDialog {
    Q_OBJECT
public:
    explicit dlgContract(QWidget *parent = nullptr);
    ~dlgContract() override;

    // Reads what the mode needs; false (the clerk was told why) when the
    // dialog is not to open: a contract to sign that exists already.
    bool load();

    // --- steps ---------------------------------------------------------------------
    void contractNum();     // propose a number for the start date
    void addRenewal();      // 新增续签
    void deleteRenewal();   // 删除续签
    void save();            // 确定保存
    // The contract tab's save, by the caption: a new contract (新增合同) or
    // the employee's existing one (修改合同); false when told why not.
    bool NewContract();
    bool contractUpdate();
    // Escape and the close box: unsaved edits are asked about (saved, dropped,
    // or the dialog stays).
    void reject() override;
    void dropAndClose();    // 取消返回: nothing is saved
    void allowNumberEdit(); // the pop-up item 修改合同编号

    // --- parts (tests, the tour) -------------------------------------------------------
    QTabWidget *tabs() const { return tabs_; }
    shell::ListGrid *renewalGrid() const { return renewalGrid_; }
    shell::DateBox *renewalDatePicker() const { return cellDateBox_; }
    QToolBar *toolBar() const { return toolBar_; }
    // The box of a field by its label ("合同编号", "首签期限", ...).
    QLineEdit *box(const QString &label) const;
    shell::DateBox *startPicker() const { return startBox_; }
    shell::DateBox *endPicker() const { return endBox_; }
    QComboBox *kindBox() const { return kindBox_; }
    QPlainTextEdit *remarkBox() const { return txtRemark_; }
    // The renewal cells of a row after an edit of `column` (the grid does
    // this itself for the person's edits).
    void renewalEdited(int row, int column);

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    bool iniNew();
    bool iniRepare();
    void tabChanged(int index);
    void loadRenewals();
    void startChanged();
    void endChanged();
    void termLeft();
    void placeCellPicker(int row, int column);
    void cellPicked(const QDate &d);
    // A date typed into the box over a date cell goes into the cell; false
    // when the text is no date (the cell keeps its value).
    bool cellTyped();
    void writeCellDate(const QDate &d, bool settleNow);
    void settlePickedCell();
    bool settleRenewalEdits();
    bool saveRenewals();
    bool saveContract();
    bool writeContract(void (*write)(data::Connection &, const ContractFields &));
    QStringList shownFields() const;
    bool renewalsChanged() const;
    void enableRenewalButtons(bool on);
    void showSalaries();
    bool contractFields(ContractFields *out);
    int appendRenewalRow();

    QString mode_;
    QString employeeNo_;
    QDate born_;
    bool salariesVisible_ = false;
    data::Value probationPay_; // kept when the amounts are masked
    data::Value regularPay_;
    QDate shownStart_;
    QDate shownEnd_;
    int lastAdded_ = -1;
    int pickerRow_ = -1;
    int pickerColumn_ = -1;
    bool renewalsLoaded_ = false;
    int storedRenewals_ = 0;
    QStringList loadedFields_;         // the contract tab as read or last saved
    QString cellShown_;                // the box over a date cell, as placed
    QPersistentModelIndex pendingCell_; // a date written, its row not yet adjusted

    QToolBar *toolBar_;
    QLineEdit *txtEmployeeNo_;
    QLineEdit *txtName_;
    QLineEdit *txtHired_;
    QLineEdit *txtStatus_;
    QTabWidget *tabs_;
    QLineEdit *txtNumber_;
    QWidget *numberArea_;
    QComboBox *kindBox_;
    shell::DateBox *startBox_;
    shell::DateBox *endBox_;
    QLineEdit *txtFirstYears_;
    QLineEdit *txtProbation_;
    QLineEdit *txtProbationPay_;
    QLineEdit *txtRenewals_;
    QLineEdit *txtRegularPay_;
    QLineEdit *txtLastExpiry_;
    QLineEdit *txtTotalYears_;
    QPlainTextEdit *txtRemark_;
    shell::ListGrid *renewalGrid_;
    shell::DateBox *cellDateBox_;
};

// Opens the dialog for the mode and employee in AppContext (dialogMode,
// selectedEmployeeNo).
void showContractDialog();

} // namespace pelora::contracts
