#include "data/maintenance.h"

#include "data/archive_copy.h"
#include "data/atomic_file.h"
#include "data/data_source.h"
#include "data/log.h"
#include "data/paths.h"
#include "data/pg_connection.h"
#include "data/schema.h"
#include "data/settings.h"
#include "data/sqlite_connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelora::data {

namespace {

// Pages copied per step of an online backup: small enough that the progress
// moves and that writers on other workstations wait only a moment between
// steps, large enough that the copy goes at the disk's pace.
constexpr int kPagesPerStep = 4096;
// A writer on another connection makes the engine start the copy again; after
// this many new starts the rest is copied in one step, holding writers off.
constexpr int kRestartsBeforeOneStep = 2;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Opens a file of the database's kind with the database password, outside the
// program's connection keeping (the file is about to be written as a whole).
std::unique_ptr<Connection> openPlain(const QString &file, const QByteArray &password, bool create = false)
{
    ConnectionTarget t;
    t.file = file;
    t.password = password;
    t.create = create;
    return Connection::open(t);
}

// Copies every page of `from` into `to` through the engine. The copy into `to`
// is one write transaction of `to`: it appears whole or not at all.
void copyPages(Connection &fromDatabase, Connection &toDatabase, const MaintenanceProgress &progress)
{
    SqliteConnection &from = asDatabaseFile(fromDatabase);
    SqliteConnection &to = asDatabaseFile(toDatabase);
    sqlite3_backup *b = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
    if (!b) {
        const int rc = sqlite3_errcode(to.handle());
        throw makeDbError(rc & 0xff, sqlite3_extended_errcode(to.handle()),
                          QString::fromUtf8(sqlite3_errmsg(to.handle())), to.file());
    }
    int restarts = 0;
    int lastRemaining = -1;
    int rc = SQLITE_OK;
    while (true) {
        const int pages = restarts >= kRestartsBeforeOneStep ? -1 : kPagesPerStep;
        rc = sqlite3_backup_step(b, pages);
        const int remaining = sqlite3_backup_remaining(b);
        const int total = sqlite3_backup_pagecount(b);
        if (lastRemaining >= 0 && remaining > lastRemaining)
            ++restarts;
        lastRemaining = remaining;
        if (progress && total > 0)
            progress(total - remaining, total);
        if (rc == SQLITE_OK)
            continue;
        // The busy timeout of the connections has already waited for the
        // other workstation; a second wait happens at the next step.
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            sqlite3_backup_finish(b);
            throw makeDbError(rc, rc, QStringLiteral("database is locked"), to.file());
        }
        break;
    }
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
        const int err = sqlite3_errcode(to.handle());
        throw makeDbError(rc & 0xff, err, QString::fromUtf8(sqlite3_errmsg(to.handle())), to.file());
    }
}

// The file as the operating system knows it, for a database file named as
// the system names it.
QString localPathOf(const QString &databaseFile)
{
    return resolvePath(databaseFile);
}

// A lock a running backup holds on its part file, so that no other backup
// takes the file for one an interruption left behind.
class PartFileLock {
public:
    explicit PartFileLock(const QString &part)
    {
        fd_ = ::open(QFile::encodeName(part).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~PartFileLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    PartFileLock(const PartFileLock &) = delete;
    PartFileLock &operator=(const PartFileLock &) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The part file of a backup, as a backup names it: hidden, the backup's name
// and ".part".
bool isBackupPartName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.\\d{10}pelora\\.mbk\\.part$"));
    return pattern.match(name).hasMatch();
}

// Removes the part files an interrupted backup left in the folder: only our
// own (named as a backup's part, a plain file of this user) and only those no
// running backup holds. False when the part file of `backupFile` itself is
// held: a backup of that name is being written.
bool removeLeftOverParts(const QString &backupFile)
{
    const QFileInfo target(backupFile);
    const QString ownPart = QFileInfo(partFileFor(backupFile)).fileName();
    const QDir folder = target.absoluteDir();
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!isBackupPartName(name))
            continue;
        const QString path = folder.filePath(name);
        const QByteArray native = QFile::encodeName(path);
        struct stat st {};
        if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        const PartFileLock lock(path);
        if (!lock.held()) {
            if (name == ownPart)
                return false;
            continue;
        }
        if (::unlink(native.constData()) != 0)
            notePassedOver("removal of a left-over backup part:", path);
    }
    return true;
}

// Makes the part file of a backup and locks it for the backup's time.
std::unique_ptr<PartFileLock> startPartFile(PartFile &part, const QString &backupFile)
{
    if (!removeLeftOverParts(backupFile)) {
        throw MaintenanceError(MaintenanceError::Kind::WriteFailed,
                               QStringLiteral("同一小时的另一次备份（%1）正在进行，请稍后再试。")
                                   .arg(shown(QFileInfo(backupFile).fileName())));
    }
    if (const QString problem = part.open(); !problem.isEmpty())
        throw MaintenanceError(MaintenanceError::Kind::WriteFailed, problem);
    auto lock = std::make_unique<PartFileLock>(partFileFor(backupFile));
    if (const QString problem = part.finishWriting(); !problem.isEmpty())
        throw MaintenanceError(MaintenanceError::Kind::WriteFailed, problem);
    return lock;
}

// The password a backup of the server is encrypted with: the installation's
// database password (private/pelora.key), so that the ordinary restore of this
// installation reads it; made when the installation has none yet (a
// workstation of the server mode).
QByteArray serverBackupPassword()
{
    const QString local = localDatabaseFile();
    try {
        return readDatabasePassword(local);
    } catch (const DbError &) {
        if (QFileInfo::exists(passwordFileFor(local)))
            throw; // there, but unreadable: not replaced
    }
    const QByteArray password = generateDatabasePassword();
    writePasswordFile(passwordFileFor(local), password);
    return password;
}

// A backup of a server database: a new encrypted database file made with the
// archive's schema, every table copied through the connection interface from
// one snapshot of the server (a read-only transaction that sees one moment).
void copyServerIntoFile(const ServerTarget &server, Connection &to, const MaintenanceProgress &progress)
{
    std::unique_ptr<Connection> from = PostgresConnection::open(server);
    from->executeScript(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
    Transaction tx(to);
    to.executeScript(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
    createSchema(to);
    copyArchive(*from, to, [&](const CopyStep &step) {
        if (progress)
            progress(step.done, step.total);
    });
    tx.commit();
    from->executeScript(QStringLiteral("ROLLBACK"));
}

qint64 backupServerDatabase(const QString &address, const QString &backupFile, const MaintenanceProgress &progress)
{
    const ParsedServerAddress parsed = parseServerAddress(address);
    if (!parsed.target) {
        throw MaintenanceError(MaintenanceError::Kind::DatabaseMissing,
                               QStringLiteral("服务器模式的设置中缺少主机、数据库名或用户名，没有备份。"));
    }
    ServerTarget server = *parsed.target;
    server.password = readServerPassword();
    const QByteArray password = serverBackupPassword();

    PartFile part(backupFile, true);
    const std::unique_ptr<PartFileLock> lock = startPartFile(part, backupFile);
    {
        std::unique_ptr<Connection> to = openPlain(partFileFor(backupFile), password, true);
        to->executeScript(QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"));
        copyServerIntoFile(server, *to, progress);
    }
    if (const QString problem = part.commit(); !problem.isEmpty())
        throw MaintenanceError(MaintenanceError::Kind::WriteFailed, problem);
    return QFileInfo(backupFile).size();
}

// The file's pages (the engine's integrity check) and its references (the
// engine's foreign-key check).
void checkFilePagesAndReferences(Connection &c, DatabaseCheck &check)
{
    const ResultSet integrity = c.select(Query("PRAGMA integrity_check"));
    if (integrity.rowCount() != 1 || integrity.text(0, 0) != u"ok")
        check.problems << QStringLiteral("数据页已损坏（完整性检查没有通过）。");
    const ResultSet orphans = c.select(Query("PRAGMA foreign_key_check"));
    if (orphans.rowCount() > 0) {
        QStringList tables;
        for (int r = 0; r < orphans.rowCount(); ++r)
            if (!tables.contains(orphans.text(r, 0)))
                tables << orphans.text(r, 0);
        check.problems << QStringLiteral("%1 行引用了不存在的记录（%2）。")
                              .arg(orphans.rowCount())
                              .arg(tables.join(QStringLiteral("、")));
    }
}

// A server looks after its pages itself; what a workstation can check is
// that every reference the schema declares finds its row.
void checkServerReferences(Connection &c, DatabaseCheck &check)
{
    qint64 orphans = 0;
    QStringList tables;
    for (const TableDef &t : schemaTables()) {
        if (!c.tableExists(t.name))
            continue;
        for (const ColumnDef &col : t.columns) {
            if (!col.references || !c.tableExists(col.references->table))
                continue;
            const qint64 n =
                c.scalar(Query(QStringLiteral("SELECT count(*) FROM %1 child WHERE child.%2 IS NOT NULL AND NOT EXISTS "
                                              "(SELECT 1 FROM %3 parent WHERE parent.%4 = child.%2)")
                                   .arg(quoteIdentifier(t.name), quoteIdentifier(col.name),
                                        quoteIdentifier(col.references->table),
                                        quoteIdentifier(col.references->column))))
                    .toInteger();
            if (n > 0) {
                orphans += n;
                if (!tables.contains(t.name))
                    tables << t.name;
            }
        }
    }
    if (orphans > 0)
        check.problems << QStringLiteral("%1 行引用了不存在的记录（%2）。").arg(orphans).arg(tables.join(QStringLiteral("、")));
}

} // namespace

QString backupFileName(const QDateTime &at)
{
    return at.toString(QStringLiteral("yyyyMMddhh")) + QString::fromUtf16(BackupSuffix);
}

QString backupFolder()
{
    const QString address = getSetting(setting::BackupAddress);
    return address.isEmpty() ? QDir::toNativeSeparators(defaultBackupFolder()) : address;
}

QString backupPathIn(const QString &folder, const QString &fileName)
{
    QString path = folder;
    if (!path.endsWith(u'\\') && !path.endsWith(u'/'))
        path += u'/';
    return resolvePath(path + fileName);
}

DatabaseCheck checkDatabase(Connection &c)
{
    DatabaseCheck check;
    const QString notOurs = QStringLiteral("这不是本系统的数据库（没有员工档案或用户表）。");
    const bool file = dynamic_cast<SqliteConnection *>(&c) != nullptr;
    if (file)
        checkFilePagesAndReferences(c, check);
    // The database must be the archive as this program makes it: a table
    // missing fails every step that needs it, and objects of its own (a
    // trigger, a view) would act on the data behind the program's back.
    bool noArchiveTables = false;
    const QStringList differences = schemaDifferences(c, &noArchiveTables);
    if (noArchiveTables) {
        check.problems << notOurs;
        return check;
    }
    check.problems << differences;
    if (!file)
        checkServerReferences(c, check);
    if (!c.tableExists(QStringLiteral("基本表")) || !c.tableExists(QStringLiteral("用户管理"))) {
        check.problems << notOurs;
        return check;
    }
    if (c.scalar(Query("SELECT count(*) FROM 用户管理")).toInteger() == 0)
        check.problems << QStringLiteral("数据库中没有用户。");
    return check;
}

qint64 backupDatabase(const QString &databaseFile, const QString &backupFile, const MaintenanceProgress &progress)
{
    const QFileInfo target(backupFile);
    if (!target.absoluteDir().exists()) {
        throw MaintenanceError(MaintenanceError::Kind::FolderMissing,
                               QStringLiteral("备份文件夹“%1”不存在。").arg(shown(target.absolutePath())));
    }
    if (isServerAddress(databaseFile))
        return backupServerDatabase(databaseFile, backupFile, progress);
    const QString source = localPathOf(databaseFile);
    if (!QFileInfo(source).isFile()) {
        throw MaintenanceError(MaintenanceError::Kind::DatabaseMissing,
                               QStringLiteral("找不到数据库文件“%1”。").arg(shown(databaseFile)));
    }
    const QByteArray password = readDatabasePassword(databaseFile);

    // The part file is made owner-only and empty; the engine then writes the
    // encrypted pages into it.
    PartFile part(backupFile, true);
    const std::unique_ptr<PartFileLock> lock = startPartFile(part, backupFile);
    {
        std::unique_ptr<Connection> from = openPlain(source, password);
        std::unique_ptr<Connection> to = openPlain(partFileFor(backupFile), password, true);
        // The part file is nobody's database until it is renamed: it needs no
        // journal of its own, and it is flushed to the disk as a whole below.
        to->executeScript(QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"));
        copyPages(*from, *to, progress);
    }
    if (const QString problem = part.commit(); !problem.isEmpty())
        throw MaintenanceError(MaintenanceError::Kind::WriteFailed, problem);
    return QFileInfo(backupFile).size();
}

namespace {

// Whether a file that does not open with this installation's key may be a
// database encrypted with another key: whole pages of random-looking bytes,
// not a plain database nor text. (Anything else is not a backup at all.)
bool mayBeEncryptedDatabase(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || f.size() == 0 || f.size() % 512 != 0)
        return false;
    return !f.read(16).startsWith("SQLite format 3");
}

// The same file, whatever names lead to it (a link, another spelling).
bool sameFile(const QString &a, const QString &b)
{
    struct stat sa {}, sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A copy of a backup of another installation, stored under this
// installation's password: made beside the database (owner-only, hidden), the
// engine changes its key page by page, and it goes when the restore is over.
class RekeyedCopy {
public:
    RekeyedCopy(const QString &backupFile, const QString &databaseFile, const QByteArray &backupPassword,
                const QByteArray &password)
        : target_(QFileInfo(databaseFile).absolutePath() + QStringLiteral("/restore.mbk")), part_(target_, true)
    {
        if (const QString problem = part_.open(); !problem.isEmpty())
            throw MaintenanceError(MaintenanceError::Kind::WriteFailed, problem);
        QFile from(backupFile);
        if (!from.open(QIODevice::ReadOnly))
            throw MaintenanceError(MaintenanceError::Kind::BackupUnusable,
                                   QStringLiteral("不能读取备份文件“%1”。").arg(shown(backupFile)));
        while (!from.atEnd()) {
            const QByteArray block = from.read(1 << 20);
            if (block.isEmpty() || part_.file().write(block) != block.size())
                throw MaintenanceError(MaintenanceError::Kind::WriteFailed,
                                       QStringLiteral("不能在“%1”中写入备份的副本（磁盘已满？）。")
                                           .arg(shown(QFileInfo(databaseFile).absolutePath())));
        }
        if (const QString problem = part_.finishWriting(); !problem.isEmpty())
            throw MaintenanceError(MaintenanceError::Kind::WriteFailed, problem);
        std::unique_ptr<Connection> copy = openPlain(path(), backupPassword);
        copy->executeScript(QStringLiteral("PRAGMA rekey = \"%1\";").arg(QString::fromLatin1(password)));
    }
    QString path() const { return partFileFor(target_); }

private:
    QString target_;
    PartFile part_;
};

} // namespace

void restoreDatabase(const QString &backupFile, const QString &databaseFile, const MaintenanceProgress &progress,
                     const QString &keyFile)
{
    if (isServerAddress(databaseFile)) {
        throw MaintenanceError(MaintenanceError::Kind::DatabaseMissing,
                               QStringLiteral("数据库服务器“%1”上的数据不能在工作站上用备份整体替换；"
                                              "请由服务器的管理员恢复。")
                                   .arg(databaseFile));
    }
    const QString target = localPathOf(databaseFile);
    if (!QFileInfo(target).isFile()) {
        throw MaintenanceError(MaintenanceError::Kind::DatabaseMissing,
                               QStringLiteral("找不到数据库文件“%1”。").arg(shown(databaseFile)));
    }
    const QFileInfo chosen(backupFile);
    if (!chosen.exists()) {
        throw MaintenanceError(MaintenanceError::Kind::BackupUnusable,
                               QStringLiteral("找不到备份文件“%1”。").arg(shown(backupFile)));
    }
    if (!chosen.isFile()) {
        throw MaintenanceError(MaintenanceError::Kind::BackupUnusable,
                               QStringLiteral("“%1”不是数据库文件。").arg(shown(chosen.absoluteFilePath())));
    }
    if (sameFile(backupFile, target)) {
        throw MaintenanceError(MaintenanceError::Kind::BackupUnusable,
                               QStringLiteral("“%1”就是当前的数据库文件，不是备份，没有恢复。").arg(shown(backupFile)));
    }
    const QByteArray password = readDatabasePassword(databaseFile);
    std::unique_ptr<Connection> backup;
    std::unique_ptr<RekeyedCopy> rekeyed;
    try {
        backup = openPlain(backupFile, password);
        backup->scalar(Query("SELECT count(*) FROM sqlite_master"));
    } catch (const DbError &e) {
        backup.reset();
        if (keyFile.isEmpty() || e.condition() != DbCondition::NotADatabase) {
            throw MaintenanceError(keyFile.isEmpty() && e.condition() == DbCondition::NotADatabase
                                           && mayBeEncryptedDatabase(backupFile)
                                       ? MaintenanceError::Kind::ForeignKeyNeeded
                                       : MaintenanceError::Kind::BackupUnusable,
                                   QStringLiteral("备份文件“%1”不能用本数据库的密码打开：%2")
                                       .arg(shown(backupFile), e.description()));
        }
    }
    if (!backup) {
        // A backup of another installation: opened with its key, checked as
        // a copy under this installation's password.
        QByteArray backupPassword;
        try {
            backupPassword = readKeyFile(keyFile);
            openPlain(backupFile, backupPassword)->scalar(Query("SELECT count(*) FROM sqlite_master"));
        } catch (const DbError &e) {
            throw MaintenanceError(MaintenanceError::Kind::BackupUnusable,
                                   QStringLiteral("备份文件“%1”也不能用密钥文件“%2”打开，没有恢复：%3")
                                       .arg(shown(backupFile), shown(keyFile), e.description()));
        }
        rekeyed = std::make_unique<RekeyedCopy>(backupFile, target, backupPassword, password);
        backup = openPlain(rekeyed->path(), password);
    }
    // One read transaction over the check and the copy: what was checked is
    // what is copied, even if someone writes the backup file meanwhile.
    backup->executeScript(QStringLiteral("BEGIN"));
    DatabaseCheck check;
    try {
        check = checkDatabase(*backup);
    } catch (const DbError &e) {
        check.problems << e.description();
    }
    if (!check.ok()) {
        backup->executeScript(QStringLiteral("ROLLBACK"));
        throw MaintenanceError(MaintenanceError::Kind::BackupUnusable,
                               QStringLiteral("备份文件“%1”已损坏，没有恢复：%2")
                                   .arg(shown(backupFile), check.problems.join(u' ')));
    }
    // Idle connections of this program hold no lock; they are let go so
    // that nothing of the old data stays in their caches.
    Connection::closeKeptConnections();
    {
        std::unique_ptr<Connection> database = openPlain(target, password);
        copyPages(*backup, *database, progress);
    }
    backup->executeScript(QStringLiteral("ROLLBACK"));
    Connection::closeKeptConnections();
}

CompactionResult compactDatabase(const QString &databaseFile)
{
    if (isServerAddress(databaseFile)) {
        throw MaintenanceError(MaintenanceError::Kind::DatabaseMissing,
                               QStringLiteral("数据库服务器“%1”上的数据库由服务器自己整理，不能在工作站上压缩。")
                                   .arg(databaseFile));
    }
    const QString file = localPathOf(databaseFile);
    if (!QFileInfo(file).isFile()) {
        throw MaintenanceError(MaintenanceError::Kind::DatabaseMissing,
                               QStringLiteral("找不到数据库文件“%1”。").arg(shown(databaseFile)));
    }
    CompactionResult result;
    result.bytesBefore = QFileInfo(file).size();
    Connection::closeKeptConnections();
    {
        std::unique_ptr<Connection> c = openPlain(file, readDatabasePassword(databaseFile));
        // The engine rebuilds the database in a work copy and writes it back
        // page by page under its journal (whose pages are encrypted like the
        // file's). Kept in memory, the work copy never reaches the disk.
        c->executeScript(QStringLiteral("PRAGMA temp_store = MEMORY; VACUUM;"));
    }
    Connection::closeKeptConnections();
    result.bytesAfter = QFileInfo(file).size();
    return result;
}

qint64 emptyArchive(Connection &c)
{
    Transaction t(c);
    const qint64 removed = c.execute(Query("DELETE FROM 基本表"));
    t.commit();
    return removed;
}

} // namespace pelora::data
