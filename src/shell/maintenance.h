#pragma once

#include "data/pg_connection.h"

#include <QString>

#include <optional>

namespace pelora::shell {

// The rules of the system menu's database commands apart from their windows:
// the backup folder's path rules, the restore's choice of file and the
// data-source configuration. The work on the file itself is in
// data/maintenance.h.

// --- the backup folder (dlgDirector) -------------------------------------------

// A path is refused when it is empty, contains "::", has no folder separator,
// names a computer without a shared folder ("\\host"), or points into the
// network neighbourhood (".net", "NetHood"). "/" counts as a separator like
// "\" (folders of this computer are written with "/").
bool isValidBackupPath(const QString &path);

// The question to ask before a backup folder on the other side of the network
// is kept: in single-machine mode a folder on another computer, in LAN mode
// a folder on this one. Empty when none is needed.
QString backupPlaceQuestion(const QString &path, bool lanMode);

// What "默认文件夹" puts into the box for a DataType: the database folder's
// backup folder for "Local" or none, "Z:\backup\" for "Remote", nothing for
// any other value.
std::optional<QString> defaultBackupFolderFor(const QString &dataType);

// --- restore --------------------------------------------------------------------

// The restore's file dialog filter.
QString restoreFileFilter();
// A chosen file is a backup when "pelora.mbk" stands in its path at or after
// the eighth character.
bool isBackupFileChoice(const QString &path);

// --- data-source configuration (dlgdataErr) -------------------------------------

// What the dialog shows when it opens: the host and user of the mapping of
// Z:, or of the settings when the mapping lacks them (then the configuration
// counts as not made).
struct DataSourceSetup {
    QString host;
    QString user;
    bool configured = true;
};
DataSourceSetup readDataSourceSetup();

enum class DataSourceChoice {
    Correct,     // "配置正确。检查网络连接后重启 Windows 系统。"
    Reconfigure, // "配置不正确，我要重新配置以上二个数据。"
    LocalOnly,   // "根本没有远程数据，我用的是本机数据。"
};

struct DataSourceOutcome {
    // The option the dialog ends up with (a configuration not made turns
    // "correct" into "reconfigure").
    DataSourceChoice choice = DataSourceChoice::Correct;
    // Empty host or user with the reconfiguration: told, the dialog stays.
    bool refused = false;
    QString message; // the whole text shown before the program ends
};

// "确定" of the data-source dialog: stores DataType (and RemotePath,
// UserName, the mapping of Z: and the registration of webdata for a new
// configuration) and gives the message to show before the program ends.
DataSourceOutcome applyDataSourceChoice(DataSourceChoice choice, const QString &host, const QString &user,
                                        bool configured);

// --- the server mode (the fourth option of dlgdataErr) -----------------------------

// What the server fields show when the dialog opens: the server of the
// settings (port 5432 when none is stored) and whether a password is stored.
// The password itself is never shown.
struct ServerSetup {
    QString host;
    QString port;
    QString database;
    QString user;
    bool passwordStored = false;
};
ServerSetup readServerSetup();

// What the person typed into the server fields.
struct ServerEntry {
    QString host;
    QString port;
    QString database;
    QString user;
    QString password; // empty: keep the stored one (or none)
};
enum class ServerField { Host, Port, Database, User };
struct ServerEntryCheck {
    // The server to use, with the typed password or else the stored one.
    std::optional<data::ServerTarget> target;
    QString problem;                      // why not, in the clerk's words
    ServerField field = ServerField::Host; // the field to correct
};
ServerEntryCheck checkServerEntry(const ServerEntry &entry);

// Stores DataType "Server", the server in the settings and, when one was
// typed or none is stored yet, its password in private/server.key; registers
// "webdata" for the server. Gives the message to show before the program ends.
QString applyServerChoice(const data::ServerTarget &target, bool passwordTyped);

} // namespace pelora::shell
