#pragma once

#include "ArchiveFormat.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace tidewell::archive {

/// One chunk on its way through the pipeline.
struct ChunkJob {
    std::array<unsigned char, kChunkSize> in{};
    std::size_t inLength = 0;
    bool raw = false; ///< inflate: the bytes are stored raw and pass unchanged
    std::array<unsigned char, kChunkSize> out{};
    std::size_t outLength = 0;
    /// deflate: true when the chunk compressed into the output buffer (else it is stored raw);
    /// inflate: true when the chunk inflated completely within 16384 bytes.
    bool fits = false;
    bool failed = false; ///< the zlib call reported an error
    bool ready = false;
};

/// Compresses or inflates chunks on worker threads while the caller reads and writes, and
/// hands them back in the order they were submitted. Each chunk is an independent zlib stream,
/// so the bytes are the same whatever the number of threads. Memory is bounded by the slots.
class ChunkPipeline {
public:
    enum class Mode { Deflate, Inflate };
    /// threads 0: one per core.
    ChunkPipeline(Mode mode, int level, unsigned threads);
    ~ChunkPipeline();
    ChunkPipeline(const ChunkPipeline&) = delete;
    ChunkPipeline& operator=(const ChunkPipeline&) = delete;

    /// A free slot to fill, or null when every slot is in flight.
    ChunkJob* nextFree();
    void submit(ChunkJob* job);
    /// The oldest submitted chunk, once done; null when none is in flight.
    ChunkJob* oldest();
    void popOldest();
    bool empty() const { return count_ == 0; }

private:
    void work();
    static void process(Mode mode, void* stream, ChunkJob& job);

    Mode mode_;
    int level_;
    std::vector<ChunkJob> slots_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable jobDone_;
    std::deque<ChunkJob*> queue_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

} // namespace tidewell::archive
