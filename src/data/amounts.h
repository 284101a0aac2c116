#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace pelora::data {

// An amount as a clerk types it into a box or a sheet: 3500, 3500.50,
// -200, with thousands separators (3,500 or 1,234,567.5), full-width digits
// and signs (３７００, ３，５００．５), a leading currency sign (¥3500, ￥3500)
// and a trailing 元 (1200元), with blanks around it. Nothing for an empty
// text and for anything else: a comma that does not separate thousands
// (35,00), words, an exponent, several numbers. A caller tells an empty
// text (no amount) from a refused one by trimming it first.
std::optional<double> parseTypedAmount(QStringView text);

} // namespace pelora::data
