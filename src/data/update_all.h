#pragma once

#include <QDate>

#include <vector>

namespace pelora::data {

class Connection;
class Dialect;
class Query;

// Recomputes the derived columns: 年龄, 本单位工龄 and 工龄 of every employee
// (calendar years between the date and today; empty for an empty date), then
// the department name of every change record whose department still exists.
// Four set-based statements in this order; the first failure stops it and
// the earlier ones stay done. Rows that already hold the right value are not
// written again, so a run that changes nothing writes nothing.
void updateAll(Connection &c, const QDate &today);
// The same on a connection of its own, with today's date.
void updateAll();
// The four statements, in their order.
std::vector<Query> updateAllStatements(const Dialect &d, int year);

} // namespace pelora::data
