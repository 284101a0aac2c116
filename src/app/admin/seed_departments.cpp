/*
 * Builds the demonstration's department tree and guesses a kind for departments that already
 * exist. buildDepartmentTree hands the shared Rng to a TreeBuilder. build first adds the
 * kFixedDepts rows whose size threshold the employee count reaches, then the workshops under 生产部
 * and the sales regions under 销售部. Each department goes through add, which derives its code and
 * level from the parent and draws a phone number. Only after every add does build sort by code and
 * fill in each branch, because add refers to parents by their position in creation order.
 */
#include "app/admin/seed_departments.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace pelora::admin::seeding {

// Returns the kind of the first key, in table order, that occurs anywhere in the name, so the
// order settles overlaps: 生产计划科 matches 生产 and becomes Production, and 仓储物流科 matches 仓储 before it
// reaches 物流. Without a match the department inherits parentKind when that is zero or more, and
// otherwise falls back to Admin.
int kindFromName(const QString &name, int parentKind)
{
    static const std::pair<const char16_t *, int> keys[] = {
        {u"车间", Production}, {u"工段", Production}, {u"班", Production},  {u"生产", Production},
        {u"销售", Sales},      {u"办事处", Sales},    {u"大区", Sales},      {u"市场", Sales},
        {u"客户", Sales},      {u"研发", Rd},         {u"技术", Rd},         {u"设计", Rd},
        {u"实验", Rd},         {u"工艺", Rd},         {u"财务", Finance},    {u"会计", Finance},
        {u"资金", Finance},    {u"人力", Hr},         {u"人事", Hr},         {u"招聘", Hr},
        {u"培训", Hr},         {u"薪酬", Hr},         {u"质量", Quality},    {u"检验", Quality},
        {u"质检", Quality},    {u"采购", Purchase},   {u"仓储", Purchase},   {u"物流", Purchase},
        {u"后勤", Logistics},  {u"食堂", Logistics},  {u"车队", Logistics},  {u"总经理", Executive},
        {u"办公室", Executive}, {u"行政", Admin},     {u"保卫", Admin},      {u"安全", Admin},
    };
    for (const auto &[key, kind] : keys)
        if (name.contains(QStringView(key)))
            return kind;
    return parentKind >= 0 ? parentKind : Admin;
}


namespace {

// The fixed part of the demonstration's organisation, in the order of the
// codes. A department is there from a number of employees on; the workshops
// of 生产部 and the sales regions of 销售部 are added to it by size.
struct FixedDept {
    // Points to a row earlier in this table, so the parent's builder index is already stored in at
    // when the child is added.
    int parent; // position in this table; -1 for a department of the company
    const char16_t *name;
    int kind;
    int weight;
    int headPost;
    const char16_t *headTitle;
    const char16_t *duties;
    // The row is added only when the employee count reaches this value; 0 keeps it always, while
    // 1000 and 2000 hold back a few leaf departments for small installations.
    int fromEmployees = 0;
};

// Row order fixes the sibling order and so the codes: 人力资源部 is the second company-level row and
// gets J002. kProductionDept and kSalesDept below are positions in this table.
const FixedDept kFixedDepts[] = {
    /* 0 */ {-1, u"总经理办公室", Executive, 4, Director, u"办公室主任",
             u"协助总经理处理日常事务，组织公司会议并督办会议决议；\n负责公司公文、印章、证照和档案的管理；\n"
             u"负责对外联络与接待工作。"},
    /* 1 */ {-1, u"人力资源部", Hr, 2, Manager, u"人力资源部经理",
             u"负责公司人力资源规划、招聘与配置；\n负责员工培训、绩效考核和薪酬福利管理；\n"
             u"负责劳动合同、人事档案与社会保险管理。"},
    /* 2 */ {1, u"招聘配置科", Hr, 3, Supervisor, u"科长",
             u"负责招聘渠道维护、面试组织和新员工入职手续；\n负责人员调配与劳动合同的签订、续签。"},
    /* 3 */ {1, u"培训发展科", Hr, 2, Supervisor, u"科长",
             u"负责年度培训计划的制订与实施；\n负责培训记录、培训经费的统计和培训效果评估。"},
    /* 4 */ {1, u"薪酬福利科", Hr, 2, Supervisor, u"科长",
             u"负责工资核算、调资和社会保险、住房公积金的缴纳；\n负责考勤统计与员工福利发放。"},
    /* 5 */ {-1, u"财务部", Finance, 2, FinancialController, u"财务总监",
             u"负责公司财务管理、会计核算和资金调度；\n负责编制财务预算与财务报告；\n负责税务申报与成本控制。"},
    /* 6 */ {5, u"会计核算科", Finance, 3, Supervisor, u"科长", u"负责日常账务处理、会计凭证审核和财务报表编制。"},
    /* 7 */ {5, u"资金管理科", Finance, 2, Supervisor, u"科长",
             u"负责现金、银行存款和票据的管理；\n负责工资代发与往来款项结算。"},
    /* 8 */ {5, u"成本管理科", Finance, 2, Supervisor, u"科长", u"负责产品成本核算与成本分析；\n负责存货盘点与成本控制。",
             1000},
    /* 9 */ {-1, u"行政部", Admin, 2, Manager, u"行政部经理",
             u"负责公司行政事务、办公用品和固定资产管理；\n负责治安保卫与后勤服务工作。"},
    /* 10 */ {9, u"行政科", Admin, 3, Supervisor, u"科长", u"负责办公用品采购与发放、会议室和公务用车的安排。"},
    /* 11 */ {9, u"保卫科", Admin, 3, Supervisor, u"科长", u"负责厂区治安保卫、门卫值班和消防安全检查。"},
    /* 12 */ {9, u"后勤服务中心", Logistics, 1, Director, u"中心主任", u"负责职工食堂、车队和宿舍的管理。"},
    /* 13 */ {12, u"职工食堂", Logistics, 4, Supervisor, u"食堂经理", u"负责职工就餐、食品采购与食品卫生安全。"},
    /* 14 */ {12, u"车队", Logistics, 3, TeamLeader, u"车队队长", u"负责公司车辆调度、驾驶与维修保养。"},
    /* 15 */ {12, u"宿舍管理组", Logistics, 2, TeamLeader, u"组长", u"负责职工宿舍的分配、卫生与安全管理。", 2000},
    /* 16 */ {-1, u"安全环保部", Admin, 3, Manager, u"安全环保部经理",
              u"负责安全生产、职业健康和环境保护管理；\n负责安全教育培训、隐患排查与事故调查。"},
    /* 17 */ {-1, u"技术研发中心", Rd, 2, ChiefEngineer, u"总工程师",
              u"负责新产品研发、产品设计与技术改进；\n负责工艺技术管理与技术文件的编制；\n负责知识产权管理与技术合作。"},
    /* 18 */ {17, u"产品设计所", Rd, 2, Director, u"所长", u"负责新产品的方案设计和产品图样的设计、审核。"},
    /* 19 */ {18, u"结构设计室", Rd, 5, Director, u"室主任", u"负责产品结构设计、三维建模与工程图纸。"},
    /* 20 */ {18, u"电气设计室", Rd, 5, Director, u"室主任", u"负责产品电气原理设计与控制系统开发。"},
    /* 21 */ {18, u"工业设计室", Rd, 3, Director, u"室主任", u"负责产品外观与人机工程设计。", 1000},
    /* 22 */ {17, u"工艺技术所", Rd, 5, Director, u"所长", u"负责工艺文件、工装夹具设计和生产现场技术支持。"},
    /* 23 */ {17, u"软件开发部", Rd, 5, Manager, u"软件开发部经理", u"负责嵌入式软件和上位机软件的开发与测试。"},
    /* 24 */ {17, u"中心实验室", Rd, 2, Director, u"实验室主任", u"负责原材料、零部件和整机的检测与试验。"},
    /* 25 */ {24, u"理化实验室", Rd, 3, TeamLeader, u"组长", u"负责材料成分、力学性能的理化检测。"},
    /* 26 */ {24, u"可靠性实验室", Rd, 3, TeamLeader, u"组长", u"负责产品寿命、环境适应性等可靠性试验。"},
    /* 27 */ {-1, u"生产部", Production, 3, Manager, u"生产部经理",
              u"负责生产计划的组织实施，确保按期、按质完成生产任务；\n负责生产设备、能源和现场管理；\n"
              u"负责安全文明生产。"},
    /* 28 */ {27, u"生产计划科", Production, 4, Supervisor, u"科长", u"负责编制月度生产计划、物料需求计划和生产统计。"},
    /* 29 */ {27, u"设备动力科", Production, 5, Supervisor, u"科长", u"负责生产设备的维修保养和水、电、气的供应。"},
    /* 30 */ {27, u"仓储物流科", Purchase, 5, Supervisor, u"科长", u"负责原材料、半成品和成品的收发、保管与厂内配送。"},
    /* 31 */ {-1, u"质量管理部", Quality, 2, Manager, u"质量管理部经理",
              u"负责质量管理体系的建立与运行；\n负责原材料、过程和成品的质量检验；\n负责质量问题的分析与改进。"},
    /* 32 */ {31, u"质量检验科", Quality, 2, Supervisor, u"科长", u"负责进货、过程和成品检验的组织与管理。"},
    /* 33 */ {32, u"进货检验组", Quality, 5, TeamLeader, u"组长", u"负责外购原材料和外协件的入厂检验。"},
    /* 34 */ {32, u"过程检验组", Quality, 6, TeamLeader, u"组长", u"负责生产过程的首检、巡检和工序检验。"},
    /* 35 */ {32, u"成品检验组", Quality, 5, TeamLeader, u"组长", u"负责成品的出厂检验与检验记录。"},
    /* 36 */ {31, u"质量体系科", Quality, 3, Supervisor, u"科长", u"负责质量体系文件、内部审核和计量器具管理。"},
    /* 37 */ {-1, u"采购部", Purchase, 2, Manager, u"采购部经理", u"负责原材料、设备和物资的采购；\n负责供应商的开发、评价与管理。"},
    /* 38 */ {37, u"原材料采购科", Purchase, 4, Supervisor, u"科长", u"负责原材料和外协件的询价、采购与交期跟踪。"},
    /* 39 */ {37, u"设备物资采购科", Purchase, 3, Supervisor, u"科长", u"负责生产设备、备品备件和办公物资的采购。"},
    /* 40 */ {-1, u"销售部", Sales, 2, Manager, u"销售部经理",
              u"负责市场开拓和产品销售，完成公司下达的销售目标；\n负责客户管理、合同评审与货款回收。"},
    /* 41 */ {40, u"市场策划科", Sales, 4, Supervisor, u"科长", u"负责市场调研、产品推广和展会策划。"},
    /* 42 */ {40, u"客户服务科", Sales, 5, Supervisor, u"科长", u"负责售后服务、客户投诉处理和客户满意度调查。"},
};
// Both rows have fromEmployees 0, so at holds a real department for them at any size.
constexpr int kProductionDept = 27, kSalesDept = 40;

class TreeBuilder {
public:
    explicit TreeBuilder(Rng &r) : r_(r) {}

    std::vector<Dept> build(int employees)
    {
        // Maps a table position to its index in depts_ at creation time; -1 marks rows held back
        // by fromEmployees.
        std::vector<int> at(std::size(kFixedDepts), -1); // table position -> department
        for (std::size_t i = 0; i < std::size(kFixedDepts); ++i) {
            const FixedDept &f = kFixedDepts[i];
            if (employees >= f.fromEmployees)
                at[i] = add(f.parent < 0 ? -1 : at[f.parent], S(f.name), f.kind, f.weight, f.headPost, S(f.headTitle),
                            S(f.duties));
        }
        addWorkshops(at[kProductionDept], employees);
        addRegions(at[kSalesDept], employees);

        // In the order of the codes, which is the order of the tree.
        std::sort(depts_.begin(), depts_.end(), [](const Dept &a, const Dept &b) { return a.code < b.code; });
        // Sorting has to wait until now, because add addresses parents by creation index. With
        // fixed-width code segments, sorting by code puts every parent before its descendants and
        // keeps siblings in numbering order.
        for (Dept &d : depts_) {
            // The first four characters are J plus the level-1 ancestor's three digits (J003007002
            // gives J003). The search returns that ancestor's index after the sort, which for a
            // level-1 department is its own index.
            const QString top = d.code.left(4);
            d.branch = static_cast<int>(std::find_if(depts_.begin(), depts_.end(), [&](const Dept &x) { return x.code == top; })
                                        - depts_.begin());
        }
        // Moves the list out of the builder; buildDepartmentTree creates a fresh builder for each
        // call.
        return std::move(depts_);
    }

private:
    void addWorkshops(int production, int employees)
    {
        // One workshop per 300 employees, between 2 and 12. With 300 employees there are 2
        // workshops, each with three teams from teamSets, cycling every four workshops. From 1500
        // employees each workshop gets sections of three shift teams instead. 3000 employees give
        // 10 workshops and 3000/(10*500)=0, raised to 2 sections; 100000 give 12 workshops and 16,
        // clamped to 4.
        const int workshops = std::clamp(employees / 300, 2, 12);
        const bool sections = employees >= 1500;
        const int sectionsPer = std::clamp(employees / (workshops * 500), 2, 4);
        static const char16_t *const sectionNames[] = {u"机加工", u"冲压", u"焊接", u"涂装", u"装配", u"注塑", u"检测", u"包装"};
        static const char16_t *const teamSets[][3] = {{u"机加工班", u"装配班", u"包装班"},
                                                     {u"冲压班", u"焊接班", u"涂装班"},
                                                     {u"注塑班", u"组装班", u"检测包装班"},
                                                     {u"下料班", u"折弯班", u"总装班"}};
        const QString teamDuties = S(u"按班组作业计划完成生产任务，做好交接班和安全生产。");
        for (int w = 0; w < workshops; ++w) {
            // Workshop w is named from kChineseNumbers[w].
            const QString name = S(kChineseNumbers[w]) + QStringLiteral("车间");
            const int ws = add(production, name, Production, 3, Director, S(u"车间主任"),
                               name + S(u"负责本车间生产计划的组织实施，确保按期完成生产任务；\n"
                                        u"负责车间设备的日常维护保养和现场5S管理；\n负责车间安全生产与员工考勤。"));
            if (!sections) {
                for (const char16_t *team : teamSets[w % 4])
                    add(ws, S(team), Production, 12, TeamLeader, S(u"班组长"), teamDuties);
                continue;
            }
            for (int k = 0; k < sectionsPer; ++k) {
                // Section names rotate through the eight names by (w*2+k)%8, so workshop 1 starts
                // at the third name and neighbouring workshops get different sections.
                const int section = add(ws, S(sectionNames[(w * 2 + k) % 8]) + QStringLiteral("工段"), Production, 2,
                                        Supervisor, S(u"工段长"), S(u"负责本工段的生产作业、质量自检和设备点检。"));
                for (const char16_t *team : {u"甲班", u"乙班", u"丙班"})
                    add(section, S(team), Production, 12, TeamLeader, S(u"班长"), teamDuties);
            }
        }
    }

    void addRegions(int sales, int employees)
    {
        // One region per 500 employees, 3 to 7, and 1+employees/4000 offices per region, 2 to 5.
        // 300 employees give 3 regions with 2 offices each; 100000 give 7 regions with 5 each.
        const int regions = std::clamp(employees / 500, 3, 7);
        const int officesPer = std::clamp(1 + employees / 4000, 2, 5);
        static const char16_t *const regionNames[] = {u"华东大区", u"华北大区", u"华南大区", u"华中大区",
                                                     u"西南大区", u"西北大区", u"东北大区"};
        static const char16_t *const regionCities[] = {u"上海 南京 杭州 合肥 宁波", u"北京 天津 石家庄 济南 太原",
                                                      u"广州 深圳 福州 厦门 南宁", u"武汉 长沙 郑州 南昌 宜昌",
                                                      u"成都 重庆 昆明 贵阳 绵阳", u"西安 兰州 银川 乌鲁木齐 西宁",
                                                      u"沈阳 长春 哈尔滨 大连 吉林"};
        for (int g = 0; g < regions; ++g) {
            const QString name = S(regionNames[g]);
            const int region = add(sales, name, Sales, 2, Manager, S(u"大区经理"),
                                   S(u"负责") + name.left(2) + S(u"地区的市场开拓、销售计划和各办事处的管理。"));
            const QStringList cities = words(regionCities[g]);
            // Offices take the region's cities in listed order; the size test keeps officesPer
            // within that list.
            for (int k = 0; k < officesPer && k < cities.size(); ++k)
                add(region, cities[k] + QStringLiteral("办事处"), Sales, 7, Director, S(u"办事处主任"),
                    S(u"负责") + cities[k] + S(u"及周边地区的客户开发、产品销售和货款回收。"));
        }
    }

    // Appends a department and returns its creation index. A company-level department gets J plus
    // its sequence among them; a child gets its parent's code plus the parent's next child number,
    // so the second child of J001 becomes J001002, one level deeper.
    int add(int parent, const QString &name, int kind, int weight, int headPost, const QString &headTitle,
            const QString &duties)
    {
        Dept d;
        if (parent < 0) {
            d.code = QStringLiteral("J") + padded(++rootChildren_, 3);
            d.level = 1;
        } else {
            Dept &p = depts_[parent];
            d.code = p.code + padded(++p.children, 3);
            d.level = p.level + 1;
        }
        d.name = name;
        d.kind = kind;
        d.weight = weight;
        d.headPost = headPost;
        d.headTitle = headTitle;
        d.duties = duties;
        // The last four digits are 1001, plus ten per department already created, plus 0..9. The
        // sixth department (size 5) therefore gets 1051..1060, a block of its own. The draw
        // consumes the shared Rng in creation order, so the same seed gives the same phones.
        d.phone = QStringLiteral("0512-6528%1").arg(1001 + static_cast<int>(depts_.size()) * 10 + r_.below(10));
        depts_.push_back(std::move(d));
        return static_cast<int>(depts_.size()) - 1;
    }

    Rng &r_;
    std::vector<Dept> depts_;
    // Counts company-level departments; it supplies the sequence for their codes.
    int rootChildren_ = 0;
};

} // namespace

std::vector<Dept> buildDepartmentTree(Rng &r, int employees)
{
    TreeBuilder b(r);
    return b.build(employees);
}

} // namespace pelora::admin::seeding
