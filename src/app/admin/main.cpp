// pelora-admin: the administrator's command-line tool (no windows).

#include "app/admin/admin_commands.h"
#include "app/admin/terminal_output.h"
#include "data/process_guard.h"

#include <QGuiApplication>

#include <cstdio>

namespace {

// A command-line tool prints only its own output: the library's notes about
// the session it runs in (no runtime folder, fonts, ...) are kept out of it.
void keepLibraryNotesOut(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        static pelora::admin::PrintableOutput errors(stderr);
        errors.write((message + u'\n').toUtf8());
    }
}

} // namespace

int main(int argc, char **argv)
{
    pelora::data::protectProcessMemory();
    // Painting the delivered pictures needs the GUI library, not a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(keepLibraryNotesOut);
    QGuiApplication app(argc, argv);
    // Everything printed passes the filter of control characters.
    pelora::admin::PrintableOutput stdoutDevice(stdout);
    pelora::admin::PrintableOutput stderrDevice(stderr);
    QTextStream out(&stdoutDevice);
    QTextStream err(&stderrDevice);
    QStringList args = app.arguments();
    args.removeFirst();
    const int rc = pelora::admin::runAdminCommand(args, out, err, pelora::admin::promptSecretOnTerminal);
    out.flush();
    err.flush();
    return rc;
}
