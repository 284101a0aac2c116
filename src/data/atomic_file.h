#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace pelora::data {

// Files that appear whole or not at all. The content goes to a hidden file
// beside the target ("."+name+".part"), is flushed to the disk and renamed
// over the target, and the folder is flushed too: a crash or a full disk
// leaves the old file (or none), never half of the new one.

// What a failed system call's error number means, in the clerk's words
// (the system's own texts are English).
QString systemErrorText(int err);

// Why an operation on a file failed, in the clerk's words: from the error
// number taken right after the failing call when there is one, otherwise from
// the kind of failure the file reports (its own errorString() is English).
QString fileErrorText(const QFileDevice &file, int savedErrno);

// The hidden name a file is built under before it takes its place.
QString partFileFor(const QString &target);

// Writes `content` as `target`, readable and writable by the owner only
// when `ownerOnly`. Returns an empty text, or what went wrong (the system's
// words) when nothing was written.
QString writeFileAtomically(const QString &target, const QByteArray &content, bool ownerOnly);

// Moves a finished file (already closed) over `target` and flushes both to
// the disk. Returns an empty text, or what went wrong.
QString moveIntoPlace(const QString &finished, const QString &target);

// What stands against writing a file the person named: empty for a new path
// or a regular file; otherwise why it is refused (a folder, a device, a pipe
// or socket, a symbolic link — a written file never lands anywhere but where
// it was asked to).
QString outputFileProblem(const QString &target);

// A file being written under its part name beside the target: open() makes
// it (owner-only when asked), commit() moves it over the target; dropped
// without commit, it disappears.
class PartFile {
public:
    explicit PartFile(QString target, bool ownerOnly = true);
    ~PartFile();
    PartFile(const PartFile &) = delete;
    PartFile &operator=(const PartFile &) = delete;

    // Empty, or why the file cannot be written (outputFileProblem included).
    QString open();
    QFile &file() { return file_; }
    // Flushes the part file to the disk and closes it, the target untouched.
    // Empty, or what went wrong.
    QString finishWriting();
    // Finishes writing if that is not done, then moves the part over the
    // target. Empty, or what went wrong (then the target is as it was).
    QString commit();

private:
    QString target_;
    QString part_; // set while the part file exists
    bool ownerOnly_;
    QFile file_;
    bool committed_ = false;
};

} // namespace pelora::data
