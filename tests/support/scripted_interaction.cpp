/*
 * Implements the test doubles for the shell's interaction seam and for its modal windows.
 * ScriptedInteraction installs itself when constructed, records each message, input box, file
 * dialog and opened path, and answers from first-in-first-out queues. Each recorded message gets a
 * seen flag in MessageLog, and reading the log sets those flags. keepUnseen carries the texts of
 * boxes nobody looked at across clear(), and verify() reports them together with announced boxes
 * that never came. ModalScript hands each modal window to the next expected script, in order.
 */
#include "support/scripted_interaction.h"

#include "shell/ui/modal.h"

#include <QDialog>

#include <gtest/gtest.h>

namespace pelora::test {

using shell::Answer;
using shell::Buttons;

ScriptedInteraction::ScriptedInteraction()
{
    shell::setInteraction(this);
}

ScriptedInteraction::~ScriptedInteraction()
{
    // The seam is removed first, so nothing reaches this object while it reports. Boxes nobody
    // looked at, announced boxes that never came, and unused scripted answers each fail the test.
    shell::setInteraction(nullptr);
    verify();
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " scripted answers were never asked for";
    EXPECT_TRUE(inputAnswers_.empty()) << "scripted input answers were never asked for";
    EXPECT_TRUE(fileAnswers_.empty()) << "scripted file answers were never asked for";
}

const std::vector<shell::Message> &MessageLog::look() const
{
    // assign marks every box recorded so far as seen, including boxes added since the last look.
    seen_.assign(items_.size(), true);
    return items_;
}

const shell::Message &MessageLog::lookAt(std::size_t i) const
{
    // at() throws for a bad index before seen_ is touched. back() on an empty log also ends up
    // here with index 0 and throws.
    const shell::Message &m = items_.at(i);
    seen_[i] = true;
    return m;
}

Answer ScriptedInteraction::message(const shell::Message &m)
{
    // A box that needs a look: one that may tell of an error, not answered
    // from the script and not announced.
    bool needsLook = m.buttons == Buttons::Ok && m.icon != shell::Icon::Information && answers_.empty();
    // An announcement is consumed only by a box that would otherwise need a look, one matching
    // entry per box. An information box, or a box answered from the script, leaves its
    // announcement in place.
    if (needsLook && expectedBoxes_.removeOne(m.text))
        needsLook = false;
    messages.items_.push_back(m);
    messages.seen_.push_back(!needsLook);
    // The next message of any kind takes the next scripted answer, OK-only boxes included.
    if (!answers_.empty()) {
        const Answer a = answers_.front();
        answers_.pop_front();
        return a;
    }
    if (m.buttons == Buttons::Ok)
        return Answer::Ok;
    // An unscripted question fails the test but still gets the declining answer its buttons offer,
    // so the code under test can go on.
    ADD_FAILURE() << "unexpected question: " << m.text.toStdString();
    switch (m.buttons) {
    case Buttons::YesNo: return Answer::No;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    default: return Answer::Cancel;
    }
}

std::optional<QString> ScriptedInteraction::input(const shell::InputRequest &r)
{
    inputs.push_back(r);
    // An unscripted input box fails the test and is treated as cancelled.
    if (inputAnswers_.empty()) {
        ADD_FAILURE() << "unexpected input box: " << r.prompt.toStdString();
        return std::nullopt;
    }
    const Scripted a = inputAnswers_.front();
    inputAnswers_.pop_front();
    // An entry queued with given false is replayed as std::nullopt, the same as a cancelled box.
    return a.given ? std::optional<QString>(a.text) : std::nullopt;
}

std::optional<QString> ScriptedInteraction::chooseFile(const shell::FileRequest &r)
{
    files.push_back(r);
    if (fileAnswers_.empty()) {
        ADD_FAILURE() << "unexpected file dialog: " << r.title.toStdString();
        return std::nullopt;
    }
    const Scripted a = fileAnswers_.front();
    fileAnswers_.pop_front();
    return a.given ? std::optional<QString>(a.text) : std::nullopt;
}

bool ScriptedInteraction::openExternally(const QString &path)
{
    opened << path;
    return openSucceeds_;
}

QStringList ScriptedInteraction::messageTexts() const
{
    QStringList out;
    // This loop goes through the log's begin and end, so calling messageTexts counts as a look at
    // every box.
    for (const auto &m : messages)
        out << m.text;
    return out;
}

void ScriptedInteraction::keepUnseen()
{
    for (std::size_t i = 0; i < messages.items_.size(); ++i)
        if (!messages.seen_[i])
            unseen_ << messages.items_[i].text;
}

void ScriptedInteraction::clear()
{
    // The texts of boxes nobody looked at are saved before the log is dropped, so verify still
    // reports them.
    keepUnseen();
    messages.items_.clear();
    messages.seen_.clear();
    inputs.clear();
    files.clear();
    opened.clear();
    beeps = 0;
}

void ScriptedInteraction::verify()
{
    keepUnseen();
    for (const QString &text : unseen_)
        ADD_FAILURE() << "a box the test never looked at: " << text.toStdString();
    for (const QString &text : expectedBoxes_)
        ADD_FAILURE() << "an expected box never came: " << text.toStdString();
    unseen_.clear();
    expectedBoxes_.clear();
    // After reporting, every remaining box counts as seen, so a later verify or the destructor
    // does not report the same boxes again.
    messages.seen_.assign(messages.items_.size(), true);
}

ModalScript::ModalScript()
{
    shell::setModalHook([this](QWidget *w) {
        const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                       : w->objectName();
        opened << name;
        // Expectations are matched strictly in order. A mismatched window is rejected, and the
        // expectation at the front is not consumed.
        if (expected_.empty() || expected_.front().name != name) {
            ADD_FAILURE() << "unexpected window: " << name.toStdString();
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            return static_cast<int>(QDialog::Rejected);
        }
        // The script is moved out and popped before it runs, so any window it opens meets the next
        // expectation.
        Script s = std::move(expected_.front().script);
        expected_.pop_front();
        return s(w);
    });
}

ModalScript::~ModalScript()
{
    // An empty hook uninstalls the script before leftover expectations are reported.
    shell::setModalHook({});
    for (const auto &e : expected_)
        ADD_FAILURE() << "expected window never opened: " << e.name.toStdString();
}

void ModalScript::expect(const QString &name, Script script)
{
    expected_.push_back({name, std::move(script)});
}

} // namespace pelora::test
