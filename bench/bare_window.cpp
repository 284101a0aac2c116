// The baseline of the start-up figure: a bare Qt program that shows a dialog
// like the login window (a title, a name list, a password box, two buttons)
// and reports its first showing the same way the program does.

#include "shell/ui/startup_trace.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    pelora::shell::traceFirstWindowShown();
    QDialog d;
    d.setWindowTitle(QStringLiteral("朔岚人事管理"));
    auto *form = new QFormLayout(&d);
    auto *names = new QComboBox(&d);
    names->addItems({QStringLiteral("系统管理员"), QStringLiteral("人事专员")});
    form->addRow(QStringLiteral("用户名"), names);
    auto *password = new QLineEdit(&d);
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("密码"), password);
    form->addRow(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d));
    d.show();
    QTimer::singleShot(3000, &app, &QApplication::quit);
    return app.exec();
}
