/*
 * Sets up an installation folder: its subfolders, the database, the background pictures, the help
 * file, and finally a completion mark. The database is built under a separate name and moved into
 * place only when whole. installationExists() looks only at the mark, so a run that is cut off
 * before the mark counts as no installation. A rerun then keeps a usable database and reuses the
 * saved password. createServerArchive instead fills an empty PostgreSQL database with the same
 * schema and starting content. Errors from these steps are reported as InstallationError.
 */
#include "data/installation.h"

#include "data/atomic_file.h"
#include "data/connection.h"
#include "data/data_source.h"
#include "data/password_hash.h"
#include "data/paths.h"
#include "data/pg_connection.h"
#include "data/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pelora::data {

QStringList backgroundPictureNames()
{
    return {QStringLiteral("蓝天白云.jpg"), QStringLiteral("星光灿烂.jpg"), QStringLiteral("我的办公桌.jpg")};
}

namespace {

QString completeMark(const QString &folder)
{
    return folder + QStringLiteral("/private/installed");
}

QString databaseFileIn(const QString &folder)
{
    return folder + QStringLiteral("/database/") + QString::fromUtf16(DatabaseFileName);
}

QString keyFileIn(const QString &folder)
{
    return folder + QStringLiteral("/private/pelora.key");
}

} // namespace

bool installationExists(const QString &folder)
{
    return QFileInfo::exists(completeMark(QDir(folder).absolutePath()));
}

DatabaseState databaseState(const QString &folder)
{
    const QString file = databaseFileIn(QDir(folder).absolutePath());
    const QFileInfo info(file);
    // A file of zero bytes counts as Empty without being opened. An opened file with no schema
    // objects is also Empty. A file lacking the 用户管理 table, or with that table empty, is Unusable,
    // and so is any DbError raised while reading the password or querying.
    if (!info.exists())
        return DatabaseState::Missing;
    if (info.isFile() && info.size() == 0)
        return DatabaseState::Empty;
    try {
        auto c = Connection::open({file, readDatabasePassword(file), false});
        if (c->scalar(Query("SELECT count(*) FROM sqlite_master")).toInteger() == 0)
            return DatabaseState::Empty;
        if (!c->tableExists(QStringLiteral("用户管理")))
            return DatabaseState::Unusable;
        return c->scalar(Query("SELECT count(*) FROM 用户管理")).toInteger() > 0 ? DatabaseState::Usable
                                                                               : DatabaseState::Unusable;
    } catch (const DbError &) {
        // Unreadable with this installation's password: not ours to touch.
        return DatabaseState::Unusable;
    }
}

QString builtHelpFile()
{
    // Without an application object, the program's folder is found by resolving /proc/self/exe and
    // dropping its last path segment. Returns an empty string when no help file sits there.
    const QString dir = QCoreApplication::instance()
                            ? QCoreApplication::applicationDirPath()
                            : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
    const QString f = dir + u'/' + QString::fromUtf16(HelpFileName);
    return QFileInfo::exists(f) ? f : QString();
}

namespace {

void makeFolder(const QString &path)
{
    // mkpath also succeeds for a folder that already exists, so writability is checked separately.
    if (!QDir().mkpath(path))
        throw InstallationError(QStringLiteral("不能建立文件夹“%1”：没有写入权限或路径无效。")
                                    .arg(QDir::toNativeSeparators(path)));
    const QFileInfo info(path);
    if (!info.isWritable())
        throw InstallationError(QStringLiteral("文件夹“%1”是只读的，不能在其中建立安装。")
                                    .arg(QDir::toNativeSeparators(path)));
}

} // namespace

namespace {

// The database password of the installation: the one in its password file
// when that holds one (an interrupted installation wrote it; an empty database
// left beside it was made with it), a new one otherwise.
QByteArray installationPassword(const QString &folder)
{
    const QString dbFile = databaseFileIn(folder);
    try {
        const QByteArray existing = readDatabasePassword(dbFile);
        // A saved password is reused only if its length equals that of a newly generated one.
        // Anything else, or a DbError, leads to a new password.
        if (existing.size() == generateDatabasePassword().size())
            return existing;
    } catch (const DbError &) {
        // No password file yet, or an unreadable one: a new password follows.
    }
    const QByteArray password = generateDatabasePassword();
    try {
        writePasswordFile(keyFileIn(folder), password);
    } catch (const DbError &e) {
        throw InstallationError(e.description());
    }
    return password;
}

// Builds the database beside its place and moves it there when it is whole.
void buildDatabase(const QString &folder, const QByteArray &password, const InstallationOptions &o,
                   const QString &adminHash)
{
    const QString dbFile = databaseFileIn(folder);
    const QString building = partFileFor(dbFile);
    const auto removeBuilding = [&] {
        QFile::remove(building);
        QFile::remove(building + QStringLiteral("-journal"));
    };
    // Clears what an earlier interrupted build left behind, including its journal.
    removeBuilding();
    try {
        // The schema and the starting content are committed in one transaction. The connection is
        // destroyed at the end of this block, before the file is moved.
        auto c = Connection::open({building, password, true});
        Transaction tx(*c);
        createSchema(*c);
        insertInitialContent(*c, o.companyName, adminHash);
        tx.commit();
    } catch (const DbError &e) {
        removeBuilding();
        throw InstallationError(QStringLiteral("不能建立数据库“%1”：%2")
                                    .arg(QDir::toNativeSeparators(dbFile), e.description()));
    }
    // A journal left beside an empty database would be rolled into the new one.
    QFile::remove(dbFile + QStringLiteral("-journal"));
    const QString failure = moveIntoPlace(building, dbFile);
    if (!failure.isEmpty()) {
        removeBuilding();
        throw InstallationError(QStringLiteral("不能建立数据库“%1”：%2")
                                    .arg(QDir::toNativeSeparators(dbFile), failure));
    }
}

void copyHelpFile(const QString &folder)
{
    const QString help = folder + u'/' + QString::fromUtf16(HelpFileName);
    const QString built = builtHelpFile();
    // Nothing is copied when no help file was built, when the folder already has one, or when the
    // folder is the program's own folder.
    if (built.isEmpty() || QFileInfo::exists(help) || QFileInfo(built).absoluteFilePath() == help)
        return;
    QFile source(built);
    if (!source.open(QIODevice::ReadOnly))
        throw InstallationError(QStringLiteral("不能读取帮助文件“%1”。").arg(QDir::toNativeSeparators(built)));
    const QString failure = writeFileAtomically(help, source.readAll(), false);
    if (!failure.isEmpty())
        throw InstallationError(
            QStringLiteral("不能写入帮助文件“%1”：%2").arg(QDir::toNativeSeparators(help), failure));
}

} // namespace

// Creates the same folders, pictures and help file as createInstallation, but no database and no
// completion mark.
void prepareWorkstationFolder(const QString &folderName)
{
    const QString folder = QDir(folderName).absolutePath();
    makeFolder(folder);
    makeFolder(folder + QStringLiteral("/database"));
    makeFolder(folder + QStringLiteral("/database/backup"));
    makeFolder(folder + QStringLiteral("/report"));
    writeBackgroundPictures(folder);
    copyHelpFile(folder);
}

void createServerArchive(const ServerTarget &target, const InstallationOptions &o)
{
    auto c = PostgresConnection::open(target);
    const qint64 tables = c->scalar(Query("SELECT count(*) FROM information_schema.tables "
                                          "WHERE table_schema = current_schema()"))
                              .toInteger();
    // Only a database with no tables in the current schema is filled; otherwise the table count is
    // reported and nothing is changed.
    if (tables > 0)
        throw InstallationError(QStringLiteral("数据库服务器上的数据库“%1”中已有 %2 个数据表，不会改动它；"
                                               "请为本系统建立一个新的空数据库。")
                                    .arg(target.describe(), QString::number(tables)));
    // The slow hash comes before the transaction.
    const QString adminHash = hashPassword(o.adminPassword);
    Transaction tx(*c);
    createSchema(*c);
    insertInitialContent(*c, o.companyName, adminHash);
    tx.commit();
}

void createInstallation(const InstallationOptions &o)
{
    const QString folder = QDir(o.folder).absolutePath();
    const QString dbFile = databaseFileIn(folder);
    // An installation is refused only when the completion mark exists.
    if (installationExists(folder))
        throw InstallationError(
            QStringLiteral("“%1”已有数据库文件，不会覆盖它。").arg(QDir::toNativeSeparators(dbFile)));

    makeFolder(folder);
    makeFolder(folder + QStringLiteral("/database"));
    makeFolder(folder + QStringLiteral("/database/backup"));
    makeFolder(folder + QStringLiteral("/report"));

    switch (databaseState(folder)) {
    // A usable database here was left by an earlier run that stopped after moving it into place,
    // so it is kept as it is.
    case DatabaseState::Usable:
        break;
    case DatabaseState::Unusable:
        throw InstallationError(QStringLiteral("“%1”已有数据库文件，但不能用本安装的数据库密码读取，或其中没有用户；"
                                               "不会改动它。")
                                    .arg(QDir::toNativeSeparators(dbFile)));
    case DatabaseState::Missing:
    case DatabaseState::Empty: {
        // The slow hash comes before anything is written.
        const QString adminHash = hashPassword(o.adminPassword);
        buildDatabase(folder, installationPassword(folder), o, adminHash);
        break;
    }
    }

    writeBackgroundPictures(folder);
    copyHelpFile(folder);

    // The mark is written last, so a failure in any earlier step leaves installationExists() false
    // and allows a rerun.
    const QString failure = writeFileAtomically(completeMark(folder), QByteArrayLiteral("1\n"), true);
    if (!failure.isEmpty())
        throw InstallationError(QStringLiteral("不能写入安装标记“%1”：%2")
                                    .arg(QDir::toNativeSeparators(completeMark(folder)), failure));
}

} // namespace pelora::data
