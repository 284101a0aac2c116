#pragma once

#include <QByteArrayView>
#include <QStringView>

namespace pelora::data {

// The order clerks expect of Chinese texts: by the pinyin of each character
// (龚, 黄, 黎, 龙; 北京办事处 before 上海办事处), character by character.
// Characters outside the common CJK ideographs keep the order of their codes
// (digits and Latin letters therefore come before Chinese), so numbers and
// dates written as text sort as before. Two texts compare equal only when
// they are the same text; the order is total, as sorting needs.
//
// The rank of each ideograph is taken once per process from the Chinese
// pinyin collation of the locale library.

// <0, 0 or >0 as `a` sorts before, with or after `b` (UTF-8 texts).
int comparePinyin(QByteArrayView a, QByteArrayView b);
int comparePinyin(QStringView a, QStringView b);

// The name of the collation on every database connection ("pinyin"); the
// dialect writes it into orderings of text columns.
inline constexpr char PinyinCollationName[] = "pinyin";

} // namespace pelora::data
