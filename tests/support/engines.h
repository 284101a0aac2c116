#pragma once

#include "data/connection.h"
#include "support/test_installation.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pelora::test {

// Tests of the connections take the engine as their parameter (the programs
// of stores and windows run whole once on each engine instead, see
// currentEngine()):
//   INSTANTIATE_TEST_SUITE_P(BothEngines, MyStoreTest, test::bothEngines(), test::engineName);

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
// a test can see a step fail halfway. `name` names the refusal. With a
// `takenColumn` the refusal is the one of a value of that column another row
// holds already (a rival workstation took the number meanwhile).
void refuseOn(data::Connection &c, const QString &name, const QString &event, const QString &table,
              const QString &takenColumn = {});
// An ORDER BY term in code-point order (the server's text columns sort by
// pinyin themselves).
QString codePointOrder(const data::Connection &c, const QString &expr);

// An ordering as the list tools write it for the file (" ORDER BY 姓名
// COLLATE pinyin desc"), in the words of the installation's engine.
QString orderingText(const QString &fileText);

// Lets the engine accept that event again.
void dropRefusal(data::Connection &c, const QString &name, const QString &table);

} // namespace pelora::test
