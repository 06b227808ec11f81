/*
 * Encodes and decodes the archive's basic values: 32-bit integers as four little-endian bytes,
 * moments as packed DOS date-times, and the names and markers of follow-on volumes. The reader and
 * the writer both build their bytes from these helpers.
 */
#include "ArchiveFormat.h"

namespace tidewell::archive {

// The least significant byte comes first; a negative value is written through its two's-complement
// bits, so -1 becomes four 0xff bytes.
void putInt32(std::string& out, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    out.push_back(static_cast<char>(u & 0xff));
    out.push_back(static_cast<char>((u >> 8) & 0xff));
    out.push_back(static_cast<char>((u >> 16) & 0xff));
    out.push_back(static_cast<char>((u >> 24) & 0xff));
}

std::int32_t getInt32(const unsigned char* p) {
    const std::uint32_t u =
        static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
        (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    return static_cast<std::int32_t>(u);
}

// The date goes in the high 16 bits (years since 1980 in seven bits, then month, then day) and the
// time in the low 16 (hour, minute, halved seconds). A moment that localtime_r cannot convert
// gives 0.
std::uint32_t toDosDateTime(std::time_t t) {
    std::tm tm{};
    if (!localtime_r(&t, &tm))
        return 0;
    int year = tm.tm_year + 1900;
    if (year < 1980)
        return (1u << 5 | 1u) << 16; // the format's first day, 1 January 1980
    if (year > 2107)
        year = 2107;
    const std::uint32_t date =
        static_cast<std::uint32_t>((year - 1980) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
    const std::uint32_t time =
        static_cast<std::uint32_t>(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
    return date << 16 | time;
}

std::time_t fromDosDateTime(std::uint32_t dos) {
    const std::uint32_t date = dos >> 16;
    const std::uint32_t time = dos & 0xffff;
    std::tm tm{};
    tm.tm_year = static_cast<int>((date >> 9) & 0x7f) + 80;
    tm.tm_mon = static_cast<int>((date >> 5) & 0x0f) - 1;
    tm.tm_mday = static_cast<int>(date & 0x1f);
    tm.tm_hour = static_cast<int>((time >> 11) & 0x1f);
    tm.tm_min = static_cast<int>((time >> 5) & 0x3f);
    tm.tm_sec = static_cast<int>(time & 0x1f) * 2;
    tm.tm_isdst = -1;
    // Fields out of range, such as a month field of 0 or 13, are refused rather than passed to
    // mktime.
    if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_hour > 23 || tm.tm_min > 59 ||
        tm.tm_sec > 59)
        return -1;
    return std::mktime(&tm);
}

// Keeps the last three digits: volume 2 gives "002", and volume 12 gives "012".
std::string volumeMarker(int volume) {
    const std::string digits = "00" + std::to_string(volume);
    return std::string(kVolumePrefix) + digits.substr(digits.size() - 3);
}

std::string volumeName(const std::string& archive, int volume) {
    const std::string digits = "00" + std::to_string(volume);
    const std::string three = digits.substr(digits.size() - 3);
    const std::size_t slash = archive.find_last_of("/\\");
    const std::size_t dot = archive.find_last_of('.');
    // A point counts as an extension only after the last separator: "backup.tw" gives
    // "backup.002", and "dir.v/backup" gives "dir.v/backup.002".
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? archive.substr(0, dot) : archive) + "." + three;
}

std::string lowerAscii(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

} // namespace tidewell::archive
