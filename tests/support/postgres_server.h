#pragma once

#include "data/pg_connection.h"

#include <QString>

#include <optional>

namespace pelora::test {

// A throw-away PostgreSQL server for the tests of one program: made in a
// temporary folder on first use (initdb, a password of its own, reached only
// through a socket in that folder, run as the unprivileged postgres user when
// the tests run as root), stopped and removed when the program ends. Empty,
// with the reason in `whyNot`, when no server programs are installed.
std::optional<data::ServerTarget> postgresServer(QString *whyNot = nullptr);

// A second throw-away server, started as the first but speaking Simplified
// Chinese (lc_messages zh_CN.UTF-8): its refusals and failures come in the
// words of its zh_CN catalogue. Empty, with the reason, where the machine has
// no such locale.
std::optional<data::ServerTarget> chinesePostgresServer(QString *whyNot = nullptr);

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
