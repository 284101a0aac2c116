#pragma once

#include <QString>

namespace pelora::data {

// Passwords of the users are kept in 用户管理.密码 as salted Argon2id hashes in
// their standard text form ("$argon2id$v=19$m=...,t=...,p=1$<salt>$<hash>"),
// which carries the salt and the cost with it. An empty 密码 means the user
// has no password. A value not in the hash form is a password stored as plain
// text by an older database: it is accepted once and replaced (see login).
QString hashPassword(const QString &password);
bool isPasswordHash(const QString &stored);

enum class PasswordCheck {
    Wrong,
    Right,
    RightButPlain, // right, and the stored plain text must be replaced by its hash now
};

// Both empty, the entry matching the stored hash, or a stored plain text equal
// to the entry.
PasswordCheck checkPassword(const QString &entered, const QString &stored);

// Tests hash many passwords; they may use the cheapest cost. The stored form
// records the cost, so checking is the same either way.
void setCheapPasswordHashingForTests(bool cheap);

} // namespace pelora::data
