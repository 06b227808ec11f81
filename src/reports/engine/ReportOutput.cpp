/*
 * Turns a composed report into device pages. drawPages scales the painter from layout units to
 * device units, then composes and paints each requested page, asking the progress callback before
 * each one so the user can cancel. writePdf opens a PDF writer at kUnitsPerInch dots per inch on
 * margin-free paper and draws every page to a QIODevice. savePdf runs writePdf inside a
 * PrivateSaveFile, then appends the document information once the pages are down, and commits only
 * if every step succeeded.
 */
#include "ReportOutput.h"

#include "PdfInfo.h"
#include "ReportDocument.h"
#include "core/common/Version.h"
#include "core/db/PrivateSaveFile.h"

#include <QPainter>
#include <QPdfWriter>

namespace tidewell {

OutputResult drawPages(ReportDocument& document, QPainter& painter, QPagedPaintDevice& device,
                       int first, int last, const PageProgress& progress) {
    mapUnitsToDevice(painter, device);
    // Both ends count: first 2 and last 4 give a total of 3, and progress then sees done values 0,
    // 1, 2 and finally 3 of 3.
    const int total = last - first + 1;
    for (int page = first; page <= last; ++page) {
        // False from the callback returns Cancelled before this page is drawn, so the pages
        // already drawn stay on the device.
        if (progress && !progress(page - first, total))
            return {OutputResult::Status::Cancelled, {}};
        // The first page is the one the device opened when the painter began; only later pages
        // need newPage().
        if (page > first && !device.newPage())
            return {OutputResult::Status::Failed,
                    QStringLiteral("a new page could not be started")};
        document.paint(painter, document.compose(page));
    }
    // A last call reports completion; its answer is ignored because nothing is left to stop.
    if (progress)
        progress(total, total);
    return {};
}

QPageLayout fullPageLayout(const ReportDocument& document) {
    const PageFormat& f = document.pageFormat();
    return QPageLayout(f.size, f.orientation, QMarginsF(0, 0, 0, 0));
}

void mapUnitsToDevice(QPainter& painter, const QPaintDevice& device) {
    // For a 96 dpi screen the factor is 96/720, so 7200 units (10 inches) cover 960 pixels; at 720
    // dpi it is 1.
    painter.scale(device.logicalDpiX() / kUnitsPerInch, device.logicalDpiY() / kUnitsPerInch);
}

namespace {

PdfInfo documentInfo(const ReportDocument& document) {
    // The same information feeds the writer's title and creator and, in savePdf, the information
    // appended after the pages.
    return {document.layout().title, document.context().author, QStringLiteral("Tidewell"),
            QStringLiteral("Tidewell %1").arg(QLatin1String(kProgramVersion))};
}

} // namespace

OutputResult writePdf(ReportDocument& document, QIODevice& device, const PageProgress& progress) {
    const PdfInfo info = documentInfo(document);
    QPdfWriter writer(&device);
    // The writer's resolution equals kUnitsPerInch, so mapUnitsToDevice scales by 1 and no
    // rounding enters the layout.
    writer.setResolution(static_cast<int>(kUnitsPerInch));
    writer.setPageLayout(fullPageLayout(document));
    writer.setTitle(info.title);
    writer.setCreator(info.creator);
    QPainter painter;
    if (!painter.begin(&writer))
        return {OutputResult::Status::Failed, QStringLiteral("the PDF writer could not start")};
    OutputResult result =
        drawPages(document, painter, writer, 0, document.pageCount() - 1, progress);
    painter.end();
    return result;
}

OutputResult savePdf(ReportDocument& document, const QString& path, const PageProgress& progress) {
    PrivateSaveFile file(path);
    if (!file.open())
        return {OutputResult::Status::Failed, file.errorString()};
    OutputResult result = writePdf(document, file.file(), progress);
    if (!result.ok())
        return result; // the unfinished file goes with `file`
    // The pages must be down before the information is added to them.
    QString error;
    // error stays empty unless appendPdfInfo fills it, so a failed written() or commit() reports
    // the file's own error string.
    if (!file.written() || !appendPdfInfo(file.file(), documentInfo(document), error) ||
        !file.commit())
        return {OutputResult::Status::Failed, error.isEmpty() ? file.errorString() : error};
    return result;
}

} // namespace tidewell
