/*
 * Implements the conversions of Value. kind() reads the variant's alternative index, and each
 * lenient to* conversion branches on that kind. Most of them fall back on toNumber(), so a text, a
 * yes/no and a number convert alike. formatNumber gives toText its text for numbers.
 */
#include "data/value.h"

#include "data/dates.h"

#include <cmath>

namespace pelora::data {

Value::Value(const QDate &d)
{
    // An invalid date leaves the variant at monostate, so the value reports isNull() and
    // Kind::Null.
    if (d.isValid())
        v_ = d;
}

Kind Value::kind() const
{
    // The cases follow the order of the variant's alternatives (monostate, QString, qint64,
    // double, QDate, bool); reordering those alternatives would change every kind reported here.
    switch (v_.index()) {
    case 1: return Kind::Text;
    case 2: return Kind::Integer;
    case 3: return Kind::Number;
    case 4: return Kind::Date;
    case 5: return Kind::YesNo;
    default: return Kind::Null;
    }
}

QString formatNumber(double d)
{
    if (std::isnan(d) || std::isinf(d))
        return {};
    // Whole numbers below 1e15 in magnitude print as integers, so 3500.0 gives "3500"; the bound
    // keeps the cast within qint64.
    if (d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(static_cast<qint64>(d));
    // Six fixed decimals, then trailing zeros are chopped: 3500.5 gives "3500.500000" and then
    // "3500.5".
    QString s = QString::number(d, 'f', 6);
    while (s.endsWith(u'0'))
        s.chop(1);
    // When every decimal was zero, as for 1e15, which misses the integer branch, the bare point is
    // dropped too.
    if (s.endsWith(u'.'))
        s.chop(1);
    return s;
}

QString Value::toText() const
{
    switch (kind()) {
    case Kind::Text: return text();
    case Kind::Integer:
    case Kind::Counter: return QString::number(integer());
    case Kind::Number: return formatNumber(number());
    case Kind::Date: return dateText(date());
    case Kind::YesNo: return yesNo() ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Null: break;
    }
    return {};
}

double Value::toNumber() const
{
    switch (kind()) {
    case Kind::Integer:
    case Kind::Counter: return static_cast<double>(integer());
    case Kind::Number: return number();
    case Kind::YesNo: return yesNo() ? 1 : 0;
    case Kind::Text: {
        bool ok = false;
        // " 12.5 " reads as 12.5; "abc" gives 0.
        const double d = text().trimmed().toDouble(&ok);
        return ok ? d : 0;
    }
    default: return 0;
    }
}

qint64 Value::toInteger() const
{
    if (kind() == Kind::Integer || kind() == Kind::Counter)
        return integer();
    // Non-integers round half away from zero: 2.5 gives 3, -2.5 gives -3.
    return static_cast<qint64>(std::llround(toNumber()));
}

bool Value::toYesNo() const
{
    switch (kind()) {
    case Kind::YesNo: return yesNo();
    case Kind::Text: {
        const QString t = text().trimmed();
        // "TRUE" and "是" are yes; any other text is yes only when it reads as a nonzero number, so
        // "2" is yes and "false" is no.
        if (t.compare(u"true", Qt::CaseInsensitive) == 0 || t == u"是")
            return true;
        return toNumber() != 0;
    }
    default: return toNumber() != 0;
    }
}

QDate Value::toDate() const
{
    switch (kind()) {
    case Kind::Date: return date();
    case Kind::Text: return parseDateText(text().trimmed());
    default: return {};
    }
}

} // namespace pelora::data
