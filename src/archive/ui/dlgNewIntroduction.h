#pragma once

#include "archive/employee_import.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace pelora::archive {

// "从Excel中导入数据": a staff list from a workbook into the archive. The
// workbook's first sheet goes into the work table extable; the panel maps
// its columns to the 33 archive columns (by header name at first); the
// checks look at the rows; the import adds or updates the employees and
// tells what it did and which rows it left out, and why.
class dlgNewIntroduction : public QDialog {
    Q_OBJECT
public:
    explicit dlgNewIntroduction(QWidget *parent = nullptr);

    QLineEdit *pathBox() const { return txtFile_; }
    QComboBox *columnChoice(int row) const { return choices_[row]; }
    QPushButton *checkButton() const { return cmdCheck_; }
    QPushButton *importButton() const { return cmdImport_; }
    QScrollArea *panel() const { return panel_; }
    ImportMapping mapping() const;

    void cmdBrowse_Click();
    void cmdOpen_Click();
    void cmdCheck_Click();
    void cmdImport_Click();

private:
    QLineEdit *txtFile_;
    QPushButton *cmdBrowse_;
    QPushButton *cmdOpen_;
    QScrollArea *panel_;
    std::vector<QComboBox *> choices_;
    QPushButton *cmdCheck_;
    QPushButton *cmdImport_;
    QPushButton *cmdExit_;
};

// Opens the import dialog modally (the browse window's 导入).
void showImportDialog();

} // namespace pelora::archive
