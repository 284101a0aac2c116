#pragma once

// The rules of the employee browse window that need no window: its status
// texts and captions, and the deletion of an employee.

#include "lists/personnel_libraries.h"

#include <QString>

namespace pelora::data {
class Connection;
}
namespace pelora::shell {
struct AppContext;
}

namespace pelora::archive {

// The requesting name of the browse window.
inline constexpr char16_t BrowseRequester[] = u"人事管理";

// The library an empty archiveStatus stands for.
using lists::InServiceLibrary;

// "是否要永久性删除员工  <姓名>  的档案资料，" + line break + "删除后该员工资料将无法恢复！"
QString deleteEmployeeQuestion(const QString &name);

// Status-bar panel 3: "记录数=" + rows, or "人数=" + rows after a tree click.
QString rowCountPanel(int rows, bool afterTreeClick);
// Panel 4: "在职状态：" + the library.
QString libraryPanel(const QString &status);
// Panel 5: "排序:" + the ordering without the words "ORDER BY".
QString orderPanel(const QString &orderBy);
// An ordering in the person's words: the columns and "desc", without what
// only the engine needs (collation, where empty values go).
QString orderingWords(const QString &orderBy);

// The main window's caption after a library was chosen in the main menu:
// the product name, mainCaption, loginCaption, "  当前：" (在职) or
// "    当前：" (a leave library), the library and "人员人事库".
QString mainMenuLibraryCaption(const shell::AppContext &ctx, const QString &status);
// The caption after the browse window re-read its list for a library:
// the product name, "    当前：", the library and "人员人事库".
QString browseLibraryCaption(const QString &status);

// Deletes the employee's row of 基本表; his rows in the dependent tables go
// with it through their references. False when there was no such employee.
// Throws data::DbError.
bool deleteEmployee(data::Connection &c, const QString &employeeNo);

} // namespace pelora::archive
