#include "data/installation.h"

#include "data/connection.h"
#include "data/data_source.h"
#include "data/password_hash.h"
#include "data/paths.h"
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

bool installationExists(const QString &folder)
{
    return QFileInfo::exists(folder + QStringLiteral("/database/") + QString::fromUtf16(DatabaseFileName));
}

QString builtHelpFile()
{
    const QString dir = QCoreApplication::instance()
                            ? QCoreApplication::applicationDirPath()
                            : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
    const QString f = dir + u'/' + QString::fromUtf16(HelpFileName);
    return QFileInfo::exists(f) ? f : QString();
}

namespace {

void makeFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        throw InstallationError(QStringLiteral("不能建立文件夹“%1”：没有写入权限或路径无效。")
                                    .arg(QDir::toNativeSeparators(path)));
    const QFileInfo info(path);
    if (!info.isWritable())
        throw InstallationError(QStringLiteral("文件夹“%1”是只读的，不能在其中建立安装。")
                                    .arg(QDir::toNativeSeparators(path)));
}

} // namespace

void createInstallation(const InstallationOptions &o)
{
    const QString folder = QDir(o.folder).absolutePath();
    const QString dbFile = folder + QStringLiteral("/database/") + QString::fromUtf16(DatabaseFileName);
    if (QFileInfo::exists(dbFile))
        throw InstallationError(
            QStringLiteral("“%1”已有数据库文件，不会覆盖它。").arg(QDir::toNativeSeparators(dbFile)));

    makeFolder(folder);
    makeFolder(folder + QStringLiteral("/database"));
    makeFolder(folder + QStringLiteral("/database/backup"));
    makeFolder(folder + QStringLiteral("/report"));

    // The password file goes where the program will look for it: the private
    // folder of this installation.
    const QString keyFile = folder + QStringLiteral("/private/pelora.key");
    const QByteArray password = generateDatabasePassword();
    try {
        writePasswordFile(keyFile, password);
    } catch (const DbError &e) {
        throw InstallationError(e.description());
    }

    try {
        ConnectionTarget t{dbFile, password, true};
        auto c = Connection::open(t);
        Transaction tx(*c);
        createSchema(*c);
        insertInitialContent(*c, o.companyName, hashPassword(o.adminPassword));
        tx.commit();
    } catch (const DbError &e) {
        QFile::remove(dbFile);
        QFile::remove(dbFile + QStringLiteral("-journal"));
        throw InstallationError(QStringLiteral("不能建立数据库“%1”：%2")
                                    .arg(QDir::toNativeSeparators(dbFile), e.description()));
    }

    writeBackgroundPictures(folder);

    const QString help = folder + u'/' + QString::fromUtf16(HelpFileName);
    const QString built = builtHelpFile();
    if (!built.isEmpty() && !QFileInfo::exists(help) && QFileInfo(built).absoluteFilePath() != help)
        QFile::copy(built, help);
}

} // namespace pelora::data
