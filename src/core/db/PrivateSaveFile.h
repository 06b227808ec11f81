#pragma once

#include <QFile>
#include <QString>

namespace tidewell {

/// A file written under a temporary name beside its target and renamed into place only when
/// complete, like QSaveFile, but the user's own (mode 0600) and never written through what
/// stands at the target's name: a symbolic link (it may point anywhere) or anything that is no
/// regular file (a device, a pipe, a folder) is refused.
class PrivateSaveFile {
public:
    explicit PrivateSaveFile(QString target);
    /// A file that was not committed is removed.
    ~PrivateSaveFile();
    PrivateSaveFile(const PrivateSaveFile&) = delete;
    PrivateSaveFile& operator=(const PrivateSaveFile&) = delete;

    /// Creates the temporary file, open for reading and writing; false with errorString().
    bool open();
    /// The open temporary file.
    QFile& file() { return file_; }
    /// Whether everything written so far has reached the file; false with errorString(). Asked
    /// right after the writing, before the file is read or moved in.
    bool written();
    /// Writes the file to the disk and puts it in place; false with errorString() (the
    /// target is then as it was).
    bool commit();
    /// Why open() or commit() failed; a full disk is named as such.
    const QString& errorString() const { return error_; }

private:
    bool fail(const QString& text);
    /// The failure of a system call: a full disk is named, anything else by the system's text.
    bool failSystem(int error);
    void discard();

    QString target_;
    QString temp_;
    QFile file_;
    QString error_;
};

} // namespace tidewell
