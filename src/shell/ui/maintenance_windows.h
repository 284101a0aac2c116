#pragma once

#include <functional>

namespace pelora::shell {

// The system menu's commands on the database as a whole: 数据备份,
// 设置数据备份位置, 数据恢复, 优化数据库, 系统初始化 and 共享网络数据库,
// and the data-source dialog shown after a failed opening at login.
void registerMaintenanceCommands();

void backupDatabase();
void chooseBackupFolder();
void restoreDatabase();
void CompactDB();
void initialiseDatabase();
void configureDataSource();

// How the program ends after the data-source configuration: every window
// closed and the event loop left. Tests put a function of their own here.
std::function<void()> &programEnd();
void endProgram();

} // namespace pelora::shell
