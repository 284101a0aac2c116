/*
 * Times the start-up from an outside launch moment. The launch time, in nanoseconds, is read from
 * an environment variable. An application-wide event filter then waits for the first window that
 * is really exposed, prints the elapsed milliseconds to standard error, and removes and deletes
 * itself.
 */
#include "shell/ui/startup_trace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QWindow>

#include <cstdio>
#include <ctime>

namespace pelora::shell {

namespace {

qint64 realtimeNs()
{
    timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    // Seconds and nanoseconds combined into nanoseconds on the same realtime clock as the launch
    // value, so the difference divided by 1e6 gives milliseconds.
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Watches for the first exposure of a window, then lets go of itself.
class FirstExposure : public QObject {
public:
    explicit FirstExposure(qint64 launched) : QObject(QCoreApplication::instance()), launched_(launched) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only an expose event that leaves a QWindow actually exposed counts, so the same window
        // hiding again does not print.
        if (event->type() == QEvent::Expose && qobject_cast<QWindow *>(watched)
            && static_cast<QWindow *>(watched)->isExposed()) {
            std::fprintf(stderr, "pelora.startup: first window shown after %.1f ms\n",
                         static_cast<double>(realtimeNs() - launched_) / 1e6);
            std::fflush(stderr);
            QCoreApplication::instance()->removeEventFilter(this);
            // Deleted later rather than now, because the filter is still running inside its own
            // call.
            deleteLater();
        }
        return false;
    }

private:
    qint64 launched_;
};

} // namespace

void traceFirstWindowShown()
{
    bool ok = false;
    const qint64 launched = qEnvironmentVariable("PELORA_STARTUP_T0").toLongLong(&ok);
    // An unset or non-numeric variable, or no application object, installs nothing.
    if (!ok || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(new FirstExposure(launched));
}

} // namespace pelora::shell
