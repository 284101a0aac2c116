/*
 * Opens database files, closes the program's kept connections, and quotes SQL identifiers.
 */
#include "data/connection.h"

#include "data/pg_connection.h"
#include "data/sqlite_connection.h"
#include "data/work_tables.h"

namespace pelora::data {

std::unique_ptr<Connection> Connection::open(const ConnectionTarget &target)
{
    // Goes directly to the file engine, without the connection keeping of openKept.
    return SqliteConnection::open(target);
}

void Connection::closeKeptConnections()
{
    // Work sessions are closed first, before the kept file and server connections.
    closeWorkSessions();
    closeKeptFileConnections();
    closeKeptServerConnections();
}

Cursor::Cursor(std::unique_ptr<CursorSource> source, std::vector<ColumnInfo> columns)
    : source_(std::move(source)), columns_(std::move(columns))
{
}

Cursor::~Cursor() = default;

QString quoteIdentifier(const QString &name)
{
    QString q = name;
    // Embedded quotes are doubled: a"b becomes "a""b".
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

} // namespace pelora::data
