/*
 * Defines the main window's menu as a constant table of rows. It is turned into MenuItem values
 * once, on the first call to mainMenuTable, and kept for the rest of the run. menuItem looks up a
 * row by name in that table. menuItemEnabled maps a row's EnableRule, its right number and the LAN
 * flag to the item's enabled state. Rows are listed in display order, and each row names its
 * parent by that parent's name, so a menu built by walking the table always finds the parent
 * already made.
 */
#include "shell/menu_table.h"

namespace pelora::shell {

namespace {

// Raw char16_t literals let the whole table be a constant array with no construction at start-up;
// build() makes the QStrings.
struct Row {
    const char16_t *name;
    const char16_t *caption;
    const char16_t *parent;
    const char16_t *shortcut;
    EnableRule rule;
    // This value is read only by the Right and RightNotLan rules; every other rule ignores it.
    int right;
};

// Single-letter aliases keep each table row on one line. RightNotLan and SalaryOrBrowse are used
// only once, so they are spelled out in their rows.
constexpr EnableRule A = EnableRule::Always;
constexpr EnableRule R = EnableRule::Right;
constexpr EnableRule N = EnableRule::None;
constexpr EnableRule D = EnableRule::Disabled;

// Separators have the caption "-" and the rule None. Each separator still needs its own unique
// name, because menuItem finds entries by name.
const Row kRows[] = {
    {u"mnu1", u"系统(&S)", u"", u"", A, 0},
    {u"mnuWebData", u"共享网络数据库", u"mnu1", u"", R, 6},
    {u"mnuSelectBase", u"选择人事库(&Z)", u"mnu1", u"", A, 0},
    {u"mnuOn", u"在职人员库(&X)", u"mnuSelectBase", u"", A, 0},
    {u"mnuDragit", u"离职人员库(&Y)", u"mnuSelectBase", u"", A, 0},
    {u"mnuqc", u"请辞人员库", u"mnuDragit", u"", A, 0},
    {u"mnutxlz", u"停薪留职人员库", u"mnuDragit", u"", A, 0},
    {u"mnuwt", u"外调人员库", u"mnuDragit", u"", A, 0},
    {u"mnuRetire", u"退休人员库", u"mnuDragit", u"", A, 0},
    {u"m100", u"-", u"mnu1", u"", N, 0},
    {u"mnuUserIn", u"用户登录(&L)", u"mnu1", u"", A, 0},
    {u"mnuPassowrd", u"密码管理(&P)", u"mnu1", u"", A, 0},
    {u"mnuUserManage", u"用户管理(&U)", u"mnu1", u"", A, 0},
    {u"mnu12", u"-", u"mnu1", u"", N, 0},
    {u"mnuIni", u"系统初始化(&I)", u"mnu1", u"", R, 6},
    {u"mnuFLocation", u"设置数据备份位置", u"mnu1", u"", R, 6},
    {u"mnuBakeup", u"数据备份", u"mnu1", u"", A, 0},
    {u"mnuRecover", u"数据恢复", u"mnu1", u"", R, 3},
    {u"mnuOptimizeData", u"优化数据库", u"mnu1", u"", EnableRule::RightNotLan, 6},
    {u"m110", u"-", u"mnu1", u"", N, 0},
    {u"mnuDepartmentSet", u"机构部门设置(&D)", u"mnu1", u"", R, 2},
    {u"mnuBaseset", u"基础类别设置(&B)", u"mnu1", u"", R, 2},
    {u"mnuCompeny", u"公司信息(&C)", u"mnuBaseset", u"", A, 0},
    {u"mnuBaseset2", u"基础类别(&L)", u"mnuBaseset", u"", A, 0},
    {u"m15", u"提醒系统设置(&W)", u"mnu1", u"", A, 0},
    {u"mnuKqdate", u"考勤结算日设定", u"mnu1", u"", A, 0},
    {u"mnuview", u"背景视图", u"mnu1", u"", A, 0},
    {u"mnusky", u"蓝天白云", u"mnuview", u"", A, 0},
    {u"mnustarspangled", u"星光灿烂", u"mnuview", u"", A, 0},
    {u"mnudesk", u"我的办公桌", u"mnuview", u"", A, 0},
    {u"m521", u"-", u"mnuview", u"", N, 0},
    {u"mnuselect", u"选择图片", u"mnuview", u"", A, 0},
    {u"m13", u"-", u"mnu1", u"", N, 0},
    {u"mnuExit", u"退出", u"mnu1", u"Ctrl+Q", A, 0},

    {u"mnupersonal", u"人事管理(&P)", u"", u"", A, 0},
    {u"mnuBrowse", u"员工浏览(&B)", u"mnupersonal", u"F2", A, 0},
    {u"mnuPersonAdd", u"添加档案(&A)", u"mnupersonal", u"", R, 2},
    {u"mnuFileMaintence", u"档案维护(&M)", u"mnupersonal", u"", R, 2},
    {u"mnuEditnumber", u"员工编号维护(&N)", u"mnupersonal", u"", R, 2},

    {u"mmm", u"人事变动(&V)", u"", u"", A, 0},
    {u"mnuChangeBrowse", u"人事变动浏览/维护", u"mmm", u"F3", A, 0},
    {u"mnuNewperson", u"新员工入职(&N)", u"mmm", u"", R, 2},
    {u"mnuChange", u"人事调动(&D)", u"mmm", u"", R, 2},
    {u"mnuOffjob", u"离职登记(&L)", u"mmm", u"", R, 2},
    {u"mnuRainstatement", u"复职登记(&R)", u"mmm", u"", R, 2},

    {u"mnuContract", u"合同与工资管理(&C)", u"", u"", A, 0},
    {u"mnuContractBrowse", u"合同浏览/维护", u"mnuContract", u"F4", A, 0},
    {u"mnuNewcontract", u"新签合同", u"mnuContract", u"", R, 2},
    {u"mnuToformal", u"员工转正", u"mnuContract", u"", R, 1},
    {u"m555", u"-", u"mnuContract", u"", N, 0},
    {u"mnuPay", u"档案薪资管理", u"mnuContract", u"", R, 1},

    {u"mnuTrain", u"培训管理(&T)", u"", u"", A, 0},
    {u"mnuTrainManage", u"培训浏览/维护(&X)", u"mnuTrain", u"F5", A, 0},
    {u"mnuTrainRecord", u"新添培训记录(&Y)", u"mnuTrain", u"", R, 2},

    {u"mnuJCGL", u"奖惩管理(&J)", u"", u"", A, 0},
    {u"numJCJLWH", u"奖惩记录维护(&Y)", u"mnuJCGL", u"F6", A, 0},
    {u"mnuJZLB", u"奖惩类别设置(&X)", u"mnuJCGL", u"", R, 2},

    {u"m3", u"查询(&Q)", u"", u"", A, 0},
    {u"mnuQuery", u"人事档案查询(&Q)", u"m3", u"F7", A, 0},
    {u"m30", u"-", u"m3", u"", N, 0},
    {u"mnuChange0", u"人事变动查询(&R)", u"m3", u"", A, 0},
    {u"mnuNuewcome", u"新进人员查询", u"mnuChange0", u"", A, 0},
    {u"mnuChangequery", u"调动人员查询", u"mnuChange0", u"", A, 0},
    {u"mnuLeave", u"离职人员查询", u"mnuChange0", u"", A, 0},
    {u"mnuRetirequery", u"退休人员查询", u"mnuChange0", u"", A, 0},
    {u"mnuRecome", u"复职人员查询", u"mnuChange0", u"", A, 0},
    {u"m31", u"-", u"m3", u"", N, 0},
    {u"mnuContactQ", u"劳动合同查询(&Q)", u"m3", u"", A, 0},
    {u"mnuTryoutQ", u"试用到期查询(&E)", u"m3", u"", A, 0},
    {u"mnuAtterm", u"合同到期查询(&P)", u"m3", u"", A, 0},
    {u"mnuuncontract", u"未签合同员工", u"m3", u"", A, 0},
    {u"m35", u"-", u"m3", u"", N, 0},
    {u"mnuBirthday", u"生日提醒(&B)", u"m3", u"", A, 0},
    {u"m36", u"-", u"m3", u"", N, 0},
    {u"mnuTrainQ", u"培训记录查询(&T)", u"m3", u"", A, 0},
    {u"mnuTotaljf", u"培训经费汇总", u"m3", u"", A, 0},
    {u"m38", u"-", u"m3", u"", N, 0},
    {u"mnuJCQ", u"奖惩记录查询(&J)", u"m3", u"", A, 0},

    {u"mGz", u"工资管理(&G)", u"", u"", EnableRule::SalaryOrBrowse, 0},
    {u"mzt", u"新建帐套/打开", u"mGz", u"", D, 0},
    {u"mGz_set", u"工资结构设定", u"mGz", u"", D, 0},
    {u"mGz_person", u"帐套中员工划定", u"mGz", u"", D, 0},
    {u"mh", u"-", u"mGz", u"", N, 0},
    {u"mGz_modif", u"新建工资报表/维护", u"mGz", u"", D, 0},
    {u"mGZ_sql", u"单项目工资统计报表", u"mGz", u"", D, 0},
    {u"mGz_print", u"工资高级统计报表", u"mGz", u"", D, 0},
    {u"mgz2", u"-", u"mGz", u"", N, 0},
    // Bank accounts: the salary right opens them (a viewer, who holds only right 4,
    // stays out; the administrator, who holds every right, gets in).
    {u"mnuBankNum", u"员工银行帐号", u"mGz", u"", R, 1},
    {u"mGz_bank", u"银行代发工资", u"mGz", u"", D, 0},
    {u"mGz_month", u"月工资报表封帐", u"mGz", u"", D, 0},
    {u"mGz3", u"-", u"mGz", u"", N, 0},
    {u"mGz_taxset", u"所得税率设置", u"mGz", u"", D, 0},

    {u"m7", u"帮助(&H)", u"", u"", A, 0},
    {u"mnuHelp", u"帮助内容(&C)", u"m7", u"", A, 0},
    {u"mnuAbout", u"关于(&A)", u"m7", u"", A, 0},
};

// Copies every row, in order, into a MenuItem.
std::vector<MenuItem> build()
{
    std::vector<MenuItem> out;
    for (const Row &r : kRows) {
        out.push_back(MenuItem{QString::fromUtf16(r.name), QString::fromUtf16(r.caption), QString::fromUtf16(r.parent),
                               QString::fromUtf16(r.shortcut), r.rule, r.right});
    }
    return out;
}

} // namespace

const std::vector<MenuItem> &mainMenuTable()
{
    // A function-local static, so the table is built on the first call, and that initialisation is
    // thread-safe in C++11 and later. Callers may keep the returned reference and any pointer into
    // it for the whole run.
    static const std::vector<MenuItem> table = build();
    return table;
}

// A linear search through about a hundred entries. It returns the first match, or nullptr for an
// unknown name.
const MenuItem *menuItem(const QString &name)
{
    for (const MenuItem &m : mainMenuTable())
        if (m.name == name)
            return &m;
    return nullptr;
}

std::optional<bool> menuItemEnabled(const MenuItem &item, const AppContext &ctx, bool lanMode)
{
    switch (item.rule) {
    // Returning nullopt tells the caller to leave the item's current state alone rather than
    // disable it.
    case EnableRule::None: return std::nullopt;
    case EnableRule::Always: return true;
    case EnableRule::Right: return ctx.hasRight(item.right);
    // Both conditions must hold, so in LAN mode the item is off even for a user who holds the
    // right.
    case EnableRule::RightNotLan: return ctx.hasRight(item.right) && !lanMode;
    case EnableRule::SalaryOrBrowse: return ctx.hasRight(SalaryRight) || ctx.hasRight(BrowseRight);
    case EnableRule::Disabled: return false;
    }
    // Reached only for a value outside the enumerators, which is then treated like None.
    return std::nullopt;
}

} // namespace pelora::shell
