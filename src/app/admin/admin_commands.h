#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>

namespace pelora::admin {

// Asks for a secret (the administrator's password) without echoing it.
using SecretPrompt = std::function<QString(const QString &prompt)>;

// Runs one command of pelora-admin: args without the program name. Output
// and errors go to the streams; the result is the process exit code.
int runAdminCommand(const QStringList &args, QTextStream &out, QTextStream &err, const SecretPrompt &ask);

// Reads a line from the terminal without echo (or from standard input when
// it is not a terminal).
QString promptSecretOnTerminal(const QString &prompt);

} // namespace pelora::admin
