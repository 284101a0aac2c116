#include "shell/ui/modal.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>

namespace pelora::shell {

namespace {

ModalHook &hook()
{
    static ModalHook h;
    return h;
}

std::function<void()> &closedListener()
{
    static std::function<void()> l;
    return l;
}

// Ends a local event loop when the watched window is hidden (a close the
// window accepted hides it) or goes away. A close the window refuses (pending
// edits kept on the user's word) leaves it open and the loop running.
class CloseWatcher : public QObject {
public:
    CloseWatcher(QWidget *w, QEventLoop *loop) : loop_(loop) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Hide)
            loop_->quit();
        return false;
    }

private:
    QEventLoop *loop_;
};

int runWindow(QWidget *window)
{
    if (hook())
        return hook()(window);
    if (auto *dialog = qobject_cast<QDialog *>(window))
        return dialog->exec();
    QEventLoop loop;
    CloseWatcher watcher(window, &loop);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    loop.exec(QEventLoop::DialogExec);
    return 0;
}


} // namespace

int runModal(QWidget *window)
{
    const int result = runWindow(window);
    notifyWindowClosed();
    return result;
}

void setWindowClosedListener(std::function<void()> listener)
{
    closedListener() = std::move(listener);
}

void notifyWindowClosed()
{
    if (closedListener())
        closedListener()();
}

void setModalHook(ModalHook h)
{
    hook() = std::move(h);
}

BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}

QWidget *mainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == u"MDIForm1")
            return w;
    return nullptr;
}

MainWindowHourglass::MainWindowHourglass() : main_(mainWindow())
{
    if (main_)
        main_->setCursor(Qt::WaitCursor);
}

MainWindowHourglass::~MainWindowHourglass()
{
    // The main window may have gone while the other window was open.
    if (main_ && mainWindow() == main_)
        main_->unsetCursor();
}

} // namespace pelora::shell
