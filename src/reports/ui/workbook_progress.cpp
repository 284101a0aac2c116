#include "reports/ui/workbook_progress.h"

#include <QCoreApplication>

namespace pelora::reports {

WorkbookProgress::WorkbookProgress(QWidget *parent, const QString &label)
{
    dialog_ = new QProgressDialog(label, QString(), 0, 0, parent);
    dialog_->setObjectName(QStringLiteral("workbookProgress"));
    dialog_->setWindowTitle(QStringLiteral("请稍候"));
    dialog_->setCancelButton(nullptr);
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(400);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setValue(0);
}

WorkbookProgress::~WorkbookProgress()
{
    delete dialog_;
}

Progress WorkbookProgress::callback()
{
    return [this](qint64 done, qint64 total) { update(done, total); };
}

void WorkbookProgress::update(qint64 done, qint64 total)
{
    if (!dialog_)
        return;
    // Rows in the thousands fit an int; a total of 0 means not known yet.
    const int max = static_cast<int>(std::min<qint64>(total, 1 << 30));
    if (dialog_->maximum() != max)
        dialog_->setMaximum(max);
    dialog_->setValue(static_cast<int>(std::min<qint64>(max ? std::min(done, total) : 0, 1 << 30)));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace pelora::reports
