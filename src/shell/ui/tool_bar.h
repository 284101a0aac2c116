#pragma once

#include <QStyle>

#include <functional>
#include <initializer_list>

class QAction;
class QToolBar;
class QWidget;

namespace pelora::shell {

// One captioned button of a window's tool bar (Toolbar1). Buttons are told
// apart by their captions.
struct ToolButton {
    const char16_t *caption;
    QStyle::StandardPixmap icon;
    std::function<void()> pressed;
    bool separatorBefore = false;
};

// The tool bar of a window: text beside icon, fixed in place.
QToolBar *makeToolBar(QWidget *window, std::initializer_list<ToolButton> buttons);
// The button with the caption; null when there is none.
QAction *findToolButton(const QToolBar *bar, const QString &caption);

} // namespace pelora::shell
