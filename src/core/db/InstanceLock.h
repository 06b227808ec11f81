#pragma once

#include <QLockFile>
#include <QString>

namespace tidewell {

/// One program instance per data folder: a lock file in the folder, released when the lock
/// object goes; a lock left by a crashed instance is taken over.
class InstanceLock {
public:
    explicit InstanceLock(const QString& lockFilePath);
    /// Tries to take the lock; false when another running instance holds it.
    bool acquire();

private:
    QLockFile lock_;
};

} // namespace tidewell
