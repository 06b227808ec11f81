// The interposed file calls. Each resolves the C library's own function on first use and
// applies the configured fault to paths (or descriptors opened on paths) under one folder.
#include "FaultFs.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// KillAt counts changes under the folder and kills the process at a chosen one; the other modes
// refuse or shorten file operations.
enum class Mode { None, DiskFull, ReadOnly, Unreadable, KillAt };

// One fault at a time: configure replaces the whole value, so switching modes drops the previous
// folder and limit.
struct Config {
    Mode mode = Mode::None;
    char path[4096] = {};
    std::size_t pathLength = 0;
    // For disk-full a budget of 100 lets exactly 100 bytes through across all watched writes; for
    // kill-at a limit of 3 kills on the third counted change, and 0 never kills.
    long long limit = 0; // disk-full: bytes allowed; kill-at: the change that kills
    bool tear = false;
};

Config config;
std::mutex configMutex;
std::atomic<long long> used{0};    // disk-full: bytes written so far
std::atomic<long long> changes{0}; // kill-at: changes counted so far
constexpr int kMaxFd = 65536;
// Per descriptor, whether it was opened on a path under the folder; numbers at or above kMaxFd are
// never watched.
std::atomic<bool> watched[kMaxFd];

// Returns a copy under the lock, so each call works on a consistent mode, path and limit even
// while another thread reconfigures.
Config current() {
    std::lock_guard<std::mutex> lock(configMutex);
    return config;
}

// Both counters restart at zero on every configure, so a new fault never inherits bytes or changes
// from the last one.
void configure(Mode mode, const char* path, long long limit, bool tear) {
    std::lock_guard<std::mutex> lock(configMutex);
    config = Config{};
    config.mode = mode;
    if (path) {
        std::snprintf(config.path, sizeof config.path, "%s", path);
        config.pathLength = std::strlen(config.path);
        // Trailing slashes are trimmed so that "/tmp/x/" and "/tmp/x" match the same paths; a lone
        // "/" is kept.
        while (config.pathLength > 1 && config.path[config.pathLength - 1] == '/')
            config.path[--config.pathLength] = '\0';
    }
    config.limit = limit;
    config.tear = tear;
    used = 0;
    changes = 0;
}

// RTLD_NEXT looks past this library, so the result is the next definition in load order, normally
// the C library's, and not the wrapper itself.
template <typename F> F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

/// The absolute form of a path as given (relative to dirfd or the working folder).
bool absolute(int dirfd, const char* path, char* out, std::size_t size) {
    if (!path)
        return false;
    if (path[0] == '/') {
        std::snprintf(out, size, "%s", path);
        return true;
    }
    char base[4096];
    if (dirfd == AT_FDCWD) {
        if (!getcwd(base, sizeof base))
            return false;
    } else {
        // The folder of a descriptor is read back from its /proc link; the joined path is not
        // normalised, so "." and ".." segments stay in it.
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
        const ssize_t n = readlink(link, base, sizeof base - 1);
        if (n <= 0)
            return false;
        base[n] = '\0';
    }
    std::snprintf(out, size, "%s/%s", base, path);
    return true;
}

bool under(const Config& c, int dirfd, const char* path) {
    if (c.mode == Mode::None || c.pathLength == 0)
        return false;
    char full[8192];
    if (!absolute(dirfd, path, full, sizeof full))
        return false;
    if (std::strncmp(full, c.path, c.pathLength) != 0)
        return false;
    // A prefix match alone is not enough: with folder "/tmp/a", "/tmp/a/x" and "/tmp/a" match but
    // "/tmp/ab" does not.
    return full[c.pathLength] == '\0' || full[c.pathLength] == '/';
}

bool isWatched(int fd) {
    return fd >= 0 && fd < kMaxFd && watched[fd].load();
}

/// Counts one change under the folder and kills the process when it is the chosen one.
/// Returns true when the caller should tear its write before the kill.
bool change(const Config& c) {
    if (c.mode != Mode::KillAt)
        return false;
    // Every counted change raises the shared counter, even after the chosen one has passed, so
    // faultfs_changes reports the total.
    const long long n = ++changes;
    return c.limit > 0 && n == c.limit;
}

[[noreturn]] void die() {
    // SIGKILL ends the process without handlers, destructors or buffer flushes; _exit only runs if
    // the signal did not stop it.
    kill(getpid(), SIGKILL);
    _exit(137);
}

int openCommon(const char* name, int dirfd, const char* path, int flags, mode_t mode) {
    using OpenAt = int (*)(int, const char*, int, ...);
    static OpenAt realOpenAt = real<OpenAt>(name);
    const Config c = current();
    const bool inside = under(c, dirfd, path);
    if (inside) {
        const bool writing = (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
        // Compared as given against the stored path, not in absolute form, so a relative spelling
        // of the same file opens normally.
        if (c.mode == Mode::Unreadable && std::strcmp(path, c.path) == 0) {
            errno = EACCES;
            return -1;
        }
        // Read-only refuses only the creation of a file that does not exist yet; existing files
        // still open for writing, and writes through them are not refused.
        if (c.mode == Mode::ReadOnly && (flags & O_CREAT) && faccessat(dirfd, path, F_OK, 0) != 0) {
            errno = EACCES;
            return -1;
        }
        // Under kill-at, an open that creates or truncates counts as one change.
        if (writing && (flags & (O_CREAT | O_TRUNC)) && change(c))
            die();
    }
    const int fd = realOpenAt(dirfd, path, flags, mode);
    // Also stored when false, so a reused descriptor number does not keep the mark of an earlier
    // watched file.
    if (fd >= 0 && fd < kMaxFd)
        watched[fd] = inside;
    return fd;
}

mode_t modeArg(int flags, va_list args) {
    // The mode argument is read only when the flags say one was passed; reading it otherwise would
    // take a value the caller never supplied.
    return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

/// How many of n bytes a write to fd may put down; -1 with errno when none.
ssize_t allowed(int fd, std::size_t n, bool& tear) {
    tear = false;
    if (!isWatched(fd))
        return static_cast<ssize_t>(n);
    const Config c = current();
    if (c.mode == Mode::DiskFull) {
        // With a budget of 100 and 80 used, a write of 50 gets 20 and reports a short write; the
        // next one fails with ENOSPC.
        const long long left = c.limit - used.load();
        if (left <= 0) {
            errno = ENOSPC;
            return -1;
        }
        const long long take = std::min<long long>(left, static_cast<long long>(n));
        used += take;
        return static_cast<ssize_t>(take);
    }
    // Each watched write counts one change; at the chosen one with tearing on, half the bytes (for
    // example 4 of 9) go down before the caller kills.
    if (change(c)) {
        if (c.tear && n >= 2) {
            tear = true;
            return static_cast<ssize_t>(n / 2);
        }
        die();
    }
    return static_cast<ssize_t>(n);
}

/// Refuses (EACCES) or counts a change of a name under the folder; false when refused.
bool nameChange(int dirfd, const char* path) {
    const Config c = current();
    if (!under(c, dirfd, path))
        return true;
    // Read-only refuses every rename, unlink and mkdir that touches a name under the folder.
    if (c.mode == Mode::ReadOnly) {
        errno = EACCES;
        return false;
    }
    if (change(c))
        die();
    return true;
}

// Always returns true; the sync or truncation itself is never refused, only counted.
bool syncChange(int fd) {
    if (!isWatched(fd))
        return true;
    if (change(current()))
        die();
    return true;
}

// Runs when the library is loaded, before main, so a child process configured through the
// environment is faulty from its first file call.
void loadFromEnvironment() __attribute__((constructor));
void loadFromEnvironment() {
    const char* spec = std::getenv("TIDEWELL_FAULTFS");
    if (!spec || !*spec)
        return;
    char copy[4096];
    std::snprintf(copy, sizeof copy, "%s", spec);
    char* fields[4] = {};
    int count = 0;
    // Up to four fields split on ':', so a folder whose path contains ':' cannot be given this
    // way; for example "kill-at:/tmp/x:5:t" kills at the fifth change and tears it.
    for (char* p = copy; p && count < 4; ++count) {
        fields[count] = p;
        p = std::strchr(p, ':');
        if (p)
            *p++ = '\0';
    }
    const char* kind = fields[0];
    if (std::strcmp(kind, "disk-full") == 0 && count >= 3)
        faultfs_disk_full(fields[1], std::atoll(fields[2]));
    else if (std::strcmp(kind, "read-only") == 0 && count >= 2)
        faultfs_read_only(fields[1]);
    else if (std::strcmp(kind, "unreadable") == 0 && count >= 2)
        faultfs_unreadable(fields[1]);
    else if (std::strcmp(kind, "kill-at") == 0 && count >= 3)
        faultfs_kill_at(fields[1], std::atoll(fields[2]), count >= 4 && fields[3][0] == 't');
    else {
        // A set but malformed setting ends the run rather than letting it go on without the fault.
        std::fprintf(stderr, "TIDEWELL_FAULTFS: cannot read '%s'\n", spec);
        std::abort();
    }
}

} // namespace

extern "C" {

void faultfs_reset() {
    configure(Mode::None, nullptr, 0, false);
}
void faultfs_disk_full(const char* dir, long long budget) {
    configure(Mode::DiskFull, dir, budget, false);
}
void faultfs_read_only(const char* dir) {
    configure(Mode::ReadOnly, dir, 0, false);
}
void faultfs_unreadable(const char* path) {
    configure(Mode::Unreadable, path, 0, false);
}
// Any nonzero tear halves the write at the chosen change before the kill; with tear 0 the process
// dies before writing.
void faultfs_kill_at(const char* dir, long long n, int tear) {
    configure(Mode::KillAt, dir, n, tear != 0);
}
long long faultfs_changes() {
    return changes.load();
}

// Opening.
int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArg(flags, args);
    va_end(args);
    // All open variants go through openat on the working folder, so relative and absolute paths
    // resolve the same way.
    return openCommon("openat", AT_FDCWD, path, flags, mode);
}
int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArg(flags, args);
    va_end(args);
    return openCommon("openat64", AT_FDCWD, path, flags, mode);
}
int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArg(flags, args);
    va_end(args);
    return openCommon("openat", dirfd, path, flags, mode);
}
int openat64(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArg(flags, args);
    va_end(args);
    return openCommon("openat64", dirfd, path, flags, mode);
}
// Fortified variants take no mode; they are not called with O_CREAT needing one.
int __open_2(const char* path, int flags) {
    return openCommon("openat", AT_FDCWD, path, flags, 0);
}
int __open64_2(const char* path, int flags) {
    return openCommon("openat64", AT_FDCWD, path, flags, 0);
}
int __openat_2(int dirfd, const char* path, int flags) {
    return openCommon("openat", dirfd, path, flags, 0);
}
int __openat64_2(int dirfd, const char* path, int flags) {
    return openCommon("openat64", dirfd, path, flags, 0);
}
int creat(const char* path, mode_t mode) {
    return openCommon("openat", AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode);
}
int creat64(const char* path, mode_t mode) {
    return openCommon("openat64", AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode);
}
// The mark is cleared before the real close, so the number is already unwatched when the kernel
// hands it out again.
int close(int fd) {
    static auto realClose = real<int (*)(int)>("close");
    if (fd >= 0 && fd < kMaxFd)
        watched[fd] = false;
    return realClose(fd);
}

// Writing.
ssize_t write(int fd, const void* data, size_t n) {
    static auto realWrite = real<ssize_t (*)(int, const void*, size_t)>("write");
    bool tear = false;
    const ssize_t take = allowed(fd, n, tear);
    if (take < 0)
        return -1;
    const ssize_t done = realWrite(fd, data, static_cast<size_t>(take));
    // The torn half is already on disk when the process dies, leaving a partly written block.
    if (tear)
        die();
    return done;
}
ssize_t pwrite(int fd, const void* data, size_t n, off_t offset) {
    static auto realPwrite = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    bool tear = false;
    const ssize_t take = allowed(fd, n, tear);
    if (take < 0)
        return -1;
    const ssize_t done = realPwrite(fd, data, static_cast<size_t>(take), offset);
    if (tear)
        die();
    return done;
}
ssize_t pwrite64(int fd, const void* data, size_t n, off64_t offset) {
    static auto realPwrite = real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    bool tear = false;
    const ssize_t take = allowed(fd, n, tear);
    if (take < 0)
        return -1;
    const ssize_t done = realPwrite(fd, data, static_cast<size_t>(take), offset);
    if (tear)
        die();
    return done;
}
ssize_t writev(int fd, const struct iovec* iov, int count) {
    static auto realWritev = real<ssize_t (*)(int, const struct iovec*, int)>("writev");
    if (!isWatched(fd))
        return realWritev(fd, iov, count);
    // Written piece by piece so that the budget and the kill apply to each.
    ssize_t total = 0;
    for (int i = 0; i < count; ++i) {
        // Goes through the wrapped write, so each piece is counted against the budget or the kill
        // on its own.
        const ssize_t done = write(fd, iov[i].iov_base, iov[i].iov_len);
        if (done < 0)
            return total > 0 ? total : -1;
        total += done;
        if (static_cast<size_t>(done) < iov[i].iov_len)
            break;
    }
    return total;
}
int fsync(int fd) {
    static auto realFsync = real<int (*)(int)>("fsync");
    syncChange(fd);
    return realFsync(fd);
}
int fdatasync(int fd) {
    static auto realFdatasync = real<int (*)(int)>("fdatasync");
    syncChange(fd);
    return realFdatasync(fd);
}
int ftruncate(int fd, off_t length) {
    static auto realFtruncate = real<int (*)(int, off_t)>("ftruncate");
    syncChange(fd);
    return realFtruncate(fd, length);
}
int ftruncate64(int fd, off64_t length) {
    static auto realFtruncate = real<int (*)(int, off64_t)>("ftruncate64");
    syncChange(fd);
    return realFtruncate(fd, length);
}
int fallocate(int fd, int mode, off_t offset, off_t length) {
    static auto realFallocate = real<int (*)(int, int, off_t, off_t)>("fallocate");
    // Under disk-full a watched allocation is refused outright, whatever budget is left.
    if (isWatched(fd) && current().mode == Mode::DiskFull) {
        errno = ENOSPC;
        return -1;
    }
    syncChange(fd);
    return realFallocate(fd, mode, offset, length);
}
int posix_fallocate(int fd, off_t offset, off_t length) {
    static auto realFallocate = real<int (*)(int, off_t, off_t)>("posix_fallocate");
    // posix_fallocate reports its error as the return value and leaves errno alone.
    if (isWatched(fd) && current().mode == Mode::DiskFull)
        return ENOSPC;
    syncChange(fd);
    return realFallocate(fd, offset, length);
}
int posix_fallocate64(int fd, off64_t offset, off64_t length) {
    static auto realFallocate = real<int (*)(int, off64_t, off64_t)>("posix_fallocate64");
    if (isWatched(fd) && current().mode == Mode::DiskFull)
        return ENOSPC;
    syncChange(fd);
    return realFallocate(fd, offset, length);
}
// Kernel-side copies bypass write(); under a fault they report that they cannot be used, so
// that the caller falls back to reading and writing.
ssize_t copy_file_range(int in, loff_t* inOffset, int out, loff_t* outOffset, size_t n,
                        unsigned flags) {
    static auto realCopy =
        real<ssize_t (*)(int, loff_t*, int, loff_t*, size_t, unsigned)>("copy_file_range");
    // Refused only when the target is watched; the caller is expected to fall back to ordinary
    // reads and writes, which are subject to the fault.
    if (isWatched(out)) {
        errno = EXDEV;
        return -1;
    }
    return realCopy(in, inOffset, out, outOffset, n, flags);
}
ssize_t sendfile(int out, int in, off_t* offset, size_t n) {
    static auto realSendfile = real<ssize_t (*)(int, int, off_t*, size_t)>("sendfile");
    if (isWatched(out)) {
        errno = EINVAL;
        return -1;
    }
    return realSendfile(out, in, offset, n);
}
ssize_t sendfile64(int out, int in, off64_t* offset, size_t n) {
    static auto realSendfile = real<ssize_t (*)(int, int, off64_t*, size_t)>("sendfile64");
    if (isWatched(out)) {
        errno = EINVAL;
        return -1;
    }
    return realSendfile(out, in, offset, n);
}

// Names.
int rename(const char* from, const char* to) {
    static auto realRename = real<int (*)(const char*, const char*)>("rename");
    // Both names are checked; a rename with both inside the folder counts two changes under
    // kill-at.
    if (!nameChange(AT_FDCWD, from) || !nameChange(AT_FDCWD, to))
        return -1;
    return realRename(from, to);
}
int renameat(int fromDir, const char* from, int toDir, const char* to) {
    static auto realRename = real<int (*)(int, const char*, int, const char*)>("renameat");
    if (!nameChange(fromDir, from) || !nameChange(toDir, to))
        return -1;
    return realRename(fromDir, from, toDir, to);
}
int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    static auto realRename =
        real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    if (!nameChange(fromDir, from) || !nameChange(toDir, to))
        return -1;
    return realRename(fromDir, from, toDir, to, flags);
}
int unlink(const char* path) {
    static auto realUnlink = real<int (*)(const char*)>("unlink");
    if (!nameChange(AT_FDCWD, path))
        return -1;
    return realUnlink(path);
}
int unlinkat(int dirfd, const char* path, int flags) {
    static auto realUnlink = real<int (*)(int, const char*, int)>("unlinkat");
    if (!nameChange(dirfd, path))
        return -1;
    return realUnlink(dirfd, path, flags);
}
int mkdir(const char* path, mode_t mode) {
    static auto realMkdir = real<int (*)(const char*, mode_t)>("mkdir");
    if (!nameChange(AT_FDCWD, path))
        return -1;
    return realMkdir(path, mode);
}
int link(const char* from, const char* to) {
    static auto realLink = real<int (*)(const char*, const char*)>("link");
    // Only the new name is checked; the existing name may lie under the folder even in read-only
    // mode.
    if (!nameChange(AT_FDCWD, to))
        return -1;
    return realLink(from, to);
}

} // extern "C"
