/*
 * Creates temporary work tables and keeps named work sessions in a process-wide map from name to
 * database path and shared connection. workSession reuses a stored connection only while the
 * registered path matches and the connection is not lost. Otherwise it opens a new own connection.
 */
#include "data/work_tables.h"

#include "data/data_source.h"

#include <map>
#include <vector>

namespace pelora::data {

void createWorkTable(Connection &c, const QString &name, const QStringList &columnDefinitions)
{
    c.execute(Query(QStringLiteral("CREATE TEMPORARY TABLE %1 (%2)")
                        .arg(quoteIdentifier(name), columnDefinitions.join(QStringLiteral(", ")))));
}

namespace {

struct Session {
    QString database; // the registered database it was opened on
    std::shared_ptr<Connection> connection;
};

std::map<QString, Session> &sessions()
{
    static std::map<QString, Session> open;
    return open;
}

} // namespace

std::shared_ptr<Connection> workSession(const QString &name)
{
    const std::optional<DataSourceRecord> source = registeredDataSource();
    const QString database = source ? source->dbq : QString();
    Session &s = sessions()[name];
    // An empty database path never matches, so every call then opens anew.
    if (!s.connection || s.connection->lost() || s.database != database || database.isEmpty()) {
        // The old connection is dropped before the new one opens; it closes only when no caller
        // still holds a copy.
        s.connection.reset();
        s.connection = openOwnConnection();
        // The path is read again after opening and stored as the one the session belongs to.
        const std::optional<DataSourceRecord> opened = registeredDataSource();
        s.database = opened ? opened->dbq : QString();
    }
    return s.connection;
}

void closeWorkSessions()
{
    std::map<QString, Session> closing;
    // The swap empties the map first; the sessions are destroyed when closing leaves scope.
    closing.swap(sessions());
}

} // namespace pelora::data
