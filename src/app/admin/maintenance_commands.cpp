/*
 * Maintenance commands of pelora-admin: backup, restore, compact, import and check, all on the
 * database of the installation's current mode. Each parses its arguments first and returns
 * ExitUsage when they do not fit. It then runs its work inside guarded, which turns maintenance,
 * database and workbook exceptions into a message on err and an exit code. Restore and import also
 * return ExitRefused themselves for inputs they turn down. Check takes a separate path for the
 * server mode, where there is no local installation to inspect.
 */
#include "app/admin/maintenance_commands.h"

#include "app/admin/admin_commands.h"
#include "archive/employee_import.h"
#include "data/data_source.h"
#include "data/dates.h"
#include "data/installation.h"
#include "data/maintenance.h"
#include "data/paths.h"
#include "reports/workbook_error.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>

namespace pelora::admin {

namespace {

// Paths shown to the administrator use the platform's own separators.
QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The database of the installation's current mode, as the menu commands use it.
QString databaseFile()
{
    return data::databaseFileOfMode(data::currentMode());
}

// Runs a step that gives its exit code, telling its failure on the error
// stream: a refused backup is refused input, anything else a failed step.
template <typename Step>
int guarded(QTextStream &err, Step &&step)
{
    // A MaintenanceError of kind BackupUnusable or ForeignKeyNeeded gives ExitRefused; any other
    // kind, and every DbError or WorkbookError, gives ExitFailed. Other exceptions are not caught
    // here.
    try {
        return step();
    } catch (const data::MaintenanceError &e) {
        err << e.description() << "\n";
        return e.kind() == data::MaintenanceError::Kind::BackupUnusable
                       || e.kind() == data::MaintenanceError::Kind::ForeignKeyNeeded
                   ? ExitRefused
                   : ExitFailed;
    } catch (const data::DbError &e) {
        err << e.description() << "\n";
    } catch (const reports::WorkbookError &e) {
        err << e.description() << "\n";
    }
    return ExitFailed;
}

} // namespace

int backupCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QCommandLineParser p;
    p.addOption(QCommandLineOption(QStringLiteral("to"), QStringLiteral("folder"), QStringLiteral("folder")));
    if (!parseCommandLine(p, args, err))
        return ExitUsage;
    // isSet is what decides, so --to with an empty value is used as given rather than falling back
    // to the backup folder.
    const QString folder = p.isSet(QStringLiteral("to")) ? p.value(QStringLiteral("to")) : data::backupFolder();
    // The file name is built by backupFileName from the current date and time, inside the chosen
    // folder.
    const QString target = data::backupPathIn(folder, data::backupFileName(QDateTime::currentDateTime()));
    return guarded(err, [&] {
        QElapsedTimer t;
        t.start();
        // backupDatabase returns the size of what it wrote, shown in bytes together with the
        // elapsed milliseconds.
        const qint64 bytes = data::backupDatabase(databaseFile(), target);
        out << "已备份到 " << shown(target) << "（" << bytes << " 字节，" << t.elapsed() << " 毫秒）\n";
        return ExitOk;
    });
}

int restoreCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QCommandLineParser p;
    const QString keyFileOption = QStringLiteral("key-file");
    p.addOption(QCommandLineOption(keyFileOption, QStringLiteral("file"), QStringLiteral("file")));
    if (!parseCommandLine(p, args, err, 1))
        return ExitUsage;
    const QString backup = p.positionalArguments().at(1);
    return guarded(err, [&] {
        try {
            // p.value gives an empty key file when --key-file is absent.
            data::restoreDatabase(backup, databaseFile(), {}, p.value(keyFileOption));
        } catch (const data::MaintenanceError &e) {
            // Only ForeignKeyNeeded is handled here, to add the hint about --key-file; every other
            // MaintenanceError is rethrown for guarded to classify.
            if (e.kind() != data::MaintenanceError::Kind::ForeignKeyNeeded)
                throw;
            err << e.description() << "\n"
                << "如果备份来自另一台计算机的安装，请用 --key-file 给出那个安装的 private/pelora.key。\n";
            return ExitRefused;
        }
        out << "数据库已恢复，所用的备份文件是 “" << shown(backup) << "”。\n";
        return ExitOk;
    });
}

int compactCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QCommandLineParser p;
    if (!parseCommandLine(p, args, err))
        return ExitUsage;
    return guarded(err, [&] {
        const data::CompactionResult r = data::compactDatabase(databaseFile());
        out << "数据库已压缩: " << r.bytesBefore << " → " << r.bytesAfter << " 字节\n";
        return ExitOk;
    });
}

int importCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QCommandLineParser p;
    if (!parseCommandLine(p, args, err, 1))
        return ExitUsage;
    const QString workbook = p.positionalArguments().at(1);
    return guarded(err, [&] {
        // The workbook is loaded into a work table of the open connection first. The mapping is
        // then derived from that table's column headers. A non-empty text of missing required
        // columns refuses the import before any check runs.
        auto c = openModeDatabase();
        archive::openWorkbookIntoWorkTable(*c, workbook);
        const archive::ImportMapping mapping = archive::automaticMapping(archive::workTableColumns(*c));
        if (const QString missing = archive::missingRequiredColumnsText(mapping); !missing.isEmpty()) {
            err << missing << "\n";
            return ExitRefused;
        }
        // The window's checks in their order: one that ends the check refuses
        // the workbook; the others are told, and their rows are left out as
        // the verdict says (as when the clerk goes on with 是).
        const std::vector<archive::ImportFinding> findings = archive::checkImport(*c, mapping);
        // Each finding is told followed by a blank line. The first that ends the check stops with
        // ExitRefused, after those before it have been printed.
        for (const archive::ImportFinding &f : findings) {
            if (f.endsCheck()) {
                err << f.text << "\n";
                return ExitRefused;
            }
            err << f.text << "\n\n";
        }
        // When anything was told, the first two lines of the window's question follow, so the log
        // shows what the findings lead to.
        if (!findings.empty())
            err << archive::importVerdictQuestion().section(u'\n', 0, 1) << "\n";
        // The import uses the same connection and mapping as the checks; only its outcome text
        // goes to out.
        out << archive::importOutcomeText(archive::importEmployees(*c, mapping)) << "\n";
        return ExitOk;
    });
}

int checkCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QCommandLineParser p;
    if (!parseCommandLine(p, args, err))
        return ExitUsage;
    if (data::currentMode() == data::DataMode::Server) {
        // A workstation of the server mode has no database of its own: what
        // is checked is the archive on the server.
        return guarded(err, [&] {
            auto c = openModeDatabase();
            const data::DatabaseCheck check = data::checkDatabase(*c);
            for (const QString &problem : check.problems)
                err << problem << "\n";
            // All problems are printed before ok() decides between ExitFailed and ExitOk.
            if (!check.ok())
                return ExitFailed;
            out << "数据库服务器上的档案完好（数据表、表之间的引用和用户都已检查）: " << c->file() << "\n";
            return ExitOk;
        });
    }
    // Outside the server mode, the program folder must hold a complete installation before any
    // database is opened.
    const QString folder = data::programFolder();
    if (!data::installationExists(folder)) {
        err << "“" << shown(folder) << "”中没有完整的安装（可以用 init 建立或补全）。\n";
        return ExitFailed;
    }
    return guarded(err, [&] {
        // Here the local database file is opened directly, not the database of the mode as
        // openModeDatabase would choose it.
        auto c = data::openDatabaseFile(data::localDatabaseFile());
        const data::DatabaseCheck check = data::checkDatabase(*c);
        for (const QString &problem : check.problems)
            err << problem << "\n";
        if (!check.ok())
            return ExitFailed;
        out << "安装完整，数据库完好（数据页和表之间的引用都已检查）。\n";
        return ExitOk;
    });
}

} // namespace pelora::admin
