#include "support/postgres_server.h"

#include "data/connection.h"
#include "data/installation.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <utility>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace pelora::test {

namespace {

// The newest server programs installed.
QString serverBinFolder()
{
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    std::sort(found.begin(), found.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        const QString bin = versions.filePath(*it + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return {};
}

class Server {
public:
    std::optional<data::ServerTarget> target;
    QString whyNot;

    // `messages`: the language of the server's messages (its lc_messages),
    // the server's default when empty.
    explicit Server(QString messages = {}) : messages_(std::move(messages)) { start(); }
    ~Server() { stop(); }

private:
    QString messages_;
    QString bin_;
    QString folder_;
    bool asPostgres_ = false;
    bool running_ = false;

    // Runs a server program, as the postgres user when we are root.
    bool runTool(const QString &tool, const QStringList &args, QString *output)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        if (asPostgres_)
            p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                                           QStringLiteral("--"), bin_ + u'/' + tool} + args);
        else
            p.start(bin_ + u'/' + tool, args);
        const bool done = p.waitForFinished(120000);
        if (output)
            *output = QString::fromLocal8Bit(p.readAll());
        return done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    void start()
    {
        bin_ = serverBinFolder();
        if (bin_.isEmpty()) {
            whyNot = QStringLiteral("no PostgreSQL server programs under /usr/lib/postgresql (scripts/setup installs them)");
            return;
        }
        char pattern[] = "/tmp/pelora-pg-XXXXXX";
        if (!mkdtemp(pattern)) {
            whyNot = QStringLiteral("no temporary folder");
            return;
        }
        folder_ = QString::fromLocal8Bit(pattern);
        if (geteuid() == 0) {
            // The server refuses to run as root.
            const passwd *pw = getpwnam("postgres");
            if (!pw || chown(pattern, pw->pw_uid, pw->pw_gid) != 0) {
                whyNot = QStringLiteral("running as root without a postgres user to run the server as");
                return;
            }
            asPostgres_ = true;
        }
        const QByteArray password = QByteArray::number(QRandomGenerator::system()->generate64(), 36) +
                                    QByteArray::number(QRandomGenerator::system()->generate64(), 36);
        const QString pwFile = folder_ + QStringLiteral("/pw");
        {
            QFile f(pwFile);
            if (!f.open(QIODevice::WriteOnly) || f.write(password + '\n') < 0) {
                whyNot = QStringLiteral("cannot write the password file");
                return;
            }
            f.close();
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            if (asPostgres_) {
                const passwd *pw = getpwnam("postgres");
                if (chown(QFile::encodeName(pwFile).constData(), pw->pw_uid, pw->pw_gid) != 0) {
                    whyNot = QStringLiteral("cannot hand the password file to the postgres user");
                    return;
                }
            }
        }
        const QString data = folder_ + QStringLiteral("/data");
        QString out;
        if (!runTool(QStringLiteral("initdb"),
                     {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("pelora_test"),
                      QStringLiteral("--pwfile=") + pwFile, QStringLiteral("-A"), QStringLiteral("scram-sha-256"),
                      QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8")},
                     &out)) {
            whyNot = QStringLiteral("initdb failed: ") + out;
            return;
        }
        QFile::remove(pwFile);
        const QString options = QStringLiteral("-k %1 -c listen_addresses= -c fsync=off -c full_page_writes=off "
                                               "-c synchronous_commit=off -c max_connections=40")
                                    .arg(folder_)
                                + (messages_.isEmpty() ? QString() : QStringLiteral(" -c lc_messages=") + messages_);
        if (!runTool(QStringLiteral("pg_ctl"),
                     {QStringLiteral("-D"), data, QStringLiteral("-o"), options, QStringLiteral("-l"),
                      folder_ + QStringLiteral("/server.log"), QStringLiteral("-w"), QStringLiteral("start")},
                     &out)) {
            whyNot = QStringLiteral("the server did not start: ") + out;
            return;
        }
        running_ = true;
        data::ServerTarget t;
        t.host = folder_;
        t.port = 5432;
        t.database = QStringLiteral("postgres");
        t.user = QStringLiteral("pelora_test");
        t.password = password;
        t.sslMode = QStringLiteral("disable"); // a local socket
        target = t;
    }

    void stop()
    {
        // At the program's end, after the application object is gone: a
        // plain child process rather than QProcess. The paths are our own.
        if (running_) {
            const QString command = QStringLiteral("%1%2/pg_ctl -D %3/data -m immediate stop >/dev/null 2>&1")
                                        .arg(asPostgres_ ? QStringLiteral("runuser -u postgres -- ") : QString(),
                                             bin_, folder_);
            if (std::system(command.toLocal8Bit().constData()) != 0)
                std::fprintf(stderr, "the test database server in %s did not stop\n", qPrintable(folder_));
        }
        if (!folder_.isEmpty())
            QDir(folder_).removeRecursively();
    }
};

Server &server()
{
    static Server s;
    return s;
}

} // namespace

std::optional<data::ServerTarget> postgresServer(QString *whyNot)
{
    Server &s = server();
    if (!s.target && whyNot)
        *whyNot = s.whyNot;
    return s.target;
}

std::optional<data::ServerTarget> chinesePostgresServer(QString *whyNot)
{
    static Server s(QStringLiteral("zh_CN.UTF-8"));
    if (!s.target && whyNot)
        *whyNot = s.whyNot + QStringLiteral(" (the server needs the locale zh_CN.UTF-8: locale -a lists it once "
                                            "localedef -i zh_CN -f UTF-8 zh_CN.UTF-8 has made it)");
    return s.target;
}

namespace {

// A new database named for this run, copied from `templateName`.
std::optional<data::ServerTarget> newDatabase(const QString &templateName, QString *whyNot)
{
    std::optional<data::ServerTarget> t = postgresServer(whyNot);
    if (!t)
        return t;
    static int counter = 0;
    const QString name = QStringLiteral("t%1_%2").arg(getpid()).arg(++counter);
    auto admin = data::PostgresConnection::open(*t);
    admin->executeScript(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 ENCODING 'UTF8' LOCALE 'C.UTF-8'")
                             .arg(name, templateName));
    t->database = name;
    return t;
}

} // namespace

std::optional<data::ServerTarget> freshPostgresDatabase(QString *whyNot)
{
    return newDatabase(QStringLiteral("template0"), whyNot);
}

std::optional<data::ServerTarget> freshArchiveDatabase(QString *whyNot)
{
    static std::optional<QString> templateName;
    if (!templateName) {
        std::optional<data::ServerTarget> t = freshPostgresDatabase(whyNot);
        if (!t)
            return t;
        data::InstallationOptions o;
        o.adminPassword = QStringLiteral("admin");
        o.companyName = QStringLiteral("测试公司");
        data::createServerArchive(*t, o);
        // A template is copied only while nobody is connected to it.
        data::Connection::closeKeptConnections();
        templateName = t->database;
    }
    return newDatabase(*templateName, whyNot);
}

void dropPostgresDatabase(const data::ServerTarget &t)
{
    std::optional<data::ServerTarget> server = postgresServer();
    if (!server || t.database == server->database)
        return;
    data::Connection::closeKeptConnections();
    auto admin = data::PostgresConnection::open(*server);
    admin->executeScript(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(t.database));
}

} // namespace pelora::test
