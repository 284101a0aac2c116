/*
 * Holds the workbook failure's condition beside the user-facing description.
 */
#include "reports/workbook_error.h"

namespace pelora::reports {

WorkbookError::WorkbookError(WorkbookCondition condition, QString description)
    : data::Failure(std::move(description)), condition_(condition)
{
}

} // namespace pelora::reports
