#pragma once

#include <QString>

namespace tidewell::office {

/// Whether a file begins as a backup archive does: a header (title, total size, file count)
/// and, when it holds an entry, the entry's name, date and data marker. A file whose first
/// bytes say otherwise is no archive at all; one that begins right and fails later is a
/// damaged archive.
class ArchiveProbe {
public:
    static bool looksLikeArchive(const QString& path);
};

} // namespace tidewell::office
