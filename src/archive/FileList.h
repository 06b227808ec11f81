#pragma once

#include <string>
#include <vector>

namespace tidewell::archive {

/// One file to store: its real path (opened as it is) and its stored name (the full path in
/// lower case, as archives have always named files).
struct ListedFile {
    std::string path;
    std::string storedName;
};

/// Expands a backup's file list: each entry is a file or a pattern with * and ? (matched
/// without regard to case); an entry ending in " /s" also searches every folder below the
/// pattern's folder. Folders are left out, and so are duplicates and the archive itself.
std::vector<ListedFile> expandFileList(const std::vector<std::string>& entries,
                                       const std::string& archive);

/// Whether a file name matches a pattern of * and ?, without regard to ASCII case.
bool wildcardMatch(const std::string& pattern, const std::string& name);

} // namespace tidewell::archive
