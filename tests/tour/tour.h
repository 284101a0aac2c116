#pragma once

// The UI tour: windows opened on a seeded installation and saved as pictures
// into build/tour, for a person to look at.

#include <QString>
#include <QWidget>

namespace pelora::tour {

// Shows the window at its size (or the given one), lets it paint, and saves
// it as <build>/tour/<name>.png.
void snap(QWidget *window, const QString &name, QSize size = {});

QString tourFolder();

} // namespace pelora::tour
