// The main of every test program: an application object (widget tests need
// one; offscreen by default), and a home and a profile in a temporary folder,
// so that no test ever touches the real settings or an installation.

#include "data/password_hash.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
