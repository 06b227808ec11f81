/*
 * Keeps the shared bookkeeping of a run: start resets it, fail records the first error, progress
 * turns bytes done into a percentage for OnProgress and says whether to go on, and finish sends a
 * last 100 and reports the error through OnError.
 */
#include "TBackupFile.h"

#include <algorithm>
#include <cmath>

namespace tidewell::archive {

std::string TBackupFile::ErrorText(int code) {
    switch (code) {
    case errCannotReadFile:
        return "Cannot read file";
    case errOverwriteFailed:
        return "Overwriting file failed";
    case errCannotReadArchive:
        return "Cannot read archive";
    case errCannotWriteArchive:
        return "Cannot write to archive";
    case errInvalidArchiveType:
        return "Invalid archive type";
    case errCompression:
        return "Compression error";
    case errFileIdList:
        return "Cannot create temporary file to save the file IDs";
    case errTooManyFiles:
        return "The archive holds too many files";
    case errTooLarge:
        return "The archive's files need more space than there is";
    default:
        return {};
    }
}

std::string TBackupFile::NeedDiskMessage(int volume) {
    return "Please insert disk " + std::to_string(volume) + " and click OK to continue.";
}

void TBackupFile::SetBackupMode(TBackupMode mode) {
    backupMode_ = mode;
    // Only incremental mode forces SetArchiveFlag on; other modes leave it as it was.
    if (mode == TBackupMode::bmIncremental)
        SetArchiveFlag = true;
}

bool TBackupFile::progress(const std::string& name, std::int64_t done) {
    bytesProcessed_ = done;
    int percent = 0;
    // 1,500 of 4,000 bytes gives 37.5, rounded to 38; a total of 0 keeps 0, and the clamp keeps
    // files that grew after being measured from passing 100.
    if (totalSize_ > 0)
        percent = static_cast<int>(
            std::lround(100.0 * static_cast<double>(done) / static_cast<double>(totalSize_)));
    percent = std::clamp(percent, 0, 100);
    if (OnProgress)
        OnProgress(name, percent, continue_);
    // Returns continue_, so a callback that clears it stops the caller.
    return continue_;
}

void TBackupFile::start() {
    lastError_ = 0;
    lastErrorDetail_.clear();
    lastSystemError_ = 0;
    lastErrorFile_.clear();
    continue_ = true;
    bytesProcessed_ = 0;
    filesProcessed_ = 0;
    currentFile_.clear();
}

bool TBackupFile::fail(int code, const std::string& detail, const std::string& file,
                       int systemError) {
    // Only the first error is kept, so later failures it caused do not hide the reason; returning
    // false lets callers write return fail(...).
    if (lastError_ == 0) {
        lastError_ = code;
        lastErrorDetail_ = detail;
        lastErrorFile_ = file;
        lastSystemError_ = systemError;
    }
    return false;
}

void TBackupFile::finish() {
    // The callback's flag is discarded, so nothing can be cancelled at this point.
    bool ignored = true;
    if (OnProgress)
        OnProgress(currentFile_, 100, ignored);
    busy_ = false;
    // Errors a restore raises to its caller (damaged archive) are not reported here.
    if (lastError_ != 0 && lastError_ != errCannotReadArchive &&
        lastError_ != errInvalidArchiveType && OnError)
        OnError(lastError_, ErrorText(lastError_));
}

} // namespace tidewell::archive
