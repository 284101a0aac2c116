#pragma once

#include "data/connection.h"
#include "data/query.h"
#include "data/result_set.h"
#include "reports/workbook_error.h"
#include "salary/salary_records.h"
#include "shell/interaction.h"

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

// A question the import must have answered before it writes: which one,
// what it is about and the message that asks it (text, icon, choices).
struct AdjustmentQuestion {
    enum class Kind {
        MissingDates, // OK: the rows without a date take today; Cancel: nothing is imported
        Duplicate,    // Abort: nothing is imported; Retry: the row is left out, the next
                      // duplicate asks again; Ignore: it and every later duplicate are left out
    };
    Kind kind = Kind::MissingDates;
    QString employeeNo; // a duplicate's employee and date
    QDate date;
    shell::Message message;
};

// What an import will write, and what must be asked first. The store asks
// and tells nothing: the window shows the refusal, asks the questions in
// their order (nextQuestion / answer) and, when the ending is still
// Finished after the last, writes the plan.
struct AdjustmentPlan {
    ImportOutcome outcome;               // Refused, or Finished; the answers may end it otherwise
    QString refusal;                     // why a refused sheet was refused
    std::vector<AdjustmentQuestion> questions;
    std::vector<Adjustment> adjustments; // the rows to write, in sheet order

    // The question to ask now; none once every question that counts has
    // been answered (after Cancel, Abort or Ignore the rest go unasked).
    const AdjustmentQuestion *nextQuestion() const;
    // The person's answer to nextQuestion().
    void answer(shell::Answer a);
    // Answered throughout and something to write.
    bool readyToWrite() const;

private:
    std::size_t asked_ = 0;
};

// The checks of the import before anything is written, in their order: the
// required columns, each date being a date (yyyy-MM-dd, 2024/3/1,
// 2024年3月1日, 20240301, … or a date cell), each amount a number (empty: 0;
// ３７００, 3,500 and ¥3500 are read as the amount boxes read them; anything
// else refuses the sheet naming the row and the employee); then the
// questions: rows without a date (today on the person's word), duplicates of
// an employee and date, counted as the sheet goes on after each (Abort,
// Retry, Ignore); rows of unknown employees are counted and left out. Reads
// the database, writes nothing, asks nothing.
AdjustmentPlan planSalaryAdjustments(data::Connection &c, const data::ResultSet &sheet);

// Writes the records of a plan and derives every current salary again, in
// one transaction: wholly or, when the progress callback throws (a cancel)
// or the database fails, not at all. Sets the count of imported rows. Writes
// nothing for a plan that did not end Finished; a plan with a question still
// to answer is a programming error (std::logic_error).
void writeSalaryAdjustments(data::Connection &c, AdjustmentPlan &plan, const reports::Progress &progress = {});

// What the person is told at the end of an import: the counts of a finished
// one ("共导入N条工资调整记录。" and the rows of unknown employees), the
// abort's message; nothing for another ending.
struct AdjustmentNotice {
    QString text;
    shell::Icon icon = shell::Icon::None;
};
std::vector<AdjustmentNotice> adjustmentOutcomeNotices(const ImportOutcome &outcome);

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
