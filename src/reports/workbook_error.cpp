#include "reports/workbook_error.h"

namespace pelora::reports {

WorkbookError::WorkbookError(WorkbookCondition condition, QString description)
    : std::runtime_error(description.toStdString()), condition_(condition), description_(std::move(description))
{
}

} // namespace pelora::reports
