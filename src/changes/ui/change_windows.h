#pragma once

// The windows of the change journal as the main menu and the other windows
// open them. Each reads its inputs from AppContext (changeDialogMode,
// selectedEmployeeNo, selectedRecordKey) and leaves its results there.

namespace pelora::changes {

// The transfer dialog dlgjobChange, modal: a new transfer of
// selectedEmployeeNo, or (changeDialogMode 修改) the transfer record
// selectedRecordKey. True when it saved.
bool showTransferDialog();

// The leave/reinstatement dialog dlgLeaveEnter, modal: a new leave or
// reinstatement of selectedEmployeeNo (by his 状态), or (changeDialogMode
// 修改) the record selectedRecordKey. True when it saved.
bool showLeaveDialog();

// The change-record browse window frmchangeBrowse, modal.
void showChangeBrowse();

// The commands of the menu 人事变动: the browse window, 人事调动, 离职登记,
// 复职登记 (新员工入职 is the archive's).
void registerChangeCommands();

} // namespace pelora::changes
