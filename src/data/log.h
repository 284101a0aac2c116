#pragma once

#include <QLoggingCategory>
#include <QString>

namespace pelora::data {

// "pelora.passed-over": failures the program passes over on purpose (the
// company name at start-up, a rollback after a failed step, ...) leave a
// line here, so they can still be found. Nothing of it reaches the screen.
Q_DECLARE_LOGGING_CATEGORY(passedOver)

// Notes a failure passed over at `where` with what the system said.
void notePassedOver(const char *where, const QString &what);

// "pelora.db": the database engine's own words for each failure (they are
// English and technical); the clerk is shown the Chinese description only.
Q_DECLARE_LOGGING_CATEGORY(db)

// Notes a failure of the engine: the description the clerk is shown, the
// engine's message and its result code.
void noteEngineFailure(const QString &description, const QString &engineMessage, int engineCode);

} // namespace pelora::data
