#pragma once

#include "data/connection.h"
#include "shell/list_grid_model.h"

#include <QString>
#include <QStringList>

namespace pelora::shell {

// The user administration's list: every user but the administrator, with his
// name, his password and the five rights the administration hands out. The
// sixth right (数据优化权) is never offered: only the rows delivered with it
// have it.

// The columns of the list, in order.
QStringList userListColumns();
// The rights columns that count as editing rights: ticking one of them
// clears 浏览权, ticking 浏览权 clears them all.
QStringList editingRightColumns();

// The rows of the list, with the row identities the grid saves by.
data::ResultSet readUserList(data::Connection &c);

// Prepares a model that shows the list: the save target 用户管理, new rows
// with every right unticked, the password column masked (it never shows what
// 密码 holds; a typed password shows as asterisks and is stored as its hash).
void prepareUserListModel(ListGridModel &model);

// After a rights cell was edited: the rule that a viewer holds no editing
// right. True when another cell of the row was cleared.
bool applyRightsExclusivity(ListGridModel &model, int row, int column);

// Whether ending an edit of the password column with this text is refused
// ("密码不能为空"): an empty text is refused unless the row keeps a password
// already stored or typed before (an empty edit of a masked cell then leaves
// that password as it is).
bool isPasswordEditRefused(const ListGridModel &model, int row, const QString &text);

// Stores all pending changes of the list. A name that exists already shows
// "用户名有重复不能写入，请修改后保存。", any other failure its description;
// the changes then stay pending so that the row can be corrected. True when
// everything was stored.
bool saveUserList(ListGridModel &model);

} // namespace pelora::shell
