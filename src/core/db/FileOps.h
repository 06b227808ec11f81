#pragma once

#include <QString>

#include <cstddef>

namespace tidewell {

/// File operations for the register and its copies. A copy or replacement is written beside
/// its target and renamed into place, so a target is never left half written. Every file made
/// here is the user's own (mode 0600): the register holds password hashes.
class FileOps {
public:
    /// Removes the file when it exists; true when it is gone afterwards.
    static bool removeFile(const QString& path);
    /// Removes a database file that is not in use, with the side files the engine made for it.
    static void removeDatabaseFiles(const QString& path);
    /// Flushes the file's data to the disk; throws DbError on failure.
    static void syncFile(const QString& path);
    /// Flushes a folder's entries (a rename or a new file in it) to the disk.
    static void syncFolder(const QString& folder);
    /// Renames source over target in one step (the old target is replaced), and makes the new
    /// name durable.
    static void replaceFile(const QString& source, const QString& target);
    /// Byte copy of a closed file to target through a temporary file and a rename.
    static void copyFile(const QString& source, const QString& target);
    /// Writes a small file whole: through a temporary file beside target, synced, and a rename.
    static void writeFile(const QString& target, const QByteArray& bytes);
    /// Creates a new empty file readable and writable by the user only; throws when it exists
    /// or cannot be made.
    static void createPrivateFile(const QString& path);
    /// Writes every byte, past short writes and interruptions; false with errno set on failure.
    static bool writeAll(int fd, const char* data, size_t size);
    /// The system's text for errno, as a QString.
    static QString systemText(int error);
    /// Whether the system's error number says the disk, or the user's share of it, is full.
    static bool isDiskFull(int error);
    /// How every message names a full disk: "the disk that holds FOLDER is full".
    static QString diskFullText(const QString& folder);
};

} // namespace tidewell
