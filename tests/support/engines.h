#pragma once

#include "data/connection.h"
#include "support/test_installation.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pelora::test {

// The two engines the stores run on: the encrypted database file and a
// PostgreSQL server. Tests of stores take the engine as their parameter:
//   INSTANTIATE_TEST_SUITE_P(BothEngines, MyStoreTest, test::bothEngines(), test::engineName);
enum class Engine { File, Server };

inline auto bothEngines()
{
    return ::testing::Values(Engine::File, Engine::Server);
}
std::string engineName(const ::testing::TestParamInfo<Engine> &info);

// A connection to the archive of one test: the installation's database file,
// or a new database on the throw-away server holding a new archive (the
// schema and the first content, as an installation starts) with the
// installation put into the server mode on it. Null, with the test failed,
// when no server could be started.
std::unique_ptr<data::Connection> archiveConnection(Engine engine, const TestInstallation &inst);

// Makes the engine refuse an event on a table ("INSERT", "UPDATE OF 列"), so
// a test can see a step fail halfway. `name` names the refusal.
void refuseOn(data::Connection &c, const QString &name, const QString &event, const QString &table);

} // namespace pelora::test
