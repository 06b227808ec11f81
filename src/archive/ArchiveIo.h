#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tidewell::archive {

/// Why nothing may be written under name in folder (a descriptor, or AT_FDCWD): a symbolic
/// link (never written through: it may point anywhere), or something that is no regular file
/// (a folder, a device, a pipe); empty when the name is free or holds a regular file.
std::string obstacle(int folder, const std::string& name);

/// A file read sequentially; short reads are retried until the count or the end.
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    /// Opens a regular file; anything else (a device, a pipe, a folder) is refused, and a
    /// pipe without a writer cannot make it wait.
    bool open(const std::string& path);
    /// Why the last open failed.
    const std::string& error() const { return error_; }
    void close();
    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    /// Reads up to n bytes; returns the count (0 at the end), -1 on error.
    long read(void* buffer, std::size_t n);
    /// Reads exactly n bytes; false at an early end or on error.
    bool readExact(void* buffer, std::size_t n);
    bool readInt32(std::int32_t& v);
    bool skip(std::int64_t n);

private:
    /// Writes every byte, past short writes and interruptions.
    bool writeAll(const unsigned char* p, std::size_t n);

    int fd_ = -1;
    std::vector<unsigned char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::string error_;
};

/// A file written sequentially through a buffer, knowing its position.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    /// Creates a new file of the user's own (mode 0600) under name in folder (a descriptor, or
    /// AT_FDCWD); fails when anything, a symbolic link too, already has the name.
    bool create(int folder, const std::string& name);
    bool write(const void* data, std::size_t n);
    bool write(const std::string& bytes) { return write(bytes.data(), bytes.size()); }
    bool writeInt32(std::int32_t v);
    bool flush();
    /// Whether closing waits until the bytes are on the disk.
    enum class Sync { No, ToDisk };
    /// Flushes, syncs to disk when asked, and closes; false when anything failed.
    bool close(Sync sync = Sync::No);
    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    std::int64_t position() const { return position_; }
    /// The system's error number of the last failure (ENOSPC for a full disk); 0 when none.
    int systemError() const { return systemError_; }

private:
    /// Writes every byte, past short writes and interruptions.
    bool writeAll(const unsigned char* p, std::size_t n);

    int fd_ = -1;
    std::vector<unsigned char> buffer_;
    std::int64_t position_ = 0;
    bool failed_ = false;
    int systemError_ = 0;
};

} // namespace tidewell::archive
