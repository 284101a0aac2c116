#pragma once

// The UI tour: windows opened on a seeded installation and saved as pictures
// into build/tour, for a person to look at.

#include "support/scripted_interaction.h"
#include "support/test_installation.h"

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace pelora::tour {

// Shows the window at its size (or the given one), lets it paint, and saves
// it as <build>/tour/<name>.png.
void snap(QWidget *window, const QString &name, QSize size = {});

QString tourFolder();

// What the program sets up at start for every window: fonts, Qt's Chinese
// texts and the program's style.
void installLook();

// The tour's installation: the demo company seeded with `employees` people
// as of the tour's day (2026-12-16, also data::today() while it runs), its
// name and contact details stored and in AppContext, fonts installed.
class DemoTour : public ::testing::Test {
protected:
    explicit DemoTour(int employees = 300) : employees_(employees) {}
    void SetUp() override;
    void TearDown() override;

    test::TestInstallation inst;
    test::ScriptedInteraction ui;

private:
    int employees_;
};

} // namespace pelora::tour
