#pragma once

#include "reports/workbook_error.h"
#include "shell/ui/modal.h"

#include <QPointer>
#include <QProgressDialog>
#include <QString>

namespace pelora::reports {

// The hourglass and, when the work takes long enough to be noticed, a
// progress dialog while a workbook is read or written. The workbook code
// reports through callback(); the dialog goes with this object.
class WorkbookProgress {
public:
    WorkbookProgress(QWidget *parent, const QString &label);
    ~WorkbookProgress();
    WorkbookProgress(const WorkbookProgress &) = delete;
    WorkbookProgress &operator=(const WorkbookProgress &) = delete;

    Progress callback();
    // The dialog, once shown (tests).
    QProgressDialog *dialog() const { return dialog_; }

private:
    void update(qint64 done, qint64 total);
    shell::BusyCursor busy_;
    QPointer<QProgressDialog> dialog_;
};

} // namespace pelora::reports
