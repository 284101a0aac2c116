#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include "data/connection.h"

#include <functional>
#include <memory>

namespace pelora::admin {

// Asks for a secret (the administrator's password) without echoing it.
using SecretPrompt = std::function<QString(const QString &prompt)>;

// Runs one command of pelora-admin: args without the program name. Output
// and errors go to the streams; the result is the process exit code.
int runAdminCommand(const QStringList &args, QTextStream &out, QTextStream &err, const SecretPrompt &ask);

// Parses one command's arguments (without the program name; the first is the
// command's name) into p, which expects `operands` further arguments. False,
// with the error and the usage told, when they do not fit.
bool parseCommandLine(QCommandLineParser &p, const QStringList &args, QTextStream &err, int operands = 0);

// The database of the installation's current mode as the program opens it:
// the local file, the host's file on Z: or the server. Throws DbError.
std::unique_ptr<data::Connection> openModeDatabase();

// Reads a line from the terminal without echo (or from standard input when
// it is not a terminal).
QString promptSecretOnTerminal(const QString &prompt);

} // namespace pelora::admin
