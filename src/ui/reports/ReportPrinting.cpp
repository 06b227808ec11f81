/*
 * Prints a page range of a ReportDocument. It normalises the 1-based range, puts the printer into
 * full-page mode with the document's own full-page layout, and hands the 0-based range to
 * drawPages. Afterwards it restores the printer's earlier layout and full-page setting whatever
 * happened.
 */
#include "ReportPrinting.h"

#include "reports/engine/ReportDocument.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace tidewell {

OutputResult printReport(ReportDocument& document, QPrinter& printer, int first, int last,
                         const PageProgress& progress) {
    const int count = document.pageCount();
    // With 10 pages, first 0 and last 0 give 1..10. First 3 and last 0 give 3..10. First 12 and
    // last 5 give 10..10.
    first = first <= 0 ? 1 : std::min(first, count);
    last = last <= 0 ? count : std::clamp(last, first, count);
    // The report draws its own margins; the printer's set-up is put back afterwards.
    const QPageLayout before = printer.pageLayout();
    const bool wasFullPage = printer.fullPage();
    printer.setFullPage(true);
    printer.setPageLayout(fullPageLayout(document));
    printer.setDocName(document.layout().title);
    QPainter painter;
    OutputResult result;
    if (painter.begin(&printer)) {
        result = drawPages(document, painter, printer, first - 1, last - 1, progress);
        // A cancelled run is aborted, so the job is dropped rather than finished with the pages
        // drawn so far.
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
