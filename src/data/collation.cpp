/*
 * Compares texts one character at a time by code point, except that each ideograph of
 * U+4E00..U+9FFF is first replaced by a code taken from its place in the Chinese locale collator's
 * order. ideographRanks builds that table on first use, and weight applies it to one code point.
 * Both comparePinyin overloads decode their input and compare weights until two differ or a text
 * ends: UTF-8 through nextUtf8, UTF-16 with surrogate pairs joined.
 */
#include "data/collation.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <numeric>
#include <vector>

namespace pelora::data {

namespace {

constexpr char32_t kFirstIdeograph = 0x4E00;
constexpr char32_t kLastIdeograph = 0x9FFF;
// 0x9FFF - 0x4E00 + 1 = 20992 ideographs, so ranks run 0..20991 and fit a quint16.
constexpr int kIdeographs = kLastIdeograph - kFirstIdeograph + 1;

// For each ideograph of the block, its place in pinyin order (0 .. n-1).
// Placed back into the block, ranks keep every other character where its
// code puts it.
const std::vector<quint16> &ideographRanks()
{
    // A function-local static, so the 20992 sort keys are built and sorted once, on the first
    // comparison of the process.
    static const std::vector<quint16> ranks = [] {
        QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
        collator.setCaseSensitivity(Qt::CaseSensitive);
        std::vector<QCollatorSortKey> keys;
        keys.reserve(kIdeographs);
        for (int i = 0; i < kIdeographs; ++i)
            keys.push_back(collator.sortKey(QString(QChar(static_cast<char16_t>(kFirstIdeograph + i)))));
        std::vector<int> order(kIdeographs);
        std::iota(order.begin(), order.end(), 0);
        // A stable sort over indexes: ideographs the collator finds equal keep their code order,
        // so every ideograph gets a different rank and only the same text compares equal.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a].compare(keys[b]) < 0; });
        std::vector<quint16> out(kIdeographs);
        for (int place = 0; place < kIdeographs; ++place)
            out[order[place]] = static_cast<quint16>(place);
        return out;
    }();
    return ranks;
}

char32_t weight(char32_t cp, const std::vector<quint16> &ranks)
{
    if (cp >= kFirstIdeograph && cp <= kLastIdeograph)
        return kFirstIdeograph + ranks[cp - kFirstIdeograph];
    return cp;
}

// The next code point of a UTF-8 text (a malformed byte stands for itself).
char32_t nextUtf8(const unsigned char *&p, const unsigned char *end)
{
    const unsigned char b = *p++;
    if (b < 0x80)
        return b;
    int more = 0;
    char32_t cp = 0;
    if ((b & 0xE0) == 0xC0) {
        more = 1;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        more = 2;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        more = 3;
        cp = b & 0x07;
    } else {
        return b;
    }
    // A sequence cut off by the end of the text yields its lead byte alone, and only one byte is
    // consumed.
    if (end - p < more)
        return b;
    for (int i = 0; i < more; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return b;
        // E4 B8 8A: cp = 0x4, then (0x4 << 6) | 0x38 = 0x138, then (0x138 << 6) | 0x0A = 0x4E0A.
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Continuation bytes are consumed only after all of them checked out, so a malformed sequence
    // advances by one byte.
    p += more;
    return cp;
}

} // namespace

int comparePinyin(QByteArrayView a, QByteArrayView b)
{
    const auto &ranks = ideographRanks();
    auto *p = reinterpret_cast<const unsigned char *>(a.data());
    auto *q = reinterpret_cast<const unsigned char *>(b.data());
    const auto *pe = p + a.size(), *qe = q + b.size();
    while (p < pe && q < qe) {
        // Equal bytes up to a character boundary need no decoding.
        if (*p == *q && *p < 0x80) {
            ++p;
            ++q;
            continue;
        }
        const char32_t x = weight(nextUtf8(p, pe), ranks);
        const char32_t y = weight(nextUtf8(q, qe), ranks);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // Equal up to where one text ends: the longer text sorts after, so "ab" comes after "a".
    if (p < pe)
        return 1;
    return q < qe ? -1 : 0;
}

int comparePinyin(QStringView a, QStringView b)
{
    const auto &ranks = ideographRanks();
    qsizetype i = 0, j = 0;
    auto next = [](QStringView s, qsizetype &k) -> char32_t {
        const QChar c = s[k++];
        // A high surrogate is joined with a following low one; an unpaired surrogate is weighed as
        // its own code unit.
        if (c.isHighSurrogate() && k < s.size() && s[k].isLowSurrogate())
            return QChar::surrogateToUcs4(c, s[k++]);
        return c.unicode();
    };
    while (i < a.size() && j < b.size()) {
        const char32_t x = weight(next(a, i), ranks);
        const char32_t y = weight(next(b, j), ranks);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

} // namespace pelora::data
