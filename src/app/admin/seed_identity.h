#pragma once

// The numbers a person of the demonstration carries: the 18-character
// identity number with its check character, and the Luhn check digit of bank
// card numbers.

#include "app/admin/seed_random.h"

#include <QChar>
#include <QDate>
#include <QString>

#include <cstdint>
#include <unordered_set>

namespace pelora::admin::seeding {

// The check character of an 18-character identity number (ISO 7064 MOD 11-2).
QChar identityCheck(const QString &first17);

// Appends the Luhn check digit bank cards carry.
QString withLuhn(const QString &digits);

// count random digits.
QString randomDigits(Rng &r, int count);

// The identity numbers of a load: new ones never repeat one given out
// before or one the archive holds already.
class IdentityNumbers {
public:
    // An identity number of the archive (its first 17 characters count).
    void note(const QString &id);
    // A new number of a person born in the region (its six-digit code) on
    // birth: the serial odd for a man, even for a woman, and the check
    // character.
    QString draw(Rng &r, const QString &regionCode, const QDate &birth, bool male);

private:
    std::unordered_set<std::uint64_t> taken_; // the first 17 characters
};

} // namespace pelora::admin::seeding
