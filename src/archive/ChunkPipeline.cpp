/*
 * Runs zlib compression or inflation of fixed-size chunks on worker threads while one caller
 * thread reads and writes. The caller takes a slot from a ring with nextFree, fills it and submits
 * it to a shared queue; a worker pops it, processes it with its own zlib stream and marks it
 * ready; the caller waits on the oldest slot with oldest, uses it and frees it with popOldest.
 * head_ and count_ are used only by the caller, while the queue, the ready flags and stopping_ are
 * guarded by mutex_. A slot is refilled only after popOldest, so its buffers are never overwritten
 * while in use.
 */
#include "ChunkPipeline.h"

#include <algorithm>
#include <memory>
#include <zlib.h>

namespace tidewell::archive {

namespace {

struct Deflater {
    z_stream z{};
    bool ok = false;
    explicit Deflater(int level) {
        // windowBits 15 and memLevel 8 give a zlib-wrapped stream; when ok is false the worker
        // passes a null stream and each of its chunks is marked failed.
        ok = deflateInit2(&z, level, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Deflater() {
        if (ok)
            deflateEnd(&z);
    }
};

struct Inflater {
    z_stream z{};
    bool ok = false;
    Inflater() { ok = inflateInit2(&z, 15) == Z_OK; }
    ~Inflater() {
        if (ok)
            inflateEnd(&z);
    }
};

} // namespace

ChunkPipeline::ChunkPipeline(Mode mode, int level, unsigned threads) : mode_(mode), level_(level) {
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    slots_.resize(static_cast<std::size_t>(threads) * 4);
    for (unsigned i = 0; i < threads; ++i)
        workers_.emplace_back([this] { work(); });
}

ChunkPipeline::~ChunkPipeline() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock so a worker between its predicate check and its wait cannot miss the
        // notify.
        stopping_ = true;
    }
    workAvailable_.notify_all();
    for (std::thread& t : workers_)
        t.join();
}

ChunkJob* ChunkPipeline::nextFree() {
    if (count_ == slots_.size())
        return nullptr;
    // With 16 slots, head_ 14 and count_ 3 the free slot is index 1; raw is reset here, so an
    // inflate caller sets it after nextFree.
    ChunkJob* job = &slots_[(head_ + count_) % slots_.size()];
    job->ready = false;
    job->failed = false;
    job->fits = false;
    job->raw = false;
    job->outLength = 0;
    return job;
}

void ChunkPipeline::submit(ChunkJob* job) {
    // count_ changes only on the caller thread, so it needs no lock.
    ++count_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(job);
    }
    workAvailable_.notify_one();
}

ChunkJob* ChunkPipeline::oldest() {
    if (count_ == 0)
        return nullptr;
    ChunkJob* job = &slots_[head_];
    std::unique_lock<std::mutex> lock(mutex_);
    // ready is read under mutex_, which the worker holds when it sets it.
    jobDone_.wait(lock, [job] { return job->ready; });
    return job;
}

void ChunkPipeline::popOldest() {
    head_ = (head_ + 1) % slots_.size();
    --count_;
}

void ChunkPipeline::work() {
    // Each worker keeps one zlib stream and resets it per chunk: the same output as a new
    // stream with the same parameters, without its allocations.
    std::unique_ptr<Deflater> deflater;
    std::unique_ptr<Inflater> inflater;
    if (mode_ == Mode::Deflate)
        deflater = std::make_unique<Deflater>(level_);
    else
        inflater = std::make_unique<Inflater>();
    for (;;) {
        ChunkJob* job = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            workAvailable_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // When stopping_, a worker still drains queued jobs and returns only once the queue is
            // empty.
            if (queue_.empty())
                return;
            job = queue_.front();
            queue_.pop_front();
        }
        if (mode_ == Mode::Deflate)
            process(mode_, deflater->ok ? deflater.get() : nullptr, *job);
        else
            process(mode_, inflater->ok ? inflater.get() : nullptr, *job);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job->ready = true;
        }
        jobDone_.notify_all();
    }
}

void ChunkPipeline::process(Mode mode, void* stream, ChunkJob& job) {
    if (!stream) {
        job.failed = true;
        return;
    }
    if (mode == Mode::Deflate) {
        z_stream& z = static_cast<Deflater*>(stream)->z;
        deflateReset(&z);
        z.next_in = job.in.data();
        z.avail_in = static_cast<uInt>(job.inLength);
        z.next_out = job.out.data();
        z.avail_out = static_cast<uInt>(job.out.size());
        // Z_FINISH into the fixed output buffer: Z_STREAM_END means the whole stream fit.
        const int rc = deflate(&z, Z_FINISH);
        if (rc == Z_STREAM_END) {
            job.fits = true;
            job.outLength = job.out.size() - z.avail_out;
        } else if (rc == Z_OK || rc == Z_BUF_ERROR) {
            job.fits = false; // the output buffer was too small: the chunk is stored raw
        } else {
            job.failed = true;
        }
        return;
    }
    // Raw chunks are copied unchanged and count as fitting.
    if (job.raw) {
        job.outLength = job.inLength;
        std::copy_n(job.in.begin(), job.inLength, job.out.begin());
        job.fits = true;
        return;
    }
    z_stream& z = static_cast<Inflater*>(stream)->z;
    inflateReset(&z);
    z.next_in = job.in.data();
    z.avail_in = static_cast<uInt>(job.inLength);
    z.next_out = job.out.data();
    z.avail_out = static_cast<uInt>(job.out.size());
    const int rc = inflate(&z, Z_FINISH);
    // Only a stream that ends within the 16384-byte buffer is a chunk of this format.
    job.fits = rc == Z_STREAM_END;
    job.failed = rc != Z_STREAM_END;
    job.outLength = job.out.size() - z.avail_out;
}

} // namespace tidewell::archive
