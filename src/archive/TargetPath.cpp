#include "TargetPath.h"

#include "ArchiveFormat.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace tidewell::archive {

namespace {

std::vector<std::string> components(const std::string& name) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : name) {
        if (c == '\\' || c == '/') {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    return parts;
}

bool isDrive(const std::string& part) {
    return part.size() == 2 && part[1] == ':' &&
           ((part[0] >= 'a' && part[0] <= 'z') || (part[0] >= 'A' && part[0] <= 'Z'));
}

bool safeComponent(const std::string& part) {
    return !part.empty() && part != "." && part != ".." && part.find('\0') == std::string::npos;
}

/// Picks an existing entry of the folder whose name differs only in case, if there is one.
fs::path matchCase(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    if (fs::exists(folder / name, ec))
        return folder / name;
    const std::string wanted = lowerAscii(name);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (lowerAscii(it->path().filename().string()) == wanted)
            return it->path();
    }
    return folder / name;
}

} // namespace

std::optional<std::string> restoreTarget(const std::string& storedName,
                                         const std::string& targetFolder, bool restoreFullPath) {
    std::vector<std::string> parts = components(storedName);
    const bool absoluteHere = !storedName.empty() && storedName[0] == '/';
    std::vector<std::string> relative;
    if (!targetFolder.empty() && !restoreFullPath) {
        relative.push_back(parts.back()); // the file name alone
    } else {
        std::size_t first = 0;
        if (!parts.empty() && isDrive(parts[0]))
            first = 1;
        if (targetFolder.empty() && (first == 1 || !absoluteHere))
            return std::nullopt; // no folder to put a relative or another system's path under
        for (std::size_t i = first; i < parts.size(); ++i) {
            if (parts[i].empty() && i + 1 < parts.size())
                continue; // leading or doubled separators
            relative.push_back(parts[i]);
        }
    }
    if (relative.empty())
        return std::nullopt;
    for (const std::string& part : relative) {
        if (!safeComponent(part))
            return std::nullopt;
    }
    fs::path at = targetFolder.empty() ? fs::path("/") : fs::path(targetFolder);
    for (const std::string& part : relative)
        at = matchCase(at, part);
    return at.string();
}

} // namespace tidewell::archive
