/*
 * Builds each folder of an installation from one program folder, and turns paths with a drive
 * letter into folders named by the Drives setting. The program folder comes from PELORA_HOME
 * first, then the application object, then the executable's link in /proc.
 */
#include "data/paths.h"

#include "data/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace pelora::data {

QString programFolder()
{
    const QString home = qEnvironmentVariable("PELORA_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(QDir(home).absolutePath());
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // No application object (a plain library user): the executable's folder.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

QString databaseFolder()
{
    return programFolder() + QStringLiteral("/database");
}

QString localDatabaseFile()
{
    return databaseFolder() + u'/' + QString::fromUtf16(DatabaseFileName);
}

QString defaultBackupFolder()
{
    return databaseFolder() + QStringLiteral("/backup");
}

QString reportFolder()
{
    return programFolder() + QStringLiteral("/report");
}

QString privateFolder()
{
    return programFolder() + QStringLiteral("/private");
}

QString logFolder()
{
    return programFolder() + QStringLiteral("/log");
}

bool hasDriveLetter(const QString &path)
{
    // Only an ASCII letter before a colon counts: "Z:\x" matches, "é:" or "Z" alone does not.
    return path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 128;
}

QString driveFolder(QChar letter)
{
    // The setting key is the upper-case letter, so "z:" and "Z:" both read Drives/Z.
    return getSetting(QStringLiteral("Drives"), QString(letter.toUpper()));
}

QString resolvePath(const QString &path)
{
    if (!hasDriveLetter(path))
        return QDir::fromNativeSeparators(path).replace(u'\\', u'/');
    const QString folder = driveFolder(path[0]);
    if (folder.isEmpty())
        return path;
    QString rest = path.mid(2);
    rest.replace(u'\\', u'/');
    // Leading slashes go so that "Z:\pelora.mdb" with folder "/mnt/z" gives "/mnt/z/pelora.mdb".
    while (rest.startsWith(u'/'))
        rest.remove(0, 1);
    return QDir::cleanPath(folder + u'/' + rest);
}

} // namespace pelora::data
