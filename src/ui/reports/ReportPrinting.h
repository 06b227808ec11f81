#pragma once

#include "reports/engine/ReportOutput.h"

class QPrinter;

namespace tidewell {

class ReportDocument;

/// Prints pages first to last (1-based, 0 for all) on a printer set up by the caller; the
/// printer takes the paper and orientation of the report.
OutputResult printReport(ReportDocument& document, QPrinter& printer, int first, int last,
                         const PageProgress& progress = {});

} // namespace tidewell
