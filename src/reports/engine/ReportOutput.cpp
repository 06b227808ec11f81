#include "ReportOutput.h"

#include "ReportDocument.h"
#include "core/common/Version.h"

#include <QFileDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace tidewell {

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

QPageLayout fullPageLayout(const ReportDocument& document) {
    const PageFormat& f = document.pageFormat();
    return QPageLayout(f.size, f.orientation, QMarginsF(0, 0, 0, 0));
}

void mapUnitsToDevice(QPainter& painter, const QPaintDevice& device) {
    painter.scale(device.logicalDpiX() / kUnitsPerInch, device.logicalDpiY() / kUnitsPerInch);
}

OutputResult writePdf(ReportDocument& document, QIODevice& device, const PageProgress& progress) {
    QPdfWriter writer(&device);
    writer.setResolution(static_cast<int>(kUnitsPerInch));
    writer.setPageLayout(fullPageLayout(document));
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

} // namespace tidewell
