#pragma once

#include <QDate>
#include <QString>

#include <cstdint>
#include <variant>

namespace pelora::data {

// The kinds of value the archive stores. A counter is an integer that the
// database assigns; it reads and binds like an integer.
enum class Kind : std::uint8_t { Null, Text, Integer, Number, Date, YesNo, Counter };

// One value as it travels between the database and the rest of the system:
// empty (null) or one of the kinds above. Dates carry no time of day.
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(const QString &text) : v_(text) {}
    Value(QString &&text) : v_(std::move(text)) {}
    Value(const char *utf8) : v_(QString::fromUtf8(utf8)) {}
    Value(const char16_t *text) : v_(QString::fromUtf16(text)) {}
    Value(int i) : v_(static_cast<qint64>(i)) {}
    Value(qint64 i) : v_(i) {}
    Value(double d) : v_(d) {}
    Value(bool b) : v_(b) {}
    // An invalid date is an empty value.
    Value(const QDate &d);
    // A text as the archive stores it: an empty text is no value (null).
    static Value textOrNull(const QString &text) { return text.isEmpty() ? Value() : Value(text); }

    Kind kind() const;
    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }

    // Strict accessors: the caller knows the kind.
    const QString &text() const { return std::get<QString>(v_); }
    qint64 integer() const { return std::get<qint64>(v_); }
    double number() const { return std::get<double>(v_); }
    QDate date() const { return std::get<QDate>(v_); }
    bool yesNo() const { return std::get<bool>(v_); }

    // Lenient conversions used by windows and exports.
    // Text: dates as yyyy-MM-dd, numbers without trailing zeros, yes/no as
    // "True"/"False", empty for null.
    QString toText() const;
    // Number of any numeric kind, a yes/no as 1/0, a text read as a number
    // (0 when it is none, like the settings fallback).
    double toNumber() const;
    qint64 toInteger() const;
    bool toYesNo() const;
    QDate toDate() const;

    bool operator==(const Value &o) const { return v_ == o.v_; }

private:
    std::variant<std::monostate, QString, qint64, double, QDate, bool> v_;
};

// Formats a number as the system shows it: no exponent for ordinary amounts,
// no trailing zeros ("3500", "3500.5").
QString formatNumber(double d);

} // namespace pelora::data
