#pragma once
// pelora-admin's commands run in the test's own process, as a script runs them.

#include "app/admin/admin_commands.h"
#include "data/pg_connection.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace pelora::test {

struct AdminRun {
    int rc;
    QString out;
    QString err;
    QStringList prompts; // the questions asked, in order
    QString all() const { return out + err; }
};

// Runs one command; each question is answered with the next of `answers`
// (an empty text when they are used up).
inline AdminRun admin(const QStringList &args, QStringList answers = {})
{
    QString out, err;
    QStringList prompts;
    QTextStream o(&out), e(&err);
    const int rc = admin::runAdminCommand(args, o, e, [&](const QString &prompt) {
        prompts << prompt;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    });
    o.flush();
    e.flush();
    return {rc, out, err, prompts};
}

// The server's password written into a file of the folder, as
// --password-file reads it; empty when it cannot be written.
inline QString writeServerPasswordFile(const QTemporaryDir &dir, const data::ServerTarget &server)
{
    const QString file = dir.filePath(QStringLiteral("server-password"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(server.password + '\n') < 0)
        return {};
    return file;
}

} // namespace pelora::test
