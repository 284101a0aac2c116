/*
 * Shows failures through say() and logs programming errors under pelora.programming before showing
 * the person one critical sentence.
 */
#include "shell/db_step.h"

#include "data/connection.h"
#include "data/data_source.h"
#include "shell/interaction.h"

#include <QLoggingCategory>

namespace pelora::shell {

Q_LOGGING_CATEGORY(programming, "pelora.programming")

void reportFailure(const data::Failure &e)
{
    say(e.description());
}

void reportDbError(const data::DbError &e)
{
    reportFailure(e);
}

void reportProgrammingError(const char *where, const char *what)
{
    qCCritical(programming, "%s: %s", where, what);
    say(QString::fromUtf16(ProgrammingErrorText), {}, Icon::Critical);
}

bool runOnConnection(const std::function<void(data::Connection &)> &step)
{
    return runDbStep([&] {
        // Opening the connection happens inside the step, so a DbError from opening is reported
        // exactly like one from the step itself.
        auto c = data::openConnection();
        step(*c);
    });
}

} // namespace pelora::shell
