#pragma once

#include <QString>

#include <stdexcept>
#include <utility>

namespace pelora::data {

// A failure the person is told of: description() is a Chinese sentence naming
// what did not happen and why, and the only text of it that reaches the
// screen. The failures of the database, of workbooks, of maintenance, of
// installations and of the settings are Failures; windows report them through
// the one helper of the shell (shell::reportFailure, shell/db_step.h).
class Failure : public std::runtime_error {
public:
    explicit Failure(QString description)
        : std::runtime_error(description.toStdString()), description_(std::move(description))
    {
    }
    const QString &description() const { return description_; }

private:
    QString description_;
};

// The settings file could not be written (it names the file and the cause).
class SettingsError : public Failure {
public:
    using Failure::Failure;
};

} // namespace pelora::data
