#include "BackgroundUpkeep.h"

#include "Database.h"
#include "DbError.h"
#include "SearchIndex.h"

#include <QMetaObject>
#include <QObject>

namespace tidewell {

BackgroundUpkeep::BackgroundUpkeep(DataFolder folder, QObject* context)
    : folder_(std::move(folder)), context_(context), copier_(&BackgroundUpkeep::copyRegister),
      builder_(&SearchIndex::build) {}

BackgroundUpkeep::~BackgroundUpkeep() {
    finish();
}

void BackgroundUpkeep::copyRegister(const QString& registerPath, const QString& target) {
    // Its own connection reads one consistent moment of the register while the window's
    // connection goes on writing; nothing is written to the register.
    Database source(registerPath, Database::Access::ReadOnly);
    source.copyTo(target);
}

void BackgroundUpkeep::start(Index index) {
    {
        std::lock_guard lock(mutex_);
        if (copyStarted_)
            return;
        copyStarted_ = true;
    }
    thread_ = std::thread([this, index] { work(index); });
}

bool BackgroundUpkeep::copyRunning() const {
    std::lock_guard lock(mutex_);
    return copyStarted_ && !copyDone_;
}

BackgroundUpkeep::CopyResult BackgroundUpkeep::waitForCopy() {
    std::unique_lock lock(mutex_);
    if (!copyStarted_)
        return {};
    copied_.wait(lock, [this] { return copyDone_; });
    return copyResult_;
}

void BackgroundUpkeep::finish() {
    waitForCopy();
    cancel_ = true;
    if (thread_.joinable())
        thread_.join();
}

void BackgroundUpkeep::work(Index index) {
    CopyResult result;
    try {
        copier_(folder_.database(), folder_.safetyCopy());
        result.ok = true;
    } catch (const std::exception& e) {
        // The copy is written under a temporary name: the previous safety copy is untouched.
        const auto* db = dynamic_cast<const DbError*>(&e);
        result.error = db ? db->driverText() : QString::fromLocal8Bit(e.what());
    }
    // Posted before the waiters wake: whoever waited for the copy finds its news queued.
    if (context_ && copyFinished_)
        QMetaObject::invokeMethod(
            context_, [done = copyFinished_, result] { done(result); }, Qt::QueuedConnection);
    {
        std::lock_guard lock(mutex_);
        copyDone_ = true;
        copyResult_ = result;
    }
    copied_.notify_all();

    if (index == Index::Keep || cancel_)
        return;
    bool built = false;
    try {
        builder_(folder_.database(), &cancel_);
        built = true;
    } catch (const std::exception&) {
        // Cut short or failed: no index file was put in place, and the history search reads
        // the rows themselves until a later start builds it.
        built = false;
    }
    if (context_ && indexBuilt_)
        QMetaObject::invokeMethod(
            context_, [done = indexBuilt_, built] { done(built); }, Qt::QueuedConnection);
}

} // namespace tidewell
