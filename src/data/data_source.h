#pragma once

#include "data/connection.h"
#include "data/pg_connection.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace pelora::data {

// Single-machine mode uses the file in the installation's database folder;
// LAN mode the file on drive Z:, the host's shared database folder; server
// mode a database on a PostgreSQL server that every workstation talks to.
enum class DataMode { Local, Lan, Server };

inline constexpr char16_t ServerDataType[] = u"Server";

// Data/DataType: "Local" or empty is single-machine mode, "Server" server
// mode, anything else LAN.
DataMode currentMode();
// The database of a mode as the system names it: the local path,
// "Z:\pelora.mdb", or the server's address (ServerTarget::describe(), never
// with the password).
QString databaseFileOfMode(DataMode mode);
// "选择网络数据库" in single-machine mode, "选择本地数据库" in LAN and
// server mode (the database is not on this computer).
QString databaseMenuCaption(DataMode mode);

inline constexpr char16_t DataSourceName[] = u"webdata";
inline constexpr char16_t DataSourceDriver[] = u"Driver do Microsoft Access (*.mdb)";
inline constexpr char16_t LocalDescription[] = u"朔岚数据本机ODBC配置";
inline constexpr char16_t RemoteDescription[] = u"朔岚数据远程ODBC配置";

// The data source "webdata" as registered: the attribute record of the
// database file and how it is described. On this platform the registration is
// held by the running program: every connection goes through it.
struct DataSourceRecord {
    QString dbq;
    QString description;
    QString oemToAnsi = QStringLiteral("No");
    QString server = QStringLiteral("Server1");
    QString driver = QString::fromUtf16(DataSourceDriver);
    // "DBQ=...\rDescription=...\rOemToAnsi=No\rServer=Server1"
    QString attributes() const;
};

struct DriverError {
    int number;
    QString description;
};

// Registers "webdata" for a database file, replacing an earlier registration.
// An empty list means success.
std::vector<DriverError> registerDataSource(const QString &databaseFile, const QString &description);
std::optional<DataSourceRecord> registeredDataSource();
void clearDataSourceRegistration(); // for tests

// Registers "webdata" for the file of the current mode, as every start does
// first. Returns the driver's errors (empty on success).
std::vector<DriverError> registerDataSourceForCurrentMode();

// --- the database password ---------------------------------------------------
// The password lives in a file readable only by its owner in the
// installation's private folder, never in the settings store:
// private/pelora.key for the database in the installation's database folder,
// private/lan.key (of the running installation) for the host's database on Z:
// (copied from the host, see README).
QString passwordFileFor(const QString &databaseFile);
// A new random password (the engine's raw-key form of 32 random bytes).
QByteArray generateDatabasePassword();
void writePasswordFile(const QString &file, const QByteArray &password);
// Throws DbError(NotADatabase) naming the file when there is none.
QByteArray readDatabasePassword(const QString &databaseFile);
// The database password kept in the key file of another installation (its
// private/pelora.key), for a backup made there. Throws DbError(NotADatabase)
// naming the file when it cannot be read or is empty.
QByteArray readKeyFile(const QString &file);

// --- the server of the server mode ------------------------------------------
// Host, port, database and user live in the settings (section Data); the
// password in private/server.key of the installation, readable only by its
// owner, never in the settings, the database or a log.
ServerTarget serverTargetFromSettings(); // without the password
void saveServerSettings(const ServerTarget &target);
QString serverPasswordFile(); // <program folder>/private/server.key
// An empty password (a server that asks for none) is kept as an empty file.
void writeServerPassword(const QByteArray &password);
// Throws DbError(NotADatabase) naming the file when there is none.
QByteArray readServerPassword();

// Opens the server and checks that its database holds an archive of this
// system; throws DbError in the clerk's words when it cannot be used.
void probeServerArchive(const ServerTarget &target);

// Whether a registered database names a server rather than a file.
bool isServerAddress(const QString &database);

// postgresql://user@host:port/database (also postgres://; the port may be left
// out). Parts are percent-decoded; a host in brackets is an IPv6 address.
struct ParsedServerAddress {
    std::optional<ServerTarget> target; // without the password
    bool hadPassword = false;           // user:password@ was given (refused)
    QString problem;                    // why it was refused, in the clerk's words (never the password)
};
ParsedServerAddress parseServerAddress(const QString &address);

// The dialect of the engine behind "webdata" as registered, which every
// connection opened afterwards goes through: for query builders that run
// before a connection is opened (a list's sort, a list window's query). Taken
// from the registration, never from the settings, which another program may
// change while this one runs (a migration to the server): until "webdata" is
// registered anew the file's syntax goes to the file. Where a connection is at
// hand its own dialect() is the one to use.
const Dialect &dataSourceDialect();

// Opens the database behind "webdata" with the database password (the
// registration for the current mode is made first when there is none yet).
// Throws DbError with a description that names the file and the cause.
std::unique_ptr<Connection> openConnection();
// The same as a connection of its own, outside the connection keeping: it
// closes when let go (a work session's, data/work_tables.h).
std::unique_ptr<Connection> openOwnConnection();
// Opens a given database file of an installation (tools and tests).
std::unique_ptr<Connection> openDatabaseFile(const QString &databaseFile);

} // namespace pelora::data
