// Restore and List: reads the header and the entries, follows volume markers, and writes back
// what the restore mode selects. Every length is checked before it is used.
#include "ArchiveFormat.h"
#include "ArchiveIo.h"
#include "ChunkPipeline.h"
#include "TBackupFile.h"
#include "TargetPath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tidewell::archive {

namespace {

/// Where the chunks of one entry go.
struct Sink {
    // With no file, the output is still counted in bytes when inflate is true.
    OutputFile* file = nullptr; ///< null: the bytes are counted or skipped
    // Only compressed chunks (positive length) are skipped. Raw chunks still pass through the
    // pipeline, but nothing is written.
    bool inflate = true;        ///< false: compressed chunks are skipped unread
    // The output bytes that passed through this sink.
    std::int64_t bytes = 0;
};

// The entry whose chunks are being read. It stays active across volume markers until the next
// entry name or the end of the archive finishes it.
struct PendingFile {
    bool active = false;
    // True only when a part file is open, so finishing or discarding the entry must close and
    // rename, or remove, it.
    bool restoring = false;
    std::string target;
    int folder = -1; ///< the open folder the file is written in
    std::string name;
    std::string temp; ///< the name in folder while it is written
    std::uint32_t dosDate = 0;
    OutputFile out;
    // The entry's row in the listing, so chunks that continue in later volumes add to its size.
    ArchiveEntry* listed = nullptr;
    void closeFolder() {
        if (folder >= 0)
            ::close(folder);
        folder = -1;
    }
};

} // namespace

// Handles one Restore or List call. A non-null listing_ selects listing, where nothing is written
// and entry sizes are counted. run drives the entries, and startEntry and openNextVolume feed each
// entry's chunks through copyChunks into a Sink.
class ArchiveReader {
public:
    ArchiveReader(TBackupFile& owner, std::string archive, std::string target,
                  ArchiveListing* listing)
        : o_(owner), archive_(std::move(archive)), target_(std::move(target)), listing_(listing) {}
    // A run that stops midway removes the part file it was writing; files already renamed into
    // place stay.
    ~ArchiveReader() { discardPending(); }
    bool run();

private:
    bool fail(int code, const std::string& detail = {}) { return o_.fail(code, detail); }
    /// A restored file that cannot be written, with the system's reason.
    bool failTarget(int error) {
        // An error number of 0 is reported as EIO, so the message always has a reason.
        return o_.fail(TBackupFile::errCannotReadFile,
                       pending_.target + ": " + std::strerror(error ? error : EIO), pending_.target,
                       error);
    }
    bool openTarget(const RestorePlace& place);
    bool openFirstVolume();
    bool readHeader();
    bool atEnd();
    void removeStaleParts();
    bool copyChunks(Sink& sink);
    bool openNextVolume(const std::string& marker);
    bool startEntry(const std::string& name);
    bool finishPending();
    void discardPending();
    bool decide(const std::string& target, std::uint32_t dosDate) const;

    TBackupFile& o_;
    std::string archive_;
    std::string target_;
    ArchiveListing* listing_;
    InputFile in_;
    std::unique_ptr<ChunkPipeline> pipeline_;
    PendingFile pending_;
    std::int64_t written_ = 0;
    std::int32_t entries_ = 0;
    int volume_ = 1;
};

bool ArchiveReader::readHeader() {
    std::int32_t titleLength = 0;
    if (!in_.readInt32(titleLength) || titleLength < 0 || titleLength > kMaxNameLength)
        return fail(TBackupFile::errCannotReadArchive);
    std::string title(static_cast<std::size_t>(titleLength), '\0');
    std::int32_t total = 0;
    std::int32_t count = 0;
    if (!in_.readExact(title.data(), title.size()) || !in_.readInt32(total) ||
        !in_.readInt32(count))
        return fail(TBackupFile::errCannotReadArchive);
    // The declared total is kept as unsigned 32 bits, so the bit pattern of a negative field reads
    // as a large size.
    o_.totalSize_ = static_cast<std::uint32_t>(total);
    o_.fileCount_ = count;
    if (listing_) {
        listing_->title = title;
        listing_->totalSize = o_.totalSize_;
        listing_->fileCount = count;
    } else if (o_.MaxFiles > 0 && count > o_.MaxFiles) {
        return fail(TBackupFile::errTooManyFiles,
                    "the archive declares " + std::to_string(count) + " files");
    }
    return true;
}

// Every entry's data starts with the data marker, in each volume it spans. Chunk lengths follow
// until a length of 0 ends the data. A negative length marks a stored chunk: -100 means 100 bytes
// to copy as they are.
bool ArchiveReader::copyChunks(Sink& sink) {
    char marker[4];
    if (!in_.readExact(marker, 4))
        return fail(TBackupFile::errCannotReadArchive);
    if (std::memcmp(marker, kDataMarker, 4) != 0)
        return fail(TBackupFile::errInvalidArchiveType);
    ChunkPipeline& pipe = *pipeline_;
    bool ended = false;
    for (;;) {
        // Read ahead while slots are free, so chunks inflate while earlier ones are written.
        while (!ended) {
            ChunkJob* job = pipe.nextFree();
            if (!job)
                break;
            std::int32_t length = 0;
            if (!in_.readInt32(length))
                return fail(TBackupFile::errCannotReadArchive);
            // The terminator stops reading ahead, but chunks already submitted are still drained
            // below.
            if (length == 0) {
                ended = true;
                break;
            }
            // Any length beyond kChunkSize (16384) either way is refused before it sizes a read
            // into job->in.
            if (length > static_cast<std::int32_t>(kChunkSize) ||
                length < -static_cast<std::int32_t>(kChunkSize))
                return fail(
                    TBackupFile::errCannotReadArchive); // no chunk of this format is that long
            const std::size_t n = static_cast<std::size_t>(length < 0 ? -length : length);
            if (length > 0 && !sink.inflate) {
                if (!in_.skip(static_cast<std::int64_t>(n)))
                    return fail(TBackupFile::errCannotReadArchive);
                continue;
            }
            if (!in_.readExact(job->in.data(), n))
                return fail(TBackupFile::errCannotReadArchive);
            job->inLength = n;
            job->raw = length < 0;
            pipe.submit(job);
        }
        // Chunks are taken in submission order, so the output keeps the archive's order. The loop
        // ends once the terminator was read and nothing is left in the pipeline.
        ChunkJob* job = pipe.oldest();
        if (!job)
            break;
        if (job->failed)
            return fail(TBackupFile::errCompression);
        // written_ spans the whole restore, not one file. With a limit of 1000, 900 bytes written
        // and a 200-byte chunk, the restore fails before writing the chunk.
        if (sink.file && o_.MaxRestoreBytes > 0 &&
            written_ + static_cast<std::int64_t>(job->outLength) > o_.MaxRestoreBytes)
            return fail(TBackupFile::errTooLarge,
                        "more than " + std::to_string(o_.MaxRestoreBytes) + " bytes");
        if (sink.file && !sink.file->write(job->out.data(), job->outLength))
            return failTarget(sink.file->systemError());
        sink.bytes += static_cast<std::int64_t>(job->outLength);
        pipe.popOldest();
        if (sink.file) {
            written_ += static_cast<std::int64_t>(job->outLength);
            // The progress callback can stop the restore by returning false.
            if (!o_.progress(pending_.target, written_))
                return false;
        }
    }
    return true;
}

bool ArchiveReader::decide(const std::string& target, std::uint32_t dosDate) const {
    struct stat st {};
    const bool exists = ::lstat(target.c_str(), &st) == 0;
    // lstat examines a link itself. Packed DOS values sort by time because the year sits in the
    // highest bits, so a plain comparison tells whether the file on disk is older than the
    // archived one.
    const bool older = exists && toDosDateTime(st.st_mtime) < dosDate;
    switch (o_.RestoreMode) {
    case TRestoreMode::rmAll:
        return true;
    case TRestoreMode::rmNoOverwrite:
        return !exists;
    case TRestoreMode::rmNewer:
        return !exists || older;
    case TRestoreMode::rmExisting:
        return exists;
    case TRestoreMode::rmExistingNewer:
        return exists && older;
    }
    return false;
}

// Reads the entry's packed date and then sends its chunks to one of three sinks: counting when
// listing, writing when the file is restored, or skipping otherwise.
bool ArchiveReader::startEntry(const std::string& name) {
    std::int32_t date = 0;
    if (!in_.readInt32(date))
        return fail(TBackupFile::errCannotReadArchive);
    const auto dosDate = static_cast<std::uint32_t>(date);
    pending_.active = true;
    pending_.restoring = false;
    pending_.dosDate = dosDate;
    pending_.target = name;
    pending_.listed = nullptr;
    o_.currentFile_ = name;

    if (listing_) {
        listing_->entries.push_back({name, dosDate, 0});
        pending_.listed = &listing_->entries.back();
        Sink count{.file = nullptr, .inflate = true};
        const bool ok = copyChunks(count);
        pending_.listed->size = count.bytes;
        return ok;
    }

    bool restore = false;
    std::optional<RestorePlace> place;
    // The file list entry is never restored; restore stays false and its chunks are skipped.
    if (name != kFileListName) {
        place = restorePlace(name, target_, o_.RestoreFullPath);
        if (!place)
            return fail(
                TBackupFile::errCannotReadArchive); // a name that would leave the target folder
        std::string target = place->path();
        restore = decide(target, dosDate);
        if (o_.OnRestoreFile) {
            o_.OnRestoreFile(target, static_cast<std::int32_t>(dosDate), restore);
            // The callback may have changed the target, so its place is worked out again from the
            // new path.
            if (target != place->path())
                place = placeOfPath(target);
        }
        pending_.target = target;
    }
    // openTarget can return true without opening anything, so pending_.restoring, not restore,
    // decides between writing and skipping.
    if (restore && !openTarget(*place))
        return false;
    if (!pending_.restoring) {
        Sink skip{.file = nullptr, .inflate = false};
        return copyChunks(skip);
    }
    Sink sink{.file = &pending_.out, .inflate = true};
    return copyChunks(sink);
}

bool ArchiveReader::openTarget(const RestorePlace& place) {
    std::string link;
    const int folder = openPlaceFolder(place, link);
    if (folder < 0) {
        if (!link.empty())
            return o_.fail(TBackupFile::errCannotReadFile,
                           link + " is a symbolic link; nothing is restored through one", link);
        // pending_.restoring stays false, so startEntry skips this entry's chunks.
        return true; // no folder to restore into: the file is skipped
    }
    pending_.folder = folder;
    pending_.name = place.name;
    pending_.temp = place.name + kRestoringSuffix;
    // Neither the final name nor the part name may be a link or a non-file. For "a.txt", the
    // second check names ".../a.txt.twpart" in its message.
    for (const std::string& name : {pending_.name, pending_.temp}) {
        const std::string why = obstacle(folder, name);
        if (!why.empty()) {
            const std::string path = place.path() + name.substr(place.name.size());
            return o_.fail(TBackupFile::errCannotReadFile, path + " " + why, path);
        }
    }
    // The file is written beside its target and renamed into place only when complete; a
    // part file of a restore that was killed is removed first.
    ::unlinkat(folder, pending_.temp.c_str(), 0);
    // create refuses an existing name, which is why the leftover part file is removed first.
    if (!pending_.out.create(folder, pending_.temp))
        return failTarget(pending_.out.systemError());
    pending_.restoring = true;
    return true;
}

bool ArchiveReader::finishPending() {
    if (!pending_.active)
        return true;
    pending_.active = false;
    if (!pending_.restoring)
        return true;
    pending_.restoring = false;
    // Called while the part file is still open, before its final flush and close.
    if (o_.OnFileRestored)
        o_.OnFileRestored(pending_.target, pending_.out.fd());
    // Synced to disk before the rename, so a file under its own name holds all its bytes.
    if (!pending_.out.close(OutputFile::Sync::ToDisk)) {
        ::unlinkat(pending_.folder, pending_.temp.c_str(), 0);
        pending_.closeFolder();
        return failTarget(pending_.out.systemError());
    }
    // An invalid packed date leaves the time of writing in place. The times are set on the part
    // file, so they move with the rename.
    const std::time_t when = fromDosDateTime(pending_.dosDate);
    if (when != -1) {
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec = when;
        times[0].tv_nsec = times[1].tv_nsec = 0;
        ::utimensat(pending_.folder, pending_.temp.c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
    // A rename replaces whatever has the name, a link too, and never writes through it.
    if (::renameat(pending_.folder, pending_.temp.c_str(), pending_.folder,
                   pending_.name.c_str()) != 0) {
        const int error = errno;
        ::unlinkat(pending_.folder, pending_.temp.c_str(), 0);
        pending_.closeFolder();
        return failTarget(error);
    }
    pending_.closeFolder();
    // Counted only after the rename succeeds.
    ++o_.filesProcessed_;
    return true;
}

void ArchiveReader::discardPending() {
    if (pending_.restoring) {
        pending_.out.close();
        ::unlinkat(pending_.folder, pending_.temp.c_str(), 0);
    }
    pending_.closeFolder();
    pending_.active = false;
    pending_.restoring = false;
}

// The marker "NEXT:DISK003" gives the digits "003" and volume 3. The same file's data continues
// from the top of that volume, so the pending entry carries on.
bool ArchiveReader::openNextVolume(const std::string& marker) {
    const std::string digits = marker.substr(std::strlen(kVolumePrefix));
    if (digits.size() != 3 || digits.find_first_not_of("0123456789") != std::string::npos)
        return fail(TBackupFile::errCannotReadArchive);
    const int volume = std::stoi(digits);
    // Volume numbers only go up; a marker that points back (or to itself) would read the same
    // volumes for ever.
    if (volume <= volume_)
        return fail(TBackupFile::errCannotReadArchive, "volume " + std::to_string(volume_) +
                                                           " is followed by volume " +
                                                           std::to_string(volume));
    volume_ = volume;
    const std::string next = volumeName(archive_, volume);
    in_.close();
    // With a callback, it is asked again until the file is readable or it clears continue_;
    // without one, a missing volume fails at once.
    for (;;) {
        if (o_.OnNeedDisk) {
            o_.OnNeedDisk(static_cast<std::uint16_t>(volume), o_.continue_);
            if (!o_.continue_)
                return false;
        } else if (::access(next.c_str(), R_OK) != 0) {
            return fail(TBackupFile::errCannotReadArchive); // nobody to ask for the missing volume
        }
        if (::access(next.c_str(), R_OK) == 0)
            break;
    }
    if (!in_.open(next))
        return o_.fail(TBackupFile::errCannotReadArchive, next + ": " + in_.error(), next);
    // A marker before any entry has no file to continue.
    if (!pending_.active)
        return fail(TBackupFile::errCannotReadArchive); // a volume marker with no file to continue
    if (listing_) {
        Sink count{.file = nullptr, .inflate = true};
        const bool ok = copyChunks(count);
        pending_.listed->size += count.bytes;
        return ok;
    }
    if (!pending_.restoring) {
        Sink skip{.file = nullptr, .inflate = false};
        return copyChunks(skip);
    }
    Sink sink{.file = &pending_.out, .inflate = true};
    return copyChunks(sink);
}

bool ArchiveReader::openFirstVolume() {
    // A device or a pipe (/dev/zero) could look like an endless empty archive: the file must be
    // a regular one.
    if (!in_.open(archive_))
        return o_.fail(TBackupFile::errCannotReadArchive, archive_ + ": " + in_.error(), archive_);
    return true;
}

// After the zero length that ends the archive, any further byte, or a read error, makes the
// archive invalid.
bool ArchiveReader::atEnd() {
    char extra = 0;
    if (in_.read(&extra, 1) != 0)
        return fail(TBackupFile::errCannotReadArchive, "data after the end of the archive");
    return true;
}

// Only files directly in the target folder are looked at, not subfolders; errors are ignored.
void ArchiveReader::removeStaleParts() {
    // Files a killed restore left half written: each is renamed into place only when complete,
    // so a part file is never anything but a leftover.
    std::error_code ec;
    const fs::path folder = target_.empty() ? fs::path() : fs::path(target_);
    if (folder.empty() || !fs::is_directory(folder, ec))
        return;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string suffix = kRestoringSuffix;
        std::error_code sec;
        // The name must be longer than the suffix, so a file called just ".twpart" stays.
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            it->is_regular_file(sec))
            fs::remove(it->path(), sec);
    }
}

// Reads entry names until a length of 0. A name with the volume prefix switches volumes; any other
// name finishes the pending file and starts the next.
bool ArchiveReader::run() {
    // Listing writes nothing, so it leaves the target folder alone.
    if (!listing_)
        removeStaleParts();
    if (!openFirstVolume() || !readHeader())
        return false;
    // Built only after the header has been read.
    pipeline_ = std::make_unique<ChunkPipeline>(ChunkPipeline::Mode::Inflate, 0, o_.Threads);
    for (;;) {
        std::int32_t length = 0;
        if (!in_.readInt32(length) || length < 0 || length > kMaxNameLength)
            return fail(TBackupFile::errCannotReadArchive);
        if (length == 0)
            return atEnd() && finishPending();
        std::string name(static_cast<std::size_t>(length), '\0');
        if (!in_.readExact(name.data(), name.size()))
            return fail(TBackupFile::errCannotReadArchive);
        if (name.rfind(kVolumePrefix, 0) == 0) {
            if (!openNextVolume(name))
                return false;
            continue;
        }
        // The real entries are counted here, whatever the header declared; volume markers do not
        // count.
        if (!listing_ && o_.MaxFiles > 0 && ++entries_ > o_.MaxFiles)
            return fail(TBackupFile::errTooManyFiles,
                        "more than " + std::to_string(o_.MaxFiles) + " files");
        // The previous file is finished only now, since a volume marker could still have continued
        // it.
        if (!finishPending() || !startEntry(name))
            return false;
    }
}

bool TBackupFile::Restore(const std::string& archive, const std::string& targetFolder) {
    // Only existence is checked here; an unreadable archive fails later with a message.
    if (::access(archive.c_str(), F_OK) != 0)
        return false; // a missing archive: false at once, without a message
    start();
    busy_ = true;
    bool ok;
    {
        // The reader's scope closes before finish(), so its destructor has already removed any
        // part file.
        ArchiveReader reader(*this, archive, targetFolder, nullptr);
        ok = reader.run();
    }
    finish();
    // A callback that cleared continue_ also makes the restore count as failed.
    return ok && lastError_ == 0 && continue_;
}

bool TBackupFile::List(const std::string& archive, ArchiveListing& listing) {
    // Cleared first, so a missing archive leaves an empty listing.
    listing = ArchiveListing{};
    if (::access(archive.c_str(), F_OK) != 0)
        return false;
    start();
    bool ok;
    {
        ArchiveReader reader(*this, archive, std::string(), &listing);
        ok = reader.run();
    }
    return ok && lastError_ == 0;
}

} // namespace tidewell::archive
