/*
 * Text arithmetic on department codes: level, parent, place among siblings, LIKE patterns, suffix
 * validation, moving a subtree's prefix, and choosing a new child's code. None of it touches the
 * database. nextChildCode counts a child only when suffixNumber accepts its last three characters
 * as digits.
 */
#include "organisation/department_code.h"

#include "data/schema.h"

#include <vector>

namespace pelora::organisation {

namespace {

// The highest three-digit suffix; it also sizes the table of taken numbers to cover 0 to 999.
constexpr int MaxSuffix = 999;

// The number of a child code's last three characters; -1 when they are not
// three digits.
int suffixNumber(QStringView code)
{
    // At least one character must come before the suffix, so the root "J" and any shorter text
    // give -1.
    if (code.size() < CodeStep + 1)
        return -1;
    const QStringView s = code.right(CodeStep);
    return isValidCodeSuffix(s) ? s.toInt() : -1;
}

QString threeDigits(int n)
{
    return QStringLiteral("%1").arg(n, CodeStep, 10, QLatin1Char('0'));
}

} // namespace

QString rootDepartmentCode()
{
    return QString::fromUtf16(data::RootDepartmentCode);
}

bool isRootCode(QStringView code)
{
    return code == QStringView(data::RootDepartmentCode);
}

int departmentLevel(QStringView code)
{
    // Example: "J001002" has 7 characters, so (7 − 1) / 3 = 2. An empty code also counts as level
    // 0.
    return code.isEmpty() ? 0 : static_cast<int>((code.size() - 1) / CodeStep);
}

QString levelText(QStringView code)
{
    return QString::number(departmentLevel(code));
}

QString parentCode(QStringView code)
{
    // Codes of three characters or fewer have no parent and no suffix.
    if (code.size() <= CodeStep)
        return {};
    return code.left(code.size() - CodeStep).toString();
}

QString lastThree(QStringView code)
{
    if (code.size() <= CodeStep)
        return {};
    return code.right(CodeStep).toString();
}

QString childrenPattern(QStringView code)
{
    // "_" matches exactly one character, so three of them match exactly one level down.
    return code.toString() + QStringLiteral("___");
}

QString subtreePattern(QStringView code)
{
    return code.toString() + u'%';
}

bool isInSubtree(QStringView code, QStringView of)
{
    // An empty `of` contains nothing. Otherwise the prefix test also counts the code itself as
    // inside.
    return !of.isEmpty() && code.startsWith(of);
}

bool mayHaveChildren(QStringView code)
{
    // Example: a level-5 code has 16 characters, and 16 + 3 > 16, so it may have no children.
    return !code.isEmpty() && code.size() + CodeStep <= MaxCodeLength;
}

bool isValidCodeSuffix(QStringView suffix)
{
    if (suffix.size() != CodeStep)
        return false;
    for (QChar c : suffix)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString withLastThree(QStringView code, QStringView suffix)
{
    return code.left(code.size() - CodeStep).toString() + suffix.toString();
}

QString moveIntoPrefix(QStringView code, QStringView oldPrefix, QStringView newPrefix)
{
    if (!isInSubtree(code, oldPrefix))
        return code.toString();
    return newPrefix.toString() + code.mid(oldPrefix.size()).toString();
}

std::optional<QString> nextChildCode(QStringView parent, const QStringList &childCodes)
{
    if (!mayHaveChildren(parent))
        return std::nullopt;
    std::vector<bool> taken(MaxSuffix + 1, false);
    int highest = 0;
    for (const QString &child : childCodes) {
        // Only direct children count: exactly three characters longer than the parent and starting
        // with it. Anything else passed in is ignored.
        if (child.size() != parent.size() + CodeStep || !child.startsWith(parent))
            continue;
        const int n = suffixNumber(child);
        if (n < 0)
            continue;
        taken[n] = true;
        highest = std::max(highest, n);
    }
    // Example: children "001" and "003" give "004"; the gap at "002" is not filled.
    if (highest < MaxSuffix)
        return parent.toString() + threeDigits(highest + 1);
    // Reached only when "999" is taken. The scan runs down from 998, so the highest free number
    // wins; 000 is never given out.
    for (int n = MaxSuffix - 1; n >= 1; --n)
        if (!taken[n])
            return parent.toString() + threeDigits(n);
    return std::nullopt;
}

} // namespace pelora::organisation
