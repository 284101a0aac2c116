#include "shell/ui/tool_bar.h"

#include <QAction>
#include <QToolBar>
#include <QWidget>

namespace pelora::shell {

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
        QAction *a = bar->addAction(window->style()->standardIcon(b.icon), QString::fromUtf16(b.caption));
        QObject::connect(a, &QAction::triggered, window, b.pressed);
    }
    return bar;
}

QAction *findToolButton(const QToolBar *bar, const QString &caption)
{
    for (QAction *a : bar->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

} // namespace pelora::shell
