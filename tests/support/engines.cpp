#include "support/engines.h"

#include "data/data_source.h"
#include "data/pg_connection.h"
#include "data/settings.h"
#include "data/schema.h"
#include "support/postgres_server.h"

namespace pelora::test {

std::string engineName(const ::testing::TestParamInfo<Engine> &info)
{
    return info.param == Engine::File ? "File" : "Server";
}

std::unique_ptr<data::Connection> archiveConnection(Engine engine, const TestInstallation &inst)
{
    if (engine == Engine::File)
        return inst.connect();
    QString whyNot;
    const auto server = freshPostgresDatabase(&whyNot);
    if (!server) {
        ADD_FAILURE() << "no database server for the tests: " << whyNot.toStdString();
        return nullptr;
    }
    std::unique_ptr<data::Connection> c = data::PostgresConnection::open(*server);
    data::createSchema(*c);
    data::insertInitialContent(*c, QStringLiteral("测试公司"), QStringLiteral("hash"));
    // The installation works in the server mode on that database, so what
    // opens its own connection or builds its SQL before one is open meets
    // the same server.
    data::saveSetting(data::setting::DataType, QString::fromUtf16(data::ServerDataType));
    data::saveServerSettings(*server);
    data::writeServerPassword(server->password);
    return c;
}

void refuseOn(data::Connection &c, const QString &name, const QString &event, const QString &table)
{
    if (dynamic_cast<data::PostgresConnection *>(&c)) {
        c.executeScript(QStringLiteral("CREATE OR REPLACE FUNCTION pelora_refuse() RETURNS trigger LANGUAGE plpgsql "
                                       "AS $$BEGIN RAISE EXCEPTION 'refused'; END$$; "
                                       "CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION pelora_refuse();")
                            .arg(name, event, table));
        return;
    }
    c.executeScript(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, 'refused'); END;")
                        .arg(name, event, table));
}

} // namespace pelora::test
