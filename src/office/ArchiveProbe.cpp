/*
 * Checks a file's first bytes against the backup archive's layout: title length and title, total
 * size, file count, then the first entry's name length, name, date and data marker. Every length
 * is bounded and every read checked against the bytes read, so a short or foreign file gives
 * false.
 */
#include "ArchiveProbe.h"

#include "archive/ArchiveFormat.h"

#include <QFile>
#include <cstring>

namespace tidewell::office {

bool ArchiveProbe::looksLikeArchive(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The header and the first entry's start fit in this much: two names at most.
    const QByteArray head = file.read(2 * archive::kMaxNameLength + 32);
    const auto* p = reinterpret_cast<const unsigned char*>(head.constData());
    qsizetype at = 0;
    const auto int32At = [&](std::int32_t& v) {
        if (at + 4 > head.size())
            return false;
        v = archive::getInt32(p + at);
        at += 4;
        return true;
    };
    std::int32_t titleLength = 0;
    if (!int32At(titleLength) || titleLength < 0 || titleLength > archive::kMaxNameLength)
        return false;
    at += titleLength;
    std::int32_t totalSize = 0;
    std::int32_t fileCount = 0;
    if (!int32At(totalSize) || !int32At(fileCount) || totalSize < 0 || fileCount < 0)
        return false;
    std::int32_t nameLength = 0;
    if (!int32At(nameLength) || nameLength < 0 || nameLength > archive::kMaxNameLength)
        return false;
    if (nameLength == 0)
        return true;      // an empty archive
    // Example: a 5-byte title and an 8-byte name put the marker at byte 33, so the file needs at
    // least 37 bytes.
    at += nameLength + 4; // the name, the entry's date
    return at + 4 <= head.size() && std::memcmp(p + at, archive::kDataMarker, 4) == 0;
}

} // namespace tidewell::office
