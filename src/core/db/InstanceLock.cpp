#include "InstanceLock.h"

namespace tidewell {

InstanceLock::InstanceLock(const QString& lockFilePath) : lock_(lockFilePath) {
    // A lock file is stale only when its process is gone; QLockFile checks the process id, so
    // no age limit is needed and a long session never loses its lock.
    lock_.setStaleLockTime(0);
}

bool InstanceLock::acquire() {
    return lock_.tryLock(0);
}

} // namespace tidewell
