#include "support/window_fixture.h"

#include "data/dates.h"
#include "reports/ui/print_output.h"
#include "shell/app_context.h"

namespace pelora::test {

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
