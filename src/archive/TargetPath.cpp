/*
 * Turns a name stored in an archive into the place a restored file goes, and opens that place's
 * folder for writing. restorePlace splits the name on both separators and keeps either the file
 * name alone or the whole path. It refuses empty, "." and ".." parts, and matches each part to an
 * existing entry regardless of case. openPlaceFolder then makes and enters the folders one level
 * at a time by descriptor, never through a symbolic link, and returns the innermost one.
 */
#include "TargetPath.h"

#include "ArchiveFormat.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tidewell::archive {

namespace {

// Empty parts are kept: "a//b/" gives "a", "", "b", "".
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

/// The name of an existing entry of the folder that differs only in case, if there is one.
std::string matchCase(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    // An exact name wins even when it is a dangling link, since symlink_status does not follow it.
    if (fs::exists(fs::symlink_status(folder / name, ec)))
        return name;
    const std::string wanted = lowerAscii(name);
    // A missing or unreadable folder leaves the name as given.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string found = it->path().filename().string();
        if (lowerAscii(found) == wanted)
            return found;
    }
    return name;
}

} // namespace

std::string RestorePlace::path() const {
    fs::path at(folder);
    for (const std::string& part : subfolders)
        at /= part;
    return (at / name).string();
}

std::optional<RestorePlace> restorePlace(const std::string& storedName,
                                         const std::string& targetFolder, bool restoreFullPath) {
    std::vector<std::string> parts = components(storedName);
    // Only "/" marks a path of this system as absolute; a leading "\" does not.
    const bool absoluteHere = !storedName.empty() && storedName[0] == '/';
    std::vector<std::string> relative;
    if (!targetFolder.empty() && !restoreFullPath) {
        // components always yields at least one part, so back() exists; a name ending in a
        // separator gives an empty name, refused below.
        relative.push_back(parts.back()); // the file name alone
    } else {
        std::size_t first = 0;
        if (!parts.empty() && isDrive(parts[0]))
            first = 1;
        // Without a target folder only an absolute path with no drive has a place.
        if (targetFolder.empty() && (first == 1 || !absoluteHere))
            return std::nullopt; // no folder to put a relative or another system's path under
        for (std::size_t i = first; i < parts.size(); ++i) {
            // The last part is kept even when empty, so "/data/" still fails safeComponent, while
            // "/data/x" keeps "data" and "x".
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
    std::vector<std::string> matched;
    for (const std::string& part : relative) {
        // Each part is looked for inside the folder as matched on disk, not as stored.
        matched.push_back(matchCase(at, part));
        at /= matched.back();
    }
    RestorePlace place;
    place.name = matched.back();
    matched.pop_back();
    if (targetFolder.empty()) {
        // The file goes back to its own path: its folders are this system's, as it finds them.
        place.folder = at.parent_path().string();
    } else {
        place.folder = targetFolder;
        place.subfolders = std::move(matched);
    }
    return place;
}

RestorePlace placeOfPath(const std::string& path) {
    const fs::path p(path);
    return {p.parent_path().string(), {}, p.filename().string()};
}

int openPlaceFolder(const RestorePlace& place, std::string& link) {
    link.clear();
    std::error_code ec;
    const fs::path folder = place.folder.empty() ? fs::path(".") : fs::path(place.folder);
    fs::create_directories(folder, ec);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fs::path at = folder;
    for (const std::string& part : place.subfolders) {
        if (fd < 0)
            return -1;
        at /= part;
        // An existing entry is accepted here; openat below tells a folder from a file or link.
        if (::mkdirat(fd, part.c_str(), 0777) != 0 && errno != EEXIST) {
            ::close(fd);
            return -1;
        }
        const int next =
            ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            struct stat st {};
            // link is set only for a symbolic link, so an empty link means the folder could not be
            // made or entered.
            if (::fstatat(fd, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
                link = at.string();
            ::close(fd);
            return -1;
        }
        ::close(fd);
        fd = next;
    }
    return fd;
}

} // namespace tidewell::archive
