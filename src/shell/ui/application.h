#pragma once

#include <QApplication>

namespace pelora::shell {

// The program's application object. An exception that leaves an event's
// handler (a slot, an event function) would end the program; the last-resort
// handler here catches it instead: a Failure is told by its description, any
// other exception is a programming error, written to the log and told as one
// Chinese sentence (reportProgrammingError). The event counts as not handled
// and the program goes on.
class Application : public QApplication {
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace pelora::shell
