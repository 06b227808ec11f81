#pragma once

#include <QString>
#include <functional>

class QIODevice;
class QPagedPaintDevice;
class QPainter;
class QPageLayout;
class QPaintDevice;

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
/// Writes a PDF file of the user's own (mode 0600): under a temporary name beside it, renamed
/// into place when complete, so a failed or cancelled export leaves no half file (and an older
/// file as it was). A symbolic link or anything but a regular file at the path is refused. The
/// document information names the title, the author (the report's user) and the subject
/// "Tidewell".
OutputResult savePdf(ReportDocument& document, const QString& path,
                     const PageProgress& progress = {});
/// Draws pages first..last (0-based) on a painter begun on the device, a new device page for
/// each after the first.
OutputResult drawPages(ReportDocument& document, QPainter& painter, QPagedPaintDevice& device,
                       int first, int last, const PageProgress& progress);
/// The report's paper and orientation without margins: the report draws its own.
QPageLayout fullPageLayout(const ReportDocument& document);

} // namespace tidewell
