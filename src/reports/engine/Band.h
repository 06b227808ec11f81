#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

namespace tidewell {

/// One printed unit of a report: a group header, a detail row or block, a footer, the summary.
/// Its format says how the fields are printed.
struct Band {
    Band() = default;
    Band(int format, QStringList fields) : format(format), fields(std::move(fields)) {}
    /// The band opens an outline entry.
    Band&& outlined(int level, QString text) && {
        outlineLevel = level;
        outlineText = std::move(text);
        return std::move(*this);
    }

    int format = 0;
    QStringList fields;
    bool marked = false;   ///< cells that ask for it print in red
    int outlineLevel = -1; ///< >= 0: the band opens an entry of the outline at this level
    QString outlineText;
};

/// The bands of a report in print order. A source can start again from its first band; the
/// report is laid out once to count the pages and read again to draw them.
class BandSource {
public:
    virtual ~BandSource() = default;
    /// Starts again from the first band.
    virtual void rewind() = 0;
    /// The next band; false after the last.
    virtual bool next(Band& band) = 0;
    /// Random access where the source has it: returns true and sets found (false past the
    /// end); returns false when the caller has to read in order.
    virtual bool at(qint64 ordinal, Band& band, bool& found);
};

/// A source that builds its bands from rows: each row read may give several bands (a footer of
/// the group before, a header, the row itself), which wait in a queue.
class QueuedBandSource : public BandSource {
public:
    void rewind() final;
    bool next(Band& band) final;

protected:
    /// Starts reading the rows again.
    virtual void restart() = 0;
    /// Reads one row and queues its bands; false at the end (the last bands may be queued then).
    virtual bool produce() = 0;
    void emitBand(Band band) { queue_.push_back(std::move(band)); }

private:
    std::deque<Band> queue_;
    bool started_ = false;
    bool done_ = false;
};

/// Keeps the bands of another source in a temporary file as they are read: the preview pages
/// back and forth without asking the database again, and memory holds only an index, however
/// long the report. The inner source is let go once read to its end.
class BandSpool final : public BandSource {
public:
    explicit BandSpool(std::unique_ptr<BandSource> inner);
    ~BandSpool() override;
    void rewind() override { position_ = 0; }
    bool next(Band& band) override;
    /// Throws std::runtime_error when the temporary file cannot be written or read.
    bool at(qint64 ordinal, Band& band, bool& found) override;

private:
    struct Files;
    bool spoolTo(qint64 ordinal);
    void readAt(qint64 ordinal);

    std::unique_ptr<BandSource> inner_;
    std::unique_ptr<Files> files_;
    std::vector<qint64> index_; ///< file offset of every kStride-th band
    qint64 spooled_ = 0;
    qint64 readNext_ = -1; ///< ordinal the reader gives next; -1 when it must seek
    Band last_;
    qint64 lastOrdinal_ = -1;
    qint64 position_ = 0;
};

/// Reads a source by ordinal, remembering the band read last, so that reading on from where a
/// page ended never starts the source over.
class BandCursor {
public:
    explicit BandCursor(BandSource& source) : source_(source) {}
    /// The band at this ordinal; false past the last band.
    bool fetch(qint64 ordinal, Band& band);

private:
    BandSource& source_;
    qint64 next_ = 0; ///< ordinal of the band the source gives next
    Band last_;
    qint64 lastOrdinal_ = -1;
};

/// Every band of a source, in order (tests and small reports).
std::vector<Band> allBands(BandSource& source);

} // namespace tidewell
