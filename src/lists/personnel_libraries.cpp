/*
 * Holds the fixed table of personnel libraries and derives from it the order in which a
 * reinstatement offers the leave libraries. The table is built once, on the first call to
 * personnelLibraries, and is returned by reference. leaveLibrariesForReinstatement reads that
 * table, drops the rows whose leaveOrder is 0 and sorts the rest by leaveOrder.
 */
#include "lists/personnel_libraries.h"

#include <algorithm>

namespace pelora::lists {

namespace {

QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

} // namespace

const std::vector<PersonnelLibrary> &personnelLibraries()
{
    static const std::vector<PersonnelLibrary> libraries = {
        {s(data::status::InService), QStringLiteral("在职员工"), QStringLiteral("mnuOn"), 0},
        {s(data::status::Retired), QStringLiteral("退休员工"), QStringLiteral("mnuRetire"), 2},
        {s(data::status::UnpaidLeave), s(data::status::UnpaidLeave), QStringLiteral("mnutxlz"), 3},
        {s(data::status::Seconded), s(data::status::Seconded), QStringLiteral("mnuwt"), 4},
        {s(data::status::Resigned), s(data::status::Resigned), QStringLiteral("mnuqc"), 1},
    };
    return libraries;
}

QStringList leaveLibrariesForReinstatement()
{
    // Sorting pointers leaves the shared table in menu order. Leave orders 2, 3, 4, 1 come out as
    // Resigned, Retired, UnpaidLeave, Seconded.
    std::vector<const PersonnelLibrary *> leave;
    for (const PersonnelLibrary &l : personnelLibraries())
        if (l.leaveOrder > 0)
            leave.push_back(&l);
    std::sort(leave.begin(), leave.end(), [](auto *a, auto *b) { return a->leaveOrder < b->leaveOrder; });
    QStringList out;
    for (const PersonnelLibrary *l : leave)
        out << l->status;
    return out;
}

} // namespace pelora::lists
