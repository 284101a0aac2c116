#pragma once

#include "data/connection.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

struct pg_conn;
struct pg_result;

namespace pelora::data {

// A result of the server, cleared when its holder lets it go.
struct ResultClearer {
    void operator()(pg_result *res) const noexcept;
};
using ServerResult = std::unique_ptr<pg_result, ResultClearer>;

// Where the server of the server mode is and who connects to it. The
// password is handed to the server only; it is never part of describe().
struct ServerTarget {
    QString host;      // a name, an address, or a folder holding the server's socket
    int port = 5432;
    QString database;
    QString user;
    QByteArray password;
    // "prefer": TLS whenever the server offers it.
    QString sslMode = QStringLiteral("prefer");

    // postgresql://user@host:port/database, for messages and the log; the
    // characters that would end a part ("/" of a socket folder, "@", ":")
    // are percent-encoded, an IPv6 host is put in brackets, so that
    // parseServerAddress (data_source.h) reads it back.
    QString describe() const;
};

// Gives the password of a server when a connection must be made: read when
// it is needed, dropped as soon as the server has taken it.
using PasswordSource = std::function<QByteArray()>;

// A PostgreSQL database behind the Connection interface. Statements are
// written with `?` placeholders like everywhere else; the connection numbers
// them for the server. Every value is sent as text for the server to read
// in the type its place asks for. The password is handed to the server while
// connecting and wiped from memory once the server has accepted it.
class PostgresConnection final : public Connection {
public:
    static std::unique_ptr<PostgresConnection> open(const ServerTarget &target);
    // The same through the program's connection keeping: a connection let go
    // idle (no transaction open, nothing left unread) is kept, and the next
    // operation on the same server, database and user takes it instead of
    // connecting and authenticating again. A kept connection that the server
    // closed meanwhile (restarted, ended by its administrator, timed out) is
    // replaced without a word to the person: when it is taken, or when its
    // first statement finds it gone before anything of the operation ran.
    // `target` carries no password; `password` gives it whenever a connection
    // must be made.
    static std::unique_ptr<PostgresConnection> openKept(const ServerTarget &target, const PasswordSource &password);
    // A connection of its own, outside the keeping and never connected again
    // unseen: a work session's, whose temporary tables go with it.
    static std::unique_ptr<PostgresConnection> openOwn(const ServerTarget &target, const PasswordSource &password);
    ~PostgresConnection() override;

    ResultSet select(const Query &q) override;
    ResultSet selectWithRowIds(const Query &q) override;
    qint64 execute(const Query &q) override;
    Value scalar(const Query &q) override;
    // The rows are read whole before the cursor hands out the first: the
    // connection can run other statements while a cursor is open, as with
    // the database file.
    Cursor cursor(const Query &q) override;
    void executeScript(const QString &sql) override;
    qint64 lastInsertId() const override;
    bool tableExists(const QString &name) override;
    void dropTableIfExists(const QString &name) override;
    void dropWorkTableIfExists(const QString &name) override;
    bool workTableExists(const QString &name) override;
    bool lost() const override;
    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    // A transaction-level advisory lock of the server, keyed by the name.
    void lockUntilEnd(const QString &name) override;
    const Dialect &dialect() const override { return dialect_; }

private:
    // `target` without its password.
    PostgresConnection(pg_conn *conn, const ServerTarget &target);

    // Connects (throws DbError in the clerk's words) and forgets the password.
    static pg_conn *connect(const ServerTarget &target);
    void setUpSession();
    // Sends a statement (send gives the server's answer, null or failed when
    // it failed). The first statement of a connection taken from the keeping
    // that finds the connection gone connects again and is sent once more.
    ServerResult exec(const std::function<pg_result *()> &send);
    void reconnect();
    // Whether the connection can go back to the keeping when let go.
    bool reusable() const;
    // Runs one statement; throws DbError when it failed.
    ServerResult run(const Query &q);
    // The fields of a result from `first` on that are list columns (the
    // server's row numbers are not).
    static std::vector<int> shownFields(pg_result *res, int first);
    std::vector<ColumnInfo> describe(pg_result *res, const std::vector<int> &fields);
    ResultSet readAll(const Query &q, bool firstIsRowId);
    // The table and column a result column comes from, and whether it is a
    // counter (an identity column).
    struct Origin {
        QString table;
        QString column;
        bool counter = false;
    };
    const Origin *originOf(unsigned int tableOid, int column);

    pg_conn *conn_;
    ServerTarget target_;     // without the password
    PasswordSource password_; // for connecting again; empty outside the keeping
    QByteArray keptKey_;      // set while the connection belongs to the keeping
    bool untried_ = false;    // taken from the keeping, no statement sent yet
    PostgresDialect dialect_;
    std::unordered_map<QString, QByteArray> numbered_; // statement text → text with $1, $2 …
    std::unordered_map<unsigned int, std::unordered_map<int, Origin>> origins_;
};

// Closes the idle server connections kept (Connection::closeKeptConnections).
void closeKeptServerConnections();

// A statement as the server reads it: its `?` placeholders numbered $1, $2 …
// (a `?` inside quotes, quoted names or comments is left alone) and the
// letters of quoted names folded to lower case, as the server folds unquoted
// names.
QByteArray numberPlaceholders(const QString &sql);

} // namespace pelora::data
