/*
 * Implements the vocabulary helpers that need a body: reconciling built-in values with code
 * tables, birth eras, the pay scale and month labels.
 */
#include "app/admin/seed_vocabulary.h"

#include <algorithm>
#include <vector>

namespace pelora::admin::seeding {

Weighted<QString> fromTable(std::initializer_list<Known> known, const QStringList &table, int unknownWeight)
{
    Weighted<QString> w;
    QStringList listed;
    for (const Known &k : known) {
        const QString v = S(k.value);
        listed << v;
        if (table.isEmpty() || table.contains(v))
            w.add(v, k.weight);
    }
    // A table value outside the known list gets unknownWeight, or 1 while nothing has been added
    // yet; Weighted::add drops weights of 0 or less.
    for (const QString &v : table)
        if (!listed.contains(v))
            w.add(v, w.empty() ? 1 : unknownWeight);
    return w;
}

QString resolved(const QStringList &table, const QString &wanted, const QString &fallback)
{
    if (table.isEmpty() || table.contains(wanted))
        return wanted;
    if (!fallback.isEmpty() && table.contains(fallback))
        return fallback;
    return table.first();
}

int eraOf(int birthYear)
{
    return birthYear < 1972 ? Old : birthYear < 1988 ? Mid : Young;
}

double payIndex(int year)
{
    // Built once, on the first call, by repeated multiplication outward from 2024: 2023 is 5580,
    // 2025 is 6240.
    static const std::vector<double> table = [] {
        std::vector<double> t(201);
        t[2024 - 1900] = 6000.0;
        for (int y = 2023; y >= 1900; --y)
            t[y - 1900] = t[y + 1 - 1900] * 0.93;
        for (int y = 2025; y <= 2100; ++y)
            t[y - 1900] = t[y - 1 - 1900] * 1.04;
        return t;
    }();
    // Years outside 1900 to 2100 take the value of the nearer end.
    return table[std::clamp(year, 1900, 2100) - 1900];
}

QString yearMonth(const QDate &d)
{
    return QStringLiteral("%1.%2").arg(d.year()).arg(d.month(), 2, 10, QLatin1Char('0'));
}


} // namespace pelora::admin::seeding
