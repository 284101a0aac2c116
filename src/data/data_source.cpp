/*
 * Decides which database the program uses and opens it. registerDataSource holds the name of a
 * database file or server address in g_webdata. openConnection, openOwnConnection and
 * dataSourceDialect read that name back, registering for the current mode when nothing is held
 * yet, so a later change of the settings counts only after a new registration. A name beginning
 * with a PostgreSQL scheme is parsed into a ServerTarget and opened with the password of
 * server.key. Any other name is a file, opened with the password of the file passwordFileFor
 * chooses. Password files are written as one line and read back without the line end.
 */
#include "data/data_source.h"

#include "data/atomic_file.h"
#include "data/dialect.h"
#include "data/paths.h"
#include "data/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sodium.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelora::data {

namespace {
// The process-wide registration of "webdata"; empty until registerDataSource succeeds or webdata()
// registers on first use.
std::optional<DataSourceRecord> g_webdata;

// The password kept in a password file, without its line end. Throws
// DbError(NotADatabase) naming `whose` database and the file when it cannot
// be read.
QByteArray readPasswordFile(const QString &file, const QString &whose)
{
    QFile f(file);
    // Cleared so that the errno read after a failed open belongs to that open.
    errno = 0;
    if (!f.open(QIODevice::ReadOnly)) {
        const int err = errno;
        throw DbError(DbCondition::NotADatabase, QStringLiteral("缺少") + whose
                                                     + QStringLiteral("的密码：不能读取密码文件“%1”（%2）。")
                                                           .arg(QDir::toNativeSeparators(file), fileErrorText(f, err)));
    }
    QByteArray pw = f.readAll();
    // Strips any run of trailing line ends, so "abc\r\n" gives "abc"; a file of nothing but line
    // ends gives an empty password.
    while (pw.endsWith('\n') || pw.endsWith('\r'))
        pw.chop(1);
    return pw;
}
} // namespace

DataMode currentMode()
{
    const QString t = getSetting(setting::DataType);
    // Empty or "Local" is single-machine; exactly "Server" is server mode; every other value,
    // including a misspelling, is LAN.
    if (t.isEmpty() || t == u"Local")
        return DataMode::Local;
    return t == QStringView(ServerDataType) ? DataMode::Server : DataMode::Lan;
}

QString databaseFileOfMode(DataMode mode)
{
    switch (mode) {
    case DataMode::Local: return QDir::toNativeSeparators(localDatabaseFile());
    case DataMode::Lan: return QString::fromUtf16(LanDatabasePath);
    case DataMode::Server: return serverTargetFromSettings().describe();
    }
    return {};
}

QString databaseMenuCaption(DataMode mode)
{
    return mode == DataMode::Local ? QStringLiteral("选择网络数据库") : QStringLiteral("选择本地数据库");
}

QString DataSourceRecord::attributes() const
{
    return QStringLiteral("DBQ=") + dbq + u'\r' + QStringLiteral("Description=") + description + u'\r'
           + QStringLiteral("OemToAnsi=") + oemToAnsi + u'\r' + QStringLiteral("Server=") + server;
}

std::vector<DriverError> registerDataSource(const QString &databaseFile, const QString &description)
{
    // A blank or whitespace-only path is refused with driver error 1, and any earlier registration
    // stays as it was.
    if (databaseFile.trimmed().isEmpty())
        return {DriverError{1, QStringLiteral("数据源 webdata 没有指定数据库文件。")}};
    DataSourceRecord r;
    r.dbq = databaseFile;
    r.description = description;
    // Replaces any earlier registration; oemToAnsi, server and driver keep their defaults.
    g_webdata = r;
    return {};
}

std::optional<DataSourceRecord> registeredDataSource()
{
    return g_webdata;
}

void clearDataSourceRegistration()
{
    g_webdata.reset();
}

std::vector<DriverError> registerDataSourceForCurrentMode()
{
    return registerDataSource(databaseFileOfMode(currentMode()), QString::fromUtf16(LocalDescription));
}

// --------------------------------------------------------------------------

ServerTarget serverTargetFromSettings()
{
    ServerTarget t;
    t.host = getSetting(setting::ServerHost);
    // The port set by ServerTarget is passed as the fallback when the setting gives no number.
    t.port = settingInt(setting::ServerPort, t.port);
    t.database = getSetting(setting::ServerDatabase);
    t.user = getSetting(setting::ServerUser);
    return t;
}

void saveServerSettings(const ServerTarget &t)
{
    saveSetting(setting::ServerHost, t.host);
    saveSetting(setting::ServerPort, QString::number(t.port));
    saveSetting(setting::ServerDatabase, t.database);
    saveSetting(setting::ServerUser, t.user);
}

QString serverPasswordFile()
{
    return privateFolder() + QStringLiteral("/server.key");
}

void writeServerPassword(const QByteArray &password)
{
    writePasswordFile(serverPasswordFile(), password);
}

QByteArray readServerPassword()
{
    return readPasswordFile(serverPasswordFile(), QStringLiteral("数据库服务器"));
}

void probeServerArchive(const ServerTarget &target)
{
    auto c = PostgresConnection::open(target);
    // A database without the table 用户管理 is taken as holding no archive of this system.
    if (!c->tableExists(QStringLiteral("用户管理")))
        throw DbError(DbCondition::NoSuchTable,
                      QStringLiteral("数据库服务器上的数据库“%1”中没有本系统的档案"
                                     "（新的数据库可以用 pelora-admin init --server 建立）。")
                          .arg(target.describe()));
}

bool isServerAddress(const QString &database)
{
    // Only the scheme is checked, case-sensitively; everything after it is left to
    // parseServerAddress.
    return database.startsWith(QLatin1String("postgresql://")) || database.startsWith(QLatin1String("postgres://"));
}

ParsedServerAddress parseServerAddress(const QString &address)
{
    ParsedServerAddress r;
    // Each refusal sets problem and returns r without a target, so a result has either a target or
    // a problem.
    const auto refuse = [&](const QString &why) {
        r.problem = why;
        return r;
    };
    const auto decoded = [](const QString &part) { return QUrl::fromPercentEncoding(part.toUtf8()); };
    const qsizetype scheme = address.indexOf(QLatin1String("://"));
    if (!isServerAddress(address) || scheme < 0)
        return refuse(QStringLiteral("数据库服务器的地址应写成 postgresql://用户名@主机:端口/数据库名。"));
    const QString rest = address.mid(scheme + 3);
    const qsizetype slash = rest.indexOf(u'/');
    const QString authority = slash < 0 ? rest : rest.left(slash);
    const QString database = slash < 0 ? QString() : rest.mid(slash + 1);
    // The last '@' splits user from host. Without one, at is -1, userInfo is empty, and
    // authority.mid(at + 1) later takes the whole authority as host and port.
    const qsizetype at = authority.lastIndexOf(u'@');
    const QString userInfo = at < 0 ? QString() : authority.left(at);
    // Any colon in the user part counts as a password, so the address is refused before it is
    // decoded; the problem text does not repeat it.
    if (userInfo.contains(u':')) {
        r.hadPassword = true;
        return refuse(QStringLiteral("数据库服务器的地址中不能写密码：密码请放在密码文件中，或在提示时输入。"));
    }
    if (database.contains(u'?') || database.contains(u'#'))
        return refuse(QStringLiteral("数据库服务器的地址中不能带有“?”后的连接参数。"));
    ServerTarget t;
    t.user = decoded(userInfo);
    QString hostPort = authority.mid(at + 1);
    QString port;
    // A bracketed host is taken as written, without percent-decoding: "[::1]:5432" gives host
    // "::1" and port "5432".
    if (hostPort.startsWith(u'[')) {
        const qsizetype close = hostPort.indexOf(u']');
        if (close < 0)
            return refuse(QStringLiteral("数据库服务器的地址中主机名不完整（缺少“]”）。"));
        t.host = hostPort.mid(1, close - 1);
        const QString after = hostPort.mid(close + 1);
        if (!after.isEmpty() && !after.startsWith(u':'))
            return refuse(QStringLiteral("数据库服务器的地址中主机名后只能是“:端口”。"));
        // after is ":port" or empty; mid(1) of an empty string is empty, which keeps the default
        // port.
        port = after.mid(1);
    } else {
        // The last colon splits host from port: "host1:5433" gives "host1" and "5433"; with no
        // colon the whole text is the host.
        const qsizetype colon = hostPort.lastIndexOf(u':');
        t.host = decoded(colon < 0 ? hostPort : hostPort.left(colon));
        port = colon < 0 ? QString() : hostPort.mid(colon + 1);
    }
    t.database = decoded(database);
    if (!port.isEmpty()) {
        bool ok = false;
        t.port = port.toInt(&ok);
        // Non-digits or values outside 1..65535, such as "0" or "70000", are refused.
        if (!ok || t.port < 1 || t.port > 65535)
            return refuse(QStringLiteral("数据库服务器的端口“%1”无效：应为 1 到 65535 之间的整数。").arg(port));
    }
    if (t.user.isEmpty() || t.host.isEmpty() || t.database.isEmpty())
        return refuse(QStringLiteral("数据库服务器的地址中缺少用户名、主机或数据库名：应写成 "
                                     "postgresql://用户名@主机:端口/数据库名。"));
    r.target = t;
    return r;
}

QString passwordFileFor(const QString &databaseFile)
{
    // A drive-letter path is the host's database on Z:, whose password this installation keeps in
    // lan.key.
    if (hasDriveLetter(databaseFile))
        return privateFolder() + QStringLiteral("/lan.key");
    // A database in the database folder of an installation: that
    // installation's password.
    const QFileInfo info(QDir::fromNativeSeparators(databaseFile));
    const QDir folder = info.absoluteDir();
    // A database at <installation>/database/<name> uses <installation>/private/pelora.key, the key
    // of the installation that holds it.
    if (folder.dirName() == u"database")
        return QDir::cleanPath(folder.absolutePath() + QStringLiteral("/../private/pelora.key"));
    return privateFolder() + QStringLiteral("/pelora.key");
}

QByteArray generateDatabasePassword()
{
    // sodium_init returns 0 or 1 on success and a negative value on failure.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot be initialised");
    unsigned char key[32];
    randombytes_buf(key, sizeof key);
    // 32 bytes become 64 upper-case hex digits, so the password is x'…' of 67 characters.
    const QByteArray hex = QByteArray(reinterpret_cast<const char *>(key), sizeof key).toHex().toUpper();
    // The raw bytes are wiped from the stack; only their hex text is kept.
    sodium_memzero(key, sizeof key);
    return "x'" + hex + "'";
}

void writePasswordFile(const QString &file, const QByteArray &password)
{
    const QString dir = QFileInfo(file).absolutePath();
    // Creates missing folders, then restricts the folder to its owner even when it already
    // existed.
    QDir().mkpath(dir);
    ::chmod(QFile::encodeName(dir).constData(), 0700);
    // Owner-only from the moment the file exists, and whole or not at all.
    const QString failure = writeFileAtomically(file, password + '\n', true);
    // An empty failure text means the file was written; the stored password ends with '\n', which
    // readPasswordFile strips.
    if (!failure.isEmpty())
        throw DbError(DbCondition::IO, QStringLiteral("不能写入数据库密码文件“%1”：%2").arg(file, failure));
}

QByteArray readDatabasePassword(const QString &databaseFile)
{
    const QString file = passwordFileFor(databaseFile);
    const QByteArray pw = readPasswordFile(file, QStringLiteral("数据库“%1”").arg(databaseFile));
    // The database password must not be empty, while readServerPassword accepts an empty server
    // password.
    if (pw.isEmpty()) {
        throw DbError(DbCondition::NotADatabase,
                      QStringLiteral("缺少数据库“%1”的密码：密码文件“%2”是空的。").arg(databaseFile, file));
    }
    return pw;
}

QByteArray readKeyFile(const QString &file)
{
    // A key file is a small plain file: a folder, a fifo (whose opening would
    // wait for a writer) or a device chosen by mistake is refused unread.
    const QFileInfo info(file);
    // Checked only for an existing path; a missing file reaches readPasswordFile, whose open fails
    // and throws. Files over 64 KiB are refused.
    if (info.exists() && (!info.isFile() || info.size() > 64 * 1024)) {
        throw DbError(DbCondition::NotADatabase,
                      QStringLiteral("“%1”不是密钥文件。").arg(QDir::toNativeSeparators(file)));
    }
    const QString whose = QStringLiteral("备份");
    const QByteArray pw = readPasswordFile(file, whose);
    if (pw.isEmpty()) {
        throw DbError(DbCondition::NotADatabase, QStringLiteral("密钥文件“%1”是空的。")
                                                     .arg(QDir::toNativeSeparators(file)));
    }
    return pw;
}

namespace {

ConnectionTarget databaseFileTarget(const QString &databaseFile)
{
    // A drive letter without a mapped folder is refused before any file access.
    if (hasDriveLetter(databaseFile) && driveFolder(databaseFile[0]).isEmpty()) {
        throw DbError(DbCondition::CantOpen,
                      QStringLiteral("无法打开数据库文件“%1”：网络驱动器 %2: 没有连接"
                                     "（设置 Drives/%2 没有指明主机共享数据库文件夹在本机的挂载位置）。")
                          .arg(databaseFile, databaseFile.left(1).toUpper()));
    }
    ConnectionTarget t;
    // Existence is checked on the resolved path, while the password is looked up with the path as
    // registered, because passwordFileFor chooses by its drive letter.
    t.file = resolvePath(databaseFile);
    if (!QFileInfo::exists(t.file)) {
        throw DbError(DbCondition::CantOpen,
                      QStringLiteral("找不到数据库文件“%1”。").arg(QDir::toNativeSeparators(t.file)));
    }
    t.password = readDatabasePassword(databaseFile);
    return t;
}

} // namespace

std::unique_ptr<Connection> openDatabaseFile(const QString &databaseFile)
{
    // Goes through the connection keeping, so a connection kept for the same file and password is
    // reused.
    return Connection::openKept(databaseFileTarget(databaseFile));
}

namespace {

std::unique_ptr<Connection> openServer(const QString &address, bool own)
{
    const ParsedServerAddress parsed = parseServerAddress(address);
    // Any parse refusal ends here with this one message; parsed.problem is not passed on.
    if (!parsed.target) {
        throw DbError(DbCondition::CantOpen,
                      QStringLiteral("无法连接数据库服务器：服务器模式的设置中缺少主机、数据库名或用户名。"));
    }
    // The password file is read only when a connection must be made; a
    // connection kept from an earlier operation needs none.
    const PasswordSource password = [] { return readServerPassword(); };
    // An own connection closes when let go; otherwise the server connection keeping is used.
    if (own)
        return PostgresConnection::openOwn(*parsed.target, password);
    return PostgresConnection::openKept(*parsed.target, password);
}

const DataSourceRecord &webdata()
{
    // Registers for the current mode on first use; the returned driver errors are not looked at
    // here.
    if (!g_webdata)
        registerDataSourceForCurrentMode();
    return *g_webdata;
}

} // namespace

std::unique_ptr<Connection> openConnection()
{
    const QString &dbq = webdata().dbq;
    // The engine is chosen on every call from the registered name, not from the settings.
    if (isServerAddress(dbq))
        return openServer(dbq, false);
    return openDatabaseFile(dbq);
}

const Dialect &dataSourceDialect()
{
    static const SqliteDialect file;
    static const PostgresDialect server;
    // Both dialects are built once; which one is returned follows the registration at each call.
    return isServerAddress(webdata().dbq) ? static_cast<const Dialect &>(server) : file;
}

std::unique_ptr<Connection> openOwnConnection()
{
    const QString &dbq = webdata().dbq;
    if (isServerAddress(dbq))
        return openServer(dbq, true);
    // Connection::open bypasses the keeping, unlike openDatabaseFile, so this connection closes
    // when let go.
    return Connection::open(databaseFileTarget(dbq));
}

} // namespace pelora::data
