// Backup: writes the header, every listed file as independent chunks, the volume markers and
// the closing 0.
#include "ArchiveFormat.h"
#include "ArchiveIo.h"
#include "ChunkPipeline.h"
#include "FileList.h"
#include "TBackupFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace fs = std::filesystem;

namespace tidewell::archive {

namespace {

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

struct Entry {
    std::string path;
    std::string storedName;
};

} // namespace

class ArchiveWriter {
public:
    ArchiveWriter(TBackupFile& owner, std::string archive)
        : o_(owner), archive_(std::move(archive)) {}
    ~ArchiveWriter() {
        if (!fileListPath_.empty())
            ::unlink(fileListPath_.c_str());
    }

    bool run(const std::vector<std::string>& files);

private:
    bool fail(int code) {
        if (o_.lastError_ == 0)
            o_.lastError_ = code;
        return false;
    }
    bool writeFileList(const std::vector<ListedFile>& list);
    bool writeEntry(const Entry& entry);
    bool nextVolume();

    TBackupFile& o_;
    std::string archive_;
    OutputFile out_;
    int volume_ = 1;
    std::unique_ptr<ChunkPipeline> pipeline_;
    std::int64_t bytesRead_ = 0;
    std::string fileListPath_;
    std::int64_t fileListLength_ = 0;
};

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
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/FIDXXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return fail(TBackupFile::errFileIdList);
    fileListPath_ = pattern;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!ok)
        return fail(TBackupFile::errFileIdList);
    fileListLength_ = static_cast<std::int64_t>(text.size());
    return true;
}

bool ArchiveWriter::run(const std::vector<std::string>& files) {
    std::error_code ec;
    archive_ = fs::absolute(archive_, ec).lexically_normal().string();
    const std::vector<ListedFile> list = expandFileList(files, archive_);
    o_.progress(std::string(), 0);

    std::int64_t total = 0;
    for (const ListedFile& f : list) {
        struct stat st {};
        if (::stat(f.path.c_str(), &st) == 0)
            total += st.st_size;
    }
    std::vector<Entry> entries;
    if (o_.SaveFileID) {
        if (!writeFileList(list))
            return false;
        total += fileListLength_;
        entries.push_back({fileListPath_, kFileListName});
    }
    for (const ListedFile& f : list)
        entries.push_back({f.path, f.storedName});
    o_.totalSize_ = total;
    o_.fileCount_ = static_cast<std::int32_t>(list.size());
    if (o_.OnStoreFile) {
        for (Entry& e : entries)
            if (e.storedName != kFileListName)
                o_.OnStoreFile(e.path, e.storedName);
    }

    if (!out_.create(archive_))
        return fail(TBackupFile::errCannotWriteArchive);
    std::string header;
    putInt32(header, static_cast<std::int32_t>(o_.BackupTitle.size()));
    header += o_.BackupTitle;
    // The format's sizes are 32 bits: larger totals keep their low 32 bits.
    putInt32(header, static_cast<std::int32_t>(static_cast<std::uint32_t>(total)));
    putInt32(header, o_.fileCount_);
    if (!out_.write(header))
        return fail(TBackupFile::errCannotWriteArchive);

    pipeline_ = std::make_unique<ChunkPipeline>(ChunkPipeline::Mode::Deflate,
                                                zlibLevel(o_.CompressionLevel), o_.Threads);
    for (const Entry& e : entries) {
        if (!fs::is_regular_file(e.path, ec))
            continue; // gone since the list was made
        if (!writeEntry(e))
            break;
    }
    bool ok = o_.lastError_ == 0 && o_.continue_;
    if (ok && !out_.writeInt32(0))
        ok = fail(TBackupFile::errCannotWriteArchive);
    if (!out_.close(true) && ok)
        ok = fail(TBackupFile::errCannotWriteArchive);
    return ok;
}

bool ArchiveWriter::nextVolume() {
    ++volume_;
    if (!out_.writeInt32(0) ||
        !out_.writeInt32(static_cast<std::int32_t>(volumeMarker(volume_).size())) ||
        !out_.write(volumeMarker(volume_)) || !out_.close(true))
        return fail(TBackupFile::errCannotWriteArchive);
    if (o_.OnNeedDisk) {
        o_.OnNeedDisk(static_cast<std::uint16_t>(volume_), o_.continue_);
        if (!o_.continue_)
            return false;
    }
    if (!out_.create(volumeName(archive_, volume_)) || !out_.write(kDataMarker, 4))
        return fail(TBackupFile::errCannotWriteArchive);
    return true;
}

bool ArchiveWriter::writeEntry(const Entry& entry) {
    o_.currentFile_ = entry.storedName;
    if (!out_.writeInt32(static_cast<std::int32_t>(entry.storedName.size())) ||
        !out_.write(entry.storedName))
        return fail(TBackupFile::errCannotWriteArchive);
    InputFile in;
    if (!in.open(entry.path))
        return fail(TBackupFile::errCannotReadFile);
    struct stat st {};
    if (::fstat(in.fd(), &st) != 0)
        return fail(TBackupFile::errCannotReadFile);
    if (!out_.writeInt32(static_cast<std::int32_t>(toDosDateTime(st.st_mtime))) ||
        !out_.write(kDataMarker, 4))
        return fail(TBackupFile::errCannotWriteArchive);

    ChunkPipeline& pipe = *pipeline_;
    bool endOfFile = false;
    // A new volume always takes at least one chunk, so a tiny MaxSize cannot loop forever.
    bool volumeJustOpened = false;
    for (;;) {
        while (!endOfFile) {
            ChunkJob* job = pipe.nextFree();
            if (!job)
                break;
            const long n = in.read(job->in.data(), kChunkSize);
            if (n < 0)
                return fail(TBackupFile::errCannotReadFile);
            if (n == 0) {
                endOfFile = true; // a file that shrinks while read simply ends here
                break;
            }
            job->inLength = static_cast<std::size_t>(n);
            pipe.submit(job);
        }
        ChunkJob* job = pipe.oldest();
        if (!job)
            break;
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
        if (job->fits)
            written = out_.writeInt32(static_cast<std::int32_t>(job->outLength)) &&
                      out_.write(job->out.data(), job->outLength);
        else
            written = out_.writeInt32(-static_cast<std::int32_t>(job->inLength)) &&
                      out_.write(job->in.data(), job->inLength);
        if (!written)
            return fail(TBackupFile::errCannotWriteArchive);
        bytesRead_ += static_cast<std::int64_t>(job->inLength);
        pipe.popOldest();
        if (!o_.progress(entry.storedName, bytesRead_))
            return false;
    }
    if (!out_.writeInt32(0))
        return fail(TBackupFile::errCannotWriteArchive);
    ++o_.filesProcessed_;
    return true;
}

bool TBackupFile::Backup(const std::vector<std::string>& files, const std::string& archive) {
    lastError_ = 0;
    continue_ = true;
    busy_ = true;
    bytesProcessed_ = 0;
    filesProcessed_ = 0;
    currentFile_.clear();
    bool ok;
    {
        ArchiveWriter writer(*this, archive);
        ok = writer.run(files);
    }
    finish();
    return ok && lastError_ == 0 && continue_;
}

} // namespace tidewell::archive
