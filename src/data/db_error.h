#pragma once

#include "data/failure.h"

#include <QString>

namespace pelora::data {

// What went wrong, as far as callers act on it. The messages of the system
// that depend on the kind of failure test these conditions.
enum class DbCondition {
    Other,
    UniqueViolation,     // a duplicate key or unique value
    ForeignKeyViolation, // a reference refused (a department still in use, ...)
    NotNullViolation,
    CheckViolation,      // a value the column cannot hold (a code longer than 16, ...)
    NoSuchTable,
    NoSuchColumn,
    NotADatabase,        // wrong database password, or the file is no database
    CantOpen,            // missing file or folder, no permission
    ReadOnly,            // the file or its folder cannot be written
    Busy,                // another workstation holds the file too long
    IO,                  // disk or network failure
    Full,
    Corrupt,
    Syntax,              // a statement the engine does not understand
};

// A failure of the database. description() is the text shown to the user:
// a Chinese explanation only. The engine's own words (engineMessage(), also
// written to the log category "pelora.db") never reach the screen.
class DbError : public Failure {
public:
    DbError(DbCondition condition, QString description, QString engineMessage = {}, int engineCode = 0);

    DbCondition condition() const { return condition_; }
    const QString &engineMessage() const { return engineMessage_; }
    int engineCode() const { return engineCode_; }

private:
    DbCondition condition_;
    QString engineMessage_;
    int engineCode_;
};

} // namespace pelora::data
