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

// The log file of the installation, log/pelora.log in the program folder:
// every line of the pelora.* categories, of the program and of pelora-admin
// alike, with its time, level and category. It is readable only by its
// owner. When a line would take it past LogFileLimit it becomes
// pelora.log.1 (an older .1 becomes .2, and so on; LogGenerations are kept)
// and a new file begins. Passwords and keys are never written to it: what
// the categories note are descriptions and the engines' messages, which name
// no secret.
QString logFile();
inline constexpr qint64 LogFileLimit = 1024 * 1024;
inline constexpr int LogGenerations = 3;

// From now on the lines of the pelora.* categories also go to the log file of
// the program folder of the moment; the message handler installed before
// still gets every message. Calling it again changes nothing. A log that
// cannot be written (no program folder, a full disk, no right) is passed
// over: it never stops the program.
void startLogFile();

// Appends one line to `file`, turning the file over first when the line
// would take it past `limit` bytes, so that `generations` older files are
// kept beside it. Control characters of the line are replaced (a line end
// by a space, the others by "?"), so that a text of the data can neither
// forge a line of the log nor command the terminal that shows it. False when
// the line could not be written.
bool appendLogLine(const QString &file, const QString &line, qint64 limit = LogFileLimit,
                   int generations = LogGenerations);

} // namespace pelora::data
