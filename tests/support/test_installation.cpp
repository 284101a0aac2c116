/*
 * Builds each test's installation by copying a template installation into the object's own
 * temporary folder. The template is built on the first call and reused by every later object in
 * the program. The constructor points PELORA_HOME and XDG_CONFIG_HOME at the copy and clears the
 * data source registration. In a server run it also gets a fresh server database and saves the
 * server mode, connection settings and password into this profile. The destructor drops that
 * database, and connect() opens whichever archive the run uses.
 */
#include "support/test_installation.h"

#include "data/data_source.h"
#include "data/installation.h"
#include "data/settings.h"
#include "support/postgres_server.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <stdexcept>

namespace pelora::test {

namespace {

// The installation every test copies, made at the first use.
QString templateFolder()
{
    // Function statics live until the program exits, so the template is built once per test
    // program and its folder is removed only at exit.
    static QTemporaryDir dir;
    static bool made = false;
    // made is set only after createInstallation returns, so a call that leaves by an exception
    // builds the template again next time.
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

Engine currentEngine()
{
    // The variable is read once, on the first call, and the comparison ignores case. "server" and
    // "SERVER" both pick Server, while any other value, or no value, picks File.
    static const Engine engine =
        qgetenv("PELORA_TEST_ENGINE").toLower() == "server" ? Engine::Server : Engine::File;
    return engine;
}

void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        // The target path swaps the source prefix for the target. For example, from "/t/template"
        // with src "/t/template/database/pelora.mdb" gives to + "/database/pelora.mdb".
        const QString dst = to + src.mid(from.size());
        if (it.fileInfo().isDir()) {
            QDir().mkpath(dst);
        } else if (!QFile::copy(src, dst)) {
            throw std::runtime_error("cannot copy " + src.toStdString());
        }
        // Folders and files alike get their source permissions after being made or copied.
        QFile::setPermissions(dst, QFileInfo(src).permissions());
    }
}

TestInstallation::TestInstallation()
{
    const QString tpl = templateFolder();
    // The copy lives under dir_, so it goes away with this object.
    folder_ = dir_.path() + QStringLiteral("/home");
    copyTree(tpl, folder_);
    // Both variables are set before the registration is cleared and the settings below are saved,
    // so those steps see this copy's folders.
    qputenv("PELORA_HOME", folder_.toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir_.path() + QStringLiteral("/config")).toUtf8());
    data::clearDataSourceRegistration();
    if (currentEngine() == Engine::Server) {
        QString whyNot;
        server_ = freshArchiveDatabase(&whyNot);
        // Throwing here means the object is never built, so its destructor does not run. The
        // already built dir_ is still destroyed and removed.
        if (!server_)
            throw std::runtime_error("no database server for the tests: " + whyNot.toStdString());
        data::saveSetting(data::setting::DataType, QString::fromUtf16(data::ServerDataType));
        data::saveServerSettings(*server_);
        data::writeServerPassword(server_->password);
    }
}

TestInstallation::~TestInstallation()
{
    // The registration is cleared again so the next test does not start on this installation's
    // data source.
    data::clearDataSourceRegistration();
    if (server_) {
        // A destructor must not throw, so a failed drop is only reported on stderr and the run
        // goes on.
        try {
            dropPostgresDatabase(*server_);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "the test database %s was not dropped: %s\n", qPrintable(server_->database),
                         e.what());
        }
    }
}

QString TestInstallation::databaseFile() const
{
    return folder_ + QStringLiteral("/database/pelora.mdb");
}

std::unique_ptr<data::Connection> TestInstallation::connect() const
{
    // server_ holds a value only in server runs; a file run opens the database file under folder_.
    if (server_)
        return data::PostgresConnection::open(*server_);
    return data::openDatabaseFile(databaseFile());
}

TestProfile::TestProfile()
{
    // Only the settings folder is redirected here; PELORA_HOME keeps whatever value it had.
    qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
}

TestProfile::~TestProfile() = default;

} // namespace pelora::test
