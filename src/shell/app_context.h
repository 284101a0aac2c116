#pragma once

#include "data/employment_status.h"
#include "data/query.h"
#include "data/result_set.h"

#include <QDate>
#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace pelora::shell {

// The rights of a user, by their index.
enum Right : int {
    SalaryRight = 1,      // 工资修改权
    PersonnelRight = 2,   // 人事修改权
    RestoreRight = 3,     // 数据恢复权
    BrowseRight = 4,      // 浏览权
    ContractRight = 5,    // 合同修改仅
    MaintenanceRight = 6, // 数据优化权
};

// The one record through which windows hand values to each other, and which
// holds the state of the logged-in user. A caller sets the fields a window
// needs, opens it modally and reads its results here when it returns.
struct AppContext {
    // Start-up and login.
    QString databaseMenuCaption;
    bool loggedIn = false;
    QString currentUser;
    std::array<bool, 7> userRights{}; // indexes 1 to 6
    QString loginCaption;
    QString mainCaption;

    // The period of the period-based lists and queries.
    QDate periodStart;
    QDate periodEnd;

    // Reminders and the attendance day.
    int birthdayDays = 0;
    int contractDays = 0;
    int probationDays = 0;
    bool birthdayAlarmOn = false;
    bool contractAlarmOn = false;
    bool probationAlarmOn = false;
    int attendanceDay = 0;

    QString companyName;

    // Hand-over between windows.
    QString archiveStatus = QString::fromUtf16(data::status::InService);
    QString codeTableName;
    QString dialogMode;
    QString changeDialogMode;
    QString selectedEmployeeNo;
    QString selectedEmployeeName;
    QString pickedDepartmentName;
    QString pickedDepartmentCode;
    QString requestingWindow;
    data::Query currentQuery;
    QString queryTitle;
    QString queryConditionText;
    // Ordering of the current list: an ORDER BY clause made only of the
    // list's own (quoted) column names, never of typed text.
    QString currentOrderBy;
    std::vector<bool> columnVisibility;
    std::vector<bool> columnSortDescending;
    int savedPosition = -1;
    QString changeKindFilter;
    QString selectedRecordKey;
    QString salaryDialogMode;
    QString printKind;
    // The list query the report preview prints: the caller's current list
    // (text and bound values) as it stands when the preview opens.
    data::Query printQuery;
    QString printDepartment;
    std::shared_ptr<const data::ResultSet> printRecordset;

    bool hasRight(int index) const { return index >= 1 && index <= 6 && userRights[index]; }
    // Salary amounts are shown to users with the salary right or the browse
    // right; others see them masked.
    bool maySeeSalaries() const { return hasRight(SalaryRight) || hasRight(BrowseRight); }
};

AppContext &appContext();
// A fresh record (tests).
void resetAppContext();

// The right of the current user (1 to 6).
bool hasRight(int index);

inline constexpr char16_t ProductName[] = u"朔岚人事管理";

} // namespace pelora::shell
