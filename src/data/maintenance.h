#pragma once

#include "data/connection.h"
#include "data/failure.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace pelora::data {

// The work on the database file as a whole: backup, restore, compaction, the
// emptying of the archive and the check of a database. None of them ever
// leaves the data unencrypted on the disk or a database half-replaced:
//
// - a backup is a snapshot taken through the engine while others may go on
//   working (the engine's online backup), encrypted with the database
//   password, written under a hidden part name beside the backup and renamed
//   into place when whole;
// - a restore opens the backup with the database password, checks its pages
//   and its references, and then copies it into the database in one
//   transaction of the engine: until the copy is committed the database is as
//   it was, and every connection, of this program or of another workstation,
//   reads the restored data afterwards (the file stays the same file);
// - compaction rebuilds the database in place in one transaction of the
//   engine, with its work copy in memory: no copy without the password ever
//   reaches the disk.

// "yyyyMMddhh" + "pelora.mbk": backups of the same hour share one name.
inline constexpr char16_t BackupSuffix[] = u"pelora.mbk";
QString backupFileName(const QDateTime &at);

// The backup folder as the system names it: the setting Data/BackupAddress,
// or the database folder's "backup" folder when it is empty (in both modes).
QString backupFolder();
// The file a backup of that name in that folder is written to, as the
// operating system knows it (one separator between folder and name; a drive
// letter resolved).
QString backupPathIn(const QString &folder, const QString &fileName);

// Why a maintenance step did not happen, in the clerk's words.
class MaintenanceError : public Failure {
public:
    enum class Kind {
        FolderMissing,  // the backup folder does not exist
        DatabaseMissing, // the database file does not exist
        BackupUnusable, // the chosen backup does not open or is damaged
        ForeignKeyNeeded, // the backup does not open with this installation's
                          // key (made by another installation)
        WriteFailed,    // a file could not be written
    };
    MaintenanceError(Kind kind, QString description)
        : Failure(std::move(description)), kind_(kind)
    {
    }
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// How far a long step is: pages done of pages in all.
using MaintenanceProgress = std::function<void(qint64 done, qint64 total)>;

// The result of looking at a database: empty problems means whole.
struct DatabaseCheck {
    QStringList problems; // in the clerk's words
    bool ok() const { return problems.isEmpty(); }
};

// Checks the pages (integrity check), the references between the tables
// (every dependent row has its employee, department, ...) and that the
// database is an archive of this system (its tables and at least one user).
// On a server, which looks after its pages itself, every table of the archive
// must be there and every reference the schema declares is looked up.
DatabaseCheck checkDatabase(Connection &c);

// A backup is written under a hidden part name (".…pelora.mbk.part") and
// holds a lock on it while it writes. A backup removes the part files in its
// folder that a backup interrupted earlier left (of any hour), never one a
// running backup holds; a backup of the same hour that is still running is
// refused (WriteFailed).
//
// Writes a backup of the database file (named as the system names it: the
// local path or Z:\pelora.mdb) as `backupFile`, replacing an older file of
// that name only when the new one is whole. A server database (its address,
// postgresql://…) is copied table by table from one snapshot into a new
// database file encrypted with the installation's database password
// (private/pelora.key, made when there is none), which the restore of a file
// installation reads like any backup. Throws MaintenanceError
// (FolderMissing when the backup's folder does not exist, WriteFailed) or
// DbError. Returns the number of bytes written.
qint64 backupDatabase(const QString &databaseFile, const QString &backupFile,
                      const MaintenanceProgress &progress = {});

// Puts the content of a backup into the database file. The backup must open
// with the database's password and pass checkDatabase; otherwise
// MaintenanceError(BackupUnusable) is thrown and the database is untouched.
// A backup of another installation (another computer) opens with that
// installation's key file (its private/pelora.key) given as `keyFile`: it is
// checked with that key and stored under this installation's password. A
// backup that does not open with this installation's key while no key file is
// given is MaintenanceError(ForeignKeyNeeded); one that does not open with the
// key file either is BackupUnusable. A directory, pipe or device, and the
// database file itself (by any name), are refused before anything is read.
// A server database is not replaced from a workstation
// (MaintenanceError(DatabaseMissing)).
// The connections the program keeps are let go, so the next operation reads
// the restored data. Throws DbError when the database cannot be written (for
// instance while another workstation holds it).
void restoreDatabase(const QString &backupFile, const QString &databaseFile,
                     const MaintenanceProgress &progress = {}, const QString &keyFile = {});

// Compacts the database file in place (MaintenanceError(DatabaseMissing)
// when there is none, or for a server database, which its server looks after;
// DbError for the engine's failures). The password
// stays as it was. Returns the file's size before and after.
struct CompactionResult {
    qint64 bytesBefore = 0;
    qint64 bytesAfter = 0;
};
CompactionResult compactDatabase(const QString &databaseFile);

// Empties the employee archive: every row of 基本表 and, through the
// references, every row that belongs to an employee. Departments, users,
// code tables and settings stay. One transaction; the number of employees
// removed.
qint64 emptyArchive(Connection &c);

} // namespace pelora::data
