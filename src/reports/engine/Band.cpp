/*
 * Implements the band sources that the report engine reads from. QueuedBandSource pulls rows
 * lazily and queues whatever bands each row yields. BandSpool writes each band of an inner source
 * to a temporary file the first time it is asked for, and records the file offset of every 64th
 * band so later reads can seek. BandCursor reads any source by ordinal, using random access when
 * the source offers it and otherwise reading forward or rewinding.
 */
#include "Band.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <stdexcept>

namespace tidewell {

// The default reports no random access, so callers such as BandCursor fall back to reading in
// order.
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
    // A first call to next without a rewind starts the rows implicitly.
    if (!started_)
        rewind();
    // Loops because a row may queue no bands. Bands queued by the final produce call are still
    // returned before false.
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

namespace {

constexpr qint64 kStride = 64;

void writeText(QDataStream& out, const QString& text) {
    out << text.toUtf8();
}

QString readText(QDataStream& in) {
    QByteArray bytes;
    in >> bytes;
    return QString::fromUtf8(bytes);
}

} // namespace

// Two handles on one file: the writer appends while the reader seeks, so reading earlier bands
// never moves the write position.
struct BandSpool::Files {
    QTemporaryFile file;
    QDataStream writer;
    QFile readFile;
    QDataStream reader;
    bool unflushed = false;
};

BandSpool::BandSpool(std::unique_ptr<BandSource> inner)
    : inner_(std::move(inner)), files_(std::make_unique<Files>()) {
    files_->file.setFileTemplate(
        QDir(QDir::tempPath()).filePath(QStringLiteral("tidewell-report-XXXXXX")));
    if (!files_->file.open())
        throw std::runtime_error("the temporary file of the report could not be created: " +
                                 files_->file.errorString().toStdString());
    files_->writer.setDevice(&files_->file);
    files_->readFile.setFileName(files_->file.fileName());
    if (!files_->readFile.open(QIODevice::ReadOnly))
        throw std::runtime_error("the temporary file of the report could not be read: " +
                                 files_->readFile.errorString().toStdString());
    files_->reader.setDevice(&files_->readFile);
}

BandSpool::~BandSpool() = default;

bool BandSpool::spoolTo(qint64 ordinal) {
    while (spooled_ <= ordinal) {
        if (!inner_)
            return false;
        if (!inner_->next(last_)) {
            inner_.reset(); // closes its query
            return false;
        }
        // Example: bands 0, 64 and 128 each record their starting offset, so index_[k] is where
        // band k*64 begins.
        if (spooled_ % kStride == 0)
            index_.push_back(files_->file.pos());
        QDataStream& out = files_->writer;
        out << qint32(last_.format) << last_.marked << qint32(last_.outlineLevel);
        writeText(out, last_.outlineText);
        out << qint32(last_.fields.size());
        for (const QString& f : last_.fields)
            writeText(out, f);
        if (out.status() != QDataStream::Ok)
            throw std::runtime_error("the temporary file of the report could not be written: " +
                                     files_->file.errorString().toStdString());
        files_->unflushed = true;
        lastOrdinal_ = spooled_++;
    }
    return true;
}

void BandSpool::readAt(qint64 ordinal) {
    // Written bands may sit in the writer's buffer until flushed, and the read handle would not
    // see them otherwise.
    if (files_->unflushed) {
        files_->file.flush();
        files_->unflushed = false;
    }
    // Reading on from where the reader is costs nothing; anything else starts at the index.
    if (readNext_ < 0 || ordinal < readNext_ || ordinal - readNext_ >= kStride) {
        // Example: with the reader at 131, ordinal 140 reads on from 131. Ordinal 130 seeks to
        // index_[2] and reads 128, 129 and 130.
        const qint64 block = ordinal / kStride;
        files_->readFile.seek(index_[static_cast<size_t>(block)]);
        files_->reader.resetStatus();
        readNext_ = block * kStride;
    }
    QDataStream& in = files_->reader;
    while (readNext_ <= ordinal) {
        qint32 format = 0;
        qint32 level = -1;
        qint32 count = 0;
        in >> format >> last_.marked >> level;
        last_.format = format;
        last_.outlineLevel = level;
        last_.outlineText = readText(in);
        in >> count;
        last_.fields.clear();
        for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i)
            last_.fields << readText(in);
        if (in.status() != QDataStream::Ok) {
            // Forces a seek on the next call, since the reader's position is no longer known.
            readNext_ = -1;
            throw std::runtime_error("the temporary file of the report could not be read");
        }
        lastOrdinal_ = readNext_++;
    }
}

bool BandSpool::at(qint64 ordinal, Band& band, bool& found) {
    found = false;
    if (ordinal < 0)
        return true;
    // Asking again for the last ordinal returns the remembered band without touching the file or
    // the inner source.
    if (ordinal != lastOrdinal_) {
        if (ordinal < spooled_)
            readAt(ordinal);
        else if (!spoolTo(ordinal))
            return true;
    }
    band = last_;
    found = true;
    return true;
}

bool BandSpool::next(Band& band) {
    bool found = false;
    at(position_, band, found);
    if (found)
        ++position_;
    return found;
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
        // Going back on a sequential source means starting it over from band 0.
        source_.rewind();
        next_ = 0;
    }
    // Cleared so that a source ending early leaves no ordinal claiming whatever last_ holds.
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
