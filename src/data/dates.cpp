/*
 * Writes dates as yyyy-MM-dd, reads them back, reads the looser forms people type, and supplies
 * today's date. parseDateText reads only ASCII digits at fixed places and leaves range checks to
 * QDate. today() checks three sources in turn: a date set by setTodayForTesting, the PELORA_TODAY
 * variable, then the clock.
 */
#include "data/dates.h"

#include "data/half_width.h"

#include <QRegularExpression>
#include <QtGlobal>

#include <optional>

namespace pelora::data {

namespace {
std::optional<QDate> g_fixedToday;

// Reads count ASCII digits starting at from as one number, or gives -1 at the first other
// character; the caller must keep the range inside s.
int digits(QStringView s, qsizetype from, qsizetype count)
{
    int v = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const QChar c = s[i];
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}
} // namespace

QString dateText(const QDate &d)
{
    if (!d.isValid())
        return {};
    // Hand-made rather than QDate::toString so that years before 1000 keep
    // four digits and no locale can interfere.
    char buf[16];
    const int y = d.year(), m = d.month(), day = d.day();
    // The four-digit layout cannot hold these years, so Qt's ISO form is used instead.
    if (y < 0 || y > 9999)
        return d.toString(Qt::ISODate);
    buf[0] = char('0' + y / 1000);
    buf[1] = char('0' + y / 100 % 10);
    buf[2] = char('0' + y / 10 % 10);
    buf[3] = char('0' + y % 10);
    buf[4] = '-';
    buf[5] = char('0' + m / 10);
    buf[6] = char('0' + m % 10);
    buf[7] = '-';
    buf[8] = char('0' + day / 10);
    buf[9] = char('0' + day % 10);
    return QString::fromLatin1(buf, 10);
}

QDate parseDateText(QStringView text)
{
    if (text.size() < 10)
        return {};
    // Text longer than a date is accepted only when a blank or T follows the date. So "2024-05-01
    // 08:30" gives 2024-05-01, while "2024-05-010" fails.
    if (text.size() > 10 && text[10] != u' ' && text[10] != u'T')
        return {};
    if (text[4] != u'-' || text[7] != u'-')
        return {};
    const int y = digits(text, 0, 4), m = digits(text, 5, 2), d = digits(text, 8, 2);
    if (y < 0 || m < 0 || d < 0)
        return {};
    return QDate(y, m, d); // invalid when out of range
}

QDate today()
{
    if (g_fixedToday)
        return *g_fixedToday;
    const QByteArray env = qgetenv("PELORA_TODAY");
    if (!env.isEmpty()) {
        // A PELORA_TODAY value that is not a valid date is ignored, and the clock is used.
        const QDate d = parseDateText(QString::fromLatin1(env));
        if (d.isValid())
            return d;
    }
    return QDate::currentDate();
}

void setTodayForTesting(const QDate &d)
{
    if (d.isValid())
        g_fixedToday = d;
    else
        g_fixedToday.reset();
}

int calendarYearsBetween(const QDate &from, const QDate &to)
{
    // Only the year fields count: from 2023-12-31 to 2024-01-01 gives 1.
    return to.year() - from.year();
}

// Also in full-width digits and signs (２０２４－０５－０１) and with blanks
// around the date.
QDate parseTypedDate(const QString &typed)
{
    // Full-width digits and signs (１９９０－０８－０９) read as their plain
    // forms; blanks around the date are no part of it.
    const QString t = halfWidth(typed).trimmed();
    // The separated form allows blanks around the separators and an optional closing 日, so "2024 /
    // 5 / 1" matches. The compact form needs exactly eight digits.
    static const QRegularExpression separated(
        QStringLiteral("^([0-9]{4})\\s*[-/.年]\\s*([0-9]{1,2})\\s*[-/.月]\\s*([0-9]{1,2})\\s*日?$"));
    static const QRegularExpression compact(QStringLiteral("^([0-9]{4})([0-9]{2})([0-9]{2})$"));
    QRegularExpressionMatch m = separated.match(t);
    if (!m.hasMatch())
        m = compact.match(t);
    if (!m.hasMatch())
        return {};
    // Range checks are left to QDate: 2024-02-30 matches a pattern but gives an invalid date.
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

QString notADateText(const QString &typed)
{
    return QStringLiteral("“%1”不是有效的日期，请按“年-月-日”的格式输入，例如 2024-05-01。").arg(typed);
}

} // namespace pelora::data
