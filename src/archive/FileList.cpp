/*
 * Turns a backup's entries into the ordered list of files to store. Each entry is trimmed, checked
 * for a trailing " /s" and made absolute; its last component becomes a pattern when it holds a
 * wildcard or the switch is present, and collect walks the folder, and with the switch its
 * subfolders, matching names with wildcardMatch. Each found path gets its lower-case form as
 * stored name, and that form decides which paths are duplicates and which is the archive.
 */
#include "FileList.h"

#include "ArchiveFormat.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace tidewell::archive {

namespace {

char lower(char c) {
    // Only ASCII letters change; other bytes, UTF-8 included, are compared as they are.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string trim(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    const std::size_t e = s.find_last_not_of(" \t");
    // A string of only spaces or tabs gives an empty string, which expandFileList skips.
    return s.substr(b, e - b + 1);
}

bool hasWildcard(const std::string& s) {
    return s.find_first_of("*?") != std::string::npos;
}

/// Whether the folders below a folder are searched as well.
enum class Depth { Folder, Subfolders };

void collect(const fs::path& folder, const std::string& pattern, Depth depth,
             std::vector<fs::path>& out) {
    std::error_code ec;
    std::vector<fs::path> files;
    std::vector<fs::path> folders;
    // An error opening or advancing the iterator ends this folder silently, keeping what was found
    // so far.
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        // status follows links, so a link to a file is matched like a file and a broken link is
        // skipped.
        const fs::file_status st = it->status(sec);
        if (sec)
            continue;
        if (fs::is_directory(st)) {
            // Links to folders are not entered, which also keeps a link loop from recursing
            // without end.
            if (depth == Depth::Subfolders && !it->is_symlink(sec))
                folders.push_back(it->path());
        } else if (fs::is_regular_file(st) &&
                   wildcardMatch(pattern, it->path().filename().string())) {
            files.push_back(it->path());
        }
    }
    // Directory order is arbitrary; a sorted list makes the archive the same every time.
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    out.insert(out.end(), files.begin(), files.end());
    for (const fs::path& f : folders)
        collect(f, pattern, Depth::Subfolders, out);
}

} // namespace

bool wildcardMatch(const std::string& pattern, const std::string& name) {
    // star remembers the last *, mark the name position it covers up to; on a mismatch the * takes
    // one more character. For "*.TXT" against "a.txt" the * first covers nothing, '.' misses 'a',
    // so the * takes 'a' and ".txt" then matches.
    std::size_t p = 0, n = 0, star = std::string::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "a*" matches "a".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<ListedFile> expandFileList(const std::vector<std::string>& entries,
                                       const std::string& archive) {
    std::vector<ListedFile> out;
    std::set<std::string> seen;
    std::error_code ec;
    const std::string archiveName =
        lowerAscii(fs::absolute(archive, ec).lexically_normal().string());
    for (const std::string& raw : entries) {
        std::string entry = trim(raw);
        bool recursive = false;
        // The old switch " /s" after the pattern; a "/s" inside a path is just a folder.
        if (entry.size() >= 3 && lower(entry.back()) == 's' && entry[entry.size() - 2] == '/' &&
            (entry[entry.size() - 3] == ' ' || entry[entry.size() - 3] == '\t')) {
            recursive = true;
            entry = trim(entry.substr(0, entry.size() - 2));
        }
        if (entry.empty())
            continue;
        const fs::path full = fs::absolute(entry, ec).lexically_normal();
        std::vector<fs::path> found;
        const std::string pattern = full.filename().string();
        // With the switch but no wildcard the name is sought in every subfolder, as in "notes.txt
        // /s".
        if (recursive || hasWildcard(pattern)) {
            collect(full.parent_path(), pattern, recursive ? Depth::Subfolders : Depth::Folder,
                    found);
        } else if (fs::is_regular_file(full, ec)) {
            found.push_back(full);
        }
        for (const fs::path& f : found) {
            const std::string stored = lowerAscii(f.string());
            // Paths differing only in ASCII case count as one, and the first found is kept.
            if (stored == archiveName || !seen.insert(stored).second)
                continue;
            out.push_back({f.string(), stored});
        }
    }
    return out;
}

} // namespace tidewell::archive
