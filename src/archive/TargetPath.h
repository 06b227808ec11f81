#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tidewell::archive {

/// Where a restored file goes: a folder the caller chose (or that the file's own path names),
/// the folders the archive names below it, and the file's name.
struct RestorePlace {
    std::string folder;
    std::vector<std::string> subfolders;
    std::string name;
    /// The whole path, as it is reported and handed to the restore handler.
    std::string path() const;
};

/// Where a stored name is restored to, or nothing when the name would leave the target folder
/// or is not a file name at all. Both "\" and "/" separate folders in a stored name; a drive
/// ("c:") or a leading separator is removed under a target folder. Without a target folder the
/// stored name must be an absolute path of this system. Existing folders and files are found
/// without regard to case, so "tidewell.mdb" lands on an existing "Tidewell.mdb".
std::optional<RestorePlace> restorePlace(const std::string& storedName,
                                         const std::string& targetFolder, bool restoreFullPath);

/// The place of a path that the restore handler chose: its folder as the system finds it.
RestorePlace placeOfPath(const std::string& path);

/// Opens the folder a restored file goes into, for writing in it: the place's folder (made
/// when missing), then each of its subfolders, made when missing and entered without ever
/// following a symbolic link. Returns the descriptor, or -1: with link set to the path of a
/// symbolic link met on the way, or with link empty when a folder could not be made (a file
/// stands in its place, or the folder refuses).
int openPlaceFolder(const RestorePlace& place, std::string& link);

} // namespace tidewell::archive
