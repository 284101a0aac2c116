#pragma once

#include "reports/workbook_error.h"
#include "shell/ui/modal.h"

#include <QPointer>
#include <QProgressDialog>
#include <QString>

namespace pelora::reports {

// The hourglass and, when the work takes long enough to be noticed, a
// progress dialog while a workbook is read or written. The workbook code
// reports through callback(); the dialog goes with this object. A flow asks
// nothing while one is alive: the dialog is window-modal and would cover the
// question, so each flow ends its progress before it asks or tells.
//
// Work that may stop halfway without leaving anything behind gets a 取消
// button (Cancel::Allowed): once it is pressed the callback throws
// WorkCancelled, which the flow catches after the progress has gone.
class WorkbookProgress {
public:
    enum class Cancel { NotAllowed, Allowed };
    WorkbookProgress(QWidget *parent, const QString &label, Cancel cancel = Cancel::NotAllowed);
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
