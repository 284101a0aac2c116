// The server mode against the database file on the same seeded archive, in
// the same run: the browse list (first read on a new connection, repeated
// read on the connection kept), a department click, saving a transfer and
// the contract totals. The server is a local throw-away one, started as the
// tests start theirs (a socket only; written without waiting for the disk,
// as the tests run it). Server and file run in turn, each step through the
// program's own stores and openConnection().
//
//   bench_server [--employees N] [--runs R]

#include "bench_support.h"
#include "department_nodes.h"
#include "archive/employee_list.h"
#include "changes/change_journal.h"
#include "contracts/contract_store.h"
#include "data/connection.h"
#include "data/data_source.h"
#include "data/dates.h"
#include "data/pg_connection.h"
#include "data/schema.h"
#include "data/settings.h"
#include "support/postgres_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace pelora;

namespace {

// Passed to nodeNear below to pick the department used by the click and the transfer steps.
const bench::DepartmentRows kInService{"基本表", "状态 = ?", QStringLiteral("在职"), "员工编号"};
// Also exported as PELORA_TODAY at startup and used as the transfer date, so every run and both
// modes use the same day.
const QDate kToday(2026, 12, 16);

enum class Mode { Server, File };

// Stores the data type setting, then clears the data source registration. Each step switches mode
// through this before it opens any connection.
void useMode(Mode m)
{
    data::saveSetting(data::setting::DataType,
                      m == Mode::Server ? QString::fromUtf16(data::ServerDataType) : QStringLiteral("Local"));
    data::clearDataSourceRegistration();
}

// The server and the file in turn; `prepare` runs before each timing, untimed.
std::pair<bench::Timing, bench::Timing> inTurn(int runs, const std::function<void(Mode)> &prepare,
                                               const std::function<void(Mode, int run)> &step)
{
    // Each run times the server first and then the file. The run index goes to step, so a step can
    // vary its input per run while the two modes get the same input.
    std::vector<double> server, file;
    for (int i = 0; i < runs; ++i) {
        for (const Mode m : {Mode::Server, Mode::File}) {
            useMode(m);
            prepare(m);
            (m == Mode::Server ? server : file).push_back(bench::elapsedMs([&] { step(m, i); }));
        }
    }
    return {bench::timingOf(server), bench::timingOf(file)};
}

// The seeded archive of the file copied into the server's new archive
// table by table in one transaction (the server numbers its counters
// itself), many rows to a statement.
void copyArchive(data::Connection &from, data::Connection &to)
{
    // Each INSERT carries up to 200 rows, so `values` holds up to 200 × the column count
    // parameters.
    constexpr int RowsPerStatement = 200;
    data::Transaction work(to);
    for (const data::TableDef &table : data::schemaTables()) {
        // Counter columns are left out of both the SELECT and the INSERT, so the server fills them
        // itself.
        QStringList columns;
        for (const data::ColumnDef &col : table.columns)
            if (col.kind != data::Kind::Counter)
                columns << data::quoteIdentifier(col.name);
        const QString list = columns.join(QStringLiteral(", "));
        // One placeholder per copied column. For example, three columns give "(?, ?, ?)".
        const QString row = u'(' + QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + u')';
        data::Cursor rows =
            from.cursor(data::Query(QStringLiteral("SELECT %1 FROM %2").arg(list, data::quoteIdentifier(table.name))));
        std::vector<data::Value> values;
        int pending = 0;
        const auto flush = [&] {
            if (pending == 0)
                return;
            // Repeats the row pattern once per pending row. For example, 2 pending rows of two
            // columns give "(?, ?), (?, ?)" with four values bound in order.
            QStringList tuples(pending, row);
            to.execute(data::Query(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                                       .arg(data::quoteIdentifier(table.name), list, tuples.join(QStringLiteral(", "))),
                                   std::move(values)));
            // Reassigned after the move, so the next batch starts from an empty vector rather than
            // a moved-from one.
            values = {};
            pending = 0;
        };
        while (rows.next()) {
            for (int c = 0; c < rows.columnCount(); ++c)
                values.push_back(rows.value(c));
            if (++pending == RowsPerStatement)
                flush();
        }
        // Sends the remainder below 200. Because flush returns when nothing is pending, an empty
        // table issues no INSERT.
        flush();
    }
    // All tables go in in a single transaction that is committed once, after the last table.
    work.commit();
}

// Opens through openConnection on each call, so the count follows whichever mode useMode last set.
int listRows(const data::Query &q)
{
    return data::openConnection()->select(q).rowCount();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const bench::RunOptions options = bench::readRunOptions(parser, app, 5);
    // Exported as an ISO date, for example "2026-12-16".
    qputenv("PELORA_TODAY", kToday.toString(Qt::ISODate).toLatin1());

    QTemporaryDir dir;
    std::printf("seeding %d employees into the file ...\n", options.employees);
    std::fflush(stdout);
    bench::seededInstallation(dir, options.employees);

    QString whyNot;
    // On failure whyNot holds the reason, and the bench exits with status 2.
    const std::optional<data::ServerTarget> server = test::freshPostgresDatabase(&whyNot);
    if (!server) {
        std::fprintf(stderr, "no database server: %s\n", qPrintable(whyNot));
        return 2;
    }
    std::printf("copying the archive into the server ...\n");
    std::fflush(stdout);
    {
        // This scope closes the server connection once the schema, the copied rows and ANALYZE are
        // done. The source is opened through openConnection, which at this point reads the seeded
        // file.
        auto c = data::PostgresConnection::open(*server);
        data::createSchema(*c);
        copyArchive(*data::openConnection(), *c);
        c->executeScript(QStringLiteral("ANALYZE"));
    }
    // Saved, so that useMode(Server) later reaches this throw-away server.
    data::saveServerSettings(*server);
    data::writeServerPassword(server->password);

    useMode(Mode::File);
    bench::DepartmentNode node;
    QString nodeName;
    QStringList movers;
    {
        auto c = data::openConnection();
        // Asks nodeNear for a node near employees / 5, for example 1000 for 5,000 employees.
        node = bench::nodeNear(*c, kInService, options.employees / 5);
        nodeName = c->scalar(data::Query("SELECT 部门名称 FROM 部门表 WHERE 部门级码 = ?", {node.code})).toText();
        // Every in-service employee number, in order. The transfer step picks one per run.
        movers = c->select(data::Query("SELECT 员工编号 FROM 基本表 WHERE 状态 = ? ORDER BY 员工编号",
                                       {QStringLiteral("在职")}))
                     .columnTexts(0);
    }
    // Index 0 holds the server count and index 1 the file count.
    int rows[2] = {0, 0};
    for (const Mode m : {Mode::Server, Mode::File}) {
        useMode(m);
        rows[m == Mode::Server ? 0 : 1] = listRows(archive::inServiceEmployeeList());
    }
    std::printf("in service: %d employees on the server, %d in the file; node %s; medians of %d runs [range], "
                "server against file\n",
                rows[0], rows[1], qPrintable(node.code), options.runs);
    // The timings are compared only when both archives list the same, non-zero number of
    // in-service employees. Otherwise the bench exits with status 1.
    if (rows[0] != rows[1] || rows[0] == 0) {
        std::fprintf(stderr, "the two archives differ\n");
        return 1;
    }

    const int runs = options.runs;
    data::Query list;
    // The query is rebuilt in the untimed prepare step, so only the read is timed.
    const auto buildList = [&](Mode) { list = archive::inServiceEmployeeList(); };
    const auto readList = [&](Mode, int) {
        if (listRows(list) != rows[0])
            std::printf("the list came out short\n");
    };
    const auto [firstServer, firstFile] = inTurn(
        runs,
        [&](Mode m) {
            buildList(m);
            // Closing the kept connections before the timing makes the timed read open a new
            // connection.
            data::Connection::closeKeptConnections();
        },
        readList);
    bench::printRatio("browse list, first read (new connection)", firstServer, firstFile, 2.0);
    const auto [againServer, againFile] = inTurn(
        runs,
        [&](Mode m) {
            buildList(m);
            listRows(list); // the connection kept and warm
        },
        readList);
    bench::printRatio("browse list, repeated read", againServer, againFile, 2.0);

    // The query for the chosen node is built untimed, and only the read of its rows is timed.
    const auto [clickServer, clickFile] = inTurn(
        runs, [&](Mode) { list = archive::employeeListQuery(QStringLiteral("在职"), node.code, QStringLiteral(" ORDER BY 员工编号")); },
        [&](Mode, int) { listRows(list); });
    bench::printRatio("department click", clickServer, clickFile);

    const auto [transferServer, transferFile] = inTurn(
        runs, [](Mode) {},
        [&](Mode, int run) {
            // Steps through movers by 7919 per run. Run 0 picks movers[0]; run 1 with 4,000 movers
            // picks index 3919. Both modes get the same run index, so server and file move the
            // same employee in the same run.
            const QString employee = movers[(run * 7919) % movers.size()];
            auto c = data::openConnection();
            // The employee's current record supplies the "from" side of the transfer. The new side
            // is nodeName and node.code.
            const auto now = changes::readEmployeeNow(*c, employee);
            const changes::TransferRecord r{employee,        now->name, now->department, now->post,
                                            nodeName, node.code, QStringLiteral("职员"), kToday};
            changes::saveNewTransfer(*c, r, kToday);
        });
    bench::printRatio("saving a transfer", transferServer, transferFile);

    const auto [totalsServer, totalsFile] =
        inTurn(runs, [](Mode) {}, [](Mode, int) { contracts::recomputeContractTotals(*data::openConnection()); });
    bench::printRatio("contract totals", totalsServer, totalsFile);
    // Kept connections are closed before exit.
    data::Connection::closeKeptConnections();
    return 0;
}
