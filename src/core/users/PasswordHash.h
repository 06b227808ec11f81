#pragma once

#include <QString>

namespace tidewell {

/// Passwords are stored as Argon2id hashes (libsodium); an empty stored text means that no
/// password is set.
class PasswordHash {
public:
    /// An Argon2id hash string of the password.
    static QString hash(const QString& password);
    /// Whether a stored `PassWrd` text is a hash (and not a plain password of an old file).
    static bool isHash(const QString& stored);
    /// Whether the typed password matches the stored text: an empty stored text matches only an
    /// empty password; a hash is verified; a plain text (old file) is compared exactly.
    static bool matches(const QString& stored, const QString& typed);
};

} // namespace tidewell
