#pragma once

#include <QDate>
#include <QString>

namespace pelora::data {
class Connection;
}

namespace pelora::admin {

struct SeedOptions {
    int employees = 300;
    quint32 randomSeed = 1;
    QDate today; // the demonstration's today; invalid = the system's today
};

struct SeedSummary {
    int departments = 0;
    int employees = 0;
    int contracts = 0;
    int renewals = 0;
    int changeRecords = 0;
    int salaryChanges = 0;
    int trainings = 0;
    int rewards = 0;
    int familyMembers = 0;
    int workHistory = 0;
    // The employee numbers given out, in order of joining (empty when none).
    QString firstEmployeeNumber;
    QString lastEmployeeNumber;
};

// Fills an installation with realistic, deterministic demonstration data: a
// department tree of three to four levels below the company, employees with
// Chinese names, valid identity numbers and consistent dates, contracts with
// renewals, change records, salary history, training, rewards and
// punishments, family members and work history. The same options always give
// the same data. Runs in one transaction; adds to what is there: a second run
// continues the employee numbers, record numbers and contract numbers and
// places its employees in the departments already there. Throws data::DbError
// when the database refuses or when the numbers of the configured width run
// out.
SeedSummary seedDemoData(data::Connection &c, const SeedOptions &options);

} // namespace pelora::admin
