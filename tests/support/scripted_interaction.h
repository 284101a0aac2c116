#pragma once

#include "shell/interaction.h"

#include <QStringList>
#include <QWidget>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace pelora::test {

// The interaction seam for tests: records every message, input box and file
// dialog, and answers from a script. A message with only an OK button is
// answered OK when nothing is scripted; any other prompt that the script
// does not expect fails the test. Installed while the object lives.
class ScriptedInteraction : public shell::Interaction {
public:
    ScriptedInteraction();
    ~ScriptedInteraction() override;

    void answer(shell::Answer a) { answers_.push_back(a); }
    // An answer, or std::nullopt for a cancelled box or dialog.
    void answerInput(const std::optional<QString> &text) { inputAnswers_.push_back({text.has_value(), text.value_or(QString())}); }
    void answerFile(const std::optional<QString> &path) { fileAnswers_.push_back({path.has_value(), path.value_or(QString())}); }
    void failOpening() { openSucceeds_ = false; }

    shell::Answer message(const shell::Message &m) override;
    std::optional<QString> input(const shell::InputRequest &r) override;
    std::optional<QString> chooseFile(const shell::FileRequest &r) override;
    bool openExternally(const QString &path) override;
    void beep() override { ++beeps; }

    // What was shown, in order.
    std::vector<shell::Message> messages;
    std::vector<shell::InputRequest> inputs;
    std::vector<shell::FileRequest> files;
    QStringList opened;
    int beeps = 0;

    QStringList messageTexts() const;
    void clear();

private:
    std::deque<shell::Answer> answers_;
    struct Scripted {
        bool given; // false: cancelled
        QString text;
    };
    std::deque<Scripted> inputAnswers_;
    std::deque<Scripted> fileAnswers_;
    bool openSucceeds_ = true;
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
