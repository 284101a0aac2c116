#pragma once

// The UI tour: windows opened on a seeded installation and saved as pictures
// into build/tour, for a person to look at.

#include "support/window_fixture.h"

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace pelora::tour {

// Shows the window at its size (or the given one), lets it paint, and saves
// it as <build>/tour/<name>.png.
void snap(QWidget *window, const QString &name, QSize size = {});

QString tourFolder();

// The tour's day, also data::today() while a tour runs.
inline const QDate kTourDay{2026, 12, 16};

// What the program sets up at start for every window: fonts, Qt's Chinese
// texts and the program's style.
void installLook();

// The tour's installation: the demo company seeded with `employees` people
// as of the tour's day, its name and contact details stored and in
// AppContext, fonts installed; the printer is what the platform says.
class DemoTour : public test::WindowTest {
protected:
    explicit DemoTour(int employees = 300) : WindowTest(kTourDay, std::nullopt), employees_(employees) {}
    void SetUp() override;

private:
    int employees_;
};

} // namespace pelora::tour
