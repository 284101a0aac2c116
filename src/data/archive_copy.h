#pragma once

#include "data/connection.h"
#include "data/pg_connection.h"
#include "data/schema.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace pelora::data {

// The copy of a whole archive from one database into another, of either
// engine, and its verification. The server backup (a server's archive into a
// new database file) and the move of a file installation onto a server both
// go through it.

// How far a copy is: the table just copied, its rows, and the tables done of
// the tables in all.
struct CopyStep {
    QString table;
    qint64 rows = 0;
    qint64 done = 0;
    qint64 total = 0;
};
using CopyProgress = std::function<void(const CopyStep &step)>;

// The tables of the archive in an order in which every referenced table comes
// before the tables that refer to it, so that a copy in this order satisfies
// the references row by row (a server checks them at every insert).
std::vector<const TableDef *> tablesInCopyOrder();

// Copies every row of every archive table of `from` into the same tables of
// `to`, which has the archive's schema and no rows in them. Only the
// archive's columns are copied (a server's own row numbers are drawn anew).
// Afterwards the counters of `to` continue after the greatest number copied,
// so the next new row does not collide with a copied one. Runs in the
// callers' transactions: the caller gives `from` one snapshot to read and
// commits `to` when it is satisfied.
void copyArchive(Connection &from, Connection &to, const CopyProgress &progress = {});

// The row count of one table and a checksum over its rows, computed the same
// way whatever engine holds it: each value is written as canonical text by
// the kind its column has in the schema (a date as yyyy-MM-dd, an amount
// with every digit, a yes/no as 1/0, null apart from the empty text), each
// row is hashed, and the checksum is the hash of the row hashes in sorted
// order, so the engines' row orders do not matter.
struct TableTally {
    qint64 rows = 0;
    QByteArray checksum; // SHA-256
};
TableTally tallyTable(Connection &c, const TableDef &table);

struct TableComparison {
    QString table;
    TableTally from;
    TableTally to;
    bool agrees() const { return from.rows == to.rows && from.checksum == to.checksum; }
};
// Every archive table of both databases, tallied, in copy order.
std::vector<TableComparison> compareArchives(Connection &from, Connection &to);

// The move of a file installation's archive onto an empty server database.
struct MigrationResult {
    std::vector<TableComparison> tables;
    bool committed = false; // every table agreed and the copy is on the server
    // The server held this file's complete, verified copy already (a
    // migration that ended after its commit, before the switch): nothing was
    // copied, `tables` is the comparison of the copy found.
    bool foundOnServer = false;
};
// Copies the archive of the database file (named as the system names it:
// the local path or Z:\pelora.mdb) into the server's database, in one
// transaction of the server: the schema made first, every table copied from
// one snapshot of the file, the counters set past the copied numbers, then
// each table compared on both sides. Only when all agree is the transaction
// committed; otherwise it is rolled back and the server's database stays
// empty. A database that has tables is refused (InstallationError) and left
// alone, unless it holds exactly the archive's tables and each agrees with
// the file in rows and checksum: that is the file's copy, committed by a
// migration that ended before the workstation was switched, and it is taken
// as the result. Failures to reach either side are DbErrors. The file is only read.
// `beforeComparison` runs on the server's connection between the copy and
// the comparison (for tests).
MigrationResult migrateArchiveToServer(const QString &databaseFile, const ServerTarget &server,
                                       const CopyProgress &progress = {},
                                       const std::function<void(Connection &)> &beforeComparison = {});

// Removes the archive's tables from a server database in one transaction
// (a migration whose installation could not be switched afterwards).
void dropServerArchive(const ServerTarget &server);

} // namespace pelora::data
