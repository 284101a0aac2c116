/*
 * Runs the system menu's whole-database commands (backup, backup folder, restore, compact,
 * initialise and data-source setup) and registers them under their menu names. Backup and restore
 * run their copy inside a CopyProgress, which holds a busy cursor and a progress dialog that the
 * data layer's callback updates. Both catch MaintenanceError and DbError and tell the person what
 * failed. registerMaintenanceCommands also fills dataSourceErrorDialog, the slot that showLogin
 * calls after a failed opening. programEnd holds a replaceable way to end the program, and
 * endProgram runs it.
 */
#include "shell/ui/maintenance_windows.h"

#include "data/data_source.h"
#include "data/maintenance.h"
#include "data/paths.h"
#include "data/settings.h"
#include "shell/app_context.h"
#include "shell/commands.h"
#include "shell/db_step.h"
#include "shell/interaction.h"
#include "shell/maintenance.h"
#include "shell/ui/dlgDirector.h"
#include "shell/ui/dlgdataErr.h"
#include "shell/ui/login_windows.h"
#include "shell/ui/modal.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>

namespace pelora::shell {

namespace {

QString currentDatabaseFile()
{
    return data::databaseFileOfMode(data::currentMode());
}

// The hourglass and, once the copy of a backup or a restore takes long
// enough to be noticed, a progress dialog (the engine reports pages copied).
class CopyProgress {
public:
    // A maximum of 0 shows a busy bar until the first report sets a range. With a 400 ms minimum
    // duration, short copies never show the dialog. There is no cancel button. Auto close and auto
    // reset are off, so the dialog stays up until the object deletes it.
    explicit CopyProgress(const QString &label)
    {
        dialog_ = new QProgressDialog(label, QString(), 0, 0);
        dialog_->setObjectName(QStringLiteral("maintenanceProgress"));
        dialog_->setWindowTitle(QStringLiteral("请稍候"));
        dialog_->setCancelButton(nullptr);
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setMinimumDuration(400);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
    }
    // The dialog has no parent, so the destructor deletes it. The callback captures this, so it
    // may only be called while the object lives.
    ~CopyProgress() { delete dialog_; }
    CopyProgress(const CopyProgress &) = delete;
    CopyProgress &operator=(const CopyProgress &) = delete;

    data::MaintenanceProgress callback()
    {
        return [this](qint64 done, qint64 total) {
            if (!dialog_)
                return;
            // The callback sets the range first, then the value, so done never exceeds the
            // maximum.
            dialog_->setMaximum(static_cast<int>(total));
            dialog_->setValue(static_cast<int>(done));
            // Between two steps of the copy: the dialog paints, nothing else
            // the person does is taken.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
    }

private:
    // The busy cursor lasts as long as the object, which is the whole copy.
    BusyCursor busy_;
    QPointer<QProgressDialog> dialog_;
};

} // namespace

// The default closes every window and then leaves the event loop. If the slot is set to an empty
// function, endProgram does nothing.
std::function<void()> &programEnd()
{
    static std::function<void()> end = [] {
        QApplication::closeAllWindows();
        QApplication::quit();
    };
    return end;
}

void endProgram()
{
    if (programEnd())
        programEnd()();
}

// The file name comes from the current time and the target from the backup folder setting. The
// progress object lives only inside the try, so its cursor and dialog are gone before any message
// shows.
void backupDatabase()
{
    const QString name = data::backupFileName(QDateTime::currentDateTime());
    const QString folder = data::backupFolder();
    const QString target = data::backupPathIn(folder, name);
    try {
        CopyProgress progress(QStringLiteral("正在备份数据库……"));
        data::backupDatabase(currentDatabaseFile(), target, progress.callback());
    } catch (const data::MaintenanceError &e) {
        // A missing folder gets its own message, telling the person to log in as administrator and
        // set the location again; any other maintenance error shows its own description.
        if (e.kind() == data::MaintenanceError::Kind::FolderMissing) {
            say(QStringLiteral("备份文件的存放位置错误，本次备份失败。") + u'\n'
                    + QStringLiteral("请以系统管理员身份登录，重新设定备份文件位置。") + QStringLiteral("然后再作备份。"),
                QStringLiteral("路径出错"), Icon::Warning);
        } else {
            // Told rather than passed over: the person must know that no
            // backup was made.
            say(e.description(), QStringLiteral("数据备份"), Icon::Warning);
        }
        return;
    } catch (const data::DbError &e) {
        say(e.description(), QStringLiteral("数据备份"), Icon::Warning);
        return;
    }
    // On success the message names the file and the folder it was written to.
    say(QStringLiteral("备份文件（") + name + QStringLiteral("）") + u'\n' + QStringLiteral("已存放在 ") + folder
            + QStringLiteral(" 文件夹内。"),
        QStringLiteral("数据备份"), Icon::Warning);
}

void chooseBackupFolder()
{
    dlgDirector dialog;
    runModal(&dialog);
}

// Two confirmations guard the overwrite: one before a file is chosen and one that names the chosen
// file. A cancelled file dialog, or a choice that isBackupFileChoice rejects, ends silently.
void restoreDatabase()
{
    if (!askOkCancel(QStringLiteral("恢复数据库操作要谨慎。如果选择确定恢复，当前数据库内容将彻底丢失！")
                         + QStringLiteral("\n\n确定要恢复数据吗？"),
                     QStringLiteral("警告"), Icon::Warning))
        return;
    FileRequest r;
    r.mode = FileMode::Open;
    r.startFolder = data::resolvePath(data::backupFolder());
    r.filter = restoreFileFilter();
    const std::optional<QString> chosen = interaction().chooseFile(r);
    if (!chosen || !isBackupFileChoice(*chosen))
        return;
    // This native-separator form is only for the messages; the restore itself is given the path as
    // chosen.
    const QString path = QDir::toNativeSeparators(*chosen);
    if (!askOkCancel(QStringLiteral("是否将备份  “") + path + QStringLiteral("” 复盖当前数据库？")
                         + QStringLiteral("\n\n确认该备份文件吗？"),
                     QStringLiteral("警告"), Icon::Warning))
        return;
    // A backup of another installation (another computer) opens with that
    // installation's key file: the clerk is asked for it, and the restore
    // goes on with it (a key that does not open it either is refused).
    QString keyFile;
    try {
        // The first try uses no key file. Only ForeignKeyNeeded leads to a request for a key file
        // and another try. Other maintenance errors and database errors go to the outer handlers,
        // which say the database has not changed. The loop ends on success, on a cancelled key
        // choice, or on such an error.
        while (true) {
            try {
                // Each try gets a new progress object, and it is gone before the key file dialog
                // opens.
                CopyProgress progress(QStringLiteral("正在检查并恢复数据库……"));
                data::restoreDatabase(*chosen, currentDatabaseFile(), progress.callback(), keyFile);
                break;
            } catch (const data::MaintenanceError &e) {
                if (e.kind() != data::MaintenanceError::Kind::ForeignKeyNeeded)
                    throw;
            }
            FileRequest k;
            k.mode = FileMode::Open;
            k.title = QStringLiteral("该备份来自另一个安装，请选择那个安装的密钥文件（private/pelora.key）");
            k.filter = QStringLiteral("密钥文件(*.key)|*.key");
            const std::optional<QString> key = interaction().chooseFile(k);
            if (!key) {
                say(QStringLiteral("备份文件“") + path + QStringLiteral("”不能用本安装的密钥打开，没有恢复。")
                        + QStringLiteral("\n当前数据库没有改变。"),
                    QStringLiteral("数据恢复"), Icon::Warning);
                return;
            }
            keyFile = *key;
        }
    } catch (const data::MaintenanceError &e) {
        // Told rather than passed over: the database is as it was.
        say(e.description() + QStringLiteral("\n当前数据库没有改变。"), QStringLiteral("数据恢复"), Icon::Warning);
        return;
    } catch (const data::DbError &e) {
        say(e.description() + QStringLiteral("\n当前数据库没有改变。"), QStringLiteral("数据恢复"), Icon::Warning);
        return;
    }
    say(QStringLiteral("数据库已恢复，所用的备份文件是 “") + path + QStringLiteral("”。"), QStringLiteral("数据恢复"),
        Icon::Warning);
}

// Works on data::localDatabaseFile. It first checks that this is an existing file, and the success
// message is skipped when runStep returns false.
void CompactDB()
{
    const QString file = data::localDatabaseFile();
    if (!QFileInfo(file).isFile()) {
        say(QStringLiteral("数据库名称或路径不正确. 请重试!") + u'\n');
        return;
    }
    const bool compacted = runStep([&] {
        BusyCursor busy;
        data::compactDatabase(file);
    });
    if (!compacted)
        return;
    say(QStringLiteral("数据库 (") + QDir::toNativeSeparators(file) + QStringLiteral(") 压缩成功！"));
}

void initialiseDatabase()
{
    const Answer a = interaction().message(Message{QStringLiteral("警告：数据初始化将彻底丢失数据。") + u'\n'
                                                       + QStringLiteral("是否继续？"),
                                                   {}, Icon::Critical, Buttons::YesNo, Answer::No});
    // Any answer but Yes cancels, and No is the default button.
    if (a != Answer::Yes)
        return;
    // The selected employee number is cleared before the archive is emptied.
    appContext().selectedEmployeeNo.clear();
    BusyCursor busy;
    runOnConnection([](data::Connection &c) { data::emptyArchive(c); });
}

void configureDataSource()
{
    dlgdataErr dialog(dlgdataErr::Opened::FromMenu);
    runModal(&dialog);
}

// Each command is registered under its menu item's object name. The data-source dialog installed
// here opens in the AfterFailedOpening mode, while the menu's mnuWebData command opens it in
// FromMenu mode.
void registerMaintenanceCommands()
{
    registerCommand(QStringLiteral("mnuBakeup"), [] { backupDatabase(); });
    registerCommand(QStringLiteral("mnuFLocation"), [] { chooseBackupFolder(); });
    registerCommand(QStringLiteral("mnuRecover"), [] { restoreDatabase(); });
    registerCommand(QStringLiteral("mnuOptimizeData"), [] { CompactDB(); });
    registerCommand(QStringLiteral("mnuIni"), [] { initialiseDatabase(); });
    registerCommand(QStringLiteral("mnuWebData"), [] { configureDataSource(); });
    dataSourceErrorDialog() = [] {
        dlgdataErr dialog(dlgdataErr::Opened::AfterFailedOpening);
        runModal(&dialog);
    };
}

} // namespace pelora::shell
