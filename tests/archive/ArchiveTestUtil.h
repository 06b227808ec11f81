#pragma once

#include "archive/ArchiveFormat.h"

#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace tidewell::archive::test {

namespace fs = std::filesystem;

/// A fresh folder under the temporary folder, removed afterwards.
struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "TwArchiveXXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

inline void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Sets a file's modification time to a DOS date-time, so its stored date is known.
inline void setDosDate(const std::string& path, std::uint32_t dos) {
    struct timespec t[2];
    t[0].tv_sec = t[1].tv_sec = fromDosDateTime(dos);
    t[0].tv_nsec = t[1].tv_nsec = 0;
    ::utimensat(AT_FDCWD, path.c_str(), t, 0);
}

inline std::uint32_t dosDateOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return toDosDateTime(st.st_mtime);
}

inline std::string randomBytes(std::size_t n, unsigned seed = 7) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rng() & 0xff);
    return s;
}

inline std::string textBytes(std::size_t n) {
    std::string s;
    for (int i = 0; s.size() < n; ++i)
        s += "Job " + std::to_string(i) +
             " signed out by the chief engineer; running hours noted.\n";
    s.resize(n);
    return s;
}

inline std::string i32(std::int32_t v) {
    std::string s;
    putInt32(s, v);
    return s;
}

/// One zlib stream of the bytes, as the format's writer makes it at the given level.
inline std::string zlibStream(const std::string& data, int level) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), level);
    out.resize(size);
    return out;
}

/// An entry as the format lays it out: name record, date, data marker, the given chunk bytes
/// and the end-of-data 0.
inline std::string entryBytes(const std::string& name, std::uint32_t dos,
                              const std::string& chunks) {
    return i32(static_cast<std::int32_t>(name.size())) + name +
           i32(static_cast<std::int32_t>(dos)) + std::string("EC2\0", 4) + chunks + i32(0);
}

inline std::string headerBytes(const std::string& title, std::int32_t total, std::int32_t count) {
    return i32(static_cast<std::int32_t>(title.size())) + title + i32(total) + i32(count);
}

} // namespace tidewell::archive::test
