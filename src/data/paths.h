#pragma once

#include <QString>

namespace pelora::data {

// The program folder: the folder of the running executable, or the folder the
// environment variable PELORA_HOME names (so that the run script, tests and
// benchmarks each use an installation of their own). Everything an
// installation has lives in it: database/pelora.mdb, database/backup/,
// report/, private/ (the database password), log/ (the log file), the
// background pictures and the help file.
QString programFolder();

QString databaseFolder();      // <program folder>/database
QString localDatabaseFile();   // <program folder>/database/pelora.mdb
QString defaultBackupFolder(); // <program folder>/database/backup
QString reportFolder();        // <program folder>/report
QString privateFolder();       // <program folder>/private
QString logFolder();           // <program folder>/log

// The file name of the database in every mode.
inline constexpr char16_t DatabaseFileName[] = u"pelora.mdb";

// The LAN database as the system names it. Drive letters do not exist on this
// platform: a path that begins with a drive letter ("Z:\pelora.mdb") is
// resolved through the setting Drives/<letter>, the folder where the host's
// shared database folder is mounted on this computer.
inline constexpr char16_t LanDatabasePath[] = u"Z:\\pelora.mdb";

bool hasDriveLetter(const QString &path);
// The folder a drive letter stands for on this computer; empty when the drive
// is not connected (no setting).
QString driveFolder(QChar letter);
// A path as the operating system knows it: a drive letter replaced by its
// folder, "\" turned into "/". A path on a drive that is not connected stays
// as it is (it names no file here).
QString resolvePath(const QString &path);

} // namespace pelora::data
