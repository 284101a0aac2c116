#pragma once

#include "shell/interaction.h"

class QWidget;

namespace pelora::shell {

// The seam as the person sees it: Qt message boxes, input boxes and file
// dialogs over the active window.
class QtInteraction : public Interaction {
public:
    Answer message(const Message &m) override;
    std::optional<QString> input(const InputRequest &r) override;
    std::optional<QString> chooseFile(const FileRequest &r) override;
    bool openExternally(const QString &path) override;
    void beep() override;
};

// Whether the desktop has a program for the file's type; openExternally()
// fails at once, without starting anything, when it has none.
bool hasProgramFor(const QString &path);

} // namespace pelora::shell
