/*
 * Checks the functions on department codes. A code is the root J followed by one three-digit place
 * per level, up to level 5. The level, the parent, the last place and the LIKE patterns for
 * children and subtree all follow from the code. The tests also cover subtree membership, choosing
 * the next child code, moving a code with its subtree to a new place, and which places are valid.
 */
#include "organisation/department_code.h"

#include <gtest/gtest.h>

using namespace pelora::organisation;

namespace {

// Converting to std::string lets gtest print the values when a case fails.
std::string s(const QString &q)
{
    return q.toStdString();
}

TEST(DepartmentCode, LevelParentAndPatternsFollowFromTheCode)
{
    // Each place adds three characters, so J001002 is level 2, with parent J001 and last place
    // 002. The root has an empty parent and last place, and a level-5 code may have no children.
    const struct {
        const char *code;
        int level;
        const char *parent;
        const char *last;
        bool mayHaveChildren;
    } cases[] = {
        {"J", 0, "", "", true},
        {"J001", 1, "J", "001", true},
        {"J001002", 2, "J001", "002", true},
        {"J001002003004", 4, "J001002003", "004", true},
        {"J001002003004005", 5, "J001002003004", "005", false},
    };
    for (const auto &c : cases) {
        const QString code = QString::fromLatin1(c.code);
        SCOPED_TRACE(c.code);
        EXPECT_EQ(departmentLevel(code), c.level);
        EXPECT_EQ(levelText(code), QString::number(c.level));
        EXPECT_EQ(s(parentCode(code)), c.parent);
        EXPECT_EQ(s(lastThree(code)), c.last);
        EXPECT_EQ(mayHaveChildren(code), c.mayHaveChildren);
        // In SQL LIKE each _ matches one character, so three of them match direct children only,
        // while % matches the whole subtree.
        EXPECT_EQ(childrenPattern(code), code + QStringLiteral("___"));
        EXPECT_EQ(subtreePattern(code), code + QStringLiteral("%"));
    }
    EXPECT_TRUE(isRootCode(u"J"));
    EXPECT_FALSE(isRootCode(u"J001"));
    EXPECT_EQ(rootDepartmentCode(), QStringLiteral("J"));
}

TEST(DepartmentCode, SubtreeIsEveryCodeBeginningWithTheCode)
{
    EXPECT_TRUE(isInSubtree(u"J001", u"J001"));
    EXPECT_TRUE(isInSubtree(u"J001002", u"J001"));
    EXPECT_TRUE(isInSubtree(u"J002", u"J"));
    EXPECT_FALSE(isInSubtree(u"J002001", u"J001"));
    // Membership is by prefix: J00 is shorter than J001 and so not inside it, and an empty
    // ancestor contains nothing.
    EXPECT_FALSE(isInSubtree(u"J00", u"J001"));
    EXPECT_FALSE(isInSubtree(u"J001", u""));
}

// Only direct children of the parent count, so J002009 and the grandchild J001001005 are ignored.
// Numbers go up from the highest; once 999 is taken, the highest free number below it is used, 998
// or 996 in the cases.
TEST(DepartmentCode, NextChildCode)
{
    const struct {
        const char *name;
        const char *parent;
        QStringList children;
        std::optional<QString> expected;
    } cases[] = {
        {"first under the root", "J", {}, QStringLiteral("J001")},
        {"first under a department", "J001", {}, QStringLiteral("J001001")},
        {"one above the highest, gaps not reused", "J001", {"J001001", "J001003"}, QStringLiteral("J001004")},
        {"order of the list does not matter", "J001", {"J001010", "J001002"}, QStringLiteral("J001011")},
        {"children of other parents are no children", "J001", {"J001001", "J002009", "J001001005"},
         QStringLiteral("J001002")},
        {"a non-numeric place is passed over", "J", {"J0A1", "J004"}, QStringLiteral("J005")},
        {"up to 999", "J", {"J998"}, QStringLiteral("J999")},
        {"after 999: the highest free number below it", "J", {"J001", "J002", "J999"}, QStringLiteral("J998")},
        {"after 999 with 998 taken", "J", {"J997", "J998", "J999"}, QStringLiteral("J996")},
        {"level 4 gives level 5", "J001001001001", {}, QStringLiteral("J001001001001001")},
        {"no children below level 5", "J001001001001001", {}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nextChildCode(QString::fromLatin1(c.parent), c.children), c.expected);
    }

    // Every number taken: nothing is left.
    QStringList all;
    for (int n = 1; n <= 999; ++n)
        all << QStringLiteral("J%1").arg(n, 3, 10, QLatin1Char('0'));
    EXPECT_EQ(nextChildCode(u"J", all), std::nullopt);
    // Index 499 holds J500, which is then the only free number, so it is the one chosen.
    all.removeAt(499); // J500
    EXPECT_EQ(nextChildCode(u"J", all), QStringLiteral("J500"));
}

TEST(DepartmentCode, ANewPlaceAmongTheSiblings)
{
    EXPECT_EQ(withLastThree(u"J002", u"005"), QStringLiteral("J005"));
    EXPECT_EQ(withLastThree(u"J001002", u"010"), QStringLiteral("J001010"));

    const struct {
        const char *code;
        const char *moved;
    } cases[] = {
        {"J002", "J005"},
        {"J002001", "J005001"},
        {"J002001003", "J005001003"},
        {"J003", "J003"},       // outside the subtree
        {"J0021", "J0051"},     // begins with the code: moves too
        {"J001002", "J001002"}, // contains it elsewhere: stays
    };
    // A leading J002 is replaced with J005, so J0021 moves too, while J001002, which contains J002
    // further in, stays.
    for (const auto &c : cases)
        EXPECT_EQ(s(moveIntoPrefix(QString::fromLatin1(c.code), u"J002", u"J005")), c.moved) << c.code;
}

TEST(DepartmentCode, APlaceIsThreeDigits)
{
    for (const char16_t *ok : {u"000", u"005", u"999"})
        EXPECT_TRUE(isValidCodeSuffix(ok)) << QString::fromUtf16(ok).toStdString();
    // A place must be exactly three ASCII digits. _ and % are refused; they would act as wildcards
    // in the children and subtree patterns.
    for (const char16_t *bad : {u"", u"05", u"0005", u"0_1", u"0%1", u"A01", u" 01", u"０１２"})
        EXPECT_FALSE(isValidCodeSuffix(bad)) << QString::fromUtf16(bad).toStdString();
}

} // namespace
