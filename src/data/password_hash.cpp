/*
 * Hashes user passwords with libsodium's Argon2id and checks an entry against the stored text,
 * which may be a hash, empty or plain text. A process-wide flag set by tests lowers the cost of
 * new hashes only; checking reads the cost from the stored hash.
 */
#include "data/password_hash.h"

#include <sodium.h>

#include <stdexcept>

namespace pelora::data {

namespace {
bool g_cheap = false;

void initSodium()
{
    // sodium_init returns 1 when already initialised, so calling it before every use is harmless;
    // only a negative result throws.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot be initialised");
}
} // namespace

void setCheapPasswordHashingForTests(bool cheap)
{
    g_cheap = cheap;
}

QString hashPassword(const QString &password)
{
    initSodium();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const unsigned long long ops = g_cheap ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = g_cheap ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str_alg(out, pw.constData(), static_cast<unsigned long long>(pw.size()), ops, mem,
                              crypto_pwhash_ALG_ARGON2ID13)
        != 0) {
        throw std::runtime_error("out of memory while hashing a password");
    }
    // The hash text is ASCII and NUL-terminated within crypto_pwhash_STRBYTES, so Latin-1 decoding
    // keeps it exactly.
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString &stored)
{
    // Argon2i hashes are recognised too, since crypto_pwhash_str_verify accepts both; new hashes
    // are always Argon2id.
    return stored.startsWith(QLatin1String("$argon2id$")) || stored.startsWith(QLatin1String("$argon2i$"));
}

PasswordCheck checkPassword(const QString &entered, const QString &stored)
{
    // An empty stored value means no password, so only an empty entry matches it.
    if (stored.isEmpty())
        return entered.isEmpty() ? PasswordCheck::Right : PasswordCheck::Wrong;
    if (isPasswordHash(stored)) {
        initSodium();
        const QByteArray h = stored.toLatin1();
        const QByteArray pw = entered.toUtf8();
        return crypto_pwhash_str_verify(h.constData(), pw.constData(), static_cast<unsigned long long>(pw.size()))
                       == 0
                   ? PasswordCheck::Right
                   : PasswordCheck::Wrong;
    }
    return stored == entered ? PasswordCheck::RightButPlain : PasswordCheck::Wrong;
}

} // namespace pelora::data
