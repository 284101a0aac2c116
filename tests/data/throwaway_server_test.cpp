// The throw-away database servers of the tests: however the program that
// started one ends — killed included — the server stops and its folder goes,
// so no run leaves a server behind.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

#include <signal.h>
#include <unistd.h>

namespace {

QString serverTool()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/pelora_test_server");
}

// Whether a server runs in the folder: its postmaster.pid names a live process.
bool serverRuns(const QString &folder)
{
    QFile f(folder + QStringLiteral("/data/postmaster.pid"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const pid_t pid = f.readLine().trimmed().toInt();
    return pid > 0 && kill(pid, 0) == 0;
}

bool goneWithin(const QString &folder, int ms)
{
    QElapsedTimer t;
    t.start();
    do {
        if (!serverRuns(folder) && !QFileInfo::exists(folder))
            return true;
        QThread::msleep(100);
    } while (t.elapsed() < ms);
    return false;
}

struct Ending {
    const char *name;
    // Starts the program that starts a server; gives the server's folder.
    std::function<QString(QProcess &)> start;
    // Ends that program.
    std::function<void(QProcess &, const QString &folder)> end;
};

// A test program with a server of its own (no server of the run named).
QString startOwn(QProcess &p)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PELORA_TEST_SERVER"));
    p.setProcessEnvironment(env);
    p.start(serverTool(), {QStringLiteral("own")});
    if (!p.waitForReadyRead(120000))
        return {};
    return QString::fromLocal8Bit(p.readLine()).trimmed();
}

// A test runner starting the server of its run (the fixture's start), then
// running on.
QString startRun(QProcess &p)
{
    const QString folder = QStringLiteral("/tmp/pelora-pg-watch-%1").arg(getpid());
    p.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("\"$0\" start \"$1\" && echo started && exec sleep 600"),
                                   serverTool(), folder});
    if (!p.waitForReadyRead(120000))
        return {};
    return p.readLine().trimmed() == "started" ? folder : QString();
}

void killIt(QProcess &p, const QString &)
{
    p.kill();
    p.waitForFinished();
}

TEST(ThrowawayServer, GoesWhicheverWayItsProgramEnds)
{
    const Ending endings[] = {
        {"a program with its own server, killed", startOwn, killIt},
        {"a program with its own server, ending normally", startOwn,
         [](QProcess &p, const QString &) {
             p.closeWriteChannel();
             EXPECT_TRUE(p.waitForFinished(60000));
             EXPECT_EQ(p.exitCode(), 0);
         }},
        {"the server of a run, its runner killed", startRun, killIt},
        {"the server of a run, stopped by the fixture", startRun,
         [](QProcess &p, const QString &folder) {
             EXPECT_EQ(QProcess::execute(serverTool(), {QStringLiteral("stop"), folder}), 0);
             killIt(p, folder);
         }},
    };
    for (const Ending &e : endings) {
        SCOPED_TRACE(e.name);
        QProcess p;
        const QString folder = e.start(p);
        ASSERT_FALSE(folder.isEmpty()) << "no server started: " << p.readAllStandardError().toStdString();
        ASSERT_TRUE(serverRuns(folder));
        e.end(p, folder);
        EXPECT_TRUE(goneWithin(folder, 20000)) << "the server in " << folder.toStdString() << " was left behind";
    }
}

} // namespace
