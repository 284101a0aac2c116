#pragma once

#include "data/query.h"
#include "data/value.h"

#include <QString>
#include <QStringList>

namespace pelora::data {

// The few pieces of SQL that differ between database engines. Query builders
// ask the connection's dialect for them instead of writing engine-specific
// text; everything else they write is plain SQL.
class Dialect {
public:
    virtual ~Dialect() = default;

    // Year of a date expression as an integer (null for an empty date).
    virtual QString yearOf(const QString &dateExpr) const = 0;
    // Month and day of a date as the text MM-dd.
    virtual QString monthDayOf(const QString &dateExpr) const = 0;
    // A date plus a number of whole days or calendar years (the second
    // argument is an SQL expression, usually a placeholder).
    virtual QString addDays(const QString &dateExpr, const QString &daysExpr) const = 0;
    virtual QString addYears(const QString &dateExpr, const QString &yearsExpr) const = 0;
    // Null-aware inequality: true when exactly one side is null, or both are
    // set and differ.
    virtual QString isDistinctFrom(const QString &a, const QString &b) const = 0;
    // Literal for a yes/no value (bind a parameter where possible).
    virtual QString yesNoLiteral(bool b) const = 0;
    // Column type for a kind in CREATE TABLE; width applies to texts
    // (0 = unbounded). A counter is an automatically numbered key.
    virtual QString columnType(Kind kind, int width = 0) const = 0;
    // A new table filled from a query (types as the engine derives them).
    virtual QString createTableAs(const QString &quotedName, const QString &selectSql) const = 0;
    // Text concatenation.
    virtual QString concat(const QString &a, const QString &b) const = 0;
    // An integer that identifies a row of a table while a grid edits it
    // (tables without a key of their own, such as contractTable, have one too).
    virtual QString rowIdentity(const QString &quotedTable) const = 0;
    // An ORDER BY term that sorts a text column the way clerks expect
    // Chinese to be sorted (by pinyin); numbers and dates keep their order.
    virtual QString textOrder(const QString &expr) const = 0;
    // What textOrder() adds to an expression, for showing an ordering to the
    // person without it.
    virtual QString textOrderSuffix() const = 0;
    // The direction that follows an ORDER BY term (" desc" or nothing), with
    // empty values sorting before the others ascending and after them
    // descending on every engine.
    virtual QString orderDirection(bool descending) const = 0;
    // True where the text `needle` occurs inside the text `haystack`.
    virtual QString containsText(const QString &haystack, const QString &needle) const = 0;
    // The column a table without a counter gets for rowIdentity() (empty:
    // the engine numbers rows itself).
    virtual QString rowIdentityColumn() const { return {}; }
    // Statements the schema runs before its tables (what the column types
    // name must exist first).
    virtual QStringList schemaPrelude() const { return {}; }

    // The catalog, for comparing a database with the archive's schema.
    // Every table, view, trigger and rewrite rule of the database's own
    // schema (not the connection's temporary objects, not the engine's own
    // bookkeeping): rows of kind ("table", "view", "trigger", "rule"), name,
    // and the table it belongs to.
    virtual QString catalogObjectsSql() const = 0;
    // The columns of a table of the database, in the file engine's layout:
    // rows of number, name, type, not null, default, and the place in the
    // primary key (0: not in it).
    virtual Query catalogColumns(const QString &table) const = 0;
    // The references of a table of the database, in the file engine's
    // layout: rows of number, place, referenced table, column, referenced
    // column (may be null: its key), action on change, action on deletion
    // ("CASCADE", "RESTRICT", "NO ACTION", "SET NULL", "SET DEFAULT"), match.
    virtual Query catalogReferences(const QString &table) const = 0;
};

class SqliteDialect final : public Dialect {
public:
    QString yearOf(const QString &dateExpr) const override;
    QString monthDayOf(const QString &dateExpr) const override;
    QString addDays(const QString &dateExpr, const QString &daysExpr) const override;
    QString addYears(const QString &dateExpr, const QString &yearsExpr) const override;
    QString isDistinctFrom(const QString &a, const QString &b) const override;
    QString yesNoLiteral(bool b) const override;
    QString columnType(Kind kind, int width = 0) const override;
    QString createTableAs(const QString &quotedName, const QString &selectSql) const override;
    QString concat(const QString &a, const QString &b) const override;
    QString rowIdentity(const QString &quotedTable) const override;
    QString textOrder(const QString &expr) const override;
    QString textOrderSuffix() const override;
    QString orderDirection(bool descending) const override;
    QString containsText(const QString &haystack, const QString &needle) const override;
    QString catalogObjectsSql() const override;
    Query catalogColumns(const QString &table) const override;
    Query catalogReferences(const QString &table) const override;
};

// The row number of server tables without a counter of their own.
inline constexpr char ServerRowIdColumn[] = "pelora_rowid";

// PostgreSQL (the server mode). Dates are DATE, yes/no BOOLEAN, amounts
// DOUBLE PRECISION like the file's REAL; counters are identity columns.
class PostgresDialect final : public Dialect {
public:
    QString yearOf(const QString &dateExpr) const override;
    QString monthDayOf(const QString &dateExpr) const override;
    QString addDays(const QString &dateExpr, const QString &daysExpr) const override;
    QString addYears(const QString &dateExpr, const QString &yearsExpr) const override;
    QString isDistinctFrom(const QString &a, const QString &b) const override;
    QString yesNoLiteral(bool b) const override;
    QString columnType(Kind kind, int width = 0) const override;
    QString createTableAs(const QString &quotedName, const QString &selectSql) const override;
    QString concat(const QString &a, const QString &b) const override;
    QString rowIdentity(const QString &quotedTable) const override;
    QString textOrder(const QString &expr) const override;
    QString textOrderSuffix() const override;
    QString orderDirection(bool descending) const override;
    QString containsText(const QString &haystack, const QString &needle) const override;
    QString catalogObjectsSql() const override;
    Query catalogColumns(const QString &table) const override;
    Query catalogReferences(const QString &table) const override;
    QString rowIdentityColumn() const override;
    QStringList schemaPrelude() const override;
};

// Maps a declared column type back to the kind of its values.
Kind kindFromDeclaredType(QStringView declared);

} // namespace pelora::data
