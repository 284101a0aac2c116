/*
 * Checks the shell's command registry. A name that is neither a menu item nor a window command is
 * refused alike by registering, running and querying. A menu item runs only a handler registered
 * for it. A window command without a handler tells the user so once, through the scripted
 * interaction, and runs silently once it has one. The fixture clears every registration after each
 * test.
 */
#include "shell/commands.h"
#include "support/scripted_interaction.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace pelora::shell;

namespace {

class Commands : public ::testing::Test {
protected:
    void TearDown() override { clearCommands(); }
    pelora::test::ScriptedInteraction ui;
};

TEST_F(Commands, OnlyMenuItemsAndWindowCommandsAreKnown)
{
    const QString unknown = QStringLiteral("mnuNoSuchItem");
    EXPECT_THROW(registerCommand(unknown, [] {}), std::invalid_argument);
    EXPECT_THROW(runCommand(unknown), std::invalid_argument);
    EXPECT_THROW(hasCommand(unknown), std::invalid_argument);

    int ran = 0;
    registerCommand(QStringLiteral("mnuBrowse"), [&] { ++ran; });
    EXPECT_TRUE(runCommand(QStringLiteral("mnuBrowse")));
    EXPECT_FALSE(runCommand(QStringLiteral("mnuPersonAdd"))) << "a menu item without its window does nothing";
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Commands, AWindowCommandWithoutItsWindowSaysSo)
{
    const QString import = QString::fromUtf16(ImportEmployeesCommand);
    runWindowCommand(import);
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("导入：尚未提供。")});

    int ran = 0;
    registerCommand(import, [&] { ++ran; });
    runWindowCommand(import);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(ui.messageTexts().size(), 1);

    // runWindowCommand takes only window commands, so a menu item's name is refused here even
    // though registerCommand accepts it.
    EXPECT_THROW(runWindowCommand(QStringLiteral("mnuBrowse")), std::invalid_argument);
}

} // namespace
