// The main of every test program: an application object (widget tests need
// one; offscreen by default), and a home and a profile in a temporary folder,
// so that no test ever touches the real settings or an installation.

#include "data/password_hash.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace pelora::test {
// The application object of the test program: a plain one, or, in programs
// of window tests, the program's own (tests/support/window_fixture.cpp), so
// that its last-resort handler is the one the tests meet.
__attribute__((weak)) std::unique_ptr<QApplication> makeApplication(int &argc, char **argv)
{
    return std::make_unique<QApplication>(argc, argv);
}
} // namespace pelora::test

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir sandbox;
    qputenv("XDG_CONFIG_HOME", (sandbox.path() + QStringLiteral("/config")).toUtf8());
    qputenv("PELORA_HOME", (sandbox.path() + QStringLiteral("/home")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", sandbox.path().toUtf8());
    qunsetenv("PELORA_TODAY");
    pelora::data::setCheapPasswordHashingForTests(true);
    const std::unique_ptr<QApplication> app = pelora::test::makeApplication(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
