#pragma once

#include "data/value.h"

#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

namespace pelora::data {

// A statement as it is handed around: SQL text with "?" placeholders plus the
// values bound to them, in order. User input never becomes part of the text;
// list windows pass their current query to exports and reports as this.
class Query {
public:
    Query() = default;
    Query(QString sql) : sql_(std::move(sql)) {}
    Query(const char *sql) : sql_(QString::fromUtf8(sql)) {}
    Query(QString sql, std::initializer_list<Value> params) : sql_(std::move(sql)), params_(params) {}
    Query(const char *sql, std::initializer_list<Value> params)
        : sql_(QString::fromUtf8(sql)), params_(params) {}
    Query(QString sql, std::vector<Value> params) : sql_(std::move(sql)), params_(std::move(params)) {}

    const QString &sql() const { return sql_; }
    const std::vector<Value> &params() const { return params_; }
    bool isEmpty() const { return sql_.trimmed().isEmpty(); }

    // Appends a fixed fragment together with the values of its placeholders.
    Query &append(const QString &fragment, std::initializer_list<Value> params = {})
    {
        sql_ += fragment;
        params_.insert(params_.end(), params.begin(), params.end());
        return *this;
    }
    Query &append(const char *fragment, std::initializer_list<Value> params = {})
    {
        return append(QString::fromUtf8(fragment), params);
    }
    // Appends another query's text and values.
    Query &append(const Query &other)
    {
        sql_ += other.sql_;
        params_.insert(params_.end(), other.params_.begin(), other.params_.end());
        shownDecimals_.insert(shownDecimals_.end(), other.shownDecimals_.begin(), other.shownDecimals_.end());
        return *this;
    }
    Query &bind(const Value &v)
    {
        params_.push_back(v);
        return *this;
    }

    // The numbers of a result column are shown with this many decimals (84
    // as "84.0" for one) in grids, printouts and workbooks; the value itself
    // stays the number it is. Columns are named as the result names them.
    Query &showDecimals(const QString &column, int decimals)
    {
        shownDecimals_.emplace_back(column, decimals);
        return *this;
    }
    const std::vector<std::pair<QString, int>> &shownDecimals() const { return shownDecimals_; }

    bool operator==(const Query &o) const { return sql_ == o.sql_ && params_ == o.params_; }

private:
    QString sql_;
    std::vector<Value> params_;
    std::vector<std::pair<QString, int>> shownDecimals_;
};

// Quotes a table or column name for use in SQL text. Names come from the
// schema or from headers of a workbook the user chose; quoting makes any such
// name a plain identifier.
QString quoteIdentifier(const QString &name);

} // namespace pelora::data
