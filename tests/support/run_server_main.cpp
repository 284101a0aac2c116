// Starts and stops the throw-away database server one test run shares (the
// CTest fixture of tests/CMakeLists.txt):
//   pelora_test_server start FOLDER   leaves it running, watched over on
//                                     behalf of the test runner
//   pelora_test_server stop FOLDER    stops it and removes the folder
// and, for the test of the watchdog, as a test program on the server would:
//   pelora_test_server own            starts a server of its own, writes its
//                                     folder and waits to be stopped

#include "support/postgres_server.h"

#include <QCoreApplication>

#include <cstdio>

#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 2 && args[1] == u"own") {
        qunsetenv(pelora::test::RunServerVariable);
        QString whyNot;
        const auto server = pelora::test::postgresServer(&whyNot);
        if (!server) {
            std::fprintf(stderr, "the test database server did not start: %s\n", qPrintable(whyNot));
            return 1;
        }
        std::printf("%s\n", qPrintable(server->host));
        std::fflush(stdout);
        // Until it is killed or its input ends.
        while (std::getchar() != EOF) {
        }
        return 0;
    }
    if (args.size() != 3 || (args[1] != u"start" && args[1] != u"stop")) {
        std::fprintf(stderr, "usage: pelora_test_server start|stop FOLDER, pelora_test_server own\n");
        return 2;
    }
    const QString folder = args[2];
    if (args[1] == u"stop")
        return pelora::test::stopRunServer(folder) ? 0 : 1;
    QString whyNot;
    if (!pelora::test::startRunServer(folder, getppid(), &whyNot)) {
        std::fprintf(stderr, "the test database server did not start: %s\n", qPrintable(whyNot));
        return 1;
    }
    return 0;
}
