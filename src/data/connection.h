#pragma once

#include "data/db_error.h"
#include "data/log.h"
#include "data/dialect.h"
#include "data/query.h"
#include "data/result_set.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace pelora::data {

// Which database file to open and with which database password.
struct ConnectionTarget {
    QString file;
    QByteArray password; // the text handed to the engine as its key
    bool create = false; // make the file when it does not exist (new installations only)
};

class Connection;

// Reads the rows of one statement one at a time, for work that need not hold
// a whole list (exports of long lists, copies between tables).
class Cursor {
public:
    Cursor(Cursor &&other) noexcept;
    Cursor &operator=(Cursor &&) = delete;
    ~Cursor();

    bool next();
    int columnCount() const { return static_cast<int>(columns_.size()); }
    const ColumnInfo &column(int c) const { return columns_[c]; }
    const std::vector<ColumnInfo> &columns() const { return columns_; }
    bool isNull(int c) const;
    Value value(int c) const;

private:
    friend class Connection;
    Cursor(Connection &conn, sqlite3_stmt *stmt, QString sql, std::vector<ColumnInfo> cols);
    Connection *conn_;
    sqlite3_stmt *stmt_;
    QString sql_;
    std::vector<ColumnInfo> columns_;
};

// One open database. Each operation opens its own connection (openConnection
// in data_source.h), runs its statements and lets it go; list windows keep
// the result set, not the connection. Every value reaches the engine as a
// bound parameter. Failures are thrown as DbError.
class Connection {
public:
    static std::unique_ptr<Connection> open(const ConnectionTarget &target);
    // The same through the program's connection keeping: a connection that is
    // let go is kept open, with its page cache and prepared statements, and
    // the next operation on the same file and password takes it instead of
    // opening, reading the schema and decrypting the pages again. The engine
    // checks at the start of every transaction whether another workstation
    // wrote the file and drops the cache then, so a kept connection never
    // reads stale pages. A connection is kept only when it is left without an
    // open transaction or statement; a file that was replaced since (restore)
    // is opened anew.
    static std::unique_ptr<Connection> openKept(const ConnectionTarget &target);
    // Closes the connections kept (before the database file is replaced, and
    // for tests).
    static void closeKeptConnections();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // All rows of a query.
    ResultSet select(const Query &q);
    // All rows of a query whose first column is the row identity of the one
    // table a grid edits (dialect().rowIdentity(table)); the identity is kept
    // apart from the columns (ResultSet::rowId), the other columns follow in
    // query order.
    ResultSet selectWithRowIds(const Query &q);
    // A statement that returns no rows; the number of rows it changed.
    qint64 execute(const Query &q);
    // First column of the first row; null when there is no row.
    Value scalar(const Query &q);
    Cursor cursor(const Query &q);
    // Several statements without values (schema and other fixed text).
    void executeScript(const QString &sql);

    qint64 lastInsertId() const;
    bool tableExists(const QString &name);
    // Drops a work table; that it did not exist is no failure.
    void dropTableIfExists(const QString &name);

    void begin();
    void commit();
    void rollback();

    const Dialect &dialect() const { return dialect_; }
    const QString &file() const { return file_; }
    sqlite3 *handle() const { return db_; }

private:
    friend class Cursor;
    Connection(sqlite3 *db, QString file);
    sqlite3_stmt *prepare(const QString &sql, const std::vector<Value> &params);
    void release(sqlite3_stmt *stmt, const QString &sql);
    std::vector<ColumnInfo> describe(sqlite3_stmt *stmt);
    ResultSet readAll(const Query &q, bool firstIsRowId);
    Kind columnKind(sqlite3_stmt *stmt, int i, const QString &table, const QString &origin);
    [[noreturn]] void fail(int rc, const QString &sql = {});

    // Whether the connection can go back to the keeping when let go.
    bool reusable() const;

    sqlite3 *db_;
    QString file_;
    QByteArray keptKey_; // set while the connection belongs to the keeping
    quint64 fileIdentity_[2] = {0, 0}; // device and inode when opened
    SqliteDialect dialect_;
    std::unordered_map<QString, sqlite3_stmt *> cache_;
    std::unordered_map<QString, Kind> counterCache_;
};

// Commits when the work is done, rolls back when it is left by an exception.
// The system runs most operations statement by statement without one; batch
// saves and bulk loads use it to be all or nothing and quick.
class Transaction {
public:
    explicit Transaction(Connection &c) : c_(c) { c_.begin(); }
    ~Transaction()
    {
        if (!done_) {
            try {
                c_.rollback();
            } catch (const std::exception &e) {
                // The engine undoes an unfinished transaction itself when
                // the connection closes.
                notePassedOver("rollback:", QString::fromUtf8(e.what()));
            }
        }
    }
    void commit()
    {
        c_.commit();
        done_ = true;
    }

private:
    Connection &c_;
    bool done_ = false;
};

// Builds the error for an engine result code (also used outside a connection,
// e.g. when a file cannot be opened at all).
DbError makeDbError(int rc, int extendedRc, const QString &engineMessage, const QString &file);

} // namespace pelora::data
