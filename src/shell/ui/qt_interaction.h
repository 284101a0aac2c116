#pragma once

#include "shell/interaction.h"

#include <memory>

class QFileDialog;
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

// The file dialog of a request, as chooseFile shows it: Qt's own dialog (the
// same on every desktop), every text Chinese — labels, buttons, the column
// heads, sizes in 字节/KB/MB, types and dates as yyyy-MM-dd HH:mm — in the
// detail view with columns wide enough for what they show.
std::unique_ptr<QFileDialog> makeFileDialog(const FileRequest &r, QWidget *parent);

// The width a message box needs to show its whole title in the title bar,
// beside the window's icon and its buttons (a box sizes itself to its text,
// and a short text under a long title cut the title: "入职… 改").
int messageBoxWidthForTitle(const QString &title);

// Whether the desktop has a program for the file's type; openExternally()
// fails at once, without starting anything, when it has none.
bool hasProgramFor(const QString &path);

} // namespace pelora::shell
