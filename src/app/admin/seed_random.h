#pragma once

// The demonstration's own random numbers and weighted choices.

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace pelora::admin::seeding {

// Random numbers. The demonstration must come out the same on every machine
// and with every standard library, so it draws from its own generator
// (splitmix64) and makes its own uniform and weighted picks; the few
// floating-point steps are plain IEEE arithmetic.

class Rng {
public:
    explicit Rng(std::uint64_t seed = 0) : state_(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= result < n.
    int below(qint64 n)
    {
        if (n <= 1)
            return 0;
        return static_cast<int>(((next() >> 32) * static_cast<std::uint64_t>(n)) >> 32);
    }
    // lo <= result <= hi.
    int between(int lo, int hi) { return hi <= lo ? lo : lo + below(static_cast<qint64>(hi) - lo + 1); }
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    bool chance(double p) { return unit() < p; }
    // A day from..to, both included; from when the span is empty.
    QDate date(const QDate &from, const QDate &to)
    {
        if (!(from < to))
            return from;
        return from.addDays(below(from.daysTo(to) + 1));
    }
    const QString &pick(const QStringList &list) { return list[below(list.size())]; }

private:
    std::uint64_t state_;
};

template <class T>
class Weighted {
public:
    void add(T item, int weight)
    {
        if (weight <= 0)
            return;
        total_ += weight;
        items_.push_back(std::move(item));
        cumulative_.push_back(total_);
    }
    bool empty() const { return items_.empty(); }
    const T &pick(Rng &r) const
    {
        const int x = r.below(total_);
        return items_[std::upper_bound(cumulative_.begin(), cumulative_.end(), x) - cumulative_.begin()];
    }
    const std::vector<T> &items() const { return items_; }

private:
    std::vector<T> items_;
    std::vector<int> cumulative_;
    int total_ = 0;
};


} // namespace pelora::admin::seeding
