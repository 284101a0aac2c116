#pragma once

// The personnel libraries: the employees of one 状态. The browse window shows
// one library at a time, the main menu chooses one, and a reinstatement
// starts from the leave libraries when no leave kinds are kept.

#include "data/employment_status.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace pelora::lists {

// The library an empty archiveStatus stands for.
inline constexpr const char16_t *InServiceLibrary = data::status::InService;

struct PersonnelLibrary {
    QString status;        // the 状态 of its employees
    QString browseCaption; // its item in the browse window's 浏览选项 menu
    QString menuItem;      // the main-menu command that chooses it
    int leaveOrder;        // its place among the leave libraries; 0 for 在职
};

// In the order of the browse window's menu: 在职, 退休, 停薪留职, 外调, 请辞.
const std::vector<PersonnelLibrary> &personnelLibraries();

// The leave libraries in the order a reinstatement offers them: 请辞, 退休,
// 停薪留职, 外调.
QStringList leaveLibrariesForReinstatement();

} // namespace pelora::lists
