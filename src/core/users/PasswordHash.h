#pragma once

#include <QString>

namespace tidewell {

/// Passwords are stored as Argon2id hashes (libsodium); an empty or blank stored text means
/// that no password is set.
class PasswordHash {
public:
    /// An Argon2id hash string of the password.
    static QString hash(const QString& password);
    /// Whether a stored `PassWrd` text is a whole Argon2id hash (and not a plain password of an
    /// old file, even one that starts like a hash).
    static bool isHash(const QString& stored);
    /// Whether a stored `PassWrd` text means "no password": empty, or blanks only.
    static bool isBlank(const QString& stored);
    /// Whether the typed password matches the stored text: a blank stored text matches only a
    /// blank password; a hash is verified; a plain text (old file) is compared exactly.
    static bool matches(const QString& stored, const QString& typed);
};

} // namespace tidewell
