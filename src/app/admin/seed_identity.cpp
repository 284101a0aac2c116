/*
 * Computes check characters and random digit strings for personal numbers; IdentityNumbers holds
 * one set of 17-digit stems, filled by note from the archive and by draw, which retries serials
 * until its stem is new.
 */
#include "app/admin/seed_identity.h"

#include "app/admin/seed_vocabulary.h"
#include "data/dates.h"

namespace pelora::admin::seeding {

QChar identityCheck(const QString &first17)
{
    static constexpr int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr char checks[] = "10X98765432";
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += (first17[i].unicode() - u'0') * weights[i];
    return QLatin1Char(checks[sum % 11]);
}

QString withLuhn(const QString &digits)
{
    int sum = 0;
    bool twice = true;
    // Doubling starts at the rightmost digit because the check digit goes after it: "12" gives 4 +
    // 1 = 5, so "125".
    for (int i = digits.size() - 1; i >= 0; --i) {
        int d = digits[i].unicode() - u'0';
        if (twice) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
        twice = !twice;
    }
    return digits + QChar(u'0' + (10 - sum % 10) % 10);
}

QString randomDigits(Rng &r, int count)
{
    QString s(count, u'0');
    for (int i = 0; i < count; ++i)
        s[i] = QChar(u'0' + r.below(10));
    return s;
}

void IdentityNumbers::note(const QString &id)
{
    bool ok = false;
    // Only the first 17 characters are parsed; shorter numbers are not noted.
    const std::uint64_t key = id.left(17).toULongLong(&ok);
    if (ok && id.size() >= 17)
        taken_.insert(key);
}

QString IdentityNumbers::draw(Rng &r, const QString &regionCode, const QDate &birth, bool male)
{
    const QString stem = regionCode + data::dateText(birth).remove(u'-');
    QString first17;
    for (int attempt = 0; attempt < 64; ++attempt) {
        // Men get odd serials 001 to 999, women even 002 to 998, never 000.
        const int serial = male ? r.below(500) * 2 + 1 : (r.below(499) + 1) * 2;
        first17 = stem + padded(serial, 3);
        if (taken_.insert(first17.toULongLong()).second)
            break;
    }
    return first17 + identityCheck(first17);
}

} // namespace pelora::admin::seeding
