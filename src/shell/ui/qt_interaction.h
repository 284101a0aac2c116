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

} // namespace pelora::shell
