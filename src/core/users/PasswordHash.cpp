/*
 * Wraps libsodium's Argon2id hashing. hash makes a hash string at the interactive limits, and
 * isHash tells a whole hash apart from other stored text. matches then picks the blank, plain or
 * hashed comparison. ensureSodium runs before each libsodium call.
 */
#include "PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace tidewell {

namespace {
void ensureSodium() {
    // The static runs sodium_init once per process. A failure is remembered, and every later call
    // throws again.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}
} // namespace

QString PasswordHash::hash(const QString& password) {
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    // crypto_pwhash_str writes a NUL-terminated ASCII string that fits in crypto_pwhash_STRBYTES;
    // fromLatin1 reads it up to the terminator.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("Out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool PasswordHash::isHash(const QString& stored) {
    if (!stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX)))
        return false;
    // Only a text the library can read as a whole hash is one: an old file's plain password
    // may start the same way, and is then hashed like any other.
    ensureSodium();
    const QByteArray text = stored.toLatin1();
    // The rehash check returns -1 for text it cannot parse as a hash, and 0 or 1 otherwise, so any
    // result but -1 means a whole hash.
    return crypto_pwhash_argon2id_str_needs_rehash(text.constData(),
                                                   crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                   crypto_pwhash_MEMLIMIT_INTERACTIVE) != -1;
}

bool PasswordHash::isBlank(const QString& stored) {
    return stored.trimmed().isEmpty();
}

bool PasswordHash::matches(const QString& stored, const QString& typed) {
    // A blank stored text accepts only a blank typed password; typed blanks such as "  " count as
    // blank.
    if (isBlank(stored))
        return typed.trimmed().isEmpty();
    if (!isHash(stored))
        return stored == typed;
    ensureSodium();
    const QByteArray hashText = stored.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(hashText.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

} // namespace tidewell
