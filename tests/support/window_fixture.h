#pragma once

// The fixture of window tests: a fresh installation, the strict scripted
// interaction, and the program's shared state put back to a known start
// before each test and after it — the shared record (AppContext) empty,
// today fixed, and the printer seam answering "no printer" (printing goes
// to a PDF file chosen through the scripted file dialog) unless the test
// says otherwise.
//
//     class MyWindow : public test::WindowTest {
//     protected:
//         MyWindow() : WindowTest(QDate(2005, 4, 2)) {}
//         void SetUp() override
//         {
//             WindowTest::SetUp();
//             EmployeeRow("000001").name(u"张三").insert(inst);
//         }
//     };

#include "support/row_builders.h"
#include "support/scripted_interaction.h"
#include "support/test_installation.h"

#include <QDate>

#include <gtest/gtest.h>

#include <optional>

namespace pelora::test {

// The day window tests run on unless they choose another.
inline const QDate kTestToday{2005, 1, 1};

// Puts the shared state back: AppContext, today (an invalid date: the
// clock) and the printer seam (nullopt: ask the platform).
void resetSharedState(const QDate &today = {}, std::optional<bool> printer = std::nullopt);

class WindowTest : public ::testing::Test {
protected:
    // The day and the printer the test starts with (the printer nullopt:
    // whatever the platform says).
    explicit WindowTest(QDate today = kTestToday, std::optional<bool> printer = false)
        : today_(today), printer_(printer)
    {
    }

    void SetUp() override;
    // Fails the test for each error box nobody looked at, then puts the
    // shared state back.
    void TearDown() override;

    // Whether the platform seems to have a printer, from now on.
    void setPrinter(bool available);
    // Today, from now on.
    void setToday(const QDate &d);

    TestInstallation inst;
    ScriptedInteraction ui;

private:
    QDate today_;
    std::optional<bool> printer_;
};

} // namespace pelora::test
