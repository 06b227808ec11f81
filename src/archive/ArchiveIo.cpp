/*
 * Wraps raw POSIX descriptors in two buffered, sequential file classes. InputFile admits only
 * regular files, serves small reads from one buffer and sends large reads straight to the caller.
 * OutputFile creates only new files, collects small writes and flushes them with writeAll, which
 * retries short writes. Once a write fails it stays failed until the next create. obstacle lets
 * callers check a name in an open folder before they rename anything onto it.
 */
#include "ArchiveIo.h"

#include "ArchiveFormat.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidewell::archive {

namespace {
// One size for both buffers. A read of at least this many bytes bypasses the input buffer, and a
// write of at least this many bytes bypasses the output buffer.
constexpr std::size_t kBufferSize = 256 * 1024;
}

std::string obstacle(int folder, const std::string& name) {
    struct stat st {};
    // The link itself is examined, not its target. Any stat failure, not only a missing name,
    // gives an empty answer.
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    if (S_ISLNK(st.st_mode))
        return "is a symbolic link; files are never written through one";
    if (!S_ISREG(st.st_mode))
        return "is not a regular file";
    return {};
}

InputFile::~InputFile() {
    close();
}

bool InputFile::open(const std::string& path) {
    close();
    error_.clear();
    // Not blocking: opening a pipe would otherwise wait for a writer that never comes.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) {
        error_ = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        error_ = "not a regular file";
        close();
        return false;
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    buffer_.resize(kBufferSize);
    pos_ = end_ = 0;
    return true;
}

void InputFile::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    pos_ = end_ = 0;
}

// pos_ == end_ means the buffer is drained. A request of 300 KiB on an empty buffer goes straight
// to the caller's memory; a request of 10 bytes refills the 256 KiB buffer first. A read error
// returns -1 even when some bytes were already copied.
long InputFile::read(void* out, std::size_t n) {
    auto* dst = static_cast<unsigned char*>(out);
    std::size_t done = 0;
    while (done < n) {
        if (pos_ == end_) {
            // Large reads go straight to the caller's buffer.
            if (n - done >= buffer_.size()) {
                const ssize_t r = ::read(fd_, dst + done, n - done);
                if (r < 0 && errno == EINTR)
                    continue;
                if (r < 0)
                    return -1;
                if (r == 0)
                    break;
                done += static_cast<std::size_t>(r);
                continue;
            }
            const ssize_t r = ::read(fd_, buffer_.data(), buffer_.size());
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0)
                return -1;
            // End of file: the loop stops and the short count is returned, so 0 means nothing was
            // left.
            if (r == 0)
                break;
            pos_ = 0;
            end_ = static_cast<std::size_t>(r);
        }
        const std::size_t take = std::min(n - done, end_ - pos_);
        std::memcpy(dst + done, buffer_.data() + pos_, take);
        pos_ += take;
        done += take;
    }
    return static_cast<long>(done);
}

bool InputFile::readExact(void* buffer, std::size_t n) {
    // Both a short count at the end and -1 on error give false.
    return read(buffer, n) == static_cast<long>(n);
}

bool InputFile::readInt32(std::int32_t& v) {
    unsigned char b[4];
    if (!readExact(b, 4))
        return false;
    v = getInt32(b);
    return true;
}

// Skips by reading into a 4 KiB scratch buffer instead of seeking. A count of zero or less
// succeeds at once.
bool InputFile::skip(std::int64_t n) {
    unsigned char scratch[4096];
    while (n > 0) {
        const std::size_t take =
            static_cast<std::size_t>(std::min<std::int64_t>(n, sizeof scratch));
        if (!readExact(scratch, take))
            return false;
        n -= static_cast<std::int64_t>(take);
    }
    return true;
}

OutputFile::~OutputFile() {
    close();
}

bool OutputFile::create(int folder, const std::string& name) {
    close();
    failed_ = false;
    systemError_ = 0;
    // The user's own file: archives hold the register with its password hashes. Always a new
    // file: a name that someone else has taken, or has made a link that points elsewhere, is
    // never written through.
    fd_ =
        ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        systemError_ = errno;
        return false;
    }
    position_ = 0;
    buffer_.clear();
    buffer_.reserve(kBufferSize);
    return true;
}

// When the new bytes would overflow the buffer, the buffered ones go out first. With 200 KiB
// buffered, a 100 KiB write flushes the 200 KiB and then buffers the 100 KiB. position_ counts
// every accepted byte, including ones still in the buffer.
bool OutputFile::write(const void* data, std::size_t n) {
    if (fd_ < 0 || failed_)
        return false;
    const auto* p = static_cast<const unsigned char*>(data);
    if (buffer_.size() + n > kBufferSize && !flush())
        return false;
    if (n >= kBufferSize) {
        if (!writeAll(p, n))
            return false;
    } else {
        buffer_.insert(buffer_.end(), p, p + n);
    }
    position_ += static_cast<std::int64_t>(n);
    return true;
}

bool OutputFile::writeInt32(std::int32_t v) {
    std::string b;
    putInt32(b, v);
    return write(b);
}

bool OutputFile::flush() {
    if (fd_ < 0 || failed_)
        return false;
    if (!writeAll(buffer_.data(), buffer_.size()))
        return false;
    buffer_.clear();
    return true;
}

// A write that makes no progress would loop for ever, so it is treated as a full disk. Any failure
// sets failed_, which makes later writes and flushes return false.
bool OutputFile::writeAll(const unsigned char* p, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t w = ::write(fd_, p + done, n - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            if (w == 0)
                errno = ENOSPC; // no progress: the disk takes no more
            systemError_ = errno;
            failed_ = true;
            return false;
        }
        done += static_cast<std::size_t>(w);
    }
    return true;
}

// The first failure's error number is kept, because the fsync and close errors are recorded only
// while ok still holds. The descriptor is released even when flushing failed. A second close
// reports whether anything failed before.
bool OutputFile::close(Sync sync) {
    if (fd_ < 0)
        return !failed_;
    bool ok = flush();
    if (sync == Sync::ToDisk && ok && ::fsync(fd_) != 0) {
        systemError_ = errno;
        ok = false;
    }
    if (::close(fd_) != 0 && ok) {
        systemError_ = errno;
        ok = false;
    }
    fd_ = -1;
    return ok && !failed_;
}

} // namespace tidewell::archive
