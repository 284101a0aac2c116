#include "data/data_source.h"

#include "data/atomic_file.h"
#include "data/paths.h"
#include "data/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelora::data {

namespace {
std::optional<DataSourceRecord> g_webdata;
} // namespace

DataMode currentMode()
{
    const QString t = getSetting(setting::DataType);
    return t.isEmpty() || t == u"Local" ? DataMode::Local : DataMode::Lan;
}

QString databaseFileOfMode(DataMode mode)
{
    return mode == DataMode::Local ? QDir::toNativeSeparators(localDatabaseFile())
                                   : QString::fromUtf16(LanDatabasePath);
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
    if (databaseFile.trimmed().isEmpty())
        return {DriverError{1, QStringLiteral("数据源 webdata 没有指定数据库文件。")}};
    DataSourceRecord r;
    r.dbq = databaseFile;
    r.description = description;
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

QString passwordFileFor(const QString &databaseFile)
{
    if (hasDriveLetter(databaseFile))
        return privateFolder() + QStringLiteral("/lan.key");
    // A database in the database folder of an installation: that
    // installation's password.
    const QFileInfo info(QDir::fromNativeSeparators(databaseFile));
    const QDir folder = info.absoluteDir();
    if (folder.dirName() == u"database")
        return QDir::cleanPath(folder.absolutePath() + QStringLiteral("/../private/pelora.key"));
    return privateFolder() + QStringLiteral("/pelora.key");
}

QByteArray generateDatabasePassword()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot be initialised");
    unsigned char key[32];
    randombytes_buf(key, sizeof key);
    const QByteArray hex = QByteArray(reinterpret_cast<const char *>(key), sizeof key).toHex().toUpper();
    sodium_memzero(key, sizeof key);
    return "x'" + hex + "'";
}

void writePasswordFile(const QString &file, const QByteArray &password)
{
    const QString dir = QFileInfo(file).absolutePath();
    QDir().mkpath(dir);
    ::chmod(QFile::encodeName(dir).constData(), 0700);
    // Owner-only from the moment the file exists, and whole or not at all.
    const QString failure = writeFileAtomically(file, password + '\n', true);
    if (!failure.isEmpty())
        throw DbError(DbCondition::IO, QStringLiteral("不能写入数据库密码文件“%1”：%2").arg(file, failure));
}

QByteArray readDatabasePassword(const QString &databaseFile)
{
    const QString file = passwordFileFor(databaseFile);
    QFile f(file);
    errno = 0;
    if (!f.open(QIODevice::ReadOnly)) {
        const int err = errno;
        throw DbError(DbCondition::NotADatabase,
                      QStringLiteral("缺少数据库“%1”的密码：不能读取密码文件“%2”（%3）。")
                          .arg(databaseFile, file, fileErrorText(f, err)));
    }
    QByteArray pw = f.readAll();
    while (pw.endsWith('\n') || pw.endsWith('\r'))
        pw.chop(1);
    if (pw.isEmpty()) {
        throw DbError(DbCondition::NotADatabase,
                      QStringLiteral("缺少数据库“%1”的密码：密码文件“%2”是空的。").arg(databaseFile, file));
    }
    return pw;
}

std::unique_ptr<Connection> openDatabaseFile(const QString &databaseFile)
{
    if (hasDriveLetter(databaseFile) && driveFolder(databaseFile[0]).isEmpty()) {
        throw DbError(DbCondition::CantOpen,
                      QStringLiteral("无法打开数据库文件“%1”：网络驱动器 %2: 没有连接"
                                     "（设置 Drives/%2 没有指明主机共享数据库文件夹在本机的挂载位置）。")
                          .arg(databaseFile, databaseFile.left(1).toUpper()));
    }
    ConnectionTarget t;
    t.file = resolvePath(databaseFile);
    if (!QFileInfo::exists(t.file)) {
        throw DbError(DbCondition::CantOpen,
                      QStringLiteral("找不到数据库文件“%1”。").arg(QDir::toNativeSeparators(t.file)));
    }
    t.password = readDatabasePassword(databaseFile);
    return Connection::openKept(t);
}

std::unique_ptr<Connection> openConnection()
{
    if (!g_webdata)
        registerDataSourceForCurrentMode();
    return openDatabaseFile(g_webdata->dbq);
}

} // namespace pelora::data
