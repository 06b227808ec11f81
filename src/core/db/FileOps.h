#pragma once

#include <QString>

namespace tidewell {

/// File operations for database copies: a copy or replacement is written beside its target
/// and renamed into place, so a target is never left half written.
class FileOps {
public:
    /// Removes the file when it exists; true when it is gone afterwards.
    static bool removeFile(const QString& path);
    /// Flushes the file's data to the disk; throws DbError on failure.
    static void syncFile(const QString& path);
    /// Renames source over target in one step (the old target is replaced).
    static void replaceFile(const QString& source, const QString& target);
    /// Byte copy of a closed file to target through a temporary file and a rename.
    static void copyFile(const QString& source, const QString& target);
};

} // namespace tidewell
