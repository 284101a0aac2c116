/*
 * Sends the messages of the pelora.* categories to log/pelora.log in the program folder through a
 * message handler chained before the one installed earlier. appendLogLine does the writing: it
 * cleans the line, then under one mutex checks the file, turns the generations over when the limit
 * would be passed, and appends with owner-only rights. The thread-local flag in the handler keeps
 * messages raised while writing from being written again.
 */
#include "data/log.h"

#include "data/paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <mutex>

namespace pelora::data {

Q_LOGGING_CATEGORY(passedOver, "pelora.passed-over", QtInfoMsg)
Q_LOGGING_CATEGORY(db, "pelora.db", QtInfoMsg)

void notePassedOver(const char *where, const QString &what)
{
    qCInfo(passedOver).noquote() << where << what;
}

void noteEngineFailure(const QString &description, const QString &engineMessage, int engineCode)
{
    qCInfo(db).noquote() << description << "|" << engineMessage << "| code" << engineCode;
}

QString logFile()
{
    return logFolder() + QStringLiteral("/pelora.log");
}

namespace {

QString generation(const QString &file, int n)
{
    // For example, pelora.log and 2 give pelora.log.2.
    return file + u'.' + QString::number(n);
}

// The line as it is written: one line of printable characters.
QByteArray printableLine(const QString &line)
{
    QString out = line.trimmed();
    // Line ends become spaces and other C0 and C1 controls become "?", tabs excepted; "a\nb" is
    // written as "a b".
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r')
            c = u' ';
        else if ((u < 0x20 && u != u'\t') || (u >= 0x7f && u <= 0x9f))
            c = u'?';
    }
    return out.toUtf8() + '\n';
}

void turnOver(const QString &file, int generations)
{
    // With 3 generations: .3 is removed, .2 becomes .3, .1 becomes .2 and the file becomes .1;
    // with 0 the file is only removed.
    QFile::remove(generation(file, generations));
    for (int n = generations - 1; n >= 1; --n)
        QFile::rename(generation(file, n), generation(file, n + 1));
    if (generations >= 1)
        QFile::rename(file, generation(file, 1));
    else
        QFile::remove(file);
}

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
    }
    return "?";
}

// Serialises the check, the turning over and the append of every thread, so two lines cannot turn
// the files over twice.
std::mutex logMutex;
QtMessageHandler previousHandler = nullptr;

void writeToLogFile(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Writing the log may itself give a message (of Qt's file classes): that
    // one is not written again.
    thread_local bool writing = false;
    // Compares the first seven characters, "pelora.", so only the program's own categories reach
    // the file.
    if (!writing && context.category && std::strncmp(context.category, "pelora.", 7) == 0) {
        writing = true;
        const QString folder = programFolder();
        if (QFileInfo(folder).isDir() && QDir(folder).mkpath(QStringLiteral("log"))) {
            const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) +
                                 u' ' + QLatin1String(levelName(type)) + u' ' + QLatin1String(context.category) +
                                 QStringLiteral(": ") + message;
            appendLogLine(logFile(), line);
        }
        writing = false;
    }
    // Runs whether or not the line was written, so the earlier handler still gets every message.
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

bool appendLogLine(const QString &file, const QString &line, qint64 limit, int generations)
{
    const QByteArray bytes = printableLine(line);
    const std::lock_guard<std::mutex> lock(logMutex);
    const QFileInfo info(file);
    // Only a plain file of our own is appended to: a link or a device put in
    // its place is left alone and nothing is logged.
    if (info.isSymLink() || (info.exists() && !info.isFile()))
        return false;
    // An empty file is never turned over, so a line longer than the limit still goes into a new
    // file; at 1 048 500 bytes a 100-byte line passes 1 048 576 and turns it over.
    if (info.exists() && info.size() > 0 && info.size() + bytes.size() > limit)
        turnOver(file, generations);
    QFile f(file);
    // The owner-only rights apply only when the file is created here.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    return f.write(bytes) == bytes.size() && f.flush();
}

void startLogFile()
{
    static std::once_flag started;
    std::call_once(started, [] { previousHandler = qInstallMessageHandler(writeToLogFile); });
}

} // namespace pelora::data
