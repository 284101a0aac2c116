#pragma once

#include <QString>

class QWidget;

namespace pelora::shell {

// A fixed-size dialog of the system: its object name (the window's name),
// its caption, a title bar with only the close box, not in the task bar.
void shapeFixedDialog(QWidget *window, const QString &objectName, const QString &caption);
// Fixes a window at its size hint (fixed-size windows).
void fixSize(QWidget *window);
// Centred across the screen's work area, its top a quarter of the screen
// height down (the department window and the picker).
void placeQuarterDown(QWidget *window);
// Centred on the screen's work area.
void placeCentred(QWidget *window);
// Both: a fixed-size window in the middle of the work area.
void fixSizeAndCentre(QWidget *window);
// Centred on its owner (the window active when it opens), or on the screen
// when there is none.
void placeOnOwner(QWidget *window, const QWidget *owner);

} // namespace pelora::shell
