// pelora-admin: the administrator's command-line tool (no windows).

#include "app/admin/admin_commands.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // Painting the delivered pictures needs the GUI library, not a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments();
    args.removeFirst();
    const int rc = pelora::admin::runAdminCommand(args, out, err, pelora::admin::promptSecretOnTerminal);
    out.flush();
    err.flush();
    return rc;
}
