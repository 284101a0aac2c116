/*
 * Holds the window-free rules behind the system menu's database commands. The backup-folder checks
 * turn "/" into "\" first and then test plain substrings of the path. The data-source and server
 * commands work as pairs: a read function fills the dialog from the stored settings, and an apply
 * function writes the person's choice back and returns the message to show. checkServerEntry must
 * succeed before applyServerChoice, because its ServerTarget is the one that gets stored. None of
 * these functions shows a window; the caller displays each returned text.
 */
#include "shell/maintenance.h"

#include "data/data_source.h"
#include "data/maintenance.h"
#include "data/paths.h"
#include "data/registry.h"
#include "data/settings.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace pelora::shell {

namespace {

// The path with "/" written as "\", so that the rules read it as they read
// a path of the system's own form.
QString backslashed(const QString &path)
{
    // The copy is needed because QString::replace changes the string it is called on, and the
    // argument is const.
    QString p = path;
    return p.replace(u'/', u'\\');
}

} // namespace

bool isValidBackupPath(const QString &path)
{
    const QString p = backslashed(path);
    // The tests run in order and the first one that matches refuses the path. A path with no
    // backslash, such as "backup" or "C:", is refused here. So is "C:/x", but only because "/" was
    // converted above.
    if (p.isEmpty() || p.contains(QStringLiteral("::")) || !p.contains(u'\\'))
        return false;
    // "\\host" alone: a computer without a shared folder.
    if (p.contains(QStringLiteral("\\\\")) && p.indexOf(u'\\', 2) < 0)
        return false;
    // These are plain substring tests, so any folder whose name merely contains ".net" is refused
    // as well.
    return !p.contains(QStringLiteral(".net")) && !p.contains(QStringLiteral("NetHood"));
}

QString backupPlaceQuestion(const QString &path, bool lanMode)
{
    const QString p = backslashed(path);
    // In single-machine mode, both a UNC path and the Z: drive count as another computer. Z: is
    // matched with or without a following backslash.
    if (!lanMode) {
        if (p.contains(QStringLiteral("\\\\")) || p.contains(QStringLiteral("Z:")))
            return QStringLiteral("您的源数据库在本机，您确定将备份存放在网络中其它计算机上？");
        return {};
    }
    // In LAN mode, a folder counts as local unless it is a UNC path or starts from "Z:\" with its
    // backslash. A bare "Z:" therefore still gets the question.
    if (!p.contains(QStringLiteral("\\\\")) && !p.contains(QStringLiteral("Z:\\")))
        return QStringLiteral("您目前使用的数据库是网络中其它计算机上的，您确定将备份存放在您的计算机上？");
    return {};
}

std::optional<QString> defaultBackupFolderFor(const QString &dataType)
{
    // An empty DataType is treated as "Local".
    if (dataType.isEmpty() || dataType == u"Local")
        return QDir::toNativeSeparators(data::defaultBackupFolder());
    if (dataType == u"Remote")
        return QStringLiteral("Z:\\backup\\");
    return std::nullopt;
}

QString restoreFileFilter()
{
    // The text before "|" is the label shown in the dialog, and the text after it is the file
    // pattern. The backup suffix is appended to the pattern.
    return QStringLiteral("All Files (朔岚备份库)|??????????") + QString::fromUtf16(data::BackupSuffix);
}

bool isBackupFileChoice(const QString &path)
{
    return path.indexOf(QString::fromUtf16(data::BackupSuffix), 7) >= 0;
}

DataSourceSetup readDataSourceSetup()
{
    DataSourceSetup s;
    const data::DriveMapping mapping = data::readDriveMapping();
    // When the mapping holds a remote path, the host is cut from it. For example, "\\srv\database"
    // loses its leading two characters and its last nine ("\database"), which leaves "srv". min()
    // stops chop from asking for more characters than remain.
    if (mapping.remotePath) {
        // "\\" + host + "\database"
        s.host = mapping.remotePath->mid(2);
        s.host.chop(std::min<qsizetype>(9, s.host.size()));
    } else {
        s.host = data::getSetting(data::setting::RemotePath);
        // A host taken from the settings instead of the mapping marks the setup as not configured.
        // The caller then passes this flag on to applyDataSourceChoice.
        s.configured = false;
    }
    if (mapping.userName) {
        s.user = *mapping.userName;
    } else {
        s.user = data::getSetting(data::setting::UserName);
        s.configured = false;
    }
    return s;
}

DataSourceOutcome applyDataSourceChoice(DataSourceChoice choice, const QString &host, const QString &user,
                                        bool configured)
{
    DataSourceOutcome o;
    // A setup that is not configured cannot be declared "correct", so the choice is forced to
    // Reconfigure. LocalOnly is never overridden.
    o.choice = (!configured && choice != DataSourceChoice::LocalOnly) ? DataSourceChoice::Reconfigure : choice;
    const QString restart = QStringLiteral("改变数据库后必须退出后重新启动《朔岚人事工资》。");
    QString text;
    switch (o.choice) {
    case DataSourceChoice::LocalOnly:
        data::saveSetting(data::setting::DataType, QStringLiteral("Local"));
        // LocalOnly returns early with only the restart notice; it does not get the
        // Windows-restart advice appended at the end.
        o.message = restart;
        return o;
    case DataSourceChoice::Correct:
        data::saveSetting(data::setting::DataType, QStringLiteral("Remote"));
        text = restart + u'\n'
            + QStringLiteral("如果您的配置正确，可能网络连接有问题，检查网络连线后，重新启动  Windows 才能生效。");
        break;
    case DataSourceChoice::Reconfigure:
        // An empty host or user stops the reconfiguration before anything is written, so none of
        // the settings change.
        if (host.isEmpty() || user.isEmpty()) {
            o.refused = true;
            o.message = QStringLiteral("远程计算机名和用户名不能为空。");
            return o;
        }
        // The settings are saved first, then the drive mapping is written from the same host and
        // user, and last the LAN database is registered as the data source.
        data::saveSetting(data::setting::DataType, QStringLiteral("Remote"));
        data::saveSetting(data::setting::RemotePath, host);
        data::saveSetting(data::setting::UserName, user);
        data::writeDriveMapping(host, user);
        data::registerDataSource(QString::fromUtf16(data::LanDatabasePath),
                                 QString::fromUtf16(data::RemoteDescription));
        text = QStringLiteral("远程数据库已经配置完成，您必须重新启动  Windows  才能生效。");
        break;
    }
    // Both Correct and Reconfigure reach this point, and both get the fast-restart advice after a
    // blank line.
    o.message = text + QStringLiteral("\n\n")
        + QStringLiteral("快速重新启动 Windows 方法：开始→关机→注销XX用户→确定，待出现登录对话窗口时，还用原来的用户名进入 "
                         "Wimdows，速度可以提高很多。 ");
    return o;
}

ServerSetup readServerSetup()
{
    const data::ServerTarget t = data::serverTargetFromSettings();
    ServerSetup s;
    s.host = t.host;
    // The port is turned into text for the dialog's line edit; checkServerEntry parses it back.
    s.port = QString::number(t.port);
    s.database = t.database;
    s.user = t.user;
    s.passwordStored = QFileInfo::exists(data::serverPasswordFile());
    return s;
}

ServerEntryCheck checkServerEntry(const ServerEntry &e)
{
    ServerEntryCheck check;
    // Each refusal returns a copy of check whose target stays empty. The caller treats an empty
    // target as a refusal and uses field to move the focus.
    const auto refuse = [&](ServerField field, const QString &why) {
        check.field = field;
        check.problem = why;
        return check;
    };
    const QString empty = QStringLiteral("数据库服务器、数据库名和用户名不能为空。");
    // Fields are checked in the order host, database, user, port, and only the first failure is
    // reported. The three text fields share one message.
    if (e.host.trimmed().isEmpty())
        return refuse(ServerField::Host, empty);
    if (e.database.trimmed().isEmpty())
        return refuse(ServerField::Database, empty);
    if (e.user.trimmed().isEmpty())
        return refuse(ServerField::User, empty);
    bool ok = false;
    // The text is trimmed before it is parsed, so " 5432 " passes. Text like "54a", "0" or "65536"
    // is refused.
    const int port = e.port.trimmed().toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        return refuse(ServerField::Port, QStringLiteral("端口应为 1 到 65535 之间的整数。"));
    data::ServerTarget t;
    t.host = e.host.trimmed();
    t.port = port;
    t.database = e.database.trimmed();
    t.user = e.user.trimmed();
    // A typed password is used as UTF-8 bytes. Otherwise the stored password file is read if it
    // exists. If neither applies, the password keeps ServerTarget's default.
    if (!e.password.isEmpty()) {
        t.password = e.password.toUtf8();
    } else if (QFileInfo::exists(data::serverPasswordFile())) {
        try {
            t.password = data::readServerPassword();
        } catch (const data::DbError &err) {
            // A stored password that cannot be read is reported against the Host field.
            return refuse(ServerField::Host, err.description());
        }
    }
    check.target = t;
    return check;
}

QString applyServerChoice(const data::ServerTarget &t, bool passwordTyped)
{
    // The key file is written when a password was typed, or when no file exists yet. In that
    // second case the target's password is written even if it was never set.
    if (passwordTyped || !QFileInfo::exists(data::serverPasswordFile()))
        data::writeServerPassword(t.password);
    // Settings are saved before DataType switches to server mode, and the registration uses the
    // same describe() text that the returned message shows.
    data::saveServerSettings(t);
    data::saveSetting(data::setting::DataType, QString::fromUtf16(data::ServerDataType));
    data::registerDataSource(t.describe(), QString::fromUtf16(data::RemoteDescription));
    return QStringLiteral("改变数据库后必须退出后重新启动《朔岚人事工资》。") + u'\n'
        + QStringLiteral("本工作站已改用数据库服务器 %1 上的数据。").arg(t.describe());
}

} // namespace pelora::shell
