#pragma once

#include "data/connection.h"

#include <memory>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace pelora::data {

// A prepared statement of the engine, finalized when its holder lets it go.
struct StatementFinalizer {
    void operator()(sqlite3_stmt *stmt) const noexcept;
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// The encrypted database file (SQLCipher) behind the Connection interface.
// Only the data layer sees it: maintenance copies files through the engine's
// online backup, which needs the engine's own handle.
class SqliteConnection final : public Connection {
public:
    static std::unique_ptr<SqliteConnection> open(const ConnectionTarget &target);
    ~SqliteConnection() override;

    ResultSet select(const Query &q) override;
    ResultSet selectWithRowIds(const Query &q) override;
    qint64 execute(const Query &q) override;
    Value scalar(const Query &q) override;
    Cursor cursor(const Query &q) override;
    void executeScript(const QString &sql) override;
    qint64 lastInsertId() const override;
    bool tableExists(const QString &name) override;
    void dropTableIfExists(const QString &name) override;
    void dropWorkTableIfExists(const QString &name) override;
    bool workTableExists(const QString &name) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    void lockUntilEnd(const QString &name) override;
    const Dialect &dialect() const override { return dialect_; }

    sqlite3 *handle() const { return db_; }

private:
    friend class Connection; // the keeping of connections
    friend class SqliteCursor;
    SqliteConnection(sqlite3 *db, QString file);

    // A statement with its values bound: from the cache, or prepared anew.
    Statement prepare(const QString &sql, const std::vector<Value> &params);
    // A statement that ran to its end goes back into the cache, reset; one
    // that failed is let go instead (finalized).
    void release(Statement stmt, const QString &sql);
    std::vector<ColumnInfo> describe(sqlite3_stmt *stmt);
    ResultSet readAll(const Query &q, bool firstIsRowId);
    Kind columnKind(sqlite3_stmt *stmt, int i, const QString &table, const QString &origin);
    [[noreturn]] void fail(int rc, const QString &sql = {});
    void dropTable(const QString &qualifiedName);
    // Whether the catalogue (sqlite_master, sqlite_temp_master) lists the table.
    bool hasTable(const QString &catalogue, const QString &name);
    // Whether the connection can go back to the keeping when let go.
    bool reusable() const;

    sqlite3 *db_;
    QByteArray keptKey_; // set while the connection belongs to the keeping
    quint64 fileIdentity_[2] = {0, 0}; // device and inode when opened
    SqliteDialect dialect_;
    std::unordered_map<QString, Statement> cache_;
    std::unordered_map<QString, Kind> counterCache_;
};

// Closes the idle file connections kept (Connection::closeKeptConnections).
void closeKeptFileConnections();

// The engine behind a connection that must be the database file (copies
// through the online backup); throws DbError for any other.
SqliteConnection &asDatabaseFile(Connection &c);

// Builds the error for an engine result code (also used outside a connection,
// e.g. when a file cannot be opened at all).
DbError makeDbError(int rc, int extendedRc, const QString &engineMessage, const QString &file);

} // namespace pelora::data
