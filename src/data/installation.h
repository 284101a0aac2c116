#pragma once

#include "data/failure.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace pelora::data {

struct ServerTarget;

// A failure while an installation is made or checked; the message is Chinese
// and names the file or folder and the cause.
class InstallationError : public Failure {
public:
    explicit InstallationError(const QString &message) : Failure(message) {}
    const QString &message() const { return description(); }
};

struct InstallationOptions {
    QString folder;        // the program folder to fill
    QString adminPassword; // the administrator's initial password (may be empty)
    QString companyName = QStringLiteral("本公司");
};

// The pictures delivered beside the program, in the order of the background
// menu, and the help file.
QStringList backgroundPictureNames(); // "蓝天白云.jpg", "星光灿烂.jpg", "我的办公桌.jpg"
inline constexpr char16_t HelpFileName[] = u"tarvichelp.chm";

// An installation is complete when its mark (private/installed) exists: the
// mark is written last, once the database, its password, the folders, the
// background pictures and the help file are all in place.
bool installationExists(const QString &folder);

// What the database file of a folder holds, as far as making the installation
// is concerned.
enum class DatabaseState {
    Missing,  // no file
    Empty,    // a file without tables (left by an interrupted installation)
    Usable,   // the tables and at least one user: a database to keep
    Unusable, // a file that cannot be read with the installation's password,
              // or tables without any user: left alone, never overwritten
};
DatabaseState databaseState(const QString &folder);

// Makes or finishes the installation in the folder: database/pelora.mdb
// (encrypted with a new random database password, kept in private/pelora.key
// readable only by its owner), database/backup/, report/, the background
// pictures, the help file, and the initial content of the database. The
// database is built beside its place and moved there when it is whole, so an
// interruption leaves either no database or a whole one. A usable database
// that is there already is kept as it is (the options' company name and
// password are then not used): only what is missing is added. A complete
// installation or an unusable database is refused (InstallationError).
void createInstallation(const InstallationOptions &options);

// The server mode's workstation: the folders of a program folder without a
// database of its own (database/backup/ for backups, report/), the background
// pictures and the help file; what is there is kept.
void prepareWorkstationFolder(const QString &folder);

// Makes the archive on a PostgreSQL server: the tables and the initial content
// (the options' company name and administrator password) in one transaction,
// only in a database without tables; one that has tables is refused
// (InstallationError) and left as it is, as is every failure to reach it
// (DbError).
void createServerArchive(const ServerTarget &target, const InstallationOptions &options);

// Writes the background pictures that are missing in the folder.
void writeBackgroundPictures(const QString &folder);

// The help file as built beside the executables; empty when there is none.
QString builtHelpFile();

} // namespace pelora::data
