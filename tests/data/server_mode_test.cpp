// The server mode as the data layer gives it: where the server and its
// password are kept, the address that names it, and the connections opened
// through "webdata" when the mode is chosen, with the failures a clerk meets.

#include "data/data_source.h"
#include "data/maintenance.h"
#include "data/pg_connection.h"
#include "data/paths.h"
#include "data/schema.h"
#include "data/settings.h"
#include "support/postgres_server.h"
#include "support/row_builders.h"
#include "support/test_installation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

#include <sys/stat.h>

using namespace pelora;
using data::DbCondition;
using data::DbError;
using data::ServerTarget;

namespace {

class ServerMode : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("PELORA_HOME", home.path().toUtf8());
        data::clearDataSourceRegistration();
    }
    void TearDown() override { data::clearDataSourceRegistration(); }

    // The mode chosen for a server, its password stored as the program keeps it.
    void chooseServer(const ServerTarget &t)
    {
        data::saveSetting(data::setting::DataType, QString::fromUtf16(data::ServerDataType));
        data::saveServerSettings(t);
        data::writeServerPassword(t.password);
    }

    static QByteArray fileText(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static bool hasChinese(const QString &s)
    {
        for (const QChar ch : s)
            if (ch.unicode() >= 0x4E00 && ch.unicode() <= 0x9FFF)
                return true;
        return false;
    }

    QTemporaryDir home;
    test::TestProfile profile;
};

TEST_F(ServerMode, TheServerIsKeptInTheSettingsAndThePasswordOnlyInItsOwnerOnlyFile)
{
    ServerTarget t;
    t.host = QStringLiteral("人事服务器.example");
    t.port = 6543;
    t.database = QStringLiteral("人事档案");
    t.user = QStringLiteral("张会计");
    t.password = "Pw-only-in-the-key-file";
    chooseServer(t);

    EXPECT_EQ(data::currentMode(), data::DataMode::Server);
    const ServerTarget back = data::serverTargetFromSettings();
    EXPECT_EQ(back.host, t.host);
    EXPECT_EQ(back.port, t.port);
    EXPECT_EQ(back.database, t.database);
    EXPECT_EQ(back.user, t.user);
    EXPECT_TRUE(back.password.isEmpty());
    EXPECT_EQ(back.sslMode, QStringLiteral("prefer")) << "TLS whenever the server offers it";
    EXPECT_EQ(data::databaseFileOfMode(data::DataMode::Server), t.describe());
    EXPECT_EQ(data::databaseMenuCaption(data::DataMode::Server), QStringLiteral("选择本地数据库"));

    EXPECT_FALSE(fileText(data::settingsFile()).contains(t.password));
    EXPECT_EQ(data::readServerPassword(), t.password);
    EXPECT_EQ(data::serverPasswordFile(), data::privateFolder() + QStringLiteral("/server.key"));

    struct stat file {}, folder {};
    ASSERT_EQ(::stat(QFile::encodeName(data::serverPasswordFile()).constData(), &file), 0);
    ASSERT_EQ(::stat(QFile::encodeName(data::privateFolder()).constData(), &folder), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

TEST_F(ServerMode, TheDataTypeChoosesTheMode)
{
    const struct {
        const char *dataType;
        data::DataMode mode;
    } cases[] = {
        {"", data::DataMode::Local},       {"Local", data::DataMode::Local}, {"Remote", data::DataMode::Lan},
        {"Server", data::DataMode::Server}, {"server", data::DataMode::Lan},  {"其他", data::DataMode::Lan},
    };
    for (const auto &c : cases) {
        data::saveSetting(data::setting::DataType, QString::fromUtf8(c.dataType));
        EXPECT_EQ(data::currentMode(), c.mode) << c.dataType;
    }
}

TEST_F(ServerMode, AMissingPasswordFileIsToldByItsName)
{
    try {
        data::readServerPassword();
        FAIL() << "no password file";
    } catch (const DbError &e) {
        EXPECT_EQ(e.condition(), DbCondition::NotADatabase);
        EXPECT_TRUE(e.description().contains(QDir::toNativeSeparators(data::serverPasswordFile())));
    }
    data::writeServerPassword({});
    EXPECT_EQ(data::readServerPassword(), QByteArray()) << "a server that asks for no password";
}

TEST_F(ServerMode, AddressesAreReadBackAsDescribed)
{
    const struct {
        const char *host;
        int port;
        const char *database;
        const char *user;
    } cases[] = {
        {"db.example", 5432, "pelora", "hr"},
        {"/tmp/pelora-pg-AbC123", 5432, "t1_2", "pelora_test"}, // a socket folder
        {"::1", 6000, "人事", "张会计"},                        // IPv6, Chinese names
        {"10.0.0.5", 1, "a@b:c/d", "x@y"},                      // characters that end a part
    };
    for (const auto &c : cases) {
        ServerTarget t;
        t.host = QString::fromUtf8(c.host);
        t.port = c.port;
        t.database = QString::fromUtf8(c.database);
        t.user = QString::fromUtf8(c.user);
        const data::ParsedServerAddress p = data::parseServerAddress(t.describe());
        ASSERT_TRUE(p.target) << t.describe().toStdString() << ": " << p.problem.toStdString();
        EXPECT_EQ(p.target->host, t.host);
        EXPECT_EQ(p.target->port, t.port);
        EXPECT_EQ(p.target->database, t.database);
        EXPECT_EQ(p.target->user, t.user);
    }
    const auto plain = data::parseServerAddress(QStringLiteral("postgres://hr@db.example/pelora"));
    ASSERT_TRUE(plain.target);
    EXPECT_EQ(plain.target->port, 5432) << "the port may be left out";
}

TEST_F(ServerMode, AddressesThatCannotBeUsedAreRefusedWithoutRepeatingAPassword)
{
    const struct {
        const char *address;
        bool hadPassword;
    } cases[] = {
        {"postgresql://hr:TopSecret9@db.example:5432/pelora", true},
        {"postgresql://hr:@db.example/pelora", true},
        {"postgresql://hr@db.example:5432/", false},
        {"postgresql://db.example:5432/pelora", false},
        {"postgresql://hr@db.example:99999/pelora", false},
        {"postgresql://hr@db.example:abc/pelora", false},
        {"postgresql://hr@db.example/pelora?sslmode=disable", false},
        {"postgresql://hr@[::1/pelora", false},
        {"db.example/pelora", false},
        {"", false},
    };
    for (const auto &c : cases) {
        const data::ParsedServerAddress p = data::parseServerAddress(QString::fromUtf8(c.address));
        EXPECT_FALSE(p.target) << c.address;
        EXPECT_EQ(p.hadPassword, c.hadPassword) << c.address;
        EXPECT_TRUE(hasChinese(p.problem)) << c.address;
        EXPECT_FALSE(p.problem.contains(QStringLiteral("TopSecret9"))) << c.address;
    }
}

TEST_F(ServerMode, OpenConnectionReachesTheServerOfTheSettings)
{
    QString whyNot;
    const auto server = test::freshPostgresDatabase(&whyNot);
    ASSERT_TRUE(server) << whyNot.toStdString();
    chooseServer(*server);

    auto c = data::openConnection();
    EXPECT_EQ(c->file(), server->describe());
    EXPECT_FALSE(c->file().contains(QString::fromUtf8(server->password)));
    EXPECT_EQ(c->scalar(data::Query("SELECT current_database()")).toText(), server->database);
    ASSERT_TRUE(data::registeredDataSource());
    EXPECT_EQ(data::registeredDataSource()->dbq, server->describe());
}

// The failures are told by what the server's refusal means, not by its words:
// the same for a server that speaks English and one that speaks Chinese.
TEST_F(ServerMode, AServerThatCannotBeUsedIsToldInChineseWithoutThePassword)
{
    const std::pair<const char *, std::function<std::optional<ServerTarget>(QString *)>> servers[] = {
        {"server in English", [](QString *whyNot) { return test::postgresServer(whyNot); }},
        {"server in Chinese", [](QString *whyNot) { return test::chinesePostgresServer(whyNot); }},
    };
    for (const auto &[language, start] : servers) {
        QString whyNot;
        const auto server = start(&whyNot);
        ASSERT_TRUE(server) << language << ": " << whyNot.toStdString();
        const QByteArray wrong = "Wrong-Password-42";

        struct Case {
            const char *what;
            ServerTarget target;
            DbCondition condition;
            const char *cause;
        };
        ServerTarget wrongPassword = *server;
        wrongPassword.password = wrong;
        ServerTarget noPassword = *server;
        noPassword.password.clear();
        ServerTarget noUser = *server;
        noUser.user = QStringLiteral("no_such_user");
        noUser.password = wrong;
        ServerTarget noSocket = *server;
        noSocket.host = home.path() + QStringLiteral("/no-server-here");
        noSocket.password = wrong;
        ServerTarget closedPort = *server;
        closedPort.host = QStringLiteral("127.0.0.1");
        closedPort.port = 1; // nothing listens there
        closedPort.password = wrong;
        ServerTarget noDatabase = *server;
        noDatabase.database = QStringLiteral("no_such_database");
        const Case cases[] = {
            {"wrong password", wrongPassword, DbCondition::NotADatabase, "用户名或密码不对"},
            {"no password", noPassword, DbCondition::NotADatabase, "用户名或密码不对"},
            {"unknown user", noUser, DbCondition::NotADatabase, "用户名或密码不对"},
            {"no server at the socket", noSocket, DbCondition::CantOpen, "服务器没有响应"},
            {"nothing at the port", closedPort, DbCondition::CantOpen, "服务器没有响应"},
            {"no such database", noDatabase, DbCondition::CantOpen, "没有该数据库"},
        };
        for (const Case &c : cases) {
            data::clearDataSourceRegistration();
            chooseServer(c.target);
            try {
                data::openConnection();
                ADD_FAILURE() << language << ", " << c.what << ": opened";
            } catch (const DbError &e) {
                EXPECT_EQ(e.condition(), c.condition) << language << ", " << c.what;
                EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.cause)))
                    << language << ", " << c.what << ": " << e.description().toStdString();
                EXPECT_TRUE(e.description().contains(c.target.describe())) << c.what;
                EXPECT_FALSE(e.description().contains(QString::fromUtf8(wrong))) << c.what;
                EXPECT_FALSE(e.engineMessage().contains(QString::fromUtf8(wrong))) << c.what;
                EXPECT_FALSE(e.description().contains(QString::fromUtf8(server->password))) << c.what;
            }
        }
    }
}

// A failing statement is told with the names the server gives, also in the
// Chinese server's words.
TEST_F(ServerMode, AStatementOfAChineseServerIsToldWithTheNamesItGives)
{
    QString whyNot;
    const auto server = test::chinesePostgresServer(&whyNot);
    ASSERT_TRUE(server) << whyNot.toStdString();
    auto c = data::PostgresConnection::open(*server);
    c->execute(data::Query("CREATE TEMPORARY TABLE 记录 (记录编号 TEXT PRIMARY KEY, 姓名 TEXT)"));
    c->execute(data::Query("INSERT INTO 记录 VALUES (?, ?)", {QStringLiteral("A1"), QStringLiteral("张三")}));
    struct Case {
        const char *what;
        data::Query query;
        DbCondition condition;
        const char *named;
    };
    const Case cases[] = {
        {"a duplicate key", data::Query("INSERT INTO 记录 VALUES (?, ?)", {QStringLiteral("A1"), QStringLiteral("李四")}),
         DbCondition::UniqueViolation, "记录编号"},
        {"a missing column", data::Query("SELECT 工号 FROM 记录"), DbCondition::NoSuchColumn, "工号"},
        {"a qualified missing column", data::Query("SELECT 记录.工号 FROM 记录"), DbCondition::NoSuchColumn, "工号"},
        {"a missing table", data::Query("SELECT * FROM 没有的表"), DbCondition::NoSuchTable, "没有的表"},
    };
    for (const Case &k : cases) {
        try {
            c->execute(k.query);
            ADD_FAILURE() << k.what << ": ran";
        } catch (const DbError &e) {
            EXPECT_EQ(e.condition(), k.condition) << k.what;
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(k.named)))
                << k.what << ": " << e.description().toStdString();
        }
    }
}

TEST_F(ServerMode, IncompleteSettingsFailAtTheOpeningNotBefore)
{
    data::saveSetting(data::setting::DataType, QString::fromUtf16(data::ServerDataType));
    data::writeServerPassword("x");
    EXPECT_TRUE(data::registerDataSourceForCurrentMode().empty());
    try {
        data::openConnection();
        FAIL() << "no server named";
    } catch (const DbError &e) {
        EXPECT_EQ(e.condition(), DbCondition::CantOpen);
        EXPECT_TRUE(e.description().contains(QStringLiteral("缺少主机")));
    }
}

// A backup of the server is an encrypted database file that the restore of a
// file installation reads: every table's rows arrive, references intact.
TEST(ServerBackup, IsAFileTheOrdinaryRestoreReads)
{
    test::TestInstallation inst;
    QString whyNot;
    auto server = test::freshPostgresDatabase(&whyNot);
    ASSERT_TRUE(server) << whyNot.toStdString();
    {
        auto c = data::PostgresConnection::open(*server);
        data::createSchema(*c);
        data::insertInitialContent(*c, QStringLiteral("服务器公司"), QString());
        test::insertStaff(*c, 12);
        test::ChangeRecordRow("000001").on("2005-01-10").says(u"调入本单位").number("JZ2005010099").insert(*c);
    }
    data::saveSetting(data::setting::DataType, QString::fromUtf16(data::ServerDataType));
    data::saveServerSettings(*server);
    data::writeServerPassword(server->password);
    const QString address = data::databaseFileOfMode(data::currentMode());
    ASSERT_TRUE(data::isServerAddress(address));

    const QString backup = data::backupPathIn(data::backupFolder(), QStringLiteral("2026121705pelora.mbk"));
    qint64 lastDone = 0, lastTotal = -1;
    EXPECT_GT(data::backupDatabase(address, backup,
                                   [&](qint64 done, qint64 total) {
                                       lastDone = done;
                                       lastTotal = total;
                                   }),
              0);
    EXPECT_EQ(lastDone, lastTotal) << "the progress reaches its end";
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(backup).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QFile raw(backup);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.readAll().contains(QStringLiteral("服务器公司").toUtf8())) << "encrypted";

    // The restore into a server and its compaction are refused, told in
    // Chinese with the server's address; into the file installation the
    // restore works.
    const std::function<void()> refused[] = {[&] { data::restoreDatabase(backup, address); },
                                             [&] { data::compactDatabase(address); }};
    for (const auto &step : refused) {
        try {
            step();
            ADD_FAILURE() << "a workstation step on the server database";
        } catch (const data::MaintenanceError &e) {
            EXPECT_TRUE(e.description().contains(address)) << e.description().toStdString();
        }
    }
    data::restoreDatabase(backup, inst.databaseFile());
    auto local = inst.connect();
    auto remote = data::PostgresConnection::open(*server);
    for (const data::TableDef &t : data::schemaTables()) {
        const data::Query count(QStringLiteral("SELECT count(*) FROM ") + data::quoteIdentifier(t.name));
        EXPECT_EQ(local->scalar(count).toInteger(), remote->scalar(count).toInteger()) << t.name.toStdString();
    }
    EXPECT_EQ(local->scalar(data::Query("SELECT 部门名称 FROM 部门表 WHERE 级别 = '0'")).toText(),
              QStringLiteral("服务器公司"));
    EXPECT_EQ(local->scalar(data::Query("SELECT 变动日期 FROM 调动记录 WHERE 记录编号 = 'JZ2005010099'")).toText(),
              QStringLiteral("2005-01-10"));
    EXPECT_TRUE(data::checkDatabase(*local).ok());
}

} // namespace
