#include "support/postgres_server.h"

#include "data/connection.h"
#include "data/installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <utility>
#include <cstdio>
#include <memory>
#include <mutex>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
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

// How the server of a folder is reached: its socket in the folder, the
// password in the folder's owner-only file `password`.
data::ServerTarget targetOf(const QString &folder, const QByteArray &password)
{
    data::ServerTarget t;
    t.host = folder;
    t.port = 5432;
    t.database = QStringLiteral("postgres");
    t.user = QStringLiteral("pelora_test");
    t.password = password;
    t.sslMode = QStringLiteral("disable"); // a local socket
    return t;
}

// The server programs are run as the postgres user when we are root: the
// server refuses to run as root.
bool runningAsRoot()
{
    return geteuid() == 0;
}

// The arguments of a shell script stopping the server in the folder "$2"
// with the programs in "$3" and removing the folder. The paths are passed as
// arguments, never written into the script.
QString stopScript()
{
    return QStringLiteral("%1\"$3\"/pg_ctl -D \"$2\"/data -m immediate stop >/dev/null 2>&1; rm -rf \"$2\"")
        .arg(runningAsRoot() ? QStringLiteral("runuser -u postgres -- ") : QString());
}

// Stops and removes the server of the folder once the process `watched` has
// gone, however it went (killed too), or once the folder's data is gone
// (stopped by its owner). The watchdog runs in a session of its own, so what
// stops the watched process group (Ctrl+C, a timeout) leaves it running.
void watchServer(qint64 watched, const QString &folder, const QString &bin)
{
    QProcess p;
    p.setProgram(QStringLiteral("setsid"));
    p.setArguments({QStringLiteral("sh"), QStringLiteral("-c"),
                    QStringLiteral("while kill -0 \"$1\" 2>/dev/null && [ -d \"$2\"/data ]; do sleep 1; done; ") +
                        stopScript(),
                    QStringLiteral("sh"), QString::number(watched), folder, bin});
    // Nothing of the caller's own: a test runner waits for the output of
    // what its test started.
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    if (!p.startDetached())
        std::fprintf(stderr, "no watchdog for the test database server in %s\n", qPrintable(folder));
}

class Server {
public:
    std::optional<data::ServerTarget> target;
    QString whyNot;

    // A server of its own for this program, in a new temporary folder,
    // stopped and removed when the object goes or, should the program be
    // killed, by its watchdog. `messages`: the language of the server's
    // messages (its lc_messages), the server's default when empty.
    explicit Server(QString messages = {}) : messages_(std::move(messages))
    {
        char pattern[] = "/tmp/pelora-pg-XXXXXX";
        if (!mkdtemp(pattern)) {
            whyNot = QStringLiteral("no temporary folder");
            return;
        }
        folder_ = QString::fromLocal8Bit(pattern);
        owned_ = true;
        if (start())
            watchServer(QCoreApplication::applicationPid(), folder_, bin_);
    }

    // The server of a whole run, started in `folder` (see startRunServer).
    struct Attach {};
    Server(Attach, const QString &folder) : folder_(folder)
    {
        QFile f(folder + QStringLiteral("/password"));
        if (!QFile::exists(folder + QStringLiteral("/.s.PGSQL.5432")) || !f.open(QIODevice::ReadOnly)) {
            whyNot = QStringLiteral("the test database server of this run in %1 is not running "
                                    "(%2 names it; without it each program starts its own)")
                         .arg(folder, QString::fromLatin1(RunServerVariable));
            return;
        }
        target = targetOf(folder, f.readAll().trimmed());
    }

    // Starts the server of a whole run in `folder` and leaves it running
    // after this program; it is stopped by stopRunServer or, should the
    // process `watched` (the test runner) end first, by its watchdog.
    struct Detach {};
    Server(Detach, const QString &folder, qint64 watched) : folder_(folder)
    {
        if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, QFileDevice::ReadOwner |
                                                                        QFileDevice::WriteOwner |
                                                                        QFileDevice::ExeOwner)) {
            whyNot = QStringLiteral("cannot make the folder ") + folder;
            return;
        }
        if (start())
            watchServer(watched, folder_, bin_);
    }

    ~Server()
    {
        if (owned_)
            stop(folder_);
    }

    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    // Stops the server of the folder (if one runs there) and removes the
    // folder. At the program's end, after the application object is gone: a
    // plain child process rather than QProcess.
    static bool stop(const QString &folder)
    {
        const QString bin = serverBinFolder();
        if (!QFile::exists(folder))
            return true;
        if (QFile::exists(folder + QStringLiteral("/data/postmaster.pid")) && !bin.isEmpty()) {
            const QByteArray script = stopScript().toLocal8Bit();
            const QByteArray f = QFile::encodeName(folder);
            const QByteArray b = QFile::encodeName(bin);
            const pid_t child = fork();
            if (child == 0) {
                execlp("sh", "sh", "-c", script.constData(), "sh", "0", f.constData(), b.constData(),
                       static_cast<char *>(nullptr));
                _exit(127);
            }
            int status = 0;
            if (child < 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status))
                std::fprintf(stderr, "the test database server in %s did not stop\n", qPrintable(folder));
        }
        QDir(folder).removeRecursively();
        return !QFile::exists(folder);
    }

private:
    QString messages_;
    QString bin_;
    QString folder_;
    bool owned_ = false;
    bool asPostgres_ = false;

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

    // Makes and starts a server in the folder.
    bool start()
    {
        bin_ = serverBinFolder();
        if (bin_.isEmpty()) {
            whyNot = QStringLiteral("no PostgreSQL server programs under /usr/lib/postgresql (scripts/setup installs them)");
            return false;
        }
        const QByteArray folderName = QFile::encodeName(folder_);
        if (runningAsRoot()) {
            const passwd *pw = getpwnam("postgres");
            if (!pw || chown(folderName.constData(), pw->pw_uid, pw->pw_gid) != 0) {
                whyNot = QStringLiteral("running as root without a postgres user to run the server as");
                return false;
            }
            asPostgres_ = true;
        }
        const QByteArray password = QByteArray::number(QRandomGenerator::system()->generate64(), 36) +
                                    QByteArray::number(QRandomGenerator::system()->generate64(), 36);
        // Kept, readable by its owner only, in the owner-only folder: the
        // programs of a run reach the server of the run through it.
        const QString pwFile = folder_ + QStringLiteral("/password");
        {
            QFile f(pwFile);
            if (!f.open(QIODevice::WriteOnly) || f.write(password + '\n') < 0) {
                whyNot = QStringLiteral("cannot write the password file");
                return false;
            }
            f.close();
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            if (asPostgres_) {
                const passwd *pw = getpwnam("postgres");
                if (chown(QFile::encodeName(pwFile).constData(), pw->pw_uid, pw->pw_gid) != 0) {
                    whyNot = QStringLiteral("cannot hand the password file to the postgres user");
                    return false;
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
            return false;
        }
        // Several programs of a run share one server, each with its
        // workstations.
        const QString options = QStringLiteral("-k %1 -c listen_addresses= -c fsync=off -c full_page_writes=off "
                                               "-c synchronous_commit=off -c max_connections=100")
                                    .arg(folder_)
                                + (messages_.isEmpty() ? QString() : QStringLiteral(" -c lc_messages=") + messages_);
        if (!runTool(QStringLiteral("pg_ctl"),
                     {QStringLiteral("-D"), data, QStringLiteral("-o"), options, QStringLiteral("-l"),
                      folder_ + QStringLiteral("/server.log"), QStringLiteral("-w"), QStringLiteral("start")},
                     &out)) {
            whyNot = QStringLiteral("the server did not start: ") + out;
            return false;
        }
        target = targetOf(folder_, password);
        return true;
    }
};

// The server of a whole run when the environment names one, else one of
// this program's own.
Server &server()
{
    static const std::unique_ptr<Server> s =
        qEnvironmentVariableIsEmpty(RunServerVariable)
            ? std::make_unique<Server>()
            : std::make_unique<Server>(Server::Attach{}, qEnvironmentVariable(RunServerVariable));
    return *s;
}

} // namespace

std::optional<data::ServerTarget> postgresServer(QString *whyNot)
{
    Server &s = server();
    if (!s.target && whyNot)
        *whyNot = s.whyNot;
    return s.target;
}

bool startRunServer(const QString &folder, qint64 watched, QString *whyNot)
{
    Server::stop(folder); // what a killed run left there
    Server s(Server::Detach{}, folder, watched);
    if (!s.target && whyNot)
        *whyNot = s.whyNot;
    return s.target.has_value();
}

bool stopRunServer(const QString &folder)
{
    return Server::stop(folder);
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
