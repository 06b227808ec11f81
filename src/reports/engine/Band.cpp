#include "Band.h"

namespace tidewell {

bool BandSource::at(qint64, Band&, bool&) {
    return false;
}

void QueuedBandSource::rewind() {
    queue_.clear();
    done_ = false;
    started_ = true;
    restart();
}

bool QueuedBandSource::next(Band& band) {
    if (!started_)
        rewind();
    while (queue_.empty()) {
        if (done_)
            return false;
        if (!produce())
            done_ = true;
    }
    band = std::move(queue_.front());
    queue_.pop_front();
    return true;
}

bool BandCache::fill(qint64 ordinal) {
    while (static_cast<qint64>(bands_.size()) <= ordinal) {
        if (!inner_)
            return false;
        Band b;
        if (!inner_->next(b)) {
            inner_.reset(); // closes its query
            return false;
        }
        bands_.push_back(std::move(b));
    }
    return true;
}

bool BandCache::next(Band& band) {
    if (!fill(position_))
        return false;
    band = bands_[static_cast<size_t>(position_++)];
    return true;
}

bool BandCache::at(qint64 ordinal, Band& band, bool& found) {
    found = ordinal >= 0 && fill(ordinal);
    if (found)
        band = bands_[static_cast<size_t>(ordinal)];
    return true;
}

bool BandCursor::fetch(qint64 ordinal, Band& band) {
    bool found = false;
    if (source_.at(ordinal, band, found))
        return found;
    if (ordinal == lastOrdinal_) {
        band = last_;
        return true;
    }
    if (ordinal < next_) {
        source_.rewind();
        next_ = 0;
    }
    lastOrdinal_ = -1;
    while (next_ <= ordinal) {
        if (!source_.next(last_))
            return false;
        lastOrdinal_ = next_++;
    }
    band = last_;
    return true;
}

std::vector<Band> allBands(BandSource& source) {
    std::vector<Band> out;
    source.rewind();
    Band b;
    while (source.next(b))
        out.push_back(b);
    return out;
}

} // namespace tidewell
