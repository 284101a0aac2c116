#pragma once

#include <QStyle>

#include <functional>
#include <initializer_list>
#include <vector>

class QAction;
class QMenu;
class QToolBar;
class QWidget;

namespace pelora::shell {

// One item of a drop-down button's menu; a null caption is a separator.
struct ToolMenuItem {
    const char16_t *caption;
    std::function<void()> chosen;
};

// One captioned button of a window's tool bar (Toolbar1). Buttons are told
// apart by their captions. A button with menu items is a drop-down button:
// pressing it opens its menu (its own `pressed` stays unused then).
struct ToolButton {
    const char16_t *caption;
    QStyle::StandardPixmap icon;
    std::function<void()> pressed;
    bool separatorBefore = false;
    std::vector<ToolMenuItem> menu = {};
};

// The buttons list windows share, each with its caption and icon everywhere
// alike: 部门树图, 查找, 导出 and 关闭.
enum class StandardButton { DepartmentTree, Find, Export, Close };
// One of them, pressed or with a drop-down menu. 查找 and 关闭 start a group
// of their own (a separator before them) unless told otherwise.
ToolButton standardButton(StandardButton which, std::function<void()> pressed);
ToolButton standardButton(StandardButton which, std::function<void()> pressed, bool separatorBefore);
ToolButton standardMenuButton(StandardButton which, std::vector<ToolMenuItem> menu, bool separatorBefore = false);

// The tool bar of a window: text beside icon, fixed in place.
QToolBar *makeToolBar(QWidget *window, std::initializer_list<ToolButton> buttons);
// The button with the caption; null when there is none.
QAction *findToolButton(const QToolBar *bar, const QString &caption);
// The menu of the drop-down button with the caption; null when there is none.
QMenu *findToolMenu(const QToolBar *bar, const QString &caption);
// The item of a drop-down button's menu; null when there is none.
QAction *findToolMenuItem(const QToolBar *bar, const QString &button, const QString &item);

} // namespace pelora::shell
