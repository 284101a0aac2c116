#pragma once

#include "data/connection.h"
#include "reports/workbook_error.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace pelora::archive {

// The import of a staff list from a workbook: the first sheet goes into the
// work table extable, a mapping says which workbook column feeds which of the
// 33 archive columns, the checks look at the rows, and the import creates or
// updates one employee (基本表) and one salary row (工资表) per row.

inline constexpr char16_t ImportTable[] = u"extable";
// The mapping's placeholder for a row that no workbook column feeds.
inline constexpr char16_t Undetermined[] = u"-不确定-";

// A row of the mapping panel: the archive column and the label shown
// (部门名称 for 所属部门).
struct ImportRow {
    QString column;
    QString label;
};
// The 33 archive columns offered, in the panel's order.
const std::vector<ImportRow> &importRows();

// The rows that must be mapped and the ones the checks look at.
enum ImportRowIndex : int {
    RowNumber = 0,
    RowName = 1,
    RowSex = 3,
    RowBorn = 4,
    RowIdentityNumber = 5,
    RowEducation = 9,
    RowGraduated = 12,
    RowDepartment = 14,
    RowStartedWork = 18,
    RowJoined = 19,
    RowPhone = 20,
    RowMobile = 21,
    RowStatus = 25,
    RowConfirmedOn = 28,
    RowDepartmentCode = 30,
};

// Per row of the panel, the workbook column chosen; empty for "-不确定-".
using ImportMapping = std::vector<QString>;

// A path the dialog opens: it ends in "XLS" in any letter case.
bool isWorkbookPath(const QString &path);

// Copies the first sheet of the workbook into extable (dropped and made
// anew) and gives the number of rows. Throws reports::WorkbookError or
// data::DbError.
qint64 openWorkbookIntoWorkTable(data::Connection &c, const QString &workbook,
                                 const reports::Progress &progress = {});

// The column names of extable in their order (empty when it has none).
QStringList workTableColumns(data::Connection &c);

// Each row mapped to the workbook column whose name equals its label, or to
// nothing.
ImportMapping automaticMapping(const QStringList &workbookColumns);

// "您的Excel文件中可能没有《员工编号》、…数据列。…" when a required row
// (员工编号, 姓名, 部门名称, 状态) is not mapped; empty otherwise.
QString missingRequiredColumnsText(const ImportMapping &mapping);

// One thing the checks found, with the text the dialog shows. A finding that
// ends the check (the employee number is no text) is told with OK; the others
// ask Yes/No whether to go on checking.
struct ImportFinding {
    enum class Kind {
        NumberNotText,
        EmptyName,
        UnknownDepartment,
        AmbiguousDepartment, // a name that names several departments
        EmptyStatus,
        UndefinedStatus,
        EmptyEducation,
        UndefinedEducation,
        BadDate,
        UnreadableValue, // a value the archive column cannot take as it is
        RepeatedNumber,  // an employee number an earlier row has
    };
    Kind kind;
    QString text;
    bool endsCheck() const { return kind == Kind::NumberNotText; }
};

// Runs the checks over extable in their order; each check gives at most its
// first offending row. Adds the column 部门级码 to extable when it has none
// and fills it with the department each row names. The checks read the rows
// as the import does, so that a row the check finds fault with is one the
// import leaves out (or, for an empty 状态 or 学历, fills as the check says).
// Throws data::DbError.
std::vector<ImportFinding> checkImport(data::Connection &c, const ImportMapping &mapping);

// "数据检查中发现了一些错误,…" and what follows a No.
QString importVerdictQuestion();
QString importGiveUpText();

// A row of the sheet that was not imported, and why.
struct SkippedRow {
    int sheetRow = 0; // as the spreadsheet program numbers it (the header is row 1)
    QString employeeNo;
    QString name;
    QString reason;
};

struct ImportOutcome {
    int added = 0;
    int updated = 0;
    std::vector<SkippedRow> skipped;
};

// Imports the rows of extable in one transaction: a row whose 员工编号 is
// new becomes an employee with a salary row, an existing one is updated
// with the mapped columns. A row is left out, with its reason, when the
// checks find fault with it: no 员工编号 or 姓名; a department that is not
// in 部门表, or a name that names several departments (a path 生产部/一车间/乙班
// or the department's code tells them apart); a 状态 or 学历 not among the
// defined ones; a date empty or in no spelling the date boxes take; a value
// the archive column cannot hold as it is (a text with a NUL in it, a number
// too long to be held exactly, which the workbook no longer holds exactly); an
// employee number of an earlier row. A row the archive refuses all the same
// is left out with the archive's reason. Numbers in text columns are written
// as the number shows (13800138001, not 13800138001.0); full-width digits and
// letters of numbers and codes become their plain forms. 学历表 gets the entry
// "没填写" (code 99) when it has none; an empty 学历 becomes "没填写", an empty
// 状态 "在职". Throws data::DbError when the import as a whole fails (nothing
// is imported then).
ImportOutcome importEmployees(data::Connection &c, const ImportMapping &mapping,
                              const reports::Progress &progress = {});

// "导入数据完成！" with the account of what was imported and skipped.
QString importOutcomeText(const ImportOutcome &outcome, int listedSkips = 20);

} // namespace pelora::archive
