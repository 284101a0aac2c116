#include "lists/personnel_libraries.h"

#include <algorithm>

namespace pelora::lists {

const std::vector<PersonnelLibrary> &personnelLibraries()
{
    static const std::vector<PersonnelLibrary> libraries = {
        {QString::fromUtf16(InServiceLibrary), QStringLiteral("在职员工"), QStringLiteral("mnuOn"), 0},
        {QStringLiteral("退休"), QStringLiteral("退休员工"), QStringLiteral("mnuRetire"), 2},
        {QStringLiteral("停薪留职"), QStringLiteral("停薪留职"), QStringLiteral("mnutxlz"), 3},
        {QStringLiteral("外调"), QStringLiteral("外调"), QStringLiteral("mnuwt"), 4},
        {QStringLiteral("请辞"), QStringLiteral("请辞"), QStringLiteral("mnuqc"), 1},
    };
    return libraries;
}

QStringList leaveLibrariesForReinstatement()
{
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
