#pragma once

#include "DataFolder.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class QObject;

namespace tidewell {

/// The work a start leaves to a thread of its own, so that the window is usable at once: the
/// safety copy of the register (a consistent snapshot on a connection of its own, written under
/// a temporary name and renamed), then, when the start found none usable, the history search
/// index. Closing waits for the safety copy, never for the index: an index build that is cut
/// short leaves no file and is started again next time.
class BackgroundUpkeep {
public:
    /// Writes a safety copy of the register at registerPath to target; throws DbError.
    using Copier = std::function<void(const QString& registerPath, const QString& target)>;
    /// Builds the search index of the register; throws DbError.
    using IndexBuilder =
        std::function<void(const QString& registerPath, const std::atomic<bool>* cancel)>;

    struct CopyResult {
        bool ok = false;
        QString error; ///< why the copy failed; the previous safety copy is kept then
    };

    /// Callbacks run on context's thread (the window's), through its event loop.
    BackgroundUpkeep(DataFolder folder, QObject* context);
    /// Waits for the safety copy, stops an index build.
    ~BackgroundUpkeep();
    BackgroundUpkeep(const BackgroundUpkeep&) = delete;
    BackgroundUpkeep& operator=(const BackgroundUpkeep&) = delete;

    void setCopier(Copier copier) { copier_ = std::move(copier); }
    void setIndexBuilder(IndexBuilder builder) { builder_ = std::move(builder); }
    void onCopyFinished(std::function<void(const CopyResult&)> done) {
        copyFinished_ = std::move(done);
    }
    /// ok: a new index file is in place, to be adopted by the register's connection.
    void onIndexBuilt(std::function<void(bool ok)> done) { indexBuilt_ = std::move(done); }

    /// Whether the search index is built after the copy.
    enum class Index { Build, Keep };
    /// Starts the work.
    void start(Index index);
    bool copyRunning() const;
    /// Blocks until the safety copy is written (or has failed); returns its result.
    CopyResult waitForCopy();
    /// Stops an index build and waits for the thread.
    void finish();

    /// The copier of the program: VACUUM INTO from a read-only connection of its own.
    static void copyRegister(const QString& registerPath, const QString& target);

private:
    void work(Index index);

    DataFolder folder_;
    QObject* context_;
    Copier copier_;
    IndexBuilder builder_;
    std::function<void(const CopyResult&)> copyFinished_;
    std::function<void(bool)> indexBuilt_;
    std::thread thread_;
    std::atomic<bool> cancel_{false};
    mutable std::mutex mutex_;
    std::condition_variable copied_;
    bool copyStarted_ = false;
    bool copyDone_ = false;
    CopyResult copyResult_;
};

} // namespace tidewell
