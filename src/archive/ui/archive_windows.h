#pragma once

// The windows of the employee archive as the main menu and the other windows
// open them. Each reads its inputs from AppContext and leaves its results
// there.

#include <QString>

namespace pelora::archive {

// --- the employee browse window (frmBrowse) ----------------------------------
// Opens the browse window modally for archiveStatus (main menu 员工浏览, F2).
// Without a printer it says so and opens all the same.
void showEmployeeBrowse();
// A personnel library chosen in the main menu: archiveStatus and the main
// window's caption ("在职" or a leave library).
void chooseLibraryFromMenu(const QString &status);

// --- the new-employee card and the number dialog -----------------------------
// The new-employee card in new mode, modal: the new employee's number, empty
// when nothing was saved (also in selectedEmployeeNo).
QString showNewEmployeeCard();
// The card in edit mode for the hire record selectedRecordKey.
void showHireRecordCard();
// 添加档案 / 新员工入职: the card, then (when it saved an employee) the record
// window modally with the hourglass on the main window.
void addEmployee();
// The employee-number dialog for selectedEmployeeNo, modal.
void showNumberDialog();

// --- the employee record window (frmPersonDetail) ------------------------------
// The record window for selectedEmployeeNo; modal, or left open beside the
// main window (档案维护).
void showPersonDetail(bool modal);

} // namespace pelora::archive
