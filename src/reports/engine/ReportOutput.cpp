#include "ReportOutput.h"

#include "ReportDocument.h"
#include "core/common/Version.h"

#include <QFileDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <algorithm>

namespace tidewell {

namespace {

/// Draws pages first..last (0-based) on a painter begun on the device.
OutputResult drawPages(ReportDocument& document, QPainter& painter, QPagedPaintDevice& device,
                       int first, int last, const PageProgress& progress) {
    mapUnitsToDevice(painter, device);
    const int total = last - first + 1;
    for (int page = first; page <= last; ++page) {
        if (progress && !progress(page - first, total))
            return {OutputResult::Status::Cancelled, {}};
        if (page > first && !device.newPage())
            return {OutputResult::Status::Failed,
                    QStringLiteral("a new page could not be started")};
        document.paint(painter, document.compose(page));
    }
    if (progress)
        progress(total, total);
    return {};
}

QPageLayout fullPage(const ReportDocument& document) {
    const PageFormat& f = document.pageFormat();
    return QPageLayout(f.size, f.orientation, QMarginsF(0, 0, 0, 0));
}

} // namespace

void mapUnitsToDevice(QPainter& painter, const QPaintDevice& device) {
    painter.scale(device.logicalDpiX() / kUnitsPerInch, device.logicalDpiY() / kUnitsPerInch);
}

OutputResult writePdf(ReportDocument& document, QIODevice& device, const PageProgress& progress) {
    QPdfWriter writer(&device);
    writer.setResolution(static_cast<int>(kUnitsPerInch));
    writer.setPageLayout(fullPage(document));
    writer.setTitle(document.layout().title);
    writer.setCreator(QStringLiteral("Tidewell %1").arg(QLatin1String(kProgramVersion)));
    QPainter painter;
    if (!painter.begin(&writer))
        return {OutputResult::Status::Failed, QStringLiteral("the PDF writer could not start")};
    OutputResult result =
        drawPages(document, painter, writer, 0, document.pageCount() - 1, progress);
    painter.end();
    return result;
}

OutputResult savePdf(ReportDocument& document, const QString& path, const PageProgress& progress) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {OutputResult::Status::Failed, file.errorString()};
    OutputResult result = writePdf(document, file, progress);
    if (!result.ok()) {
        file.cancelWriting();
        return result;
    }
    if (file.error() != QFileDevice::NoError || !file.commit())
        return {OutputResult::Status::Failed, file.errorString()};
    return result;
}

OutputResult printReport(ReportDocument& document, QPrinter& printer, int first, int last,
                         const PageProgress& progress) {
    const int count = document.pageCount();
    first = first <= 0 ? 1 : std::min(first, count);
    last = last <= 0 ? count : std::clamp(last, first, count);
    // The report draws its own margins; the printer's set-up is put back afterwards.
    const QPageLayout before = printer.pageLayout();
    const bool wasFullPage = printer.fullPage();
    printer.setFullPage(true);
    printer.setPageLayout(fullPage(document));
    printer.setDocName(document.layout().title);
    QPainter painter;
    OutputResult result;
    if (painter.begin(&printer)) {
        result = drawPages(document, painter, printer, first - 1, last - 1, progress);
        if (result.status == OutputResult::Status::Cancelled)
            printer.abort();
        painter.end();
    } else {
        result = {OutputResult::Status::Failed, QStringLiteral("the printer could not be started")};
    }
    printer.setFullPage(wasFullPage);
    printer.setPageLayout(before);
    return result;
}

} // namespace tidewell
