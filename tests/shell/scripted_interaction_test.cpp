// The strict scripted interaction of the tests: a box that may tell of an
// error must be looked at, or the test fails with its text.

#include "shell/interaction.h"
#include "support/scripted_interaction.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

using namespace pelora;
using shell::Answer;
using shell::Icon;
using test::ScriptedInteraction;

namespace {

// Each case runs its script against a fresh ScriptedInteraction and names the one failure the end
// of that interaction must raise, or none.
TEST(StrictInteraction, ABoxThatMayTellOfAnErrorMustBeLookedAt)
{
    const struct {
        const char *what;
        std::function<void(ScriptedInteraction &)> script;
        const char *failure; // nullptr: the test passes
    } cases[] = {
        {"a box without icon, unread", [](ScriptedInteraction &) { shell::say(QStringLiteral("写入失败")); },
         "never looked at: 写入失败"},
        {"a warning, unread", [](ScriptedInteraction &) { shell::say(QStringLiteral("警告"), {}, Icon::Warning); },
         "never looked at: 警告"},
        {"a critical box, unread",
         [](ScriptedInteraction &) { shell::say(QStringLiteral("严重"), {}, Icon::Critical); },
         "never looked at: 严重"},
        {"an information box, unread",
         [](ScriptedInteraction &) { shell::say(QStringLiteral("完成"), {}, Icon::Information); }, nullptr},
        {"a question answered from the script",
         [](ScriptedInteraction &ui) {
             // The answer is queued before the question is asked, and the question takes it from
             // the script.
             ui.answer(Answer::Yes);
             shell::askYesNo(QStringLiteral("删除吗？"));
         },
         nullptr},
        {"the texts read",
         [](ScriptedInteraction &ui) {
             shell::say(QStringLiteral("甲"));
             shell::say(QStringLiteral("乙"));
             // Reading all the texts counts as looking at every box recorded so far.
             EXPECT_EQ(ui.messageTexts().size(), 2);
         },
         nullptr},
        {"the number read",
         [](ScriptedInteraction &ui) {
             shell::say(QStringLiteral("甲"));
             // Even asking whether there are any boxes counts as looking at them.
             EXPECT_FALSE(ui.messages.empty());
         },
         nullptr},
        {"one box of two read",
         [](ScriptedInteraction &ui) {
             shell::say(QStringLiteral("甲"));
             shell::say(QStringLiteral("乙"));
             // Reading one box by index marks only that box.
             EXPECT_EQ(ui.messages[0].text, QStringLiteral("甲"));
         },
         "never looked at: 乙"},
        {"a box read, then another",
         [](ScriptedInteraction &ui) {
             shell::say(QStringLiteral("甲"));
             EXPECT_EQ(ui.messages.size(), 1u);
             // Looking counts only for the boxes already there; this later box stays unread.
             shell::say(QStringLiteral("乙"));
         },
         "never looked at: 乙"},
        {"a box cleared unread",
         [](ScriptedInteraction &ui) {
             shell::say(QStringLiteral("甲"));
             // Clearing unread boxes does not count as looking at them.
             ui.clear();
             EXPECT_TRUE(ui.messages.empty());
         },
         "never looked at: 甲"},
        {"an announced box",
         [](ScriptedInteraction &ui) {
             // An announced box is matched by its text and counts as looked at, whatever its icon.
             ui.expectBox(u"甲");
             shell::say(QStringLiteral("甲"), {}, Icon::Warning);
         },
         nullptr},
        {"an announced box that never came",
         [](ScriptedInteraction &ui) {
             ui.expectBox(u"甲");
             shell::say(QStringLiteral("乙"));
             // Reading a different box does not fulfil the announcement.
             EXPECT_EQ(ui.messages.back().text, QStringLiteral("乙"));
         },
         "expected box never came: 甲"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        if (k.failure) {
            // The script runs in its own block, so the ScriptedInteraction ends and reports inside
            // the macro. The macro then requires exactly one non-fatal failure that contains the
            // given text.
            EXPECT_NONFATAL_FAILURE(
                {
                    ScriptedInteraction ui;
                    k.script(ui);
                },
                k.failure);
        } else {
            // Here, any failure the interaction reports fails this test directly.
            ScriptedInteraction ui;
            k.script(ui);
        }
    }
}

// Once told, a box is not told again: verify() starts over.
TEST(StrictInteraction, VerifyTellsEachBoxOnce)
{
    ScriptedInteraction ui;
    shell::say(QStringLiteral("甲"));
    // verify reports the unread box and keeps it recorded, yet the end of ui raises no second
    // failure for it.
    EXPECT_NONFATAL_FAILURE(ui.verify(), "never looked at: 甲");
    EXPECT_EQ(ui.recordedMessages().size(), 1u);
}

} // namespace
