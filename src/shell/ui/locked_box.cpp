/*
 * Locks or unlocks a line edit: read-only on or off, with its base colour switched between the
 * window colour and the application's usual one.
 */
#include "shell/ui/locked_box.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>

namespace pelora::shell {

void showLocked(QLineEdit *box, bool locked)
{
    box->setReadOnly(locked);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, locked ? p.color(QPalette::Window) : QApplication::palette(box).color(QPalette::Base));
    box->setPalette(p);
}

} // namespace pelora::shell
