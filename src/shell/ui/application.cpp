/*
 * Wraps every event delivery in a try block, so an exception from any handler is reported through
 * reportFailure or reportProgrammingError.
 */
#include "shell/ui/application.h"

#include "data/failure.h"
#include "shell/db_step.h"

#include <exception>

namespace pelora::shell {

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const data::Failure &e) {
        reportFailure(e);
    } catch (const std::exception &e) {
        reportProgrammingError("an event's handler", e.what());
    } catch (...) {
        reportProgrammingError("an event's handler", "an exception of no known type");
    }
    // Reached only after one of the handlers above has run.
    return false;
}

} // namespace pelora::shell
