/*
 * Lets a test run against either engine: archiveConnection either reuses the installation's own
 * connection or builds a new archive on a fresh server database, and the other helpers turn
 * engine-specific SQL into the form the connection in hand understands. Every helper except
 * orderingText picks the engine by whether the connection is a PostgresConnection; orderingText
 * asks the installation's dialect instead.
 */
#include "support/engines.h"

#include "data/data_source.h"
#include "data/dialect.h"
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
    // When the installation reports a server of its own, connect() already reaches it, so only a
    // file-mode installation under the Server engine needs a new database.
    if (engine == Engine::File || inst.server())
        return inst.connect();
    QString whyNot;
    const auto server = freshPostgresDatabase(&whyNot);
    if (!server) {
        ADD_FAILURE() << "no database server for the tests: " << whyNot.toStdString();
        return nullptr;
    }
    std::unique_ptr<data::Connection> c = data::PostgresConnection::open(*server);
    // Schema first, then the first content, in the order an installation starts with.
    data::createSchema(*c);
    data::insertInitialContent(*c, QStringLiteral("测试公司"), QStringLiteral("hash"));
    // The installation works in the server mode on that database, so what
    // opens its own connection or builds its SQL before one is open meets
    // the same server.
    data::saveSetting(data::setting::DataType, QString::fromUtf16(data::ServerDataType));
    // The target is saved without its password, which is written on its own just after.
    data::saveServerSettings(*server);
    data::writeServerPassword(server->password);
    return c;
}

void refuseOn(data::Connection &c, const QString &name, const QString &event, const QString &table,
              const QString &takenColumn)
{
    // An empty takenColumn, the default, gives a plain refusal; any other value mimics a
    // unique-key clash.
    const bool asTaken = !takenColumn.isEmpty();
    if (dynamic_cast<data::PostgresConnection *>(&c)) {
        // For table 客户 and column 编号 this raises unique_violation naming constraint 客户_pkey, with
        // the key detail the server's own message would carry.
        const QString raise = asTaken ? QStringLiteral("RAISE unique_violation USING MESSAGE = 'duplicate key value "
                                                       "violates unique constraint \"%1_pkey\"', "
                                                       "DETAIL = 'Key (%2)=(x) already exists.'")
                                            .arg(table, takenColumn)
                                      : QStringLiteral("RAISE EXCEPTION 'refused'");
        c.executeScript(QStringLiteral("CREATE OR REPLACE FUNCTION %1_refuse() RETURNS trigger LANGUAGE plpgsql "
                                       "AS $$BEGIN %2; END$$; "
                                       "CREATE TRIGGER %1 BEFORE %3 ON %4 FOR EACH ROW EXECUTE FUNCTION %1_refuse();")
                            .arg(name, raise, event, table));
        return;
    }
    // Mimics the wording of the file engine's own unique-constraint failure, so code matching that
    // text reacts as it would to a real clash.
    const QString message =
        asTaken ? QStringLiteral("UNIQUE constraint failed: %1.%2").arg(table, takenColumn) : QStringLiteral("refused");
    c.executeScript(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, '%4'); END;")
                        .arg(name, event, table, message));
}

QString codePointOrder(const data::Connection &c, const QString &expr)
{
    return dynamic_cast<const data::PostgresConnection *>(&c) ? expr + QStringLiteral(" COLLATE ucs_basic") : expr;
}

QString orderingText(const QString &fileText)
{
    const data::Dialect &d = data::dataSourceDialect();
    QString text = fileText;
    // The desc form is replaced first, or the shorter pattern would match inside it and leave a
    // stray " desc".
    text.replace(QStringLiteral(" COLLATE pinyin desc"), d.textOrderSuffix() + d.orderDirection(true));
    text.replace(QStringLiteral(" COLLATE pinyin"), d.textOrderSuffix() + d.orderDirection(false));
    return text;
}

void dropRefusal(data::Connection &c, const QString &name, const QString &table)
{
    // The server names a trigger within its table, so dropping it needs the table.
    if (dynamic_cast<data::PostgresConnection *>(&c))
        c.executeScript(QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table));
    else
        c.executeScript(QStringLiteral("DROP TRIGGER %1").arg(name));
}

} // namespace pelora::test
