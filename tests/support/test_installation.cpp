#include "support/test_installation.h"

#include "data/data_source.h"
#include "data/installation.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace pelora::test {

namespace {

// The installation every test copies, made at the first use.
QString templateFolder()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        const QString folder = dir.path() + QStringLiteral("/template");
        data::InstallationOptions o;
        o.folder = folder;
        o.adminPassword = QString::fromLatin1(TestInstallation::AdminPassword);
        o.companyName = QStringLiteral("测试公司");
        data::createInstallation(o);
        made = true;
    }
    return dir.path() + QStringLiteral("/template");
}

} // namespace

void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + src.mid(from.size());
        if (it.fileInfo().isDir()) {
            QDir().mkpath(dst);
        } else if (!QFile::copy(src, dst)) {
            throw std::runtime_error("cannot copy " + src.toStdString());
        }
        QFile::setPermissions(dst, QFileInfo(src).permissions());
    }
}

TestInstallation::TestInstallation()
{
    const QString tpl = templateFolder();
    folder_ = dir_.path() + QStringLiteral("/home");
    copyTree(tpl, folder_);
    qputenv("PELORA_HOME", folder_.toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir_.path() + QStringLiteral("/config")).toUtf8());
    data::clearDataSourceRegistration();
}

TestInstallation::~TestInstallation()
{
    data::clearDataSourceRegistration();
}

QString TestInstallation::databaseFile() const
{
    return folder_ + QStringLiteral("/database/pelora.mdb");
}

std::unique_ptr<data::Connection> TestInstallation::connect() const
{
    return data::openDatabaseFile(databaseFile());
}

TestProfile::TestProfile()
{
    qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
}

TestProfile::~TestProfile() = default;

} // namespace pelora::test
