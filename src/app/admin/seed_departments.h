#pragma once

// The department tree of the demonstration: built below the company, sized
// to the number of employees, or read from the departments already there.

#include "app/admin/seed_random.h"
#include "app/admin/seed_vocabulary.h"

#include <QString>

#include <vector>

namespace pelora::admin::seeding {

struct Dept {
    QString code;
    QString name;
    int kind = Admin;
    int level = 1;
    int branch = 0; // the level-1 department it belongs to
    int weight = 1; // its share of the employees
    int headPost = Manager;
    QString headTitle; // 职位 of its head
    QString phone;
    QString duties;
    QString head; // 主管
    int children = 0;
};

// Guesses what a department does from its name (or its parent's), for
// departments the installation already has.
int kindFromName(const QString &name, int parentKind);

// Builds the organisation below the company, sized to the number of
// employees: a few dozen departments for a few hundred people, a few hundred
// for a hundred thousand; three levels below the company, four when the
// workshops are divided into sections. In the order of the codes.
std::vector<Dept> buildDepartmentTree(Rng &r, int employees);

} // namespace pelora::admin::seeding
