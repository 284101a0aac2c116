#pragma once

#include "data/failure.h"

#include <QString>

#include <functional>
#include <stdexcept>

namespace pelora::reports {

// What went wrong with a workbook, as far as callers act on it: the salary
// and bank-account imports tell a missing workbook from other failures, the
// exports tell the user why nothing was written.
enum class WorkbookCondition {
    Missing,        // the file (or the folder it should go into) does not exist
    Unreadable,     // not an Excel 97-2003 workbook, damaged, or protected by a password
    SheetMissing,   // the workbook has no sheet of the name asked for
    Locked,         // another program has the file open
    NotWritable,    // no permission, disk full, device error
    TooManyRows,    // more rows than one sheet holds
    TooManyColumns, // more columns than one sheet holds
};

// A failure of a workbook operation. description() is the Chinese text shown
// to the user; it names the file and, for a workbook that cannot be read as a
// sheet, the sheet as "name$".
class WorkbookError : public data::Failure {
public:
    WorkbookError(WorkbookCondition condition, QString description);

    WorkbookCondition condition() const { return condition_; }
    // The workbook itself is missing or cannot be read at all.
    bool isMissingOrUnreadable() const
    {
        return condition_ == WorkbookCondition::Missing || condition_ == WorkbookCondition::Unreadable;
    }

private:
    WorkbookCondition condition_;
};

// Progress of a long read or write: work done of the total (both in rows).
// The workbook code itself shows nothing; windows hand in a progress dialog.
using Progress = std::function<void(qint64 done, qint64 total)>;

// Thrown by a progress callback when the person pressed 取消: the work stops
// where it is and leaves nothing behind (a read keeps nothing, a write in a
// transaction is rolled back).
struct WorkCancelled {};

// The limits of one sheet of an Excel 97 workbook.
inline constexpr int MaxSheetRows = 65536; // the header row included
inline constexpr int MaxSheetColumns = 256;

} // namespace pelora::reports
