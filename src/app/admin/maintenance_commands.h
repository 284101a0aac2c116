#pragma once

#include <QStringList>
#include <QTextStream>

namespace pelora::admin {

// Exit codes of the maintenance commands, for an administrator's scripts.
enum ExitCode : int {
    ExitOk = 0,
    ExitFailed = 1,  // the step did not happen (the database is as it was)
    ExitUsage = 2,   // wrong arguments
    ExitRefused = 3, // the input was refused: a damaged or foreign backup, a workbook without the needed columns
};

// pelora-admin backup [--to FOLDER]: a backup of the database of the current
// mode, named by date and hour, into the backup folder (Data/BackupAddress or
// database/backup) or the folder given.
int backupCommand(const QStringList &args, QTextStream &out, QTextStream &err);
// pelora-admin restore FILE: the backup, once it opens with the database
// password and passes the checks, becomes the database.
int restoreCommand(const QStringList &args, QTextStream &out, QTextStream &err);
// pelora-admin compact: the database rebuilt in place.
int compactCommand(const QStringList &args, QTextStream &out, QTextStream &err);
// pelora-admin import FILE.xls: a staff list imported with the automatic
// mapping by header names.
int importCommand(const QStringList &args, QTextStream &out, QTextStream &err);
// pelora-admin check: the installation is whole, the database opens, its
// pages and references are whole, it has users.
int checkCommand(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace pelora::admin
