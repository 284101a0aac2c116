#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace pelora::organisation {

// Department codes (部门级码). The company itself is the root "J"; every
// department adds three characters to its parent's code, normally the digits
// "001" to "999", so that level n has 1 + 3n characters and at most five
// levels fit into the 16 characters of the column. A department's level,
// parent and place among its siblings all follow from its code.

inline constexpr int CodeStep = 3;           // characters per level
inline constexpr int MaxDepartmentLevel = 5;
inline constexpr int MaxCodeLength = 1 + CodeStep * MaxDepartmentLevel; // 16

QString rootDepartmentCode(); // "J"
bool isRootCode(QStringView code);

// (length − 1) / 3: 0 for the root, 1 to 5 for departments.
int departmentLevel(QStringView code);
// The level as 部门表 stores it ("0" to "5").
QString levelText(QStringView code);

// The code without its last three characters; empty for the root.
QString parentCode(QStringView code);
// The last three characters (the place among the siblings); empty for the root.
QString lastThree(QStringView code);

// LIKE patterns: the direct children of a department (code + "___") and its
// subtree, the department itself included (code + "%").
QString childrenPattern(QStringView code);
QString subtreePattern(QStringView code);
// Whether a code lies in the subtree of another (begins with it).
bool isInSubtree(QStringView code, QStringView of);

// Whether a department may get sub-departments: its children's codes must
// still fit into 16 characters.
bool mayHaveChildren(QStringView code);

// Whether a text may stand as the last three characters of a code: three
// digits. Anything else would break the numbering of new children and could
// carry a LIKE wildcard ("_", "%") into every subtree filter.
bool isValidCodeSuffix(QStringView suffix);

// The same department at another place among its siblings: the code with its
// last three characters replaced.
QString withLastThree(QStringView code, QStringView suffix);

// A code of a subtree that moves: its beginning oldPrefix replaced by
// newPrefix (codes outside the subtree come back unchanged).
QString moveIntoPrefix(QStringView code, QStringView oldPrefix, QStringView newPrefix);

// The code of a new child of `parent`, given the codes of its existing
// children: one more than the highest number among them, "001" for the
// first. Numbers freed by deleted departments are not given out again, so
// that change records of a deleted department never pass to a new one.
// Once the highest child stands at "999" (a department moved to the end),
// the new child takes the highest free number below it, the place nearest
// the end. Nothing when all of "001" to "999" are taken or the parent is at
// the deepest level.
std::optional<QString> nextChildCode(QStringView parent, const QStringList &childCodes);

} // namespace pelora::organisation
