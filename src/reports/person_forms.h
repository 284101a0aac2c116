#pragma once

#include "data/connection.h"
#include "data/query.h"
#include "data/result_set.h"
#include "reports/print_document.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace pelora::reports {

// The fixed printed forms of one employee or one list, laid out by the
// archive printing window and by the command line alike. The report kinds
// (AppContext::printKind) they answer to:
inline constexpr char16_t ArchiveCardKind[] = u"履历表";
inline constexpr char16_t AttendanceSheetKind[] = u"考勤表";
inline constexpr char16_t RenewalFormKind[] = u"合同续签/终止确认表";

bool isPersonFormKind(const QString &kind);

// The room kept between a box's edge and its text; every box of the forms
// writes its text left-aligned after this room and vertically centred.
inline constexpr double BoxInset = 60;

// --- the archive card -------------------------------------------------------------

// One titled table below the basic block.
struct CardSection {
    QString title;
    data::ResultSet rows;        // the captions are its column names
    std::vector<double> widths;  // twips
};

struct ArchiveCard {
    bool found = false;               // the employee has a row in 基本表
    QHash<QString, QString> basic;    // column → text as printed (dates yyyy-MM-dd)
    QString photoFile;
    std::vector<CardSection> sections; // the six tables, in order
    QString resume;
    QString error;                    // the first failure while reading; what was read is there
};

// Reads the employee's basic row (with the department's name), the six
// sections and the résumé. A part that cannot be read stays empty and its
// failure is told in `error`.
ArchiveCard readArchiveCard(data::Connection &c, const QString &employeeNo);

PageSetup archiveCardSetup();
// The basic block (labels, values, grid lines, photo), the sections and the
// résumé, with the frame along the margins on every page.
void layArchiveCard(PrintDocument &doc, const ArchiveCard &card, const QString &companyName);

// The font size of a value in the basic block: 10 pt, or 9 pt for the
// columns that fall back when their text is wider than their box.
double cardValuePointSize(const QString &column, const QString &value);

// --- the attendance sheet --------------------------------------------------------

struct AttendanceEntry {
    QString number;
    QString name;
};
// The entries of a list: its 员工编号 and 姓名 columns (the first and the
// second column when it has no such names), in list order.
std::vector<AttendanceEntry> attendanceEntries(const data::ResultSet &list);
// 序号, 员工编号, 姓名, the 31 days from the attendance day (a day outside
// 1..31 counts as 1), 事假, 病假, 出勤, 加班, 合计.
QStringList attendanceCaptions(int attendanceDay);

PageSetup attendanceSheetSetup();
void layAttendanceSheet(PrintDocument &doc, const std::vector<AttendanceEntry> &entries, const QString &department,
                        int attendanceDay, const QString &companyName);

// --- the renewal/termination confirmation form ---------------------------------------

struct RenewalForm {
    bool found = false; // the employee has a contract
    QString department;
    QString employeeNo;
    QString name;
    QString position;
    QString expires;
};
// The employee's contract joined to his archive row and department; an
// employee without a contract gives an empty form. Throws data::DbError.
RenewalForm readRenewalForm(data::Connection &c, const QString &employeeNo);

PageSetup renewalFormSetup();
void layRenewalForm(PrintDocument &doc, const RenewalForm &form, const QString &companyName);

// --- any of them ----------------------------------------------------------------

struct PersonFormRequest {
    QString kind;
    QString employeeNo;      // archive card, confirmation form
    data::Query list;        // attendance sheet: the list whose employees it holds
    QString department;      // attendance sheet: the text after "部门："
    int attendanceDay = 1;
    QString companyName;
};
// Reads what the form of the kind needs and lays it out into the document.
// Empty when all went well; otherwise the description of the failure (the
// document then holds what could be laid out).
QString renderPersonForm(PrintDocument &doc, data::Connection &c, const PersonFormRequest &request);

// Whether the employee has a row in 基本表. Throws data::DbError.
bool employeeExists(data::Connection &c, const QString &employeeNo);

// The title in the header of a form.
QString personFormTitle(const QString &kind);

} // namespace pelora::reports
