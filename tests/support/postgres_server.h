#pragma once

#include "data/pg_connection.h"

#include <QString>

#include <optional>

namespace pelora::test {

// The environment variable naming the folder of the server of a whole test
// run (CTest starts it once, see tests/CMakeLists.txt).
inline constexpr char RunServerVariable[] = "PELORA_TEST_SERVER";

// A throw-away PostgreSQL server for the tests: the server of the run where
// RunServerVariable names one, else one of this program's own, made in a
// temporary folder on first use (initdb, a password of its own, reached only
// through a socket in that folder, run as the unprivileged postgres user when
// the tests run as root), stopped and removed when the program ends and, if
// the program is killed, by a watchdog started with it. Empty, with the
// reason in `whyNot`, when no server programs are installed or the run's
// server is not running.
std::optional<data::ServerTarget> postgresServer(QString *whyNot = nullptr);

// A second throw-away server, started as the first but speaking Simplified
// Chinese (lc_messages zh_CN.UTF-8): its refusals and failures come in the
// words of its zh_CN catalogue. Empty, with the reason, where the machine has
// no such locale.
std::optional<data::ServerTarget> chinesePostgresServer(QString *whyNot = nullptr);

// Starts the server of a whole run in `folder` (removing what a killed run
// left there) and leaves it running; a watchdog stops and removes it should
// the process `watched` end before stopRunServer is called. False, with the
// reason, when it did not start.
bool startRunServer(const QString &folder, qint64 watched, QString *whyNot = nullptr);
// Stops the server of a run and removes its folder.
bool stopRunServer(const QString &folder);

// A new, empty database on that server for one test (its name unique in the
// program's run).
std::optional<data::ServerTarget> freshPostgresDatabase(QString *whyNot = nullptr);

// A new database holding a new archive as a test installation starts (the
// schema and the first content, company "测试公司", administrator password
// "admin"), copied from one the program makes at its first use.
std::optional<data::ServerTarget> freshArchiveDatabase(QString *whyNot = nullptr);

// Drops a database of the test server, whoever is still connected to it.
void dropPostgresDatabase(const data::ServerTarget &t);

} // namespace pelora::test
