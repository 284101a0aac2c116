/*
 * Makes files appear whole or not at all: the content goes to a hidden part file beside the
 * target, is flushed to the disk, renamed over the target, and then the folder is flushed.
 * writeFileAtomically does this in one call for content held in memory. PartFile does it for
 * content written bit by bit: open() makes the part file, the caller writes through file(), and
 * commit() finishes it and moves it into place, while a PartFile dropped before a successful
 * commit removes its part. Failures come back as short texts in the clerk's words, built by
 * systemErrorText and fileErrorText.
 */
#include "data/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelora::data {

namespace {

QString systemError(int err)
{
    return systemErrorText(err);
}

// Flushes a file or folder to the disk; false when that failed.
bool syncPath(const QByteArray &path, int flags)
{
    // O_CLOEXEC keeps the descriptor out of any child process started in the meantime; the caller
    // adds O_DIRECTORY when it flushes a folder.
    const int fd = ::open(path.constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

// Error numbers that mean the same to a clerk share one text, such as ENOSPC and EDQUOT or EACCES
// and EPERM; any number not listed is shown as the generic text followed by the number itself.
QString systemErrorText(int err)
{
    switch (err) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘空间已满");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有访问权限");
    case EROFS:
        return QStringLiteral("磁盘或文件夹只读");
    case ENOENT:
        return QStringLiteral("文件或文件夹不存在");
    case ENOTDIR:
        return QStringLiteral("路径中有一段不是文件夹");
    case EISDIR:
        return QStringLiteral("这是一个文件夹");
    case EEXIST:
        return QStringLiteral("文件已存在");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长");
    case ELOOP:
        return QStringLiteral("符号链接太多或指向自身");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("打开的文件太多");
    case EFBIG:
        return QStringLiteral("文件太大");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("文件正被占用");
    case EIO:
        return QStringLiteral("设备读写出错");
    default:
        return QStringLiteral("系统错误 %1").arg(err);
    }
}

QString fileErrorText(const QFileDevice &file, int savedErrno)
{
    // A saved error number wins over the file's own error kind because it is more specific;
    // NoError and UnspecifiedError fall through to the generic text at the end.
    if (savedErrno != 0)
        return systemErrorText(savedErrno);
    switch (file.error()) {
    case QFileDevice::NoError: break;
    case QFileDevice::ReadError: return QStringLiteral("读取文件时出错");
    case QFileDevice::WriteError: return QStringLiteral("写入文件时出错");
    case QFileDevice::FatalError: return QStringLiteral("文件操作发生严重错误");
    case QFileDevice::ResourceError: return QStringLiteral("磁盘空间或系统资源不足");
    case QFileDevice::OpenError: return QStringLiteral("不能打开文件");
    case QFileDevice::AbortError: return QStringLiteral("操作被取消");
    case QFileDevice::TimeOutError: return QStringLiteral("操作超时");
    case QFileDevice::UnspecifiedError: break;
    case QFileDevice::RemoveError: return QStringLiteral("不能删除文件");
    case QFileDevice::RenameError: return QStringLiteral("不能重命名文件");
    case QFileDevice::PositionError: return QStringLiteral("不能定位到文件中的位置");
    case QFileDevice::ResizeError: return QStringLiteral("不能改变文件大小");
    case QFileDevice::PermissionsError: return QStringLiteral("没有访问权限");
    case QFileDevice::CopyError: return QStringLiteral("不能复制文件");
    }
    return QStringLiteral("文件操作失败");
}

// For /home/a/report.pdf this gives /home/a/.report.pdf.part, in the same folder, because rename()
// cannot move a file across file systems.
QString partFileFor(const QString &target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part");
}

QString writeFileAtomically(const QString &target, const QByteArray &content, bool ownerOnly)
{
    const QString part = partFileFor(target);
    const QByteArray partName = QFile::encodeName(part);
    ::unlink(partName.constData());
    const mode_t mode = ownerOnly ? 0600 : 0644;
    // O_EXCL together with O_NOFOLLOW makes the open fail instead of writing through a symbolic
    // link or into a file created under the part name in between.
    const int fd = ::open(partName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0)
        return systemError(errno);
    // The mode passed to open is reduced by the umask, so fchmod sets exactly 0600 whatever the
    // umask is.
    if (ownerOnly)
        ::fchmod(fd, 0600);
    qsizetype written = 0;
    // This loop copes with short writes and retries after EINTR; any other error, or a write of
    // zero bytes, stops it with written still short, which makes ok false.
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + written, size_t(content.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    const bool ok = written == content.size() && ::fsync(fd) == 0;
    // errno is taken before close() can overwrite it; after a zero-byte write it may still be 0,
    // which is reported as EIO.
    const int err = errno;
    ::close(fd);
    if (!ok) {
        ::unlink(partName.constData());
        return systemError(err == 0 ? EIO : err);
    }
    const QString moved = moveIntoPlace(part, target);
    // When the move fails, the part file is removed and the target stays as it was.
    if (!moved.isEmpty())
        ::unlink(partName.constData());
    return moved;
}

QString moveIntoPlace(const QString &finished, const QString &target)
{
    const QByteArray from = QFile::encodeName(finished);
    const QByteArray to = QFile::encodeName(target);
    // The part's data is flushed before the rename, so the target's name never points at data that
    // is not yet on the disk.
    if (!syncPath(from, O_RDONLY))
        return systemError(errno);
    if (::rename(from.constData(), to.constData()) != 0)
        return systemError(errno);
    // The rename itself is kept only once the folder is on the disk.
    syncPath(QFile::encodeName(QFileInfo(target).absolutePath()), O_RDONLY | O_DIRECTORY);
    // Once the rename has succeeded the result is success, whether or not the folder flush worked.
    return {};
}

QString outputFileProblem(const QString &target)
{
    const QString shown = QDir::toNativeSeparators(target);
    struct stat st {};
    // lstat reports a symbolic link as itself instead of following it; a path that cannot be
    // examined, such as a new name, counts as no problem.
    if (::lstat(QFile::encodeName(target).constData(), &st) != 0)
        return {};
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("“%1”是一个符号链接，不会写到它所指向的地方；请换一个文件名。").arg(shown);
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("“%1”是一个文件夹，不能写成文件；请换一个文件名。").arg(shown);
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("“%1”不是普通文件（设备、管道或套接字），不能写入；请换一个文件名。").arg(shown);
    return {};
}

PartFile::PartFile(QString target, bool ownerOnly) : target_(std::move(target)), ownerOnly_(ownerOnly) {}

PartFile::~PartFile()
{
    // part_ is set only after open() succeeds, so only a part file that was made and never moved
    // is closed and removed.
    if (!committed_ && !part_.isEmpty()) {
        file_.close();
        QFile::remove(part_);
    }
}

QString PartFile::open()
{
    if (const QString problem = outputFileProblem(target_); !problem.isEmpty())
        return problem;
    const QString part = partFileFor(target_);
    const QByteArray partName = QFile::encodeName(part);
    ::unlink(partName.constData());
    const int fd = ::open(partName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                          ownerOnly_ ? 0600 : 0644);
    if (fd < 0)
        return systemError(errno);
    if (ownerOnly_)
        ::fchmod(fd, 0600);
    // With AutoCloseHandle, closing the QFile closes the descriptor; if the QFile will not take
    // it, the descriptor and the part file are cleaned up by hand.
    if (!file_.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(partName.constData());
        return systemError(EIO);
    }
    part_ = part;
    return {};
}

QString PartFile::finishWriting()
{
    if (!file_.isOpen())
        return {};
    // errno is cleared so that a value left by an earlier call is not blamed; a failed flush that
    // sets no errno is reported as EIO.
    errno = 0;
    const bool written = file_.flush() && file_.error() == QFileDevice::NoError;
    // The error text is built before close(), which could change errno.
    const QString error = systemError(errno == 0 ? EIO : errno);
    file_.close();
    return written ? QString() : error;
}

QString PartFile::commit()
{
    // finishWriting returns empty when the file is already closed, so commit also works after an
    // explicit finishWriting.
    if (const QString error = finishWriting(); !error.isEmpty())
        return error;
    // The target may have become something else while the file was written.
    if (const QString problem = outputFileProblem(target_); !problem.isEmpty())
        return problem;
    const QString moved = moveIntoPlace(part_, target_);
    // committed_ becomes true only when the rename succeeded; otherwise the destructor still
    // removes the part file.
    committed_ = moved.isEmpty();
    return moved;
}

} // namespace pelora::data
