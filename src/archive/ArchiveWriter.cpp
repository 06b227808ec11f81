// Backup: writes the header, every listed file as independent chunks, the volume markers and
// the closing 0.
#include "ArchiveFormat.h"
#include "ArchiveIo.h"
#include "ChunkPipeline.h"
#include "FileList.h"
#include "TBackupFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace fs = std::filesystem;

namespace tidewell::archive {

namespace {

// Maps the option to a zlib level for deflateInit2: clNone gives 0, clDefault zlib's default, and
// any value outside the four cases falls back to 1, the same as clFastest.
int zlibLevel(TCompressionLevel level) {
    switch (level) {
    case TCompressionLevel::clFastest:
        return 1;
    case TCompressionLevel::clNone:
        return 0;
    case TCompressionLevel::clDefault:
        return Z_DEFAULT_COMPRESSION;
    case TCompressionLevel::clMax:
        return 9;
    }
    return 1;
}

// One item to store: path is opened for reading and storedName is written into the archive; the
// file-ID list is an Entry whose path is a temporary file.
struct Entry {
    std::string path;
    std::string storedName;
};

} // namespace

class ArchiveWriter {
public:
    ArchiveWriter(TBackupFile& owner, std::string archive)
        : o_(owner), archive_(std::move(archive)) {}
    // Runs on every exit from run: it removes the file-ID list and, once the open volume is
    // closed, every temporary volume still in temps_, which after a successful publish is none.
    ~ArchiveWriter() {
        if (!fileListPath_.empty())
            ::unlink(fileListPath_.c_str());
        // Whatever was not renamed into place is an unfinished archive.
        out_.close();
        for (const std::string& temp : temps_)
            ::unlink(temp.c_str());
    }

    bool run(const std::vector<std::string>& files);

private:
    bool fail(int code, const std::string& detail = {}) { return o_.fail(code, detail); }
    /// A failure to write the volume in work, with the system's reason.
    bool failWrite() {
        // The output's own error comes first, then errno, then EIO when neither is set, so the
        // message always carries a reason.
        const int error = out_.systemError() ? out_.systemError() : errno ? errno : EIO;
        return failWrite(volumeFile(volume_), error);
    }
    bool failWrite(const std::string& file, int error) {
        return o_.fail(TBackupFile::errCannotWriteArchive, file + ": " + std::strerror(error), file,
                       error);
    }
    std::string volumeFile(int volume) const {
        // Volume 1 has the archive's own name; later volumes take the name volumeName derives from
        // it.
        return volume == 1 ? archive_ : volumeName(archive_, volume);
    }
    bool clearWay(int volume);
    bool openVolume();
    bool publish();
    bool writeFileList(const std::vector<ListedFile>& list);
    bool writeEntry(const Entry& entry);
    bool nextVolume();

    TBackupFile& o_;
    std::string archive_;
    OutputFile out_;
    int volume_ = 1;
    /// Every volume is written under a temporary name; all are renamed once the closing 0 is
    /// written, so that a good archive is never replaced by a broken one.
    std::vector<std::string> temps_;
    std::unique_ptr<ChunkPipeline> pipeline_;
    std::int64_t bytesRead_ = 0;
    std::string fileListPath_;
    std::int64_t fileListLength_ = 0;
};

// Writes one line per listed file, "storedName<TAB>DOS time=size" ending in CR LF, into a new
// temporary file; a file whose stat fails is left out of the list.
bool ArchiveWriter::writeFileList(const std::vector<ListedFile>& list) {
    std::string text;
    for (const ListedFile& f : list) {
        struct stat st {};
        if (::stat(f.path.c_str(), &st) != 0)
            continue;
        text += f.storedName + "\t" + std::to_string(toDosDateTime(st.st_mtime)) + "=" +
                std::to_string(st.st_size) + "\r\n";
    }
    const char* tmp = std::getenv("TMPDIR");
    // mkstemp replaces the trailing XXXXXX in place and creates the file exclusively; TMPDIR is
    // used only when it is set and not empty.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/FIDXXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return fail(TBackupFile::errFileIdList);
    // Recorded before the write, so the destructor removes the file even when the write below
    // fails.
    fileListPath_ = pattern;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!ok)
        return fail(TBackupFile::errFileIdList);
    // run adds this length to the archive's total, so progress counts the list's bytes like a
    // file's.
    fileListLength_ = static_cast<std::int64_t>(text.size());
    return true;
}

bool ArchiveWriter::clearWay(int volume) {
    const std::string target = volumeFile(volume);
    const std::string temp = target + kWritingSuffix;
    // Both the final name and the temporary name must pass obstacle; a non-empty reason from it
    // stops the run with that reason in the detail.
    for (const std::string& name : {target, temp}) {
        const std::string why = obstacle(AT_FDCWD, name);
        if (!why.empty())
            return fail(TBackupFile::errCannotWriteArchive, name + " " + why);
    }
    // An unfinished volume of an earlier run that was killed.
    ::unlink(temp.c_str());
    return true;
}

bool ArchiveWriter::openVolume() {
    if (!clearWay(volume_))
        return false;
    const std::string temp = volumeFile(volume_) + kWritingSuffix;
    if (!out_.create(AT_FDCWD, temp))
        return failWrite(temp, out_.systemError());
    // temps_ grows in volume order, index 0 holding volume 1, which publish relies on when it pops
    // from the back.
    temps_.push_back(temp);
    return true;
}

bool ArchiveWriter::publish() {
    // The first volume last: until it has its name, the previous archive stands as it was.
    for (int v = volume_; v >= 1; --v) {
        const std::string temp = volumeFile(v) + kWritingSuffix;
        // A rename replaces whatever has the name, a link too, and never writes through it.
        if (std::rename(temp.c_str(), volumeFile(v).c_str()) != 0)
            return failWrite(volumeFile(v), errno);
        // Renames go from the last volume down, so popping the back removes exactly the name just
        // renamed; after a failed rename the rest stay in temps_ for the destructor to delete.
        temps_.pop_back();
    }
    return true;
}

bool ArchiveWriter::run(const std::vector<std::string>& files) {
    std::error_code ec;
    // Absolute and normalized, so volume names and the archive's exclusion from the list use the
    // same full path whatever the working folder.
    archive_ = fs::absolute(archive_, ec).lexically_normal().string();
    if (o_.BackupTitle.size() > static_cast<std::size_t>(kMaxNameLength))
        return fail(TBackupFile::errCannotWriteArchive,
                    "the title is " + std::to_string(o_.BackupTitle.size()) +
                        " bytes long; an archive title holds at most " +
                        std::to_string(kMaxNameLength));
    // Before the files are listed: an unfinished archive of an earlier run is no file to
    // archive, and a name that cannot be written ends the run before any work.
    if (!clearWay(1))
        return false;
    const std::vector<ListedFile> list = expandFileList(files, archive_);
    o_.progress(std::string(), 0);

    // Sizes are measured now: a file that cannot be stat'ed adds nothing, and a file that changes
    // later makes the bytes read differ from this total.
    std::int64_t total = 0;
    for (const ListedFile& f : list) {
        struct stat st {};
        if (::stat(f.path.c_str(), &st) == 0)
            total += st.st_size;
    }
    std::vector<Entry> entries;
    // The file-ID list is stored first, under kFileListName, and is counted neither in fileCount_
    // nor by OnStoreFile.
    if (o_.SaveFileID) {
        if (!writeFileList(list))
            return false;
        total += fileListLength_;
        entries.push_back({fileListPath_, kFileListName});
    }
    for (const ListedFile& f : list) {
        // Every name is checked before any volume is opened, so a name that is too long leaves no
        // archive behind.
        if (f.storedName.size() > static_cast<std::size_t>(kMaxNameLength))
            return fail(TBackupFile::errCannotWriteArchive, f.path + ": the name is too long");
        entries.push_back({f.path, f.storedName});
    }
    o_.totalSize_ = total;
    o_.fileCount_ = static_cast<std::int32_t>(list.size());
    if (o_.OnStoreFile) {
        for (Entry& e : entries)
            if (e.storedName != kFileListName)
                o_.OnStoreFile(e.path, e.storedName);
    }

    if (!openVolume())
        return false;
    std::string header;
    // Header: int32 title length, the title, int32 total size, int32 file count.
    putInt32(header, static_cast<std::int32_t>(o_.BackupTitle.size()));
    header += o_.BackupTitle;
    // The format's sizes are 32 bits: larger totals keep their low 32 bits.
    putInt32(header, static_cast<std::int32_t>(static_cast<std::uint32_t>(total)));
    putInt32(header, o_.fileCount_);
    if (!out_.write(header))
        return failWrite();

    pipeline_ = std::make_unique<ChunkPipeline>(ChunkPipeline::Mode::Deflate,
                                                zlibLevel(o_.CompressionLevel), o_.Threads);
    for (const Entry& e : entries) {
        if (!fs::is_regular_file(e.path, ec))
            continue; // gone since the list was made
        // A failing entry ends the loop; the error is already recorded by fail, or continue_ was
        // cleared by a cancel.
        if (!writeEntry(e))
            break;
    }
    // writeEntry returns false on a cancel without calling fail, so continue_ is checked too; when
    // ok is false no closing 0 is written and nothing is published.
    bool ok = o_.lastError_ == 0 && o_.continue_;
    if (ok && !out_.writeInt32(0))
        ok = failWrite();
    // The volume is always closed and synced, but its error is recorded only when no earlier error
    // was.
    if (!out_.close(OutputFile::Sync::ToDisk) && ok)
        ok = failWrite();
    return ok && publish();
}

bool ArchiveWriter::nextVolume() {
    // Checked before anything is written, so volume_ never passes kMaxVolumes.
    if (volume_ >= kMaxVolumes)
        return fail(TBackupFile::errCannotWriteArchive,
                    "an archive has at most " + std::to_string(kMaxVolumes) +
                        " volumes; choose a larger volume size");
    ++volume_;
    // The volume ends with an int32 0, the length of the next volume's marker and the marker, and
    // is then synced and closed; on failure volume_ is stepped back so the message names the
    // volume that failed.
    if (!out_.writeInt32(0) ||
        !out_.writeInt32(static_cast<std::int32_t>(volumeMarker(volume_).size())) ||
        !out_.write(volumeMarker(volume_)) || !out_.close(OutputFile::Sync::ToDisk)) {
        --volume_;
        return failWrite();
    }
    // The callback gets the new volume number; if continue_ is false afterwards the run stops as a
    // cancel, and the closed volume stays a temporary file for the destructor to delete.
    if (o_.OnNeedDisk) {
        o_.OnNeedDisk(static_cast<std::uint16_t>(volume_), o_.continue_);
        if (!o_.continue_)
            return false;
    }
    if (!openVolume())
        return false;
    // Each later volume begins with kDataMarker, after which the chunk stream goes on.
    if (!out_.write(kDataMarker, 4))
        return failWrite();
    return true;
}

bool ArchiveWriter::writeEntry(const Entry& entry) {
    o_.currentFile_ = entry.storedName;
    // Entry record: int32 name length, the name, int32 DOS modification time, kDataMarker, then
    // chunks until an int32 0.
    if (!out_.writeInt32(static_cast<std::int32_t>(entry.storedName.size())) ||
        !out_.write(entry.storedName))
        return failWrite();
    const auto failRead = [&] {
        const int error = errno ? errno : EIO;
        return o_.fail(TBackupFile::errCannotReadFile, entry.path + ": " + std::strerror(error),
                       entry.path, error);
    };
    InputFile in;
    if (!in.open(entry.path))
        return o_.fail(TBackupFile::errCannotReadFile, entry.path + ": " + in.error(), entry.path);
    struct stat st {};
    // The time comes from the open descriptor, so it belongs to the file actually read even if the
    // path changed since the list was made.
    if (::fstat(in.fd(), &st) != 0)
        return failRead();
    if (!out_.writeInt32(static_cast<std::int32_t>(toDosDateTime(st.st_mtime))) ||
        !out_.write(kDataMarker, 4))
        return failWrite();

    ChunkPipeline& pipe = *pipeline_;
    bool endOfFile = false;
    // A new volume always takes at least one chunk, so a tiny MaxSize cannot loop forever.
    bool volumeJustOpened = false;
    for (;;) {
        // Fills every free slot before waiting, so workers compress ahead while the oldest chunk
        // is written; reading stops at end of file or while all slots are in flight.
        while (!endOfFile) {
            ChunkJob* job = pipe.nextFree();
            if (!job)
                break;
            const long n = in.read(job->in.data(), kChunkSize);
            if (n < 0)
                return failRead();
            if (n == 0) {
                endOfFile = true; // a file that shrinks while read simply ends here
                break;
            }
            job->inLength = static_cast<std::size_t>(n);
            pipe.submit(job);
        }
        ChunkJob* job = pipe.oldest();
        // Null only once end of file was reached and every chunk written, since nextFree returns
        // null only while slots are in flight.
        if (!job)
            break;
        // The volume is switched before a chunk once the position reaches MaxSize minus
        // kVolumeReserve; MaxSize 0 means a single volume of any size.
        if (o_.MaxSize != 0 && !volumeJustOpened &&
            out_.position() >= static_cast<std::int64_t>(o_.MaxSize) - kVolumeReserve) {
            if (!nextVolume())
                return false;
            volumeJustOpened = true;
        } else {
            volumeJustOpened = false;
        }
        if (job->failed)
            return fail(TBackupFile::errCompression);
        bool written;
        // A positive length means compressed bytes follow, a negative one raw bytes: a 1000-byte
        // chunk that did not fit compressed is written as -1000 and its 1000 bytes.
        if (job->fits)
            written = out_.writeInt32(static_cast<std::int32_t>(job->outLength)) &&
                      out_.write(job->out.data(), job->outLength);
        else
            written = out_.writeInt32(-static_cast<std::int32_t>(job->inLength)) &&
                      out_.write(job->in.data(), job->inLength);
        if (!written)
            return failWrite();
        // bytesRead_ runs over all entries, the file-ID list included, and is measured against the
        // total set in run.
        bytesRead_ += static_cast<std::int64_t>(job->inLength);
        pipe.popOldest();
        if (!o_.progress(entry.storedName, bytesRead_))
            return false;
    }
    // The int32 0 ends the entry's chunks; an empty file has only this.
    if (!out_.writeInt32(0))
        return failWrite();
    ++o_.filesProcessed_;
    return true;
}

bool TBackupFile::Backup(const std::vector<std::string>& files, const std::string& archive) {
    start();
    busy_ = true;
    bool ok;
    {
        // Scoped so that the destructor deletes leftover temporaries before finish reports the
        // outcome.
        ArchiveWriter writer(*this, archive);
        ok = writer.run(files);
    }
    finish();
    // The result is false after any recorded error or cancel.
    return ok && lastError_ == 0 && continue_;
}

} // namespace tidewell::archive
