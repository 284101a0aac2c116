/*
 * Fills a database with generated demo employees and their related records inside one transaction.
 * seedDemoData opens the transaction and runs a Seeder. First it reads the code tables, prepares
 * weighted choices, finds the next free employee number, seeds the generator, prepares
 * departments, and reads existing record serials, contract serials and identity numbers. It then
 * generates every person, sorts them by joining date and writes them with consecutive employee
 * numbers. Department heads of a new tree are written last. For large loads, secondary indexes are
 * dropped at the start and rebuilt at the end.
 */
#include "app/admin/seed.h"

#include "app/admin/seed_employees.h"
#include "archive/employee_numbers.h"
#include "changes/change_records.h"
#include "data/connection.h"
#include "data/dates.h"
#include "data/db_error.h"
#include "data/employment_status.h"
#include "data/query.h"
#include "data/schema.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace pelora::admin {

namespace seeding {

namespace {

// One ? per column, with the table and every column name quoted: three columns give INSERT INTO t
// (a, b, c) VALUES (?, ?, ?) with quoted names.
QString insertSql(const char *table, std::initializer_list<const char16_t *> columns)
{
    QStringList names, marks;
    for (const char16_t *c : columns) {
        names << data::quoteIdentifier(S(c));
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(data::quoteIdentifier(QString::fromUtf8(table)), names.join(QStringLiteral(", ")),
             marks.join(QStringLiteral(", ")));
}

// A large load builds the secondary indexes of the tables it fills once at
// the end instead of keeping them up to date row by row, which is several
// times quicker for keys that arrive in no particular order. The indexes are
// the ones the schema defines; dropping and building them happens inside the
// load's transaction, so a failed load leaves them as they were.
class DeferredIndexes {
public:
    // When inactive, nothing is dropped and rebuild has nothing to run. Otherwise, for each listed
    // table the schema knows, every CREATE INDEX statement it generates for this dialect has its
    // index dropped now and the statement kept for later.
    DeferredIndexes(data::Connection &c, bool active) : c_(c)
    {
        if (!active)
            return;
        // The index name is the first word after CREATE INDEX. A statement written otherwise, such
        // as CREATE UNIQUE INDEX, does not match, and its index is left in place.
        static const QRegularExpression createIndex(QStringLiteral("^CREATE INDEX (\\S+) ON "));
        for (const char *table : {"基本表", "调动记录", "合同表", "contractTable", "工资变动表", "培训管理", "奖惩表",
                                  "家庭成员与社会关系表", "工作经历表"}) {
            const data::TableDef *def = data::schemaTable(QString::fromUtf8(table));
            // Tables the schema does not define are skipped.
            if (!def)
                continue;
            for (const QString &sql : data::createTableStatements(*def, c.dialect())) {
                const QRegularExpressionMatch m = createIndex.match(sql);
                if (!m.hasMatch())
                    continue;
                c_.execute(data::Query(QStringLiteral("DROP INDEX IF EXISTS ") + m.captured(1)));
                create_ << sql;
            }
        }
    }
    // Runs the kept statements and clears them, so a second call does nothing.
    void rebuild()
    {
        for (const QString &sql : std::as_const(create_))
            c_.execute(data::Query(sql));
        create_.clear();
    }

private:
    data::Connection &c_;
    QStringList create_;
};

} // namespace

// The constructor only prepares INSERT text for the ten tables the seeder fills, each statement
// keeping the column order the writers bind in.
Seeder::Seeder(data::Connection &c, const SeedOptions &o, const QDate &today) : c_(c), o_(o), today_(today)
{
    sqlEmployee_ = insertSql("基本表", {u"员工编号", u"姓名", u"年龄", u"性别", u"出生日期", u"身份证", u"婚姻状况",
                                       u"政治面貌", u"民族", u"学历", u"专业", u"毕业院校", u"毕业日期", u"职位",
                                       u"职称", u"担任职务", u"雇用性质", u"员工类别", u"参加工作日期",
                                       u"进本单位日期", u"电话", u"手机", u"EMAIL", u"家庭住址", u"籍贯", u"状态",
                                       u"部门级码", u"个人简历", u"工龄", u"本单位工龄", u"转正日期", u"是否转正",
                                       u"户口所在地", u"所属部门"});
    sqlSalary_ = insertSql("工资表", {u"员工编号", u"基本工资", u"岗位工资", u"级别工资", u"其它补贴", u"核算",
                                     u"工资级别", u"代发银行", u"银行帐号", u"养保帐号", u"公积金帐号", u"曾用名",
                                     u"公积金基数"});
    sqlSalaryChange_ = insertSql("工资变动表", {u"员工编号", u"变动日期", u"基本工资", u"岗位工资", u"级别工资",
                                               u"其它补贴", u"工资总额"});
    sqlChange_ = insertSql("调动记录", {u"员工编号", u"姓名", u"变动日期", u"变更说明", u"部门", u"原部门", u"职务",
                                       u"原职务", u"记录编号", u"部门级码"});
    sqlContract_ = insertSql("合同表", {u"合同编号", u"员工编号", u"姓名", u"合同类别", u"首次签订日期",
                                       u"首次终止日期", u"首次合同期限", u"试用期", u"最后到期日期", u"续签次数",
                                       u"续签年数", u"合同累计期限", u"试用期工资", u"转正工资", u"合同状态",
                                       u"备注", u"部门级码"});
    sqlRenewal_ = insertSql("contractTable", {u"员工编号", u"续签开始日期", u"续签结束日期", u"期限(年)",
                                              u"无固定期限合同"});
    sqlTraining_ = insertSql("培训管理", {u"员工编号", u"员工姓名", u"培训课程", u"培训方法", u"培训单位",
                                         u"培训经费", u"成绩", u"培训结果", u"备注", u"开始日期", u"结束日期",
                                         u"部门级码"});
    sqlSanction_ = insertSql("奖惩表", {u"员工编号", u"奖惩日期", u"奖惩类别", u"提案人", u"事件发生日期",
                                       u"奖惩说明"});
    sqlFamily_ = insertSql("家庭成员与社会关系表", {u"员工编号", u"成员姓名", u"与本人关系", u"出生日期_",
                                                   u"工作单位", u"担任职务", u"政治面貌", u"联系电话"});
    sqlJob_ = insertSql("工作经历表", {u"员工编号", u"服务机构", u"担任职务", u"工作内容", u"起始日期",
                                      u"终止日期", u"工资待遇", u"离职原因"});
}

SeedSummary Seeder::run()
{
    // Order matters. The choices depend on the code tables, the generator is seeded only once the
    // first number is known, and prepareDepartments draws from rng_, so it must come after
    // seeding.
    readCodeTables();
    prepareChoices();
    const qint64 first = firstNumber();
    // The first number takes part in the seed, so that a second run with
    // the same options adds other people rather than the same ones again.
    rng_ = Rng((static_cast<std::uint64_t>(o_.randomSeed) << 32) ^ (static_cast<std::uint64_t>(first) * 0x2545F4914F6CDD1Dull));
    prepareDepartments();
    readCounters();

    // The people first, then the numbers in the order of joining.
    const int n = o_.employees;
    const qint64 existing = c_.scalar(data::Query("SELECT count(*) FROM 基本表")).toInteger();
    // Indexes are deferred only for loads of at least 10000 that are no smaller than the rows
    // already in 基本表. For example, 20000 into 5000 existing rows defers them, while 10000 into
    // 30000 does not.
    DeferredIndexes indexes(c_, n >= 10000 && n >= existing);
    std::vector<Core> cores;
    cores.reserve(n);
    // Each core gets its own draw from rng_ in index order, all before anything is written.
    for (int i = 0; i < n; ++i)
        cores.push_back(makeCore(i, rng_.next()));
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    // stable_sort keeps the generation order among people with the same joining date, so the
    // numbering depends only on the seed.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return cores[a].join < cores[b].join; });
    for (int k = 0; k < n; ++k) {
        // Numbers run consecutively from first, padded to width_, in joining order; the earliest
        // to join gets the lowest number.
        const QString number = padded(first + k, width_);
        if (k == 0)
            summary_.firstEmployeeNumber = number;
        summary_.lastEmployeeNumber = number;
        writeEmployee(cores[order[k]], number);
    }
    summary_.employees = n;
    // Heads are written after the people and the indexes rebuilt last, all still inside the
    // caller's transaction.
    writeHeads();
    indexes.rebuild();
    return summary_;
}

QStringList Seeder::codeValues(const char *table, const char *valueColumn, const char *codeColumn)
{
    // Values of one column in the order of the code column; null and empty values are dropped, so
    // the list can be shorter than the table.
    const data::ResultSet rs = c_.select(data::Query(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                                         .arg(data::quoteIdentifier(QString::fromUtf8(valueColumn)),
                                                              data::quoteIdentifier(QString::fromUtf8(table)),
                                                              data::quoteIdentifier(QString::fromUtf8(codeColumn)))));
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        if (!rs.isNull(r, 0) && !rs.text(r, 0).isEmpty())
            out << rs.text(r, 0);
    return out;
}

void Seeder::readCodeTables()
{
    titles_ = codeValues("职称表", "职称");
    educations_ = codeValues("学历表", "学历", "学历编码");
    nations_ = codeValues("民族表", "民族");
    posts_ = codeValues("职务表", "职务");
    sanctionKinds_ = codeValues("奖惩类别表", "奖惩类别");
    politics_ = codeValues("政治面貌", "政治面貌");
    categories_ = codeValues("员工类别表", "员工类别");
    banks_ = codeValues("银行名称表", "银行名称");
    leaveKinds_ = codeValues("离职类别表", "离职类别");
}

void Seeder::prepareChoices()
{
    // The pick is keyed by the index into surnames_, so the pick, surnames_ and surnamePinyin_
    // stay aligned.
    for (const SurnameDef &s : kSurnames) {
        surnamePick_.add(static_cast<int>(surnames_.size()), s.weight);
        surnames_ << S(s.hanzi);
        surnamePinyin_ << QString::fromLatin1(s.pinyin);
    }
    // Sex 1 uses the male names and 0 the female ones. A name joins the pick of each era whose bit
    // is set: eras 5 puts it into eras 0 and 2.
    for (int sex = 0; sex < 2; ++sex) {
        const GivenDef *defs = sex ? kMaleNames : kFemaleNames;
        const int count = sex ? static_cast<int>(std::size(kMaleNames)) : static_cast<int>(std::size(kFemaleNames));
        for (int i = 0; i < count; ++i) {
            given_[sex] << S(defs[i].hanzi);
            givenPinyin_[sex] << QString::fromLatin1(defs[i].pinyin);
            for (int e = 0; e < 3; ++e)
                if (defs[i].eras & (1 << e))
                    givenPick_[sex][e].add(i, 1);
        }
    }
    for (int i = 0; i < static_cast<int>(std::size(kRegions)); ++i)
        regionPick_.add(i, kRegions[i].weight * 4);

    // Education: the levels the installation knows, highest first.
    for (int l = 0; l < kEducationLevels; ++l) {
        const QString name = S(kEducation[l].name);
        if (educations_.isEmpty() || educations_.contains(name))
            education_.push_back({name, l, kEducation[l].gradAge, kEducation[l].years});
    }
    if (education_.empty())
        for (const QString &e : std::as_const(educations_))
            education_.push_back({e, kLevelBachelor, 22, 4});
    // Each kind weights the kept levels by its profile; when its pick is still empty, every level
    // gets weight 1.
    for (int k = 0; k < KindCount; ++k) {
        for (int i = 0; i < static_cast<int>(education_.size()); ++i)
            educationPick_[k].add(i, kProfiles[k].education[education_[i].level]);
        if (educationPick_[k].empty())
            for (int i = 0; i < static_cast<int>(education_.size()); ++i)
                educationPick_[k].add(i, 1);
    }

    nationPick_ = fromTable({{u"汉族", 920}, {u"回族", 12}, {u"满族", 12}, {u"壮族", 8}, {u"土家族", 8}, {u"苗族", 8},
                             {u"蒙古族", 5}, {u"朝鲜族", 4}, {u"布依族", 4}, {u"彝族", 3}, {u"侗族", 3}, {u"白族", 2}},
                            nations_);
    politicsYoung_ = fromTable({{u"共青团员", 40}, {u"群众", 45}, {u"中共党员", 10}, {u"中共预备党员", 3},
                                {u"无党派人士", 1}, {u"民主党派", 1}},
                               politics_);
    politicsAdult_ = fromTable({{u"群众", 70}, {u"中共党员", 22}, {u"中共预备党员", 1}, {u"民主党派", 2},
                                {u"无党派人士", 2}},
                               politics_);
    politicsLeader_ = fromTable({{u"中共党员", 60}, {u"群众", 32}, {u"民主党派", 5}, {u"无党派人士", 3}}, politics_);
    politicsChild_ = fromTable({{u"群众", 1}}, politics_);

    static constexpr Known categoryOf[KindCount] = {
        {u"管理人员", 1}, {u"管理人员", 1},     {u"管理人员", 1}, {u"管理人员", 1}, {u"后勤服务人员", 1},
        {u"专业技术人员", 1}, {u"生产人员", 1}, {u"专业技术人员", 1}, {u"管理人员", 1}, {u"销售人员", 1}};
    for (int k = 0; k < KindCount; ++k) {
        if (k == Quality)
            categoryPick_[k] = fromTable({{u"专业技术人员", 1}, {u"生产人员", 1}}, categories_);
        else if (k == Admin)
            categoryPick_[k] = fromTable({{u"管理人员", 7}, {u"后勤服务人员", 3}}, categories_);
        else
            categoryPick_[k] = fromTable({categoryOf[k]}, categories_);
    }
    leaderCategory_ = resolved(categories_, S(u"管理人员"));
    temporaryCategory_ = resolved(categories_, S(u"临时工"), S(u"生产人员"));

    for (int p = 0; p < PostCount; ++p)
        postNames_[p] = resolved(posts_, S(kPosts[p].name), S(u"职员"));
    // Weights out of 100 for Production (operator 80, technician 12, clerk 8). Kinds not listed
    // get clerk only.
    for (int k = 0; k < KindCount; ++k) {
        Weighted<int> &w = juniorPosts_[k];
        switch (k) {
        case Production: w.add(Operator, 80), w.add(Technician, 12), w.add(Clerk, 8); break;
        case Logistics: w.add(Operator, 45), w.add(Clerk, 55); break;
        case Rd: w.add(Technician, 75), w.add(Clerk, 25); break;
        case Quality: w.add(Technician, 50), w.add(Clerk, 30), w.add(Operator, 20); break;
        default: w.add(Clerk, 1); break;
        }
    }

    // Leaving: the kinds of 离职类别表; retirement is not drawn as an
    // ordinary leave.
    const QString retire = S(data::status::Retired);
    // Retirement is kept out of the ordinary leaves. When nothing else remains, all leave kinds
    // are used, or Resigned alone when 离职类别表 is empty.
    for (const QString &k : std::as_const(leaveKinds_))
        if (k != retire)
            ordinaryLeaves_ << k;
    if (ordinaryLeaves_.isEmpty())
        ordinaryLeaves_ = leaveKinds_.isEmpty() ? QStringList{S(data::status::Resigned)} : leaveKinds_;
    // The retired status is used when the table has it or is empty; otherwise the first ordinary
    // leave is used for retirements.
    retireKind_ = leaveKinds_.contains(retire) || leaveKinds_.isEmpty() ? retire : ordinaryLeaves_.first();
    {
        QStringList table = ordinaryLeaves_;
        using namespace data::status;
        leavePick_ = fromTable({{Resigned, 70}, {Seconded, 15}, {UnpaidLeave, 15}}, table, 5);
        awayPick_ = fromTable({{UnpaidLeave, 55}, {Seconded, 30}, {Resigned, 15}}, table, 5);
    }

    // Known banks keep their weights when the installation lists them or lists none. A bank only
    // the installation lists gets weight 3, or 1 if it is the first added.
    for (const BankDef &b : kBanks)
        if (banks_.isEmpty() || banks_.contains(S(b.name)))
            bankPick_.add(S(b.name), b.weight);
    for (const QString &b : std::as_const(banks_))
        if (std::none_of(std::begin(kBanks), std::end(kBanks), [&](const BankDef &d) { return S(d.name) == b; }))
            bankPick_.add(b, bankPick_.empty() ? 1 : 3);

    // Rewards weigh six times their base weight, and each entry's texts are split at |. A category
    // only the installation knows gets one generic text and weight 10, or 1 if it is the first.
    for (const SanctionDef &s : kSanctions) {
        if (!sanctionKinds_.isEmpty() && !sanctionKinds_.contains(S(s.category)))
            continue;
        sanctionPick_.add(static_cast<int>(sanctions_.size()), s.reward ? s.weight * 6 : s.weight);
        sanctions_.push_back({S(s.category), S(s.texts).split(u'|')});
    }
    for (const QString &k : std::as_const(sanctionKinds_)) {
        if (std::any_of(sanctions_.begin(), sanctions_.end(), [&](const Sanction &s) { return s.category == k; }))
            continue;
        sanctionPick_.add(static_cast<int>(sanctions_.size()), sanctionPick_.empty() ? 1 : 10);
        sanctions_.push_back({k, {S(u"按公司奖惩制度处理")}});
    }

    // bit(k) marks the kinds a course suits; internal courses weigh 3, others 2.
    for (int k = 0; k < KindCount; ++k)
        for (int i = 0; i < static_cast<int>(std::size(kCourses)); ++i)
            if (kCourses[i].kinds & bit(k))
                coursePick_[k].add(i, kCourses[i].internal ? 3 : 2);

    estates_ = words(kEstates);
    firmNames_ = words(kFirmNames);
    firmTrades_ = words(kFirmTrades);
    firmCities_ = words(kFirmCities);
    leaveReasons_ = words(kLeaveReasons);
    kindergartens_ = words(kKindergartens);
    primarySchools_ = words(kPrimarySchools);
    middleSchools_ = words(kMiddleSchools);
    topUniversities_ = words(kTopUniversities);
    universities_ = words(kUniversities);
    colleges_ = words(kColleges);
    technicalSchools_ = words(kTechnicalSchools);
    skilledWorkerSchools_ = words(kSkilledWorkerSchools);
    contractRemarks_ = words(kContractRemarks);
    for (int k = 0; k < KindCount; ++k) {
        majors_[k] = words(kProfiles[k].majors);
        vocational_[k] = words(kProfiles[k].vocational);
        positions_[k] = words(kProfiles[k].positions);
        workContent_[k] = words(kProfiles[k].workContent);
    }
    // One street list per district, in the district table's order.
    for (const District &d : kSuzhouDistricts)
        streets_.push_back(words(d.streets));
}

// Only numbers of exactly width_ characters made of digits count, so the text max equals the
// numeric max. The next number is that max plus one, or 1 on an empty table. With width 4 and a
// max of 9990, first is 9991, and 10 new people would need 10001 > 10000, so this throws; 9 would
// fit.
qint64 Seeder::firstNumber()
{
    width_ = archive::defaultNumberWidth();
    const data::Value highest = c_.scalar(data::Query(
        "SELECT max(员工编号) FROM 基本表 WHERE length(员工编号) = ? AND trim(员工编号, '0123456789') = ''",
        {width_}));
    const qint64 first = highest.isNull() ? 1 : highest.toText().toLongLong() + 1;
    qint64 limit = 1;
    for (int i = 0; i < width_; ++i)
        limit *= 10;
    if (first + o_.employees > limit) {
        throw data::DbError(data::DbCondition::Other,
                            QStringLiteral("%1 位的员工编号已不够 %2 名新员工使用（最大编号为 %3）。")
                                .arg(width_)
                                .arg(o_.employees)
                                .arg(padded(limit - 1, width_)));
    }
    return first;
}

// When 部门表 has no department other than code J, a new tree is built and inserted and its size
// counted; otherwise the existing departments are read.
void Seeder::prepareDepartments()
{
    const data::ResultSet rs = c_.select(
        data::Query("SELECT 部门级码, 部门名称, 主管 FROM 部门表 WHERE 部门级码 <> 'J' ORDER BY 部门级码"));
    if (rs.rowCount() == 0) {
        depts_ = buildDepartmentTree(rng_, o_.employees);
        newTree_ = true;
        for (const Dept &d : depts_) {
            c_.execute(data::Query(
                "INSERT INTO 部门表 (部门级码, 部门名称, 级别, 部门电话, 部门职责) VALUES (?, ?, ?, ?, ?)",
                {d.code, d.name, QString::number(d.level), d.phone, d.duties}));
        }
        summary_.departments = static_cast<int>(depts_.size());
    } else {
        // Employees go into the departments that are there.
        std::unordered_map<QString, int> byCode;
        for (int r = 0; r < rs.rowCount(); ++r) {
            Dept d;
            d.code = rs.text(r, 0);
            d.name = rs.text(r, 1);
            d.head = rs.text(r, 2);
            // Level from the code length, at least 1: a 4-character code gives 1, a 7-character
            // code 2.
            d.level = std::max(1, static_cast<int>((d.code.size() - 1) / 3));
            // The parent is the code without its last three characters. ORDER BY puts a parent's
            // code before its children's, so the parent's entry is already in byCode.
            const auto parent = byCode.find(d.code.left(d.code.size() - 3));
            const int parentKind = parent == byCode.end() ? -1 : depts_[parent->second].kind;
            d.kind = kindFromName(d.name, parentKind);
            const auto top = byCode.find(d.code.left(4));
            // The branch is the department whose code is the first four characters. A top
            // department is not yet in byCode at this point, so it becomes its own branch through
            // r.
            d.branch = top == byCode.end() ? r : top->second;
            if (parent != byCode.end())
                ++depts_[parent->second].children;
            byCode.emplace(d.code, r);
            depts_.push_back(std::move(d));
        }
        // Departments with children weigh 2, production and sales leaves 10, other leaves 5.
        for (Dept &d : depts_)
            d.weight = d.children > 0 ? 2 : (d.kind == Production || d.kind == Sales) ? 10 : 5;
    }
    for (int i = 0; i < static_cast<int>(depts_.size()); ++i) {
        deptPick_.add(i, depts_[i].weight);
        branchPick_[depts_[i].branch].add(i, depts_[i].weight);
    }

    const int n = o_.employees;
    // For a new tree, headCount_ is the smaller of n and the department count; execCount_ is 3
    // only when n exceeds headCount_ by at least 20.
    if (newTree_) {
        headCount_ = std::min(n, static_cast<int>(depts_.size()));
        execCount_ = n >= headCount_ + 20 ? 3 : 0;
    }
    // Situations that must be there, one or two of each, when there are
    // enough people for them.
    std::vector<Designated> wanted = {
        {Scenario::ContractEndsSoon, 1, 6},   {Scenario::ContractEndsSoon, 8, 30},
        {Scenario::ProbationEndsSoon, 0, 3},  {Scenario::ProbationEndsSoon, 4, 7},
        {Scenario::BirthdaySoon, 0, 3},       {Scenario::BirthdaySoon, 4, 6},
        {Scenario::NoContract, 0, 0},         {Scenario::NoContract, 0, 0},
        {Scenario::Reinstated, 0, 0},
    };
    // One Leaves situation for each ordinary leave kind.
    for (int k = 0; k < ordinaryLeaves_.size(); ++k)
        wanted.push_back({Scenario::Leaves, k, k});
    // Designated situations are used only when the remaining people number at least four per
    // situation: 9 fixed plus 3 leave kinds need room 48.
    const int room = n - headCount_ - execCount_;
    if (room >= static_cast<int>(wanted.size()) * 4)
        designated_ = wanted;

    // Years of birth: the age structure of a manufacturing company.
    const int newest = std::min(2004, today_.year() - 19);
    for (int y = std::min(1960, newest); y <= newest; ++y) {
        const int age = today_.year() - y;
        birthYears_.add(y, age <= 24 ? 7 : age <= 34 ? 14 : age <= 44 ? 12 : age <= 54 ? 8 : age <= 59 ? 5 : 3);
    }
}

void Seeder::readCounters()
{
    // Numbers of a kind's prefix followed by digits only: the year and
    // month of the stem, then the serial.
    // (Written with trim, which both engines know, rather than a pattern.)
    const qsizetype prefixLength = changes::kindPrefix(changes::ChangeKind::Hire).size();
    // Parameters in order: stem length, full length, prefix length and the position after the
    // prefix. Rows are grouped by stem, keeping the highest number of each.
    const data::ResultSet records = c_.select(data::Query(
        "SELECT substr(记录编号, 1, ?), max(记录编号) FROM 调动记录 WHERE length(记录编号) = ? "
        "AND trim(substr(记录编号, 1, ?), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ') = '' "
        "AND trim(substr(记录编号, ?), '0123456789') = '' GROUP BY 1",
        {changes::StemLength, changes::RecordNumberLength, static_cast<int>(prefixLength),
         static_cast<int>(prefixLength) + 1}));
    for (int r = 0; r < records.rowCount(); ++r) {
        const QString stem = records.text(r, 0);
        const int kind = kindIndex(stem.left(prefixLength));
        if (kind >= 0) {
            // The key is the kind index times 1000000 plus the stem's YYYYMM digits, the same key
            // recordNumber builds. The value is the last SerialDigits digits of the highest
            // number; prefixes of no known kind are skipped.
            recordSerials_[kind * 1000000 + stem.mid(prefixLength).toInt()] =
                records.text(r, 1).right(changes::SerialDigits).toInt();
        }
    }
    // Ten-digit numbers grouped by their first six digits keep their last four as the serial,
    // matching contractNumber's yyyymm plus four digits.
    const data::ResultSet contracts = c_.select(data::Query(
        "SELECT substr(合同编号, 1, 6), max(合同编号) FROM 合同表 "
        "WHERE length(合同编号) = 10 AND trim(合同编号, '0123456789') = '' GROUP BY 1"));
    for (int r = 0; r < contracts.rowCount(); ++r)
        contractSerials_[contracts.text(r, 0).toInt()] = contracts.text(r, 1).right(4).toInt();

    // Every existing identity number is passed to identities_.note.
    data::Cursor ids = c_.cursor(data::Query("SELECT 身份证 FROM 基本表 WHERE 身份证 IS NOT NULL"));
    while (ids.next()) {
        const QString id = ids.value(0).toText();
        identities_.note(id);
    }
}

// The position in kRecordKinds of the kind whose prefix matches, or -1, which readCounters skips.
int Seeder::kindIndex(const QString &prefix)
{
    for (int i = 0; i < static_cast<int>(std::size(kRecordKinds)); ++i)
        if (prefix == changes::kindPrefix(kRecordKinds[i]))
            return i;
    return -1;
}

QString Seeder::recordNumber(changes::ChangeKind kind, const QDate &date)
{
    // k is the position of kind in kRecordKinds. The serial continues from readCounters' value for
    // the same kind and month, and exceeding MaxSerial throws inside the transaction.
    const int k = static_cast<int>(std::find(std::begin(kRecordKinds), std::end(kRecordKinds), kind) - std::begin(kRecordKinds));
    const QString stem = changes::recordStem(changes::kindPrefix(kind), date.year(), date.month());
    int &serial = recordSerials_[k * 1000000 + date.year() * 100 + date.month()];
    if (++serial > changes::MaxSerial) {
        throw data::DbError(data::DbCondition::Other, QStringLiteral("%1 的变动记录编号已用完（每月最多 %2 条）。")
                                                          .arg(stem)
                                                          .arg(changes::MaxSerial));
    }
    return stem + padded(serial, changes::SerialDigits);
}

QString Seeder::contractNumber(const QDate &start)
{
    const int yyyymm = start.year() * 100 + start.month();
    int &serial = contractSerials_[yyyymm];
    // Serials are counted per start month in four digits, so the 10000th contract of one month
    // throws.
    if (++serial > 9999) {
        throw data::DbError(data::DbCondition::Other,
                            QStringLiteral("%1 的合同编号已用完（每月最多 9999 份）。").arg(yyyymm));
    }
    return QString::number(yyyymm) + padded(serial, 4);
}

void Seeder::writeHeads()
{
    // Only a tree built by this run is updated; existing departments keep their heads.
    if (!newTree_)
        return;
    for (Dept &d : depts_) {
        // A head already set is kept; otherwise a name is generated, male with chance 0.6, born 30
        // to 52 years before today's year.
        if (d.head.isEmpty()) {
            const bool male = rng_.chance(0.6);
            d.head = personName(rng_, male, today_.year() - rng_.between(30, 52));
        }
        c_.execute(data::Query("UPDATE 部门表 SET 主管 = ? WHERE 部门级码 = ?", {d.head, d.code}));
    }
}

} // namespace seeding

SeedSummary seedDemoData(data::Connection &c, const SeedOptions &options)
{
    // A zero or negative count returns an empty summary without opening a transaction.
    if (options.employees <= 0)
        return {};
    // today falls back to the current date when the options give none, so a fixed date makes runs
    // repeatable.
    const QDate today = options.today.isValid() ? options.today : data::today();
    data::Transaction t(c);
    seeding::Seeder seeder(c, options, today);
    SeedSummary s = seeder.run();
    // The commit happens only after run has returned normally.
    t.commit();
    return s;
}

} // namespace pelora::admin
