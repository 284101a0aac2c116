/*
 * Makes window-test programs run under shell::Application by supplying a strong makeApplication
 * that replaces the weak default in the test main. It also sets the fixture's shared state through
 * one reset used in both SetUp and TearDown. SetUp applies the fixture's day and printer, and
 * TearDown checks the scripted interaction before going back to the defaults (the clock and the
 * platform printer).
 */
#include "support/window_fixture.h"

#include "data/dates.h"
#include "reports/ui/print_output.h"
#include "shell/app_context.h"
#include "shell/ui/application.h"

#include <memory>

namespace pelora::test {

// Window tests run under the program's own application object.
std::unique_ptr<QApplication> makeApplication(int &argc, char **argv)
{
    return std::make_unique<shell::Application>(argc, argv);
}

void resetSharedState(const QDate &today, std::optional<bool> printer)
{
    shell::resetAppContext();
    data::setTodayForTesting(today);
    reports::setPrinterAvailableForTesting(printer);
}

void WindowTest::SetUp()
{
    resetSharedState(today_, printer_);
}

void WindowTest::TearDown()
{
    // The check runs before the reset, so unhandled boxes are counted against this test while its
    // state is still in place.
    ui.verify();
    resetSharedState();
}

void WindowTest::setPrinter(bool available)
{
    reports::setPrinterAvailableForTesting(available);
}

void WindowTest::setToday(const QDate &d)
{
    data::setTodayForTesting(d);
}

} // namespace pelora::test
