#pragma once

#include <QPushButton>
#include <QString>
#include <QToolButton>

namespace pelora::reports {

// The buttons of the preview windows: a command (打印, 关闭 …) that Enter
// does not press by itself, and a flat page-turning arrow with its tip.
inline QPushButton *commandButton(const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

inline QToolButton *navButton(const QString &name, const QString &caption, const QString &tip)
{
    auto *b = new QToolButton;
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

} // namespace pelora::reports
