#pragma once

#include "reports/engine/ReportDocument.h"
#include "reports/engine/ReportOutput.h"

#include <QProgressDialog>

namespace tidewell {

/// The progress window of long report work (counting the pages of a large report, printing,
/// writing a PDF file): it appears after a moment, keeps the window alive, and stops the work
/// when "Cancel" is pressed.
class ReportProgress {
public:
    /// Whether the window offers "Cancel": work that cannot stop halfway does not.
    enum class Cancel { Offered, NotOffered };
    ReportProgress(const QString& title, Cancel cancel, QWidget* owner);
    ~ReportProgress();
    ReportProgress(const ReportProgress&) = delete;
    ReportProgress& operator=(const ReportProgress&) = delete;

    /// For counting the pages.
    ReportDocument::Progress counting();
    /// For drawing pages out; the label names the work ("Printing", "Writing").
    PageProgress drawing(const QString& what);

private:
    bool step(const QString& label, int value, int maximum);
    QProgressDialog dialog_;
};

} // namespace tidewell
