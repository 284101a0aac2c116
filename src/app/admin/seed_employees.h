#pragma once

// The employees of the demonstration: what is decided about each before the
// numbers are given out, and the steps that write one employee with his
// salary, contract, change records, training, rewards and punishments,
// family and former employers.

#include "app/admin/seed.h"
#include "app/admin/seed_departments.h"
#include "app/admin/seed_identity.h"
#include "app/admin/seed_random.h"
#include "app/admin/seed_vocabulary.h"
#include "changes/change_records.h"
#include "data/settings.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace pelora::data {
class Connection;
}

namespace pelora::admin::seeding {

enum class Role : std::uint8_t { Staff, Head, Executive };

// Situations the demonstration makes sure to have, so that the reminders and
// the libraries of the system find something around the demonstration's today.
enum class Scenario : std::uint8_t {
    None,
    ContractEndsSoon,  // parameter: days from today to the end of the contract
    ProbationEndsSoon, // parameter: days from today to the end of probation
    BirthdaySoon,      // parameter: days from today to the birthday
    NoContract,
    Reinstated,
    Leaves, // parameter: the leave kind
};

struct Designated {
    Scenario scenario;
    int low, high;
};

// What is decided about an employee before the numbers are given out (the
// numbers follow the joining dates); the rest is drawn when the employee is
// written, from the same generator.
struct Core {
    Rng rng;
    int dept = 0;
    Role role = Role::Staff;
    int post = -1; // the fixed post of heads and executives
    Scenario scenario = Scenario::None;
    int scenarioParam = 0;
    bool male = true;
    bool temporary = false;
    bool contract = true;
    int education = 0; // index into the education list
    int firstTerm = 0; // years; 0 = drawn later
    int probation = 0; // days; 0 = drawn later
    QDate birth, graduation, workStart, join, retire;
    QString leaveKind; // empty: in service
    QDate leave;
    QString awayKind; // a leave that ended with reinstatement
    QDate awayFrom, awayUntil;
};

struct Education {
    QString name;
    int level; // position in kEducation
    int gradAge;
    int years;
};

struct Step {
    QDate date;
    int dept;
    int post;
};

struct Renewal {
    QDate start, end;
    bool indefinite;
};

struct SalaryRow {
    QDate date;
    double total;
};

struct Job {
    QDate from, to;
    QString employer, post, content, reason;
    double pay;
};

struct Sanction {
    QString category;
    QStringList texts;
};

const QDate kFounded(1988, 3, 1);

// The seeder's state for one load. Its run, what it reads from the
// installation and the numbers it gives out are in seed.cpp; the steps that
// make and write one employee in seed_employees.cpp.
class Seeder {
public:
    Seeder(data::Connection &c, const SeedOptions &o, const QDate &today);
    SeedSummary run();

private:
    // --- what the installation holds --------------------------------------

    QStringList codeValues(const char *table, const char *valueColumn, const char *codeColumn = "编码");
    void readCodeTables();
    void prepareChoices();

    // The first new employee number: one more than the highest number of
    // the configured width that consists of digits only.
    qint64 firstNumber();
    void prepareDepartments();

    // The highest serials of the change-record stems and contract months
    // already used, so that new numbers continue them.
    void readCounters();

    static constexpr changes::ChangeKind kRecordKinds[] = {changes::ChangeKind::Hire, changes::ChangeKind::Transfer,
                                                           changes::ChangeKind::Leave, changes::ChangeKind::Reinstatement};

    // The position of the kind whose record numbers begin with prefix; -1
    // for none.
    static int kindIndex(const QString &prefix);

    // The next record number of the kind's stem of the date's month. The
    // numbers of a load are counted here rather than read back for each
    // record; they follow the journal's own rule of stem and serial.
    QString recordNumber(changes::ChangeKind kind, const QDate &date);
    QString contractNumber(const QDate &start);

    // --- the people ---------------------------------------------------------

    Core makeCore(int i, std::uint64_t seed);
    int juniorPost(Rng &r, int kind);
    int staffPost(Rng &r, const Dept &d, int age);

    // 职位 of the staff of a kind of department; the engineers' posts want a
    // degree or a college diploma.
    QString staffPosition(Rng &r, int kind, int educationLevel);
    int otherDept(Rng &r, int d);
    QString givenName(Rng &r, bool male, int birthYear, const QString &surname, int *index = nullptr);
    QString personName(Rng &r, bool male, int birthYear, QString surname = {});
    QString mobile(Rng &r);
    QString landline(Rng &r);
    QString homeAddress(Rng &r);
    static QString homeCity(const RegionDef &region);
    QString email(Rng &r, int surname, bool male, int given, int birthYear);
    QString titleFor(Rng &r, int kind, int level, int age);
    QString marriage(Rng &r, int age);

    // The amounts of a total: basic, post, grade and other allowances; whole
    // yuan, so that they add up exactly.
    static std::array<double, 4> split(double total, const std::array<double, 3> &shares);
    void writeEmployee(Core &c, const QString &number);

    template <class StepAt>
    void writeTraining(Rng &r, const Core &c, const QString &number, const QString &name, const QDate &end,
                       const StepAt &stepAt);

    template <class StepAt>
    void writeSanctions(Rng &r, const Core &c, const QString &number, const QDate &end, const StepAt &stepAt);
    void writeFamily(Rng &r, const Core &c, const QString &number, const QString &surname, const QString &marital,
                     bool local);

    // Heads of the departments of a new tree: the employees who lead them,
    // others drawn for departments without one.
    void writeHeads();

    data::Connection &c_;
    const SeedOptions &o_;
    const QDate today_;
    Rng rng_;
    SeedSummary summary_;
    int width_ = data::setting::DefaultNumberWidth;

    // Code tables.
    QStringList titles_, educations_, nations_, posts_, sanctionKinds_, politics_, categories_, banks_, leaveKinds_;

    // Choices.
    QStringList surnames_, surnamePinyin_;
    Weighted<int> surnamePick_;
    QStringList given_[2], givenPinyin_[2];
    Weighted<int> givenPick_[2][3];
    Weighted<int> regionPick_;
    std::vector<Education> education_;
    Weighted<int> educationPick_[KindCount];
    Weighted<QString> nationPick_, politicsYoung_, politicsAdult_, politicsLeader_, politicsChild_;
    Weighted<QString> categoryPick_[KindCount];
    QString leaderCategory_, temporaryCategory_;
    QString postNames_[PostCount];
    Weighted<int> juniorPosts_[KindCount];
    QStringList ordinaryLeaves_;
    QString retireKind_;
    Weighted<QString> leavePick_, awayPick_, bankPick_;
    std::vector<Sanction> sanctions_;
    Weighted<int> sanctionPick_;
    Weighted<int> coursePick_[KindCount];
    QStringList estates_, firmNames_, firmTrades_, firmCities_, leaveReasons_, kindergartens_, primarySchools_,
        middleSchools_, topUniversities_, universities_, colleges_, technicalSchools_, skilledWorkerSchools_,
        contractRemarks_;
    QStringList majors_[KindCount], vocational_[KindCount], positions_[KindCount], workContent_[KindCount];
    std::vector<QStringList> streets_;

    // Departments.
    std::vector<Dept> depts_;
    bool newTree_ = false;
    Weighted<int> deptPick_;
    std::unordered_map<int, Weighted<int>> branchPick_;
    int headCount_ = 0;
    int execCount_ = 0;
    std::vector<Designated> designated_;
    Weighted<int> birthYears_;

    // Numbers already given out.
    std::unordered_map<int, int> recordSerials_;   // prefix * 1000000 + yyyymm -> serial
    std::unordered_map<int, int> contractSerials_; // yyyymm -> serial
    IdentityNumbers identities_;

    // Statements, the same texts for every row so that they stay prepared.
    QString sqlEmployee_, sqlSalary_, sqlSalaryChange_, sqlChange_, sqlContract_, sqlRenewal_, sqlTraining_,
        sqlSanction_, sqlFamily_, sqlJob_;
};

} // namespace pelora::admin::seeding
