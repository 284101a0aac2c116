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
// Two set-based statements (the three figures in one, then the journal) in
// one transaction: all of it happens or none. Rows that already hold the
// right values are not written again, so a run that changes nothing writes
// nothing.
void updateAll(Connection &c, const QDate &today);
// The same on a connection of its own, with today's date.
void updateAll();
// The statements, in their order.
std::vector<Query> updateAllStatements(const Dialect &d, int year);

} // namespace pelora::data
