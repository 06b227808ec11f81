#pragma once

#include <QString>
#include <functional>

class QIODevice;
class QPagedPaintDevice;
class QPainter;
class QPaintDevice;
class QPrinter;

namespace tidewell {

class ReportDocument;

/// Pages drawn so far and the number to draw; false stops the output.
using PageProgress = std::function<bool(int done, int total)>;

/// Scales a painter so that layout units map onto the device.
void mapUnitsToDevice(QPainter& painter, const QPaintDevice& device);

/// The outcome of writing a report out.
struct OutputResult {
    enum class Status { Done, Cancelled, Failed };
    Status status = Status::Done;
    QString error; ///< what failed, for the message
    bool ok() const { return status == Status::Done; }
};

/// Writes the report as a PDF document to the device, page after page.
OutputResult writePdf(ReportDocument& document, QIODevice& device,
                      const PageProgress& progress = {});
/// Writes a PDF file: under a temporary name beside it, renamed into place when complete, so a
/// failed or cancelled export leaves no half file (and an older file as it was).
OutputResult savePdf(ReportDocument& document, const QString& path,
                     const PageProgress& progress = {});
/// Prints pages first to last (1-based, 0 for all) on a printer set up by the caller; the
/// printer takes the paper and orientation of the report.
OutputResult printReport(ReportDocument& document, QPrinter& printer, int first, int last,
                         const PageProgress& progress = {});

} // namespace tidewell
