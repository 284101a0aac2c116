#pragma once

#include "data/connection.h"
#include "data/query.h"
#include "data/result_set.h"
#include "reports/workbook_error.h"
#include "salary/salary_records.h"

#include <QDate>
#include <QString>

#include <vector>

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

// The adjustment sheet as the import reads it: every column as text, so that
// an amount typed as text in a column of numbers (３７００, 3,500, ¥3500) or
// a date typed as text reaches the import's own checks instead of being
// dropped by the reader. Throws WorkbookError.
data::ResultSet readAdjustmentSheet(const QString &path, const reports::Progress &progress = {});

// One row of the sheet ready to be written.
struct Adjustment {
    QString employeeNo;
    QDate date;
    Amounts amounts;
};

// What an import will write, once its checks and questions are done.
struct AdjustmentPlan {
    ImportOutcome outcome;              // Finished when there is something to write
    std::vector<Adjustment> adjustments; // the rows to write, in sheet order
};

// The checks, questions and messages of the import before anything is
// written, in their order: the required columns, each date being a date
// (yyyy-MM-dd, 2024/3/1, 2024年3月1日, 20240301, … or a date cell), each
// amount a number (empty: 0; ３７００, 3,500 and ¥3500 are read as the amount
// boxes read them; anything else refuses the sheet naming the row and the
// employee), rows without a date (today on the person's word), duplicates of
// an employee and date (Abort, Retry, Ignore), rows of unknown employees
// (counted, left out). Reads the database, writes nothing. A refusal or an
// abort is told here; the counts are told by tellAdjustmentOutcome.
AdjustmentPlan planSalaryAdjustments(data::Connection &c, const data::ResultSet &sheet);

// Writes the records of a plan and derives every current salary again, in
// one transaction: wholly or, when the progress callback throws (a cancel)
// or the database fails, not at all. Sets the count of imported rows.
void writeSalaryAdjustments(data::Connection &c, AdjustmentPlan &plan, const reports::Progress &progress = {});

// The counts of a finished import ("共导入N条工资调整记录。" and the rows of
// unknown employees); nothing for another ending.
void tellAdjustmentOutcome(const ImportOutcome &outcome);

// The three in a row (the progress callback must not ask anything).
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
QString importCancelledText();
inline constexpr char16_t WorkbookMissingText[] = u"供导入的文件文件不存在";

// The cancel of a batch by its date.
inline constexpr char16_t CancelTitle[] = u"取消批量导入的调整工资记录";
inline constexpr char16_t CancelPrompt[] = u"请输入您要取消的工资  变动日期,正确格式为：YYYY-MM-DD ";
inline constexpr char16_t CancelDateRefused[] = u"格式不对或没有该日期。";
QString cancelledText(const QString &date);

} // namespace pelora::salary
