#pragma once

#include <QDate>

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
};

// Fills an installation with realistic, deterministic demonstration data: a
// department tree of three to four levels below the company, employees with
// Chinese names, valid identity numbers and consistent dates, contracts with
// renewals, change records, salary history, training, rewards and
// punishments, family members and work history. The same options always give
// the same data. Runs in one transaction; adds to what is there.
SeedSummary seedDemoData(data::Connection &c, const SeedOptions &options);

} // namespace pelora::admin
