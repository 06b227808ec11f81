#pragma once

#include <QString>
#include <functional>

namespace tidewell {

/// What long work reports and asks while it runs, possibly on a worker thread; each hook may
/// be empty.
struct WorkHooks {
    /// The file in work and the percentage done; false cancels the work.
    std::function<bool(const QString& file, int percent)> progress;
    /// Volume n of an archive is needed next (to write or to read); false cancels.
    std::function<bool(int volume)> needDisk;
};

} // namespace tidewell
