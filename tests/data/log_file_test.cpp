// The installation's log file: its lines, its turning over at a size, and a
// log that cannot be written.

#include "data/log.h"
#include "data/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pelora;

namespace {

QByteArray contentOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(LogFile, TurnsOverAtItsLimitAndKeepsItsGenerations)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pelora.log"));
    const QString line = QString(99, u'x'); // 100 bytes with its line end
    // Three lines fit into 300 bytes; the fourth begins a new file.
    for (int i = 0; i < 3 * 5; ++i)
        ASSERT_TRUE(data::appendLogLine(file, QString::number(i % 10) + line.mid(1), 300, 2));
    EXPECT_EQ(QFileInfo(file).size(), 300);
    EXPECT_TRUE(contentOf(file).startsWith('2')) << "the newest lines: 12, 13, 14";
    EXPECT_TRUE(contentOf(file + QStringLiteral(".1")).startsWith('9')) << "9, 10, 11";
    EXPECT_TRUE(contentOf(file + QStringLiteral(".2")).startsWith('6')) << "6, 7, 8";
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".3"))) << "older generations are removed";
    EXPECT_EQ(QFileInfo(file).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
}

TEST(LogFile, ALineIsOneLineOfPrintableText)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pelora.log"));
    const struct {
        QString given;
        QByteArray written;
    } cases[] = {
        {QStringLiteral("两行的\n消息\n"), QByteArray("两行的 消息\n")},
        {QStringLiteral("标题\x1b]0;x\x07末尾"), QByteArray("标题?]0;x?末尾\n")},
        {QStringLiteral("C1\u009b2J 和 DEL\u007f"), QByteArray("C1?2J 和 DEL?\n")},
        {QStringLiteral("制表\t保留"), QByteArray("制表\t保留\n")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        QFile::remove(file);
        ASSERT_TRUE(data::appendLogLine(file, c.given));
        EXPECT_EQ(contentOf(file), c.written);
    }
}

// A log that cannot be written is passed over: the line is lost, nothing
// else happens.
TEST(LogFile, ALogThatCannotBeWrittenIsPassedOver)
{
    QTemporaryDir dir;
    const QString inTheWay = dir.filePath(QStringLiteral("pelora.log"));
    ASSERT_TRUE(QDir().mkpath(inTheWay)) << "a folder where the file belongs";
    EXPECT_FALSE(data::appendLogLine(inTheWay, QStringLiteral("丢失的一行")));
}

// A link put where the log belongs is not followed: the file it points to
// stays as it was.
TEST(LogFile, ALinkInThePlaceOfTheLogIsNotFollowed)
{
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("别的文件.txt"));
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("原有内容\n");
    }
    const QString log = dir.filePath(QStringLiteral("pelora.log"));
    ASSERT_TRUE(QFile::link(other, log));
    EXPECT_FALSE(data::appendLogLine(log, QStringLiteral("不该写进去的一行")));
    EXPECT_EQ(contentOf(other), QByteArray("原有内容\n"));
}

// The lines of the pelora categories reach the log of the program folder of
// the moment, with time, level and category; other categories do not.
TEST(LogFile, ThePeloraCategoriesGoToTheProgramFoldersLog)
{
    QTemporaryDir home;
    const QByteArray before = qgetenv("PELORA_HOME");
    qputenv("PELORA_HOME", home.path().toUtf8());
    data::startLogFile();
    data::noteEngineFailure(QStringLiteral("数据库文件已损坏"), QStringLiteral("database disk image is malformed"), 11);
    data::notePassedOver("header sort:", QStringLiteral("没有这一列"));
    qInfo("a note of no pelora category");
    qputenv("PELORA_HOME", before);

    const QString text = QString::fromUtf8(contentOf(home.filePath(QStringLiteral("log/pelora.log"))));
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << text.toStdString();
    static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} info "));
    EXPECT_TRUE(stamp.match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("pelora.db: 数据库文件已损坏 | database disk image is malformed | code 11")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("pelora.passed-over: header sort: 没有这一列"))) << lines[1].toStdString();
}

} // namespace
