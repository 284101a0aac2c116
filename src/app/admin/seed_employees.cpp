/*
 * Generates the demonstration's employees one at a time in two stages. makeCore turns an index and
 * a seed into a Core: role, department, scenario, birth, schooling, joining and any leaving or
 * absence, all drawn from an Rng seeded for that employee. writeEmployee keeps drawing from that
 * same Rng to add names, career steps, the contract and its renewals, salary rows, journal entries
 * and former jobs, executing the Seeder's prepared statements, and then hands off to
 * writeTraining, writeSanctions and writeFamily. The state shared between employees is depts_,
 * where a head's name is stored for later sanction proposers, and summary_, whose counters each
 * write increments.
 */
#include "app/admin/seed_employees.h"

#include "data/connection.h"
#include "data/dates.h"
#include "data/employment_status.h"
#include "data/query.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace pelora::admin::seeding {

using data::Value;

// The index fixes the role. The first headCount_ indices are heads, head i leading depts_[i] with
// that department's head post; the next execCount_ are executives in department 0; the rest are
// staff in a department picked by deptPick_. Every later draw comes from c.rng, seeded here, so a
// given seed always gives the same Core.
Core Seeder::makeCore(int i, std::uint64_t seed)
{
    Core c;
    c.rng = Rng(seed);
    Rng &r = c.rng;
    if (i < headCount_) {
        c.role = Role::Head;
        c.dept = i;
        c.post = depts_[i].headPost;
    } else if (i < headCount_ + execCount_) {
        c.role = Role::Executive;
        c.dept = 0; // 总经理办公室
        // The first executive index becomes the general manager, and every later one a deputy.
        c.post = i == headCount_ ? GeneralManager : DeputyGeneralManager;
    } else {
        c.dept = deptPick_.pick(r);
        const int d = i - headCount_ - execCount_;
        // The first designated_.size() staff take the designated scenarios in order, with
        // scenarioParam drawn from each entry's range. Later staff get one of three scenarios by
        // chance, tested in turn, so NoContract covers 3.5% of those whose first two draws failed.
        if (d < static_cast<int>(designated_.size())) {
            c.scenario = designated_[d].scenario;
            c.scenarioParam = r.between(designated_[d].low, designated_[d].high);
        } else if (r.chance(0.008)) {
            c.scenario = Scenario::ContractEndsSoon;
            c.scenarioParam = r.between(1, 30);
        } else if (r.chance(0.005)) {
            c.scenario = Scenario::ProbationEndsSoon;
            c.scenarioParam = r.between(0, 7);
        } else if (r.chance(0.035)) {
            c.scenario = Scenario::NoContract;
        }
    }
    const Dept &dept = depts_[c.dept];
    const KindProfile &profile = kProfiles[dept.kind];
    // Heads, executives and these four scenarios describe people who must still be employed today.
    // This keeps them out of the leaving branches below and caps their age.
    const bool serving = c.role != Role::Staff || c.scenario == Scenario::ContractEndsSoon
                         || c.scenario == Scenario::ProbationEndsSoon || c.scenario == Scenario::BirthdaySoon
                         || c.scenario == Scenario::Reinstated;
    c.male = r.chance(profile.malePercent / 100.0);
    // Only plain staff without a scenario, in production or logistics departments, can be
    // temporary, and 6% of them are.
    c.temporary = c.role == Role::Staff && c.scenario == Scenario::None
                  && (dept.kind == Production || dept.kind == Logistics) && r.chance(0.06);
    c.contract = c.scenario != Scenario::NoContract;

    // Birth.
    const int y0 = today_.year();
    // Nobody is born after 2004 or less than 19 years before the demonstration's year. With today
    // in 2025, heads are born 1973 to 1995 and executives 1971 to 1985.
    const int newest = std::min(2004, y0 - 19);
    int year;
    if (c.role == Role::Head)
        year = r.between(std::max(1960, y0 - 52), std::min(newest, y0 - 30));
    else if (c.role == Role::Executive)
        year = r.between(std::max(1960, y0 - 54), std::min(newest, y0 - 40));
    else {
        year = birthYears_.pick(r);
        // A serving staff member older than 48 is redrawn uniformly between that age and newest.
        if (serving && y0 - year > 48)
            year = r.between(std::max(1960, y0 - 48), newest);
    }
    const QDate jan1(year, 1, 1);
    c.birth = jan1.addDays(r.below(jan1.daysInYear()));
    // For BirthdaySoon the birthday falls scenarioParam days from today, in the drawn year. A 29
    // February that the year lacks moves back to the last multiple of four, so 1987 becomes 1984.
    if (c.scenario == Scenario::BirthdaySoon) {
        const QDate day = today_.addDays(c.scenarioParam);
        c.birth = QDate(year, day.month(), day.day());
        if (!c.birth.isValid()) // 29 February
            c.birth = QDate(year - year % 4, day.month(), day.day());
    }

    // Schooling and working life.
    int edu = educationPick_[dept.kind].pick(r);
    // People born before 1972 take the next education_ entry in 40% of cases, when there is one.
    if (year < 1972 && edu + 1 < static_cast<int>(education_.size()) && r.chance(0.4))
        ++edu;
    // Graduation must lie at least 60 days in the past. While the drawn date is later, the next
    // education_ entry is tried; when the entries run out, the date is clamped.
    const QDate latestGraduation = today_.addDays(-60);
    auto graduationOf = [&](int e) {
        // Graduation comes at the entry's gradAge, one year later in 30% of cases, between 19 June
        // and 11 July.
        const int y = year + education_[e].gradAge + (r.chance(0.3) ? 1 : 0);
        return QDate(y, 7, 1).addDays(r.between(-12, 10));
    };
    QDate graduation = graduationOf(edu);
    while (graduation > latestGraduation && edu + 1 < static_cast<int>(education_.size()))
        graduation = graduationOf(++edu);
    c.education = edu;
    c.graduation = std::min(graduation, latestGraduation);
    // From kLevelJunior on, work starts at age 16 to 18 plus up to 199 days; otherwise it starts 5
    // to 150 days after graduation. Either way it is clamped to at least 30 days ago.
    if (education_[edu].level >= kLevelJunior)
        c.workStart = c.birth.addYears(r.between(16, 18)).addDays(r.below(200));
    else
        c.workStart = c.graduation.addDays(r.between(5, 150));
    c.workStart = std::min(c.workStart, today_.addDays(-30));
    const bool office = dept.kind == Executive || dept.kind == Hr || dept.kind == Finance || dept.kind == Rd
                        || dept.kind == Quality;
    // Men retire at 60. Women retire at 55 in office kinds or with a level up to kLevelCollege,
    // and otherwise at 50.
    c.retire = c.birth.addYears(c.male ? 60 : (office || education_[edu].level <= kLevelCollege) ? 55 : 50);

    // Joining.
    QDate lo = std::max(c.workStart, kFounded);
    // The joining window runs from the later of work start and kFounded to yesterday, and ends at
    // least 400 days before retirement. Heads must have joined 3 years ago, executives 5, and the
    // Reinstated and Leaves scenarios 2; temporary workers joined within the last 1200 days. An
    // empty window collapses to lo.
    QDate hi = std::min(today_.addDays(-1), c.retire.addDays(-400));
    if (c.role == Role::Head)
        hi = std::min(hi, today_.addYears(-3));
    else if (c.role == Role::Executive)
        hi = std::min(hi, today_.addYears(-5));
    else if (c.scenario == Scenario::Reinstated || c.scenario == Scenario::Leaves)
        hi = std::min(hi, today_.addYears(-2));
    if (c.temporary)
        lo = std::max(lo, today_.addDays(-1200));
    if (hi < lo)
        hi = lo;
    // 30% of those who started work after the founding join within 45 days of starting. The rest
    // get lo plus the span times the square root of a unit draw, which favours later dates: a
    // 1000-day span and a draw of 0.25 give day 500.
    if (c.workStart >= kFounded && r.chance(0.3))
        c.join = std::min(hi, c.workStart.addDays(r.below(45)));
    else
        c.join = lo.addDays(static_cast<qint64>(std::floor(static_cast<double>(lo.daysTo(hi)) * std::sqrt(r.unit()))));

    // The first contract ends scenarioParam days from today. A term of 1 to 3 years is counted
    // back from the day after that end, so an end on 10 March 2026 with 3 years starts on 11 March
    // 2023. The term shrinks until the start is not before work start. If even that fails, or
    // retirement is within 400 days, the scenario is dropped and the earlier join stays.
    if (c.scenario == Scenario::ContractEndsSoon) {
        const QDate end = today_.addDays(c.scenarioParam);
        int term = r.between(1, 3);
        QDate start = end.addDays(1).addYears(-term);
        while (term > 1 && start < c.workStart)
            start = end.addDays(1).addYears(-(--term));
        if (start >= c.workStart && c.retire > today_.addDays(400)) {
            c.join = start;
            c.firstTerm = term;
        } else {
            c.scenario = Scenario::None;
        }
    } else if (c.scenario == Scenario::ProbationEndsSoon) {
        // 90 appears twice, so half the draws give 90 days.
        static constexpr int lengths[] = {60, 90, 90, 180};
        const int probation = lengths[r.below(4)];
        // Joining is placed so that joining plus probation lands scenarioParam days from today. A
        // 60-day probation goes with a 2-year first term, longer ones with 3 years.
        const QDate start = today_.addDays(c.scenarioParam - probation);
        if (start >= c.workStart) {
            c.join = start;
            c.probation = probation;
            c.firstTerm = probation == 60 ? 2 : 3;
        } else {
            c.scenario = Scenario::None;
        }
    }

    // Leaving.
    auto goAway = [&] {
        // The absence starts, as drawn by r.date, between one year after joining and 200 days ago.
        // It lasts 90 to 540 days but ends at least 10 days before today.
        c.awayKind = awayPick_.pick(r);
        c.awayFrom = r.date(c.join.addDays(365), today_.addDays(-200));
        c.awayUntil = std::min(c.awayFrom.addDays(r.between(90, 540)), today_.addDays(-10));
    };
    // The branches exclude one another. Serving people never leave, and only Reinstated ones get
    // an absence. Others leave by scenario, by reaching retirement or by chance, and only those
    // who stay can get an absence.
    const qint64 tenure = c.join.daysTo(today_);
    if (serving) {
        if (c.scenario == Scenario::Reinstated)
            goAway();
    } else if (c.scenario == Scenario::Leaves) {
        // Here scenarioParam indexes ordinaryLeaves_. The leaving date lies at least half the
        // tenure after joining, held to 1 to 180 days; 100 days of tenure put it 50 days after
        // joining at the earliest.
        c.leaveKind = ordinaryLeaves_[c.scenarioParam];
        c.leave = r.date(c.join.addDays(std::clamp<qint64>(tenure / 2, 1, 180)), today_.addDays(-1));
    } else if (c.retire <= today_) {
        // 85% of those past retirement leave on the retirement date. The others left earlier,
        // between 180 days after joining and 30 days before retirement.
        if (r.chance(0.85)) {
            c.leaveKind = retireKind_;
            c.leave = c.retire;
        } else {
            c.leaveKind = leavePick_.pick(r);
            c.leave = r.date(c.join.addDays(180), c.retire.addDays(-30));
        }
    } else if (tenure > 240 && r.chance(0.09)) {
        c.leaveKind = leavePick_.pick(r);
        c.leave = r.date(c.join.addDays(180), today_.addDays(-1));
    } else if (tenure > 3 * 365 && r.chance(0.10)) {
        goAway();
    }
    return c;
}

int Seeder::juniorPost(Rng &r, int kind)
{ return juniorPosts_[kind].pick(r); }

int Seeder::staffPost(Rng &r, const Dept &d, int age)
{
    // Only people aged 32 or more reach these posts. Level-1 departments give a deputy 4% of the
    // time and level 2 a deputy director 4%; after that comes 10% supervisor, except in production
    // departments at level 3 or deeper. Everyone else gets a junior post for the kind.
    if (age >= 32) {
        if (d.level == 1 && r.chance(0.04))
            return DeputyManager;
        if (d.level == 2 && r.chance(0.04))
            return DeputyDirector;
        if (!(d.kind == Production && d.level >= 3) && r.chance(0.1))
            return Supervisor;
    }
    return juniorPost(r, d.kind);
}

QString Seeder::staffPosition(Rng &r, int kind, int educationLevel)
{
    const QStringList &list = positions_[kind];
    // Redraws up to six times to avoid positions ending in 工程师 for levels above kLevelCollege.
    // After six misses the list's first entry is returned unchecked.
    for (int attempt = 0; attempt < 6; ++attempt) {
        const QString &p = r.pick(list);
        if (educationLevel <= kLevelCollege || !p.endsWith(QStringLiteral("工程师")))
            return p;
    }
    return list.first();
}

int Seeder::otherDept(Rng &r, int d)
{
    // 85% of draws stay within d's level-1 branch. A draw equal to d is retried up to eight times,
    // and the fallback swaps between departments 0 and 1.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int candidate = (r.chance(0.85) ? branchPick_[depts_[d].branch] : deptPick_).pick(r);
        if (candidate != d)
            return candidate;
    }
    return d == 0 ? 1 : 0;
}

QString Seeder::givenName(Rng &r, bool male, int birthYear, const QString &surname, int *index)
{
    const int sex = male ? 1 : 0;
    const int era = eraOf(birthYear) == Old ? 0 : eraOf(birthYear) == Mid ? 1 : 2;
    // When the given name starts with the surname's last character, one redraw is made, and the
    // second draw is kept even if it clashes again. index receives the chosen entry, which is used
    // for the pinyin of the mail address.
    int g = givenPick_[sex][era].pick(r);
    if (given_[sex][g].front() == surname.back())
        g = givenPick_[sex][era].pick(r);
    if (index)
        *index = g;
    return given_[sex][g];
}

QString Seeder::personName(Rng &r, bool male, int birthYear, QString surname)
{
    // An empty surname means any surname, drawn through surnamePick_.
    if (surname.isEmpty())
        surname = surnames_[surnamePick_.pick(r)];
    return surname + givenName(r, male, birthYear, surname);
}

QString Seeder::mobile(Rng &r)
{
    return QString::number(kMobilePrefixes[r.below(std::size(kMobilePrefixes))]) + randomDigits(r, 8);
}

QString Seeder::landline(Rng &r)
{
    // Local numbers have eight digits after the area code and start with 6 in 70% of cases.
    return QStringLiteral("0512-") + (r.chance(0.7) ? QStringLiteral("6") : QStringLiteral("5")) + randomDigits(r, 7);
}

QString Seeder::homeAddress(Rng &r)
{
    const int d = r.below(std::size(kSuzhouDistricts));
    const QString estate = r.pick(estates_);
    // The street, present in 80% of addresses, belongs to the same district d. The room is the
    // floor 1 to 18 followed by a two-digit unit, so floor 12, unit 3 gives 1203室.
    QString address = QStringLiteral("苏州市") + S(kSuzhouDistricts[d].name);
    if (r.chance(0.8))
        address += r.pick(streets_[d]) + QString::number(r.between(1, 399)) + QStringLiteral("号");
    return address + estate + QString::number(r.between(1, 40)) + QStringLiteral("幢")
           + QString::number(r.between(1, 18)) + padded(r.between(1, 4), 2) + QStringLiteral("室");
}

QString Seeder::homeCity(const RegionDef &region)
{
    // Falls back to the province when the region's city is empty.
    return region.city[0] ? S(region.city) : S(region.province);
}

QString Seeder::email(Rng &r, int surname, bool male, int given, int birthYear)
{
    static const char *const providers[] = {"163.com", "126.com", "sina.com", "139.com", "foxmail.com",
                                            "hotmail.com", "outlook.com", "sohu.com"};
    // 35% get a numeric @qq.com address of 5 to 10 digits. The others join the pinyin of surname
    // and given name with one of three endings, a third each: the two-digit birth year (1987 gives
    // 87), a number from 1 to 999, or nothing.
    if (r.chance(0.35))
        return QString::number(r.between(10000, 99999)) + randomDigits(r, r.between(0, 5)) + QStringLiteral("@qq.com");
    QString local = surnamePinyin_[surname] + givenPinyin_[male ? 1 : 0][given];
    const int style = r.below(3);
    if (style == 0)
        local += padded(birthYear % 100, 2);
    else if (style == 1)
        local += QString::number(r.between(1, 999));
    return local + u'@' + QString::fromLatin1(providers[r.below(std::size(providers))]);
}

QString Seeder::titleFor(Rng &r, int kind, int level, int age)
{
    const char16_t *t = u"无";
    const bool higher = level <= kLevelCollege;
    // For levels above kLevelCollege, only the first rung, in 30% of cases. For the others: under
    // 27 mostly the second rung, under 40 mostly the third, and from 40 the fourth, with 40% at
    // bachelor level or above and 10% otherwise.
    auto ladder = [&](const char16_t *first, const char16_t *second, const char16_t *third, const char16_t *fourth) {
        if (!higher)
            return r.chance(0.3) ? first : u"无";
        if (age < 27)
            return r.chance(0.6) ? second : first;
        if (age < 40)
            return r.chance(0.7) ? third : second;
        return r.chance(level <= kLevelBachelor ? 0.4 : 0.1) ? fourth : third;
    };
    switch (kind) {
    case Rd:
    case Quality: t = ladder(u"技术员", u"助理工程师", u"工程师", u"高级工程师"); break;
    case Finance: t = ladder(u"会计员", u"助理会计师", u"会计师", u"高级会计师"); break;
    // Production and logistics titles depend on age alone, plus 技术员 for levels up to
    // kLevelVocational.
    case Production:
    case Logistics:
        if (age > 45 && r.chance(0.08))
            t = u"高级技师";
        else if (age > 32 && r.chance(0.15))
            t = u"技师";
        else if (level <= kLevelVocational && r.chance(0.2))
            t = u"技术员";
        break;
    default:
        // Other kinds give a political title to a few executive or HR staff over 40. Otherwise 60%
        // take the economist ladder, whose first rung is 无.
        if ((kind == Executive || kind == Hr) && age > 40 && r.chance(0.05))
            t = age > 50 ? u"高级政工师" : u"政工师";
        else if (r.chance(0.6))
            t = ladder(u"无", u"助理经济师", u"经济师", u"高级经济师");
        break;
    }
    // The chosen text passes through resolved against titles_, with 无 as the fallback.
    return resolved(titles_, S(t), S(u"无"));
}

QString Seeder::marriage(Rng &r, int age)
{
    const char16_t *m = u"未婚";
    // From 22 to 29 the married share grows 8 points a year, so 32% at 25, with a 1% divorced band
    // above it. From 30 to 39 the split is 85 married, 8 single, 6 divorced and 1 widowed. From 40
    // it is 88 married and 6 divorced, then widowed up to 97, or 99 above 55, and the rest single.
    if (age >= 22 && age < 30) {
        const double married = (age - 21) * 0.08;
        const double x = r.unit();
        m = x < married ? u"已婚" : x < married + 0.01 ? u"离异" : u"未婚";
    } else if (age >= 30) {
        const int x = r.below(100);
        if (age < 40)
            m = x < 85 ? u"已婚" : x < 93 ? u"未婚" : x < 99 ? u"离异" : u"丧偶";
        else
            m = x < 88 ? u"已婚" : x < 94 ? u"离异" : x < (age > 55 ? 99 : 97) ? u"丧偶" : u"未婚";
    }
    return S(m);
}

std::array<double, 4> Seeder::split(double total, const std::array<double, 3> &shares)
{
    // Post, grade and other are rounded shares, and the base is the remainder, so the four always
    // add up to total. 5000 with shares 0.30, 0.12 and 0.08 gives a base of 2500 and parts of
    // 1500, 600 and 400.
    const double post = std::round(total * shares[0]);
    const double grade = std::round(total * shares[1]);
    const double other = std::round(total * shares[2]);
    return {total - post - grade - other, post, grade, other};
}

// Everything here comes from c, its Rng and the Seeder's shared tables, so the same Core and state
// always produce the same rows.
void Seeder::writeEmployee(Core &c, const QString &number)
{
    Rng &r = c.rng;
    const Dept &home = depts_[c.dept];
    const int kind = home.kind;
    const KindProfile &profile = kProfiles[kind];
    // Age in calendar years, whether or not the birthday has passed.
    const int age = today_.year() - c.birth.year();
    const Education &edu = education_[c.education];
    const bool inService = c.leaveKind.isEmpty();
    // The history of the employee ends on this day: the leaving date, or today.
    const QDate end = inService ? today_ : c.leave;

    // Name and origin.
    const int surnameIndex = surnamePick_.pick(r);
    // The surname is drawn here, from the continued c.rng sequence, not in makeCore.
    const QString surname = surnames_[surnameIndex];
    int givenIndex = 0;
    const QString name = surname + givenName(r, c.male, c.birth.year(), surname, &givenIndex);
    const RegionDef &region = kRegions[regionPick_.pick(r)];
    // Local means one of the first kLocalRegions entries of kRegions, tested by pointer position.
    const bool local = &region < kRegions + kLocalRegions;
    const QString identity = identities_.draw(r, S(region.code), c.birth, c.male);
    const QString marital = marriage(r, age);
    // Heads and executives draw from politicsLeader_; everyone else draws by whether they are
    // under 28.
    const QString political = (c.role != Role::Staff ? politicsLeader_ : age < 28 ? politicsYoung_ : politicsAdult_).pick(r);

    // Schooling.
    QString school, major;
    // Levels 0 and 1 get top universities and bachelors a top one in 40% of cases; then come
    // colleges, technical schools and skilled-worker schools. Level 8 gets a primary school and
    // every other level a middle school numbered one to six, both in the home city.
    switch (edu.level) {
    case 0:
    case 1: school = r.pick(topUniversities_); break;
    case kLevelBachelor: school = r.pick(r.chance(0.4) ? topUniversities_ : universities_); break;
    case kLevelCollege: school = r.pick(colleges_); break;
    case 4: school = r.pick(technicalSchools_); break;
    case kLevelVocational: school = r.pick(skilledWorkerSchools_); break;
    case 8: school = homeCity(region) + QStringLiteral("实验小学"); break;
    default: school = homeCity(region) + QStringLiteral("第") + S(kChineseNumbers[r.below(6)]) + QStringLiteral("中学"); break;
    }
    // A major up to kLevelCollege, a vocational one up to kLevelVocational, and none below.
    if (edu.level <= kLevelCollege)
        major = r.pick(majors_[kind]);
    else if (edu.level <= kLevelVocational)
        major = r.pick(vocational_[kind]);

    // Career in the company: hiring, transfers, the current post.
    const int currentPost = c.post >= 0 ? c.post : staffPost(r, home, age);
    std::vector<QDate> transferDates;
    const qint64 span = c.join.daysTo(end);
    // Transfers need at least two departments and over 400 days of service. The chance is 4% per
    // year up to 50%, plus 30% for heads and executives, so 10 years give 40% for staff and 70%
    // for a head. From 4 years a second transfer comes in 30% of cases, and from 8 years a third
    // in 30% of those.
    if (depts_.size() >= 2 && span > 400) {
        const double years = static_cast<double>(span) / 365.0;
        const double p = std::min(0.5, 0.04 * years) + (c.role != Role::Staff ? 0.3 : 0.0);
        int count = 0;
        if (r.chance(p)) {
            count = 1;
            if (years >= 4 && r.chance(0.3))
                count = (years >= 8 && r.chance(0.3)) ? 3 : 2;
        }
        for (int t = 0; t < count; ++t) {
            // Each transfer gets six tries at a date between 120 days after joining and 30 days
            // before end. The date must not fall within 30 days of an absence or repeat an earlier
            // one; if every try fails, that transfer is dropped.
            for (int attempt = 0; attempt < 6; ++attempt) {
                const QDate d = r.date(c.join.addDays(120), end.addDays(-30));
                const bool away = c.awayFrom.isValid() && d >= c.awayFrom.addDays(-30) && d <= c.awayUntil.addDays(30);
                if (away || std::find(transferDates.begin(), transferDates.end(), d) != transferDates.end())
                    continue;
                transferDates.push_back(d);
                break;
            }
        }
        std::sort(transferDates.begin(), transferDates.end());
    }
    // The last step holds the current department and post. Earlier steps are built backwards, each
    // in a department other than the one after it, with a junior post. The step dates are the
    // joining date, then the sorted transfer dates.
    std::vector<Step> steps(transferDates.size() + 1);
    steps.back().dept = c.dept;
    steps.back().post = currentPost;
    for (int j = static_cast<int>(transferDates.size()) - 1; j >= 0; --j) {
        steps[j].dept = otherDept(r, steps[j + 1].dept);
        steps[j].post = juniorPost(r, depts_[steps[j].dept].kind);
    }
    steps[0].date = c.join;
    for (std::size_t j = 0; j < transferDates.size(); ++j)
        steps[j + 1].date = transferDates[j];
    // Returns the step in force on d: the last step dated on or before d, or the first step for
    // earlier dates.
    auto stepAt = [&](const QDate &d) -> const Step & {
        std::size_t k = 0;
        while (k + 1 < steps.size() && steps[k + 1].date <= d)
            ++k;
        return steps[k];
    };

    QString position;
    if (c.role == Role::Head)
        position = home.headTitle;
    else if (c.role == Role::Executive)
        position = S(kPosts[currentPost].name);
    else if (currentPost == DeputyManager || currentPost == DeputyDirector)
        position = S(kPosts[currentPost].name);
    else
        position = staffPosition(r, kind, edu.level);
    const QString title = titleFor(r, kind, edu.level, age);
    // Temporary workers, heads, executives and posts up to Supervisor in the post order get fixed
    // categories; the rest draw one by kind.
    const QString category = c.temporary ? temporaryCategory_
                             : (c.role != Role::Staff || currentPost <= Supervisor) ? leaderCategory_
                                                                                     : categoryPick_[kind].pick(r);

    // The contract and its renewals.
    int term = 0, probation = 0;
    QDate firstEnd, lastEnd;
    std::vector<Renewal> renewals;
    if (c.contract) {
        // Terms are 1 year in 15% of cases, 2 years in 15%, 3 years in 45% and 5 years in 25%.
        auto drawTerm = [&] {
            const int x = r.below(100);
            return x < 15 ? 1 : x < 30 ? 2 : x < 75 ? 3 : 5;
        };
        term = c.firstTerm ? c.firstTerm : c.temporary ? 1 : drawTerm();
        // Probation comes from the scenario when it set one. Otherwise it is 30 days for 1-year
        // terms and 60 for 2-year terms; longer terms get 90 (60%), 180 (20%) or 60 (20%).
        probation = c.probation      ? c.probation
                    : term == 1      ? 30
                    : term == 2      ? 60
                    : r.chance(0.6)  ? 90
                    : r.chance(0.5)  ? 180
                                     : 60;
        // The first term ends the day before its anniversary: joining on 15 March 2020 for 3 years
        // ends on 14 March 2023.
        firstEnd = c.join.addYears(term).addDays(-1);
        QDate e = firstEnd;
        const QDate sixty = c.birth.addYears(60);
        // Renewals follow while the contract ended before end, at most three, and none for
        // ContractEndsSoon. An indefinite renewal runs to the 60th birthday and closes the chain.
        // It needs a non-temporary person whose 60th birthday is more than two years after the
        // start. It is forced as the third renewal when five years fit before end, and otherwise
        // taken at 30% from the second renewal or 40% when over ten years remain.
        while (c.scenario != Scenario::ContractEndsSoon && e < end && renewals.size() < 3) {
            const QDate start = e.addDays(1);
            const int done = static_cast<int>(renewals.size());
            const bool canBeIndefinite = !c.temporary && sixty > start.addYears(2);
            const bool mustBeIndefinite = done == 2 && start.addYears(5) <= end;
            if (canBeIndefinite
                && (mustBeIndefinite || (done >= 1 && r.chance(0.3)) || (start.daysTo(end) > 3650 && r.chance(0.4)))) {
                renewals.push_back({start, sixty, true});
                e = sixty;
                break;
            }
            // Fixed renewals last 1 year for temporary workers and 5 years for the third renewal;
            // otherwise the term is drawn. Each ends on the same date that many years later.
            const int t = c.temporary ? 1 : done == 2 ? 5 : drawTerm();
            renewals.push_back({start, start.addYears(t), false});
            e = renewals.back().end;
        }
        lastEnd = e;
    }

    // Probation.
    const QDate probationEnd = c.contract ? c.join.addDays(probation) : c.join.addMonths(3);
    // Without a contract, probation is three months. Regular means the probation ended before
    // today and not after leaving.
    const bool regular = probationEnd < today_ && probationEnd <= end;

    // Salary history: the pay at joining (four fifths during probation),
    // at the end of probation, and a few rises.
    const std::array<double, 3> shares{r.between(25, 35) / 100.0, r.between(10, 15) / 100.0, r.between(5, 10) / 100.0};
    // The personal factor is the education pay times the kind's factor times 0.88 to 1.15. The
    // shares drawn just before give post 25–35%, grade 10–15% and other 5–10%.
    const double personal = kEducationPay[edu.level] * profile.payFactor * (0.88 + r.below(28) / 100.0);
    // Pay on a date is the year's pay index, times the pay factor of the post in force then, times
    // the personal factor.
    auto payAt = [&](const QDate &d) { return std::round(payIndex(d.year()) * kPosts[stepAt(d).post].payFactor * personal); };
    std::vector<SalaryRow> pay;
    // Pay at joining is 80% of the full pay.
    pay.push_back({c.join, std::round(payAt(c.join) * 0.8)});
    if (regular) {
        pay.push_back({probationEnd, payAt(probationEnd)});
        // The pay the archive holds now comes from one of the last
        // general rises (1 January); a promotion or an earlier rise may
        // lie between.
        std::vector<QDate> rises;
        QDate latest;
        // latest is the last of the past three 1 January dates, each kept at 70%, that falls more
        // than 180 days after probation and not after end.
        for (int y = std::max(end.year() - 2, probationEnd.year() + 1); y <= end.year(); ++y) {
            const QDate d(y, 1, 1);
            if (d > probationEnd.addDays(180) && d <= end && r.chance(0.7))
                latest = d;
        }
        // Earlier rise candidates must fall before 180 days ahead of latest, or before end. They
        // are transfers more than 60 days after probation and 1 January dates more than 180 days
        // after it; one is kept in 60% of cases. Every candidate is earlier than latest, so the
        // rows stay in date order.
        const QDate before = latest.isValid() ? latest.addDays(-180) : end;
        for (const QDate &d : transferDates)
            if (d > probationEnd.addDays(60) && d < before)
                rises.push_back(d);
        for (int y = probationEnd.year() + 1; y <= before.year(); ++y) {
            const QDate d(y, 1, 1);
            if (d > probationEnd.addDays(180) && d < before && std::find(rises.begin(), rises.end(), d) == rises.end())
                rises.push_back(d);
        }
        if (!rises.empty() && r.chance(0.6))
            pay.push_back({rises[r.below(static_cast<qint64>(rises.size()))], 0.0});
        if (latest.isValid())
            pay.push_back({latest, 0.0});
        // Rows after the first two get the pay in force on their date.
        for (std::size_t k = 2; k < pay.size(); ++k)
            pay[k].total = payAt(pay[k].date);
    }
    // Each row is at least max(50, 3%) above the row before, so a transfer to a lower-paid post
    // never lowers pay: 4000 before means at least 4120 now.
    for (std::size_t k = 1; k < pay.size(); ++k)
        pay[k].total = std::max(pay[k].total, pay[k - 1].total + std::max(50.0, std::round(pay[k - 1].total * 0.03)));
    const double probationPay = pay[0].total;
    // Without regularisation, the regular pay is estimated at the end of probation and kept at
    // least 50 above the probation pay.
    const double regularPay = regular ? pay[1].total : std::max(payAt(probationEnd), probationPay + 50.0);

    // Contact and origin.
    const QString phone = r.chance(c.birth.year() < 1980 ? 0.7 : 0.4) ? landline(r) : QString();
    // Fixed lines go to 70% of those born before 1980 and 40% of the rest. 10% of those born
    // before 1965 have no mobile. Mail addresses go to 50% of those born before 1970 and 85% of
    // the rest.
    const QString cell = c.birth.year() < 1965 && r.chance(0.1) ? QString() : mobile(r);
    const QString mail = r.chance(c.birth.year() < 1970 ? 0.5 : 0.85)
                             ? email(r, surnameIndex, c.male, givenIndex, c.birth.year())
                             : QString();
    const QString address = homeAddress(r);
    QString household;
    // Local people are registered in their native region. Others keep their native registration,
    // except 35% who are registered in a local region drawn uniformly.
    if (local || r.chance(0.35)) {
        const RegionDef &h = local ? region : kRegions[r.below(kLocalRegions)];
        household = S(h.province) + S(h.city) + S(h.district);
    } else {
        household = S(region.province) + S(region.city) + S(region.district);
    }

    // Former employers.
    std::vector<Job> jobs;
    const qint64 gap = c.workStart.daysTo(c.join);
    // Former jobs fill a gap of at least 180 days between starting work and joining, in 92% of
    // cases. There is one job under two years of gap, one or two under six years, and up to three
    // beyond that.
    if (gap >= 180 && r.chance(0.92)) {
        const int years = static_cast<int>(gap / 365);
        const int count = years < 2 ? 1 : years < 6 ? r.between(1, 2) : r.between(1, 3);
        std::vector<QDate> starts;
        // Further start dates lie between 90 days after work start and 90 days before joining.
        for (int j = 1; j < count; ++j)
            starts.push_back(r.date(c.workStart.addDays(90), c.join.addDays(-90)));
        std::sort(starts.begin(), starts.end());
        // Each job lasts a few months at least.
        starts.insert(starts.begin(), c.workStart);
        // A start less than 60 days after the previously kept start is dropped.
        for (std::size_t j = 1; j < starts.size();) {
            if (starts[j - 1].daysTo(starts[j]) < 60)
                starts.erase(starts.begin() + static_cast<std::ptrdiff_t>(j));
            else
                ++j;
        }
        for (std::size_t j = 0; j < starts.size(); ++j) {
            Job job;
            job.from = starts[j];
            const QDate next = j + 1 < starts.size() ? starts[j + 1] : c.join;
            // A job ends 1 to 30 days before the next start or the joining date, but lasts at
            // least 30 days.
            job.to = std::max(job.from.addDays(30), next.addDays(-r.between(1, 30)));
            // 70% of jobs are in the employee's own kind.
            const int jobKind = r.chance(0.7) ? kind : r.below(KindCount);
            QString city = r.pick(firmCities_);
            // For non-local employees, 30% of employers are in the home city, named without its
            // last character.
            if (!local && r.chance(0.3))
                city = homeCity(region).chopped(1);
            const int form = r.below(100);
            job.employer = city + r.pick(firmNames_) + r.pick(firmTrades_)
                           + S(form < 60 ? u"有限公司" : form < 75 ? u"股份有限公司" : form < 90 ? u"厂" : u"集团有限公司");
            job.post = staffPosition(r, jobKind, edu.level);
            job.content = r.pick(workContent_[jobKind]);
            // Pay is 85% of that year's pay index, times 0.80 to 1.10.
            job.pay = std::round(payIndex(job.from.year()) * 0.85 * (0.8 + r.below(31) / 100.0));
            job.reason = r.pick(leaveReasons_);
            jobs.push_back(std::move(job));
        }
    }

    // Résumé.
    QStringList resume;
    // Levels 0 and 1 get a bachelor line first, four years ending when the higher study began:
    // graduating in 2015 from a 3-year entry gives 2008.09-2012.07.
    if (edu.level <= 1) {
        const int masterStart = c.graduation.year() - edu.years;
        resume << QStringLiteral("%1.09-%2.07  %3 %4专业 大学本科")
                      .arg(masterStart - 4)
                      .arg(masterStart)
                      .arg(r.pick(r.chance(0.5) ? topUniversities_ : universities_), major);
    }
    // Levels up to kLevelVocational list a major; lower levels do not.
    if (edu.level <= kLevelVocational) {
        resume << QStringLiteral("%1.09-%2  %3 %4专业 %5")
                      .arg(c.graduation.year() - edu.years)
                      .arg(yearMonth(c.graduation), school, major, edu.name);
    } else {
        resume << QStringLiteral("%1.09-%2  %3 %4")
                      .arg(c.graduation.year() - edu.years)
                      .arg(yearMonth(c.graduation), school, edu.name);
    }
    for (const Job &j : jobs)
        resume << QStringLiteral("%1-%2  %3 %4").arg(yearMonth(j.from), yearMonth(j.to), j.employer, j.post);
    // The company line shows the first step's department and post, with 至今 while still in service;
    // each transfer adds one line.
    resume << QStringLiteral("%1-%2  本公司%3 %4")
                  .arg(yearMonth(c.join), inService ? QStringLiteral("至今") : yearMonth(c.leave),
                       depts_[steps[0].dept].name, S(kPosts[steps[0].post].name));
    for (std::size_t j = 1; j < steps.size(); ++j)
        resume << QStringLiteral("%1  调%2任%3")
                      .arg(yearMonth(steps[j].date), depts_[steps[j].dept].name, S(kPosts[steps[j].post].name));

    // Stored for writeSanctions, which can name a department's head as proposer once the head has
    // been written.
    if (c.role == Role::Head)
        depts_[c.dept].head = name;

    // --- writing ---------------------------------------------------------
    const QString contractKind = !c.contract                                     ? QString()
                                 : !renewals.empty() && renewals.back().indefinite ? S(u"无固定期限合同")
                                 : c.temporary                                   ? S(u"临时合同工")
                                 : c.join < QDate(1996, 1, 1) ? S(r.chance(0.5)   ? u"全民合同制员工"
                                                                  : r.chance(0.4) ? u"集体合同制员工"
                                                                                  : u"劳动合同")
                                 : (c.role != Role::Staff && edu.level <= 1 && r.chance(0.3)) ? S(u"特聘合同")
                                 : r.chance(0.05) ? S(u"劳动聘用合同")
                                                  : S(u"劳动合同");
    // The hiring record, the employee row and the contract use the first step's department, which
    // differs from home when there were transfers.
    const Dept &joinDept = depts_[steps[0].dept];
    const QString status = inService ? S(data::status::InService) : c.leaveKind;
    // Values must follow sqlEmployee_'s placeholder order. Years of work and of service are whole
    // calendar-year differences, and the regularisation date is an invalid QDate unless regular.
    c_.execute(data::Query(
        sqlEmployee_,
        {number, name, age, S(c.male ? u"男" : u"女"), c.birth, identity, marital, political, nationPick_.pick(r),
         edu.name, Value::textOrNull(major), school, c.graduation, position, title, postNames_[currentPost], Value::textOrNull(contractKind),
         category, c.workStart, c.join, Value::textOrNull(phone), Value::textOrNull(cell), Value::textOrNull(mail), address, S(region.native), status,
         home.code, resume.join(u'\n'), today_.year() - c.workStart.year(), today_.year() - c.join.year(),
         regular ? probationEnd : QDate(), regular, household, joinDept.name}));

    // Salary archive and history.
    const std::array<double, 4> current = split(pay.back().total, shares);
    {
        static const char16_t *const grades[] = {u"一", u"二", u"三"};
        // The post's pay factor times three, truncated, plus one per six calendar years of
        // service, held to 1..12: a factor of 1.5 and 13 years give 4+2=6.
        const int grade = std::clamp(static_cast<int>(kPosts[currentPost].payFactor * 3) + (today_.year() - c.join.year()) / 6, 1, 12);
        const QString gradeText = S(kChineseNumbers[grade - 1]) + QStringLiteral("级") + S(grades[r.below(3)]) + QStringLiteral("档");
        const QString bank = bankPick_.empty() ? QString() : bankPick_.pick(r);
        QString account;
        // The account is the bank's bin plus random digits, passed through withLuhn. With no bank,
        // or a bank not in kBanks, the prefix 6228 is used instead.
        for (const BankDef &b : kBanks)
            if (bank == S(b.name))
                account = withLuhn(QString::fromLatin1(b.bin) + randomDigits(r, b.length - 7));
        if (account.isEmpty())
            account = withLuhn(QStringLiteral("6228") + randomDigits(r, 14));
        // 1.5% have a former name with the same surname.
        const QString formerName = r.chance(0.015) ? surname + givenName(r, c.male, c.birth.year(), surname) : QString();
        // The last value is the current pay rounded to tens, so 5234 gives 5230.
        c_.execute(data::Query(sqlSalary_, {number, current[0], current[1], current[2], current[3], inService,
                                            gradeText, Value::textOrNull(bank), account, QStringLiteral("3205") + randomDigits(r, 8),
                                            QStringLiteral("120") + randomDigits(r, 9), Value::textOrNull(formerName),
                                            std::round(pay.back().total / 10.0) * 10.0}));
    }
    // One change row per pay row, split with the same shares so the parts add up to its total.
    for (const SalaryRow &row : pay) {
        const std::array<double, 4> a = split(row.total, shares);
        c_.execute(data::Query(sqlSalaryChange_, {number, row.date, a[0], a[1], a[2], a[3], a[0] + a[1] + a[2] + a[3]}));
    }
    summary_.salaryChanges += static_cast<int>(pay.size());

    // Change journal.
    using changes::ChangeKind;
    // Each journal entry gets its own record number from recordNumber for its kind and date.
    auto change = [&](ChangeKind changeKind, const QDate &date, const QString &what, const Dept &dept,
                      const QString &oldDept, const QString &post, const QString &oldPost) {
        c_.execute(data::Query(sqlChange_, {number, name, date, what, dept.name, Value::textOrNull(oldDept), Value::textOrNull(post),
                                            Value::textOrNull(oldPost), recordNumber(changeKind, date), dept.code}));
        ++summary_.changeRecords;
    };
    change(ChangeKind::Hire, c.join, changes::kindText(ChangeKind::Hire), joinDept, {}, {}, {});
    // An absence lying between two steps is written before the transfer that follows it, keeping
    // the entries in date order. Transfers never fall within 30 days of an absence, so an absence
    // always lies wholly between steps.
    for (std::size_t j = 1; j < steps.size(); ++j) {
        if (c.awayFrom.isValid() && steps[j].date > c.awayUntil && steps[j - 1].date <= c.awayFrom) {
            // The absence is recorded in the department and post in force when it began.
            const Step &s = stepAt(c.awayFrom);
            change(ChangeKind::Leave, c.awayFrom, c.awayKind, depts_[s.dept], {}, postNames_[s.post], {});
            change(ChangeKind::Reinstatement, c.awayUntil, changes::kindText(ChangeKind::Reinstatement), depts_[s.dept], {},
                   postNames_[s.post], {});
        }
        change(ChangeKind::Transfer, steps[j].date, changes::kindText(ChangeKind::Transfer), depts_[steps[j].dept],
               depts_[steps[j - 1].dept].name,
               postNames_[steps[j].post], postNames_[steps[j - 1].post]);
    }
    // An absence after the last step, including the case with no transfers, comes after all the
    // transfers.
    if (c.awayFrom.isValid() && steps.back().date <= c.awayFrom) {
        const Step &s = stepAt(c.awayFrom);
        change(ChangeKind::Leave, c.awayFrom, c.awayKind, depts_[s.dept], {}, postNames_[s.post], {});
        change(ChangeKind::Reinstatement, c.awayUntil, changes::kindText(ChangeKind::Reinstatement), depts_[s.dept], {},
               postNames_[s.post], {});
    }
    // Leaving is recorded in the current department and post.
    if (!inService)
        change(ChangeKind::Leave, c.leave, c.leaveKind, home, {}, postNames_[currentPost], {});

    // Contract.
    if (c.contract) {
        const QDate firstRenewal = renewals.empty() ? QDate() : renewals.front().start;
        // The contract is valid only while the person is in service and the last term reaches
        // today.
        const QString state = inService && lastEnd >= today_ ? S(u"生效") : S(u"失效");
        const QString remark = r.chance(0.08) ? r.pick(contractRemarks_) : QString();
        // Renewal years are empty without renewals; all spans come from
        // data::calendarYearsBetween.
        c_.execute(data::Query(
            sqlContract_,
            {contractNumber(c.join), number, name, contractKind, c.join, firstEnd,
             data::calendarYearsBetween(c.join, firstEnd), probation, lastEnd, static_cast<int>(renewals.size()),
             renewals.empty() ? Value() : Value(data::calendarYearsBetween(firstRenewal, lastEnd)),
             data::calendarYearsBetween(c.join, lastEnd), probationPay, regularPay, state, Value::textOrNull(remark),
             joinDept.code}));
        for (const Renewal &rn : renewals)
            c_.execute(data::Query(sqlRenewal_, {number, rn.start, rn.end,
                                                 data::calendarYearsBetween(rn.start, rn.end), rn.indefinite}));
        ++summary_.contracts;
        summary_.renewals += static_cast<int>(renewals.size());
    }

    // These three calls draw from the employee's Rng in this order; reordering them changes every
    // later value for the employee.
    writeTraining(r, c, number, name, end, stepAt);
    writeSanctions(r, c, number, end, stepAt);
    writeFamily(r, c, number, surname, marital, local);
    for (const Job &j : jobs)
        c_.execute(data::Query(sqlJob_, {number, j.employer, j.post, j.content, j.from, j.to, j.pay, j.reason}));
    summary_.workHistory += static_cast<int>(jobs.size());
}

template <class StepAt>
void Seeder::writeTraining(Rng &r, const Core &c, const QString &number, const QString &name, const QDate &end,
                           const StepAt &stepAt)
{
    // No course in 30% of cases, one in 30%, two in 20%, three in 12% and four in 8%; none at all
    // with under 30 days of service.
    const int x = r.below(100);
    const int count = x < 30 ? 0 : x < 60 ? 1 : x < 80 ? 2 : x < 92 ? 3 : 4;
    if (count == 0 || c.join.daysTo(end) < 30)
        return;
    std::vector<int> taken;
    // Courses fall within the last eight years before end and at least 30 days after joining.
    const QDate earliest = std::max(c.join.addDays(30), end.addYears(-8));
    for (int k = 0; k < count; ++k) {
        QString course, method, provider;
        int days = 1;
        double cost = 0;
        bool internal = true;
        QDate start;
        // The first course is the induction in 60% of cases when joining lies within those eight
        // years. It is held in the first week and costs 0 to 200 in tens.
        if (k == 0 && c.join >= end.addYears(-8) && r.chance(0.6)) {
            course = S(kInduction);
            method = S(u"讲座");
            provider = QStringLiteral("本公司人力资源部");
            start = std::min(c.join.addDays(r.between(0, 6)), end);
            cost = r.between(0, 20) * 10;
        } else {
            const Dept &d = depts_[c.dept];
            // A course already taken is redrawn once. A second repeat skips that course, as does a
            // course too long to fit before end, so fewer than count rows may be written.
            int i = coursePick_[d.kind].pick(r);
            if (std::find(taken.begin(), taken.end(), i) != taken.end())
                i = coursePick_[d.kind].pick(r);
            if (std::find(taken.begin(), taken.end(), i) != taken.end())
                continue;
            taken.push_back(i);
            const CourseDef &def = kCourses[i];
            course = S(def.name);
            method = S(def.method);
            internal = def.internal;
            provider = def.internal ? QStringLiteral("本公司") + S(def.provider) : S(def.provider);
            days = def.days;
            // The cost is in tens, between the course's bounds.
            cost = r.between(def.costLow / 10, def.costHigh / 10) * 10;
            if (earliest.addDays(days) > end)
                continue;
            start = r.date(earliest, end.addDays(-days));
        }
        const QDate finish = std::min(start.addDays(days - 1), end);
        // Taking the better of two scores from 45 to 100 pushes results upward; 90 or more is 优秀
        // and 60 or more is 及格.
        const int score = std::max(r.between(45, 100), r.between(45, 100));
        const char16_t *result = score >= 90 ? u"优秀" : score >= 60 ? u"及格" : u"不及格";
        QString remark;
        // Half of the failures need a resit. 30% of passes in external courses note a certificate,
        // worded according to whether the method is 送外委培.
        if (score < 60 && r.chance(0.5))
            remark = QStringLiteral("需补考");
        else if (score >= 60 && !internal && r.chance(0.3))
            remark = method == u"送外委培" ? QStringLiteral("取得合格证书") : QStringLiteral("取得结业证书");
        // The department recorded is the one in force when the course started.
        c_.execute(data::Query(sqlTraining_, {number, name, course, method, provider, cost, score, S(result),
                                              Value::textOrNull(remark), start, finish, depts_[stepAt(start).dept].code}));
        ++summary_.trainings;
    }
}

template <class StepAt>
void Seeder::writeSanctions(Rng &r, const Core &c, const QString &number, const QDate &end, const StepAt &stepAt)
{
    if (sanctions_.empty())
        return;
    // The chance starts at 5% and grows 1.5 points per year of service, capped at 35%, so 10 years
    // give 20%; under 0.3 years there are none.
    const double years = static_cast<double>(c.join.daysTo(end)) / 365.0;
    if (years < 0.3 || !r.chance(std::min(0.35, 0.05 + 0.015 * years)))
        return;
    const int x = r.below(100);
    // One record in 75% of cases, two in 20% and three in 5%.
    const int count = x < 75 ? 1 : x < 95 ? 2 : 3;
    static const char16_t *const proposers[] = {u"公司工会", u"总经理办公室", u"安全环保部", u"质量管理部"};
    for (int k = 0; k < count; ++k) {
        const Sanction &s = sanctions_[sanctionPick_.pick(r)];
        const bool annual = s.category == u"年度先进个人";
        QDate date;
        // Annual awards fall between 10 January and 23 February of a year after joining. A date
        // after end, or not after joining, skips the record.
        if (annual) {
            const int year = r.between(c.join.year() + 1, end.year());
            date = QDate(year, 1, 10).addDays(r.below(45));
            if (date > end || date <= c.join)
                continue;
        } else {
            date = r.date(c.join.addDays(60), end);
        }
        // The event precedes the decision by 3 to 45 days, but never comes before joining.
        const QDate event = std::max(c.join, date.addDays(-r.between(3, 45)));
        const Dept &d = depts_[stepAt(date).dept];
        const int who = r.below(100);
        // 60% name the department and 20% its head if one is known. The rest, including those
        // whose department has no head yet, name one of the four bodies.
        const QString proposer = who < 60                        ? d.name
                                 : who < 80 && !d.head.isEmpty() ? d.head
                                                                 : S(proposers[r.below(4)]);
        QString text = r.pick(s.texts);
        // %1 becomes the previous year for annual awards, 2 to 30 for 记功, and otherwise an amount
        // of 2000 to 30000 in hundreds.
        if (text.contains(QStringLiteral("%1"))) {
            if (annual)
                text = text.arg(date.year() - 1);
            else if (s.category == u"记功")
                text = text.arg(r.between(2, 30));
            else
                text = text.arg(r.between(20, 300) * 100);
        }
        c_.execute(data::Query(sqlSanction_, {number, date, s.category, proposer, event, text}));
        ++summary_.rewards;
    }
}

// Candidates are collected in the order spouse, children, parents, sibling, in-laws. Only the
// first 1 to 4 are written, so the nearer relatives come first.
void Seeder::writeFamily(Rng &r, const Core &c, const QString &number, const QString &surname, const QString &marital,
                         bool local)
{
    struct Relative {
        QString name;
        const char16_t *relation;
        QDate birth;
        bool farmer;
    };
    std::vector<Relative> candidates;
    const bool married = marital == u"已婚";
    const bool hadSpouse = married || marital == u"离异" || marital == u"丧偶";
    // A spouse surname is drawn for every employee, married or not. It is shared by the spouse and
    // the father-in-law, and by the children of female employees.
    QString spouseSurname = surnames_[surnamePick_.pick(r)];
    // A birth date the given number of years from base, plus or minus up to 150 days.
    auto bornAround = [&](const QDate &base, int yearsLow, int yearsHigh) {
        return base.addYears(r.between(yearsLow, yearsHigh)).addDays(r.between(-150, 150));
    };
    const QDate adult = today_.addYears(-18);
    if (married) {
        // A wife is 0 to 5 years younger and a husband 0 to 5 years older; either way the spouse
        // was born at least 18 years ago.
        const QDate b = std::min(bornAround(c.birth, c.male ? 0 : -5, c.male ? 5 : 0), adult);
        candidates.push_back({personName(r, !c.male, b.year(), spouseSurname), c.male ? u"妻子" : u"丈夫", b, false});
    }
    const int employeeAge = today_.year() - c.birth.year();
    // Anyone who has had a spouse and is 25 or older has one child, or two in 25% of cases from
    // age 30. Child k is born 23+3k to 30+4k years after the employee, and a child born within the
    // last 30 days ends the list.
    if (hadSpouse && employeeAge >= 25) {
        const int children = employeeAge >= 30 && r.chance(0.25) ? 2 : 1;
        for (int k = 0; k < children; ++k) {
            const QDate b = bornAround(c.birth, 23 + 3 * k, 30 + 4 * k);
            if (b > today_.addDays(-30))
                break;
            const bool son = r.chance(0.52);
            // Children take the employee's surname when the employee is male, and otherwise the
            // spouse's.
            candidates.push_back({personName(r, son, b.year(), c.male || spouseSurname.isEmpty() ? surname : spouseSurname),
                                  son ? u"儿子" : u"女儿", b, false});
        }
    }
    const QDate fatherBirth = bornAround(c.birth, -34, -22);
    const QDate motherBirth = bornAround(c.birth, -32, -21);
    // For non-local employees, both parents are farmers in half the cases.
    const bool farming = !local && r.chance(0.5);
    // Fathers are 22 to 34 years older and mothers 21 to 32. A father aged 92 or more, or a mother
    // aged 94 or more, is left out; the mother's surname is drawn freely.
    if (today_.year() - fatherBirth.year() < 92)
        candidates.push_back({personName(r, true, fatherBirth.year(), surname), u"父亲", fatherBirth, farming});
    if (today_.year() - motherBirth.year() < 94)
        candidates.push_back({personName(r, false, motherBirth.year()), u"母亲", motherBirth, farming});
    // A sibling appears in 60% of cases, 1 to 8 years older or younger, and is kept only if adult.
    // When there is no other candidate the sibling is always added.
    if (r.chance(0.6) || candidates.empty()) {
        const bool elder = r.chance(0.5);
        const bool brother = r.chance(0.5);
        const QDate b = bornAround(c.birth, elder ? -8 : 1, elder ? -1 : 8);
        if (b < adult || candidates.empty())
            candidates.push_back({personName(r, brother, b.year(), surname),
                                  brother ? (elder ? u"哥哥" : u"弟弟") : (elder ? u"姐姐" : u"妹妹"), b, false});
    }
    // Parents-in-law are 23 to 33 years older than the employee, the mother two years younger than
    // the father, and are added only when under 90.
    if (married) {
        const QDate b = bornAround(c.birth, -33, -23);
        if (today_.year() - b.year() < 90) {
            candidates.push_back({personName(r, true, b.year(), spouseSurname), c.male ? u"岳父" : u"公公", b, false});
            candidates.push_back({personName(r, false, b.year() + 2), c.male ? u"岳母" : u"婆婆", b.addYears(2), false});
        }
    }
    const int count = std::min<int>(r.between(1, 4), static_cast<int>(candidates.size()));
    for (int k = 0; k < count; ++k) {
        const Relative &rel = candidates[k];
        const int age = today_.year() - rel.birth.year();
        QString work, post, phone;
        const QString political = (age < 14 ? politicsChild_ : age < 28 ? politicsYoung_ : politicsAdult_).pick(r);
        // Occupation follows age: none under 3, then kindergarten, primary school and middle
        // school, university for 70% of those under 22, retired from 60, and otherwise farming or
        // a workplace.
        if (age < 3) {
            work = QStringLiteral("无");
        } else if (age < 6) {
            work = r.pick(kindergartens_);
            post = QStringLiteral("幼儿");
        } else if (age < 12) {
            work = r.pick(primarySchools_);
            post = QStringLiteral("学生");
        } else if (age < 18) {
            work = r.pick(middleSchools_);
            post = QStringLiteral("学生");
        } else if (age < 22 && r.chance(0.7)) {
            work = r.pick(universities_);
            post = QStringLiteral("学生");
        } else if (age >= 60) {
            work = QStringLiteral("已退休");
        } else if (rel.farmer) {
            work = QStringLiteral("务农");
            post = QStringLiteral("农民");
        } else {
            const Workplace &w = kWorkplaces[r.below(std::size(kWorkplaces))];
            work = S(w.name);
            post = S(w.post);
        }
        // Mobiles go to 90% of those 16 or older; 8% of those aged 50 or more have no birth date
        // recorded.
        if (age >= 16 && r.chance(0.9))
            phone = mobile(r);
        const QDate birth = age >= 50 && r.chance(0.08) ? QDate() : rel.birth;
        c_.execute(data::Query(sqlFamily_, {number, rel.name, S(rel.relation), birth, work, Value::textOrNull(post), political,
                                            Value::textOrNull(phone)}));
        ++summary_.familyMembers;
    }
}

} // namespace pelora::admin::seeding
