#pragma once

#include "shell/app_context.h"

#include <QString>

#include <optional>
#include <vector>

namespace pelora::shell {

// When a menu item of the main window is enabled; applied at every
// activation of the main window.
enum class EnableRule {
    None,             // separators and items that keep their state
    Always,
    Right,            // the right given in MenuItem::right
    RightNotLan,      // the right, and never in LAN mode (compaction)
    SalaryOrBrowse,   // right 1 or right 4 (the 工资管理 menu)
    Disabled,         // the payroll-ledger commands: always disabled
};

struct MenuItem {
    QString name;     // mnuBrowse, ...
    QString caption;  // with its accelerator: "员工浏览(&B)"; "-" for a separator
    QString parent;   // empty for a top-level menu
    QString shortcut; // "F2", "Ctrl+Q"
    EnableRule rule = EnableRule::None;
    int right = 0;

    bool isSeparator() const { return caption == u"-"; }
};

// The menu of the main window, top-level menus and items in their order; an
// item's parent always comes before it.
const std::vector<MenuItem> &mainMenuTable();
const MenuItem *menuItem(const QString &name);

// The state an item gets at activation; nullopt when its rule leaves it as it is.
std::optional<bool> menuItemEnabled(const MenuItem &item, const AppContext &ctx, bool lanMode);

} // namespace pelora::shell
