#pragma once

#include <optional>
#include <string>

namespace tidewell::archive {

/// Where a stored name is restored to, or nothing when the name would leave the target folder
/// or is not a file name at all. Both "\" and "/" separate folders in a stored name; a drive
/// ("c:") or a leading separator is removed under a target folder. Without a target folder the
/// stored name must be an absolute path of this system. Existing folders and files are found
/// without regard to case, so "tidewell.mdb" lands on an existing "Tidewell.mdb".
std::optional<std::string> restoreTarget(const std::string& storedName,
                                         const std::string& targetFolder, bool restoreFullPath);

} // namespace tidewell::archive
