#pragma once

#include "reports/print_document.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QToolButton;

namespace pelora::reports {

class PrintPreviewView;

// The archive printing window "人事档案打印": one of the fixed forms (the
// archive card, the attendance sheet or the renewal/termination confirmation
// form, by AppContext::printKind) laid out when the window opens and shown
// in the preview, with 打印 and 关闭. The caller sets printKind and what the
// form needs (selectedEmployeeNo; for the attendance sheet the current list
// query, printDepartment and attendanceDay) and opens it modally.
class frmPerson_print : public QDialog {
    Q_OBJECT
public:
    explicit frmPerson_print(QWidget *parent = nullptr);
    ~frmPerson_print() override;

    const PrintDocument &document() const { return doc_; }
    PrintPreviewView *preview() const { return vp_; }
    const QString &kind() const { return kind_; }

    void print(); // 打印

private:
    void render();
    void updatePageLabel(int page, int count);

    QString kind_;
    PrintDocument doc_;
    PrintPreviewView *vp_;
    QPushButton *command4_;
    QPushButton *command6_;
    QToolButton *previous_;
    QToolButton *next_;
    QLabel *pageLabel_;
};

// Opens the archive printing window for a form kind (sets printKind).
void openPersonPrint(const QString &kind, QWidget *parent = nullptr);

// The window commands of the other subsystems' windows that print these
// forms: the browse window's 打印档案卡片 and 出勤采集表, the result window's
// 打印个人续签合同确认表.
void registerPersonPrintCommands();

} // namespace pelora::reports
