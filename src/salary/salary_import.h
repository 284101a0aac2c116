#pragma once

#include "data/connection.h"
#include "data/query.h"
#include "data/result_set.h"
#include "reports/workbook_error.h"

#include <QString>

namespace pelora::salary {

// The batch salary adjustment through a workbook: the adjustment sheet lists
// every employee's current pay, the person fills in new amounts and the date
// of change, and the import turns each row into a change record, after which
// every current salary is derived again.

// The adjustment sheet's file in the report folder, and its full path.
inline constexpr char16_t AdjustmentWorkbook[] = u"工资调整名单.xls";
QString adjustmentWorkbookPath();
// The adjustment sheet: every employee with a salary row and an existing
// department, by department name, with an empty 变动日期 column.
data::Query adjustmentSheetQuery();

// The instructions shown before an import.
QString adjustmentInstructions();

// A cell of a sheet as the person saw it: a number as its displayed digits
// (1234567890123 rather than 1.23457e+12; a whole number without decimals),
// a text as it is, empty for no value.
QString sheetText(const data::Value &v);

// How an import ended.
struct ImportOutcome {
    enum class Ending {
        Refused,   // the sheet failed a check; told, nothing written
        Cancelled, // the person would not take today for missing dates
        Aborted,   // Abort at a duplicate: nothing written at all, told so
        Finished,  // written and derived, the counts told
    };
    Ending ending = Ending::Refused;
    qint64 imported = 0;
    qint64 missingEmployees = 0;
};

// Imports the rows of the sheet (its first row the column names) as change
// records, with the checks, questions and messages of the import in their
// order: the required columns, the date column's type, the amounts being
// numbers, rows without a date (today on the person's word), duplicates of
// an employee and date (Abort, Retry, Ignore), rows of unknown employees
// (counted, left out). The questions are all asked before anything is
// written; the records and the derivation of every current salary are then
// written in one transaction, so 工资表 agrees with the history however the
// import ends. Throws data::DbError when the database fails (nothing
// written then).
ImportOutcome importSalaryAdjustments(data::Connection &c, const data::ResultSet &sheet,
                                      const reports::Progress &progress = {});

// The texts of the import, for the windows and tests.
QString missingColumnText();
QString dateColumnText();
QString missingDatesQuestion();
QString duplicateQuestion(const QString &employeeNo, const QString &date);
QString importedText(qint64 count);
QString missingEmployeesText(qint64 count);
QString abortedText();
inline constexpr char16_t WorkbookMissingText[] = u"供导入的文件文件不存在";

// The cancel of a batch by its date.
inline constexpr char16_t CancelTitle[] = u"取消批量导入的调整工资记录";
inline constexpr char16_t CancelPrompt[] = u"请输入您要取消的工资  变动日期,正确格式为：YYYY-MM-DD ";
inline constexpr char16_t CancelDateRefused[] = u"格式不对或没有该日期。";
QString cancelledText(const QString &date);

} // namespace pelora::salary
