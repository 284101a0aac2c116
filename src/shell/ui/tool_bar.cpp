/*
 * Builds a window's tool bar from button descriptions. The four shared buttons get fixed captions
 * and style icons. Each plain button's action is connected to its pressed callback. A button with
 * menu items instead gets a menu that opens on press. Buttons and menu items are later looked up
 * by their caption text, which is how callers reach them.
 */
#include "shell/ui/tool_bar.h"

#include <QAction>
#include <QHash>
#include <QIcon>
#include <QPair>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

namespace pelora::shell {

namespace {

// The style's icons, read once: a style gives each as a set of pictures it
// decodes anew every time it is asked.
QIcon standardIcon(QStyle *style, QStyle::StandardPixmap which)
{
    // A cache for the program's lifetime, keyed by style pointer and pixmap number. Each style and
    // icon pair asks the style only once.
    static QHash<QPair<const QStyle *, int>, QIcon> icons;
    const QPair<const QStyle *, int> key{style, int(which)};
    auto it = icons.find(key);
    if (it == icons.end())
        it = icons.insert(key, style->standardIcon(which));
    return *it;
}

} // namespace

ToolButton standardButton(StandardButton which, std::function<void()> pressed, bool separatorBefore)
{
    switch (which) {
    case StandardButton::DepartmentTree:
        return {u"部门树图", QStyle::SP_DirLinkIcon, std::move(pressed), separatorBefore};
    case StandardButton::Find:
        return {u"查找", QStyle::SP_FileDialogInfoView, std::move(pressed), separatorBefore};
    case StandardButton::Export:
        return {u"导出", QStyle::SP_ArrowRight, std::move(pressed), separatorBefore};
    case StandardButton::Close:
        // Close leaves the switch to the shared return below it.
        break;
    }
    return {u"关闭", QStyle::SP_DialogCloseButton, std::move(pressed), separatorBefore};
}

ToolButton standardButton(StandardButton which, std::function<void()> pressed)
{
    // Only 查找 and 关闭 get a separator before them by default.
    return standardButton(which, std::move(pressed), which == StandardButton::Find || which == StandardButton::Close);
}

ToolButton standardMenuButton(StandardButton which, std::vector<ToolMenuItem> menu, bool separatorBefore)
{
    // A drop-down button gets an empty pressed callback, since pressing it opens the menu.
    ToolButton b = standardButton(which, {}, separatorBefore);
    b.menu = std::move(menu);
    return b;
}

QToolBar *makeToolBar(QWidget *window, std::initializer_list<ToolButton> buttons)
{
    auto *bar = new QToolBar(window);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setMovable(false);
    bar->setFloatable(false);
    for (const ToolButton &b : buttons) {
        if (b.separatorBefore)
            bar->addSeparator();
        QAction *a = bar->addAction(standardIcon(window->style(), b.icon), QString::fromUtf16(b.caption));
        if (b.menu.empty()) {
            // With the window as the connection's context, the callback is disconnected when the
            // window is destroyed.
            QObject::connect(a, &QAction::triggered, window, b.pressed);
            continue;
        }
        auto *menu = new QMenu(window);
        // The menu is named "mnu" plus the button's caption.
        menu->setObjectName(QStringLiteral("mnu") + a->text());
        for (const ToolMenuItem &item : b.menu) {
            if (!item.caption) {
                menu->addSeparator();
                continue;
            }
            QAction *entry = menu->addAction(QString::fromUtf16(item.caption));
            QObject::connect(entry, &QAction::triggered, window, item.chosen);
        }
        a->setMenu(menu);
        // InstantPopup opens the menu on any press of the button instead of only on the arrow.
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a)))
            button->setPopupMode(QToolButton::InstantPopup);
    }
    return bar;
}

QAction *findToolButton(const QToolBar *bar, const QString &caption)
{
    // An exact caption match. When two buttons share a caption, the first one in the bar is
    // returned.
    for (QAction *a : bar->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

QMenu *findToolMenu(const QToolBar *bar, const QString &caption)
{
    const QAction *a = findToolButton(bar, caption);
    return a ? a->menu() : nullptr;
}

QAction *findToolMenuItem(const QToolBar *bar, const QString &button, const QString &item)
{
    if (const QMenu *menu = findToolMenu(bar, button))
        for (QAction *a : menu->actions())
            if (a->text() == item)
                return a;
    return nullptr;
}

} // namespace pelora::shell
