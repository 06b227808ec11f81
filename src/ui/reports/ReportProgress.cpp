/*
 * Wraps a QProgressDialog as a scoped object that is closed when it is destroyed. counting and
 * drawing return callbacks that capture this, so they must not be called once the ReportProgress
 * is gone. Each callback goes through step, which sets the label and range, runs pending events
 * and returns false once Cancel was pressed.
 */
#include "ReportProgress.h"

#include <QCoreApplication>

namespace tidewell {

ReportProgress::ReportProgress(const QString& title, Cancel cancel, QWidget* owner)
    : dialog_(owner) {
    dialog_.setObjectName(QStringLiteral("ReportProgress"));
    dialog_.setWindowTitle(title);
    // Window modality blocks only the owner's window. The dialog appears only if the work lasts
    // over 500 ms. Auto reset and close are off, so reaching the maximum neither resets nor hides
    // it.
    dialog_.setWindowModality(Qt::WindowModal);
    dialog_.setMinimumDuration(500);
    dialog_.setAutoReset(false);
    dialog_.setAutoClose(false);
    if (cancel == Cancel::NotOffered)
        dialog_.setCancelButton(nullptr);
    // A range of 0 to 0 is Qt's busy indicator, used until a step sets a maximum.
    dialog_.setRange(0, 0);
    dialog_.setValue(0);
}

ReportProgress::~ReportProgress() {
    dialog_.close();
}

bool ReportProgress::step(const QString& label, int value, int maximum) {
    dialog_.setLabelText(label);
    if (dialog_.maximum() != maximum)
        dialog_.setMaximum(maximum);
    dialog_.setValue(value);
    // A busy indicator has no value to move on; the window is kept alive all the same.
    QCoreApplication::processEvents();
    return !dialog_.wasCanceled();
}

ReportDocument::Progress ReportProgress::counting() {
    // Counting passes 0 and 0, so the busy indicator stays and only the label shows the pages so
    // far.
    return [this](qint64, int pages) {
        return step(QStringLiteral("Preparing the report: %1 pages").arg(pages), 0, 0);
    };
}

PageProgress ReportProgress::drawing(const QString& what) {
    return [this, what](int done, int total) {
        // The shown page is one ahead of the pages done, capped at the total. Done 0 of 12 shows
        // "page 1 of 12", and done 12 shows "page 12 of 12".
        return step(
            QStringLiteral("%1 page %2 of %3").arg(what).arg(std::min(done + 1, total)).arg(total),
            done, total);
    };
}

} // namespace tidewell
