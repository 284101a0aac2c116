#pragma once

#include "data/db_error.h"
#include "data/log.h"
#include "data/dialect.h"
#include "data/query.h"
#include "data/result_set.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace pelora::data {

// Which database file to open and with which database password.
struct ConnectionTarget {
    QString file;
    QByteArray password; // the text handed to the engine as its key
    bool create = false; // make the file when it does not exist (new installations only)
};

// Where a cursor reads its rows from: one statement of one engine.
class CursorSource {
public:
    virtual ~CursorSource() = default;
    virtual bool next() = 0;
    virtual bool isNull(int c) const = 0;
    virtual Value value(int c) const = 0;
};

// Reads the rows of one statement one at a time, for work that need not hold
// a whole list (exports of long lists, copies between tables).
class Cursor {
public:
    Cursor(std::unique_ptr<CursorSource> source, std::vector<ColumnInfo> columns);
    Cursor(Cursor &&other) noexcept = default;
    Cursor &operator=(Cursor &&) = delete;
    ~Cursor();

    bool next() { return source_->next(); }
    int columnCount() const { return static_cast<int>(columns_.size()); }
    const ColumnInfo &column(int c) const { return columns_[c]; }
    const std::vector<ColumnInfo> &columns() const { return columns_; }
    bool isNull(int c) const { return source_->isNull(c); }
    Value value(int c) const { return source_->value(c); }

private:
    std::unique_ptr<CursorSource> source_;
    std::vector<ColumnInfo> columns_;
};

// One open database. Each operation opens its own connection (openConnection
// in data_source.h), runs its statements and lets it go; list windows keep
// the result set, not the connection. Every value reaches the engine as a
// bound parameter. Failures are thrown as DbError. The engines behind it are
// the encrypted database file (data/sqlite_connection.h) and a database
// server (data/pg_connection.h); the stores see only this interface and the
// connection's dialect.
class Connection {
public:
    // Opens a database file.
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
    // Closes the connections kept, to files and to servers, and the work
    // sessions (before the database file is replaced, and for tests).
    static void closeKeptConnections();

    virtual ~Connection() = default;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // All rows of a query.
    virtual ResultSet select(const Query &q) = 0;
    // All rows of a query whose first column is the row identity of the one
    // table a grid edits (dialect().rowIdentity(table)); the identity is kept
    // apart from the columns (ResultSet::rowId), the other columns follow in
    // query order.
    virtual ResultSet selectWithRowIds(const Query &q) = 0;
    // A statement that returns no rows; the number of rows it changed.
    virtual qint64 execute(const Query &q) = 0;
    // First column of the first row; null when there is no row.
    virtual Value scalar(const Query &q) = 0;
    virtual Cursor cursor(const Query &q) = 0;
    // Several statements without values (schema and other fixed text).
    virtual void executeScript(const QString &sql) = 0;
    virtual qint64 lastInsertId() const = 0;

    virtual bool tableExists(const QString &name) = 0;
    // Drops a table of the database; that it did not exist is no failure.
    virtual void dropTableIfExists(const QString &name) = 0;
    // Drops this connection's work table of that name (a temporary table,
    // data/work_tables.h); that it did not exist is no failure. A table of
    // the database with the same name, and the work tables of other
    // connections, stay.
    virtual void dropWorkTableIfExists(const QString &name) = 0;
    // Whether this connection has a work table of that name.
    virtual bool workTableExists(const QString &name) = 0;
    // Whether the engine lost the connection (a server that ended it); a
    // work session holding it opens a new one.
    virtual bool lost() const { return false; }

    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // Whether a transaction is open.
    virtual bool inTransaction() const = 0;
    // Inside a transaction: waits until no other workstation holds the lock
    // of this name and holds it until the transaction ends, so what is read
    // after it includes everything the one before wrote. Saves that read a
    // value and write what follows from it (the next number of a series, an
    // employee's current salary from his history) take one first. A write
    // transaction of the database file holds the whole file already, so
    // there it costs nothing; outside a transaction it does nothing.
    virtual void lockUntilEnd(const QString &name) = 0;

    virtual const Dialect &dialect() const = 0;
    // The database as the person knows it (the file's path).
    const QString &file() const { return file_; }

protected:
    explicit Connection(QString file) : file_(std::move(file)) {}

private:
    QString file_;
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

} // namespace pelora::data
