// pelora: the program.

#include "shell/ui/startup_ui.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pelora"));
    QApplication::setApplicationVersion(QStringLiteral(PELORA_VERSION));
    return pelora::shell::startUp(app);
}
