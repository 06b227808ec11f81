#pragma once

#include <QString>

namespace tidewell {

/// One program instance per data folder: a lock file in the folder, held with a lock of the
/// system that ends with the process. A killed program leaves no lock behind, whatever the
/// file holds (empty, half written or naming a process that is gone); the file only tells who
/// holds the lock. Released (and the file removed) when the object goes.
class InstanceLock {
public:
    explicit InstanceLock(QString lockFilePath);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Status { Acquired, Held, NotWritable, DiskFull, Failed };
    struct Result {
        Status status = Status::Failed;
        /// Held: the holder as "process 1234 (tidewell)", empty when the file does not say.
        QString holder;
        /// NotWritable, DiskFull, Failed: the system's text.
        QString error;
        bool acquired() const { return status == Status::Acquired; }
    };
    /// Tries to take the lock without waiting.
    Result acquire();

private:
    void release();

    QString path_;
    int fd_ = -1;
};

} // namespace tidewell
