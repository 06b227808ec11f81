#pragma once

// The on-disk layout of a backup archive. All integers are 32-bit signed little-endian; texts
// are length-prefixed bytes without terminator.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

namespace tidewell::archive {

inline constexpr std::size_t kChunkSize = 16384;
/// Room kept free at the end of a volume: one chunk and a little over.
inline constexpr std::int64_t kVolumeReserve = 16484;
inline constexpr char kDataMarker[4] = {'E', 'C', '2', '\0'};
inline constexpr const char* kVolumePrefix = "NEXT:DISK";
inline constexpr const char* kFileListName = "FILE:LIST";
/// Longest title or stored name: the reader takes anything longer for a damaged archive, so the
/// writer refuses to write it.
inline constexpr std::int32_t kMaxNameLength = 32768;
/// Volume numbers are written as three digits, so an archive has at most this many volumes.
inline constexpr int kMaxVolumes = 999;
/// Suffix of an archive or volume while it is written; renamed to its own name when complete.
inline constexpr const char* kWritingSuffix = ".twnew";
/// Suffix of a restored file while it is written; renamed to its own name when complete.
inline constexpr const char* kRestoringSuffix = ".twpart";

void putInt32(std::string& out, std::int32_t v);
std::int32_t getInt32(const unsigned char* p);

/// A moment as the packed DOS date-time of the format (local time, two-second steps).
std::uint32_t toDosDateTime(std::time_t t);
/// The moment of a packed DOS date-time (local time); -1 when it is no valid date.
std::time_t fromDosDateTime(std::uint32_t dos);

/// The name of volume n (2, 3, ...) of an archive: the extension replaced by a point and the
/// last three digits of "00" followed by n.
std::string volumeName(const std::string& archive, int volume);
/// "NEXT:DISK" followed by the three-digit volume number.
std::string volumeMarker(int volume);

/// ASCII lower case; bytes outside ASCII are kept as they are.
std::string lowerAscii(std::string s);

} // namespace tidewell::archive
