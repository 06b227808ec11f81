#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tidewell::archive {

enum class TBackupMode { bmAll, bmIncremental };
enum class TCompressionLevel { clFastest, clNone, clDefault, clMax };
enum class TRestoreMode { rmAll, rmNoOverwrite, rmNewer, rmExisting, rmExistingNewer };

/// What an archive holds, read without restoring anything.
struct ArchiveEntry {
    std::string storedName;
    std::uint32_t dosDateTime = 0;
    std::int64_t size = 0;
};
struct ArchiveListing {
    std::string title;
    std::int64_t totalSize = 0;
    std::int32_t fileCount = 0;
    std::vector<ArchiveEntry> entries;
};

/// Packs a list of files into one archive of independent zlib chunks, optionally split into
/// volumes, and unpacks it again. Chunks are compressed and inflated on all cores; the bytes
/// written are the same as with one thread. Memory stays bounded whatever the file size.
class TBackupFile {
public:
    // Error codes and their texts.
    static constexpr int errCannotReadFile = 1;
    static constexpr int errOverwriteFailed = 2;
    static constexpr int errCannotReadArchive = 3;
    static constexpr int errCannotWriteArchive = 4;
    static constexpr int errInvalidArchiveType = 5;
    static constexpr int errCompression = 6;
    static constexpr int errFileIdList = 7;
    static constexpr int errTooManyFiles = 8;
    static constexpr int errTooLarge = 9;
    static std::string ErrorText(int code);
    /// "Please insert disk %s and click OK to continue." with the volume number.
    static std::string NeedDiskMessage(int volume);

    std::string Version() const { return "5.10"; }
    void SetVersion(const std::string&) {}

    std::string BackupTitle;
    TCompressionLevel CompressionLevel = TCompressionLevel::clFastest;
    TRestoreMode RestoreMode = TRestoreMode::rmAll;
    std::int32_t MaxSize = 0;
    /// This system keeps no archive attribute: incremental mode takes every file and clearing
    /// the attribute does nothing.
    bool SetArchiveFlag = false;
    bool RestoreFullPath = false;
    bool SaveFileID = false;
    /// Worker threads for the chunks; 0 uses every core.
    unsigned Threads = 0;
    /// Bounds of a restore from an archive nobody vouches for; 0 sets none. An archive whose
    /// header declares more files than MaxFiles is refused before anything is written, and a
    /// restore stops as soon as it meets more entries than that or would write more than
    /// MaxRestoreBytes in all.
    std::int32_t MaxFiles = 0;
    std::int64_t MaxRestoreBytes = 0;

    TBackupMode BackupMode() const { return backupMode_; }
    /// Incremental mode also sets SetArchiveFlag (changing back does not clear it).
    void SetBackupMode(TBackupMode mode);

    std::function<void(const std::string& filename, int percent, bool& cont)> OnProgress;
    /// Without a handler a backup goes on with the next volume, and a restore takes the next
    /// volume from beside the first, failing with "Cannot read archive" when it is not there.
    std::function<void(std::uint16_t diskId, bool& cont)> OnNeedDisk;
    std::function<void(std::string& filename, std::int32_t fileDate, bool& doRestore)>
        OnRestoreFile;
    /// After a file is written, before it is closed; fd is the open target file.
    std::function<void(std::string& filename, int fd)> OnFileRestored;
    std::function<void(int error, const std::string& text)> OnError;
    /// Before a listed file is stored; may change the name it is stored under (a snapshot
    /// taken into a temporary file keeps the name of the file it was taken from).
    std::function<void(const std::string& path, std::string& storedName)> OnStoreFile;

    /// Writes the archive; true only when its closing 0 was written.
    bool Backup(const std::vector<std::string>& files, const std::string& archive);
    /// Restores what the restore mode selects; true when nothing failed or was cancelled. A
    /// missing archive gives false at once. A damaged archive stops with LastError 3 or 5.
    bool Restore(const std::string& archive, const std::string& targetFolder);
    /// Reads the header and every entry's name, date and size.
    bool List(const std::string& archive, ArchiveListing& listing);

    int LastError() const { return lastError_; }
    std::string LastErrorText() const { return ErrorText(lastError_); }
    /// What the last error concerned (a file name and the system's reason, the damage met),
    /// for a caller that explains more than the error text; empty when nothing more is known.
    const std::string& LastErrorDetail() const { return lastErrorDetail_; }
    /// The system's error number behind the last error (ENOSPC: the disk is full); 0 when the
    /// system reported none.
    int LastSystemError() const { return lastSystemError_; }
    /// The file the last error concerned (the archive, a volume, a restored file); empty when
    /// it concerned none.
    const std::string& LastErrorFile() const { return lastErrorFile_; }
    bool Busy() const { return busy_; }
    std::int64_t TotalSize() const { return totalSize_; }
    std::int32_t FileCount() const { return fileCount_; }
    std::int64_t BytesProcessed() const { return bytesProcessed_; }
    std::int32_t FilesProcessed() const { return filesProcessed_; }
    const std::string& CurrentFile() const { return currentFile_; }

private:
    friend class ArchiveWriter;
    friend class ArchiveReader;
    bool progress(const std::string& name, std::int64_t done);
    void finish();
    /// Clears the last error and the counters for a new run.
    void start();
    /// Keeps the first error of a run with what it concerned; returns false for the caller.
    bool fail(int code, const std::string& detail, const std::string& file = {},
              int systemError = 0);

    TBackupMode backupMode_ = TBackupMode::bmAll;
    bool busy_ = false;
    int lastError_ = 0;
    std::string lastErrorDetail_;
    int lastSystemError_ = 0;
    std::string lastErrorFile_;
    bool continue_ = true;
    std::int64_t totalSize_ = 0;
    std::int32_t fileCount_ = 0;
    std::int64_t bytesProcessed_ = 0;
    std::int32_t filesProcessed_ = 0;
    std::string currentFile_;
};

} // namespace tidewell::archive
