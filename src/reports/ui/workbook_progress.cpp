#include "reports/ui/workbook_progress.h"

#include <QCoreApplication>
#include <QPushButton>

namespace pelora::reports {

WorkbookProgress::WorkbookProgress(QWidget *parent, const QString &label, Cancel cancel)
{
    dialog_ = new QProgressDialog(label, QString(), 0, 0, parent);
    dialog_->setObjectName(QStringLiteral("workbookProgress"));
    dialog_->setWindowTitle(QStringLiteral("请稍候"));
    if (cancel == Cancel::Allowed) {
        auto *button = new QPushButton(QStringLiteral("取消"), dialog_);
        button->setObjectName(QStringLiteral("cancel"));
        dialog_->setCancelButton(button);
    } else {
        dialog_->setCancelButton(nullptr);
    }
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
    // With a 取消 button the person's clicks are taken (the dialog is
    // window-modal, so they reach nothing else); without one none is.
    QCoreApplication::processEvents(dialog_->findChild<QPushButton *>(QStringLiteral("cancel"))
                                        ? QEventLoop::AllEvents
                                        : QEventLoop::ExcludeUserInputEvents);
    if (dialog_ && dialog_->wasCanceled())
        throw WorkCancelled{};
}

} // namespace pelora::reports
