/*
 * Builds SQLite fragments by putting caller-supplied SQL expressions into fixed templates, and
 * maps declared column types back to a Kind. sqlDialect() always returns one shared SqliteDialect
 * instance.
 */
#include "data/dialect.h"

#include "data/collation.h"

namespace pelora::data {

QString SqliteDialect::yearOf(const QString &e) const
{
    // %Y, %m and %d carry no digit, so they are not arg() markers; only %1 is replaced.
    return QStringLiteral("CAST(strftime('%Y', %1) AS INTEGER)").arg(e);
}

QString SqliteDialect::monthDayOf(const QString &e) const
{
    return QStringLiteral("strftime('%m-%d', %1)").arg(e);
}

QString SqliteDialect::addDays(const QString &e, const QString &days) const
{
    // The day count is joined to the text ' days' to form a date modifier: date('2024-01-30', (3)
    // || ' days') gives 2024-02-02, and a negative count moves back.
    return QStringLiteral("date(%1, (%2) || ' days')").arg(e, days);
}

QString SqliteDialect::addYears(const QString &e, const QString &years) const
{
    return QStringLiteral("date(%1, (%2) || ' years')").arg(e, years);
}

QString SqliteDialect::isDistinctFrom(const QString &a, const QString &b) const
{
    // SQLite's IS NOT treats two nulls as equal, so NULL IS NOT NULL is false and 1 IS NOT NULL is
    // true.
    return QStringLiteral("(%1) IS NOT (%2)").arg(a, b);
}

QString SqliteDialect::yesNoLiteral(bool b) const
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

QString SqliteDialect::columnType(Kind kind, int width) const
{
    switch (kind) {
    case Kind::Text:
        // A width of 0 or less gives unbounded TEXT. A Null kind, or any kind not handled by the
        // switch, also falls back to TEXT.
        return width > 0 ? QStringLiteral("VARCHAR(%1)").arg(width) : QStringLiteral("TEXT");
    case Kind::Integer: return QStringLiteral("INTEGER");
    case Kind::Number: return QStringLiteral("REAL");
    case Kind::Date: return QStringLiteral("DATE");
    case Kind::YesNo: return QStringLiteral("BOOLEAN");
    case Kind::Counter: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case Kind::Null: break;
    }
    return QStringLiteral("TEXT");
}

QString SqliteDialect::createTableAs(const QString &name, const QString &select) const
{
    return QStringLiteral("CREATE TABLE %1 AS %2").arg(name, select);
}

QString SqliteDialect::concat(const QString &a, const QString &b) const
{
    return QStringLiteral("(%1 || %2)").arg(a, b);
}

QString SqliteDialect::rowIdentity(const QString &table) const
{
    // Uses SQLite's built-in rowid. In a Counter table the INTEGER PRIMARY KEY column is that same
    // rowid.
    return table + QStringLiteral(".rowid");
}

QString SqliteDialect::textOrder(const QString &expr) const
{
    return expr + textOrderSuffix();
}

QString SqliteDialect::textOrderSuffix() const
{
    // Registered on every connection; numbers compare as numbers before any
    // collation applies, so a term of a number column keeps its order.
    return QStringLiteral(" COLLATE ") + QLatin1String(PinyinCollationName);
}

const Dialect &sqlDialect()
{
    static const SqliteDialect dialect;
    return dialect;
}

Kind kindFromDeclaredType(QStringView declared)
{
    // Matching is done on the trimmed, upper-cased text, and the order of the tests decides
    // overlaps. For example, " varchar(16) " gives Text, BIGINT gives Integer, DECIMAL(10,2) gives
    // Number, and BLOB gives Null.
    const QString t = declared.trimmed().toString().toUpper();
    if (t.isEmpty())
        return Kind::Null;
    if (t.startsWith(u"BOOL") || t == u"YESNO" || t == u"BIT")
        return Kind::YesNo;
    if (t.startsWith(u"DATE") || t.startsWith(u"TIMESTAMP"))
        return Kind::Date;
    if (t.contains(u"INT") || t == u"COUNTER")
        return Kind::Integer;
    if (t.contains(u"CHAR") || t.contains(u"TEXT") || t.contains(u"CLOB") || t == u"MEMO")
        return Kind::Text;
    if (t.contains(u"REAL") || t.contains(u"DOUB") || t.contains(u"FLOA") || t.contains(u"NUM")
        || t.contains(u"DEC") || t == u"CURRENCY" || t == u"MONEY")
        return Kind::Number;
    return Kind::Null;
}

} // namespace pelora::data
