#include "data/amounts.h"

#include "data/half_width.h"

#include <cmath>

namespace pelora::data {

std::optional<double> parseTypedAmount(QStringView typed)
{
    QString t = halfWidth(typed).trimmed();
    // The currency: a sign before (after a minus too) or 元 after.
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.front() == u'-';
        t = t.mid(1).trimmed();
    }
    if (t.startsWith(u'¥') || t.startsWith(u'￥'))
        t = t.mid(1).trimmed();
    if (!negative && (t.startsWith(u'-') || t.startsWith(u'+'))) { // ¥-200
        negative = t.front() == u'-';
        t = t.mid(1).trimmed();
    }
    if (t.endsWith(u'元'))
        t = t.chopped(1).trimmed();
    if (t.isEmpty())
        return std::nullopt;

    // Digits, at most one decimal point, commas only between groups of
    // three digits of the whole part.
    QString digits;
    digits.reserve(t.size());
    qsizetype point = -1;
    qsizetype lastComma = -1;
    int wholeDigits = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            digits += c;
            if (point < 0)
                ++wholeDigits;
            continue;
        }
        if (c == u'.' && point < 0) {
            point = i;
            digits += c;
            continue;
        }
        if (c == u',' && point < 0) {
            // The group before the first comma has 1 to 3 digits, every later
            // one exactly 3.
            const qsizetype group = lastComma < 0 ? wholeDigits : i - lastComma - 1;
            if (group < 1 || group > 3 || (lastComma >= 0 && group != 3))
                return std::nullopt;
            lastComma = i;
            continue;
        }
        return std::nullopt;
    }
    if (lastComma >= 0) {
        const qsizetype end = point < 0 ? t.size() : point;
        if (end - lastComma - 1 != 3)
            return std::nullopt;
    }
    if (wholeDigits == 0 && (point < 0 || point == t.size() - 1))
        return std::nullopt; // "." alone
    bool ok = false;
    const double d = digits.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return negative ? -d : d;
}

} // namespace pelora::data
