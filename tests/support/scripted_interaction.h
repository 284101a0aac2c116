#pragma once

#include "shell/interaction.h"

#include <QStringList>
#include <QWidget>

#include <cstddef>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace pelora::test {

// The boxes a scripted interaction recorded, in order. Reading their number
// or going through them counts as having looked at every box recorded so
// far; reading one box (by index, the first, the last) as a look at that box.
class MessageLog {
public:
    std::size_t size() const { return look().size(); }
    bool empty() const { return look().empty(); }
    const shell::Message &operator[](std::size_t i) const { return lookAt(i); }
    const shell::Message &front() const { return lookAt(0); }
    const shell::Message &back() const { return lookAt(items_.empty() ? 0 : items_.size() - 1); }
    std::vector<shell::Message>::const_iterator begin() const { return look().begin(); }
    std::vector<shell::Message>::const_iterator end() const { return look().end(); }

private:
    friend class ScriptedInteraction;
    const std::vector<shell::Message> &look() const;
    const shell::Message &lookAt(std::size_t i) const;
    std::vector<shell::Message> items_;
    mutable std::vector<bool> seen_;
};

// The interaction seam for tests: records every message, input box and file
// dialog, and answers from a script. A message with only an OK button is
// answered OK when nothing is scripted; any other prompt that the script
// does not expect fails the test. Installed while the object lives.
//
// It is strict about what went wrong: a box that may tell of an error (an
// OK box with a warning or critical icon, or without an icon — the
// database's failures come without one) must be looked at by the test, by
// reading `messages` or `messageTexts()`, or announced with `expectBox`.
// A box nobody looked at fails the test with its text when the test ends
// (`verify()`, run by the window fixture's TearDown and at the latest when
// the object goes), also when `clear()` dropped it. Information boxes and
// questions answered from the script need no look.
class ScriptedInteraction : public shell::Interaction {
public:
    ScriptedInteraction();
    ~ScriptedInteraction() override;

    void answer(shell::Answer a) { answers_.push_back(a); }
    // An answer, or std::nullopt for a cancelled box or dialog.
    void answerInput(const std::optional<QString> &text) { inputAnswers_.push_back({text.has_value(), text.value_or(QString())}); }
    void answerFile(const std::optional<QString> &path) { fileAnswers_.push_back({path.has_value(), path.value_or(QString())}); }
    void failOpening() { openSucceeds_ = false; }
    // The test expects a box with this text (each call one box, in any
    // order with the others); a box it announced needs no further look, and
    // one that never came fails the test.
    void expectBox(const QString &text) { expectedBoxes_ << text; }
    void expectBox(const char16_t *text) { expectBox(QString::fromUtf16(text)); }

    shell::Answer message(const shell::Message &m) override;
    std::optional<QString> input(const shell::InputRequest &r) override;
    std::optional<QString> chooseFile(const shell::FileRequest &r) override;
    bool openExternally(const QString &path) override;
    void beep() override { ++beeps; }

    // What was shown, in order.
    MessageLog messages;
    std::vector<shell::InputRequest> inputs;
    std::vector<shell::FileRequest> files;
    QStringList opened;
    int beeps = 0;

    QStringList messageTexts() const;
    // Every box so far without counting as a look (for fixtures that check
    // something of every box).
    const std::vector<shell::Message> &recordedMessages() const { return messages.items_; }
    // Forgets what was recorded (boxes nobody looked at are still told at
    // the end).
    void clear();
    // Fails the test for each box nobody looked at and each announced box
    // that never came; then starts over.
    void verify();

private:
    void keepUnseen();

    std::deque<shell::Answer> answers_;
    struct Scripted {
        bool given; // false: cancelled
        QString text;
    };
    std::deque<Scripted> inputAnswers_;
    std::deque<Scripted> fileAnswers_;
    bool openSucceeds_ = true;
    QStringList expectedBoxes_;
    QStringList unseen_; // texts of boxes cleared before anybody looked
};

// Scripts the modal windows a test opens: each expected window (by object
// name or class name) is handed to its script instead of running its own
// event loop; the script's return value is the window's result. A window
// that is not expected fails the test. Installed while the object lives;
// expectations left unused fail the test too.
class ModalScript {
public:
    using Script = std::function<int(QWidget *window)>;
    ModalScript();
    ~ModalScript();
    void expect(const QString &name, Script script);
    QStringList opened;

private:
    struct Expectation {
        QString name;
        Script script;
    };
    std::deque<Expectation> expected_;
};

} // namespace pelora::test
