/*
 * Runs one catalogue report from criteria to preview. askCriteria opens the kind's filter dialog,
 * or gives empty criteria for kinds without one. The report is then built, its band source wrapped
 * in a BandSpool and the document paginated under a ReportProgress. The preview opens last.
 * Cancelling the filter dialog or the page count ends the run without a preview; a database error
 * is reported instead.
 */
#include "ReportRunner.h"
#include "ui/common/AppContext.h"

#include "CompletedJobsFilterDialog.h"
#include "JobOrderFilterDialog.h"
#include "ReportPreview.h"
#include "ReportProgress.h"
#include "SparesCostFilterDialog.h"
#include "SparesFilterDialog.h"
#include "core/common/Clock.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/db/DbError.h"
#include "core/users/TMSysUserSettings.h"
#include "reports/engine/ReportDocument.h"
#include "ui/common/FormHelpers.h"

#include <memory>

namespace tidewell {

ReportRunner::ReportRunner(AppContext& ctx, QString vesselAndVersion, QWidget* owner)
    : ctx_(ctx), db_(ctx.db), prompter_(ctx.prompter), dialogs_(ctx.dialogs), clock_(ctx.clock),
      vesselAndVersion_(std::move(vesselAndVersion)), owner_(owner) {}

std::optional<ReportCriteria> ReportRunner::askCriteria(ReportKind kind) {
    std::unique_ptr<ReportFilterDialog> dialog;
    switch (kind) {
    case ReportKind::JobOrders:
        dialog = std::make_unique<JobOrderFilterDialog>(ctx_, owner_);
        break;
    case ReportKind::SpareParts:
        dialog = std::make_unique<SparesFilterDialog>(ctx_, owner_);
        break;
    case ReportKind::SparePartsCost:
        dialog = std::make_unique<SparesCostFilterDialog>(ctx_, owner_);
        break;
    case ReportKind::CompletedJobs:
        dialog = std::make_unique<CompletedJobsFilterDialog>(ctx_, owner_);
        break;
    // Kinds without their own dialog run with default criteria rather than being cancelled.
    default:
        return ReportCriteria{};
    }
    if (dialogs_.run(*dialog) != QDialog::Accepted)
        return std::nullopt;
    // The criteria are read while the dialog still exists.
    return dialog->criteria();
}

void ReportRunner::Run(ReportKind kind) {
    const CatalogueEntry& entry = ReportCatalogue::entry(kind);
    const std::optional<ReportCriteria> criteria = askCriteria(kind);
    if (!criteria)
        return;
    // The document is declared outside the try so the preview can use it afterwards.
    std::unique_ptr<ReportDocument> document;
    try {
        Report report = ReportCatalogue::build(db_, kind, *criteria);
        // The preview pages back and forth: its bands are kept in a file once read.
        report.source = std::make_unique<BandSpool>(std::move(report.source));
        document = std::make_unique<ReportDocument>(
            std::move(report), ReportContext{vesselAndVersion_, clock_.today(),
                                             ctx_.user ? ctx_.user->UserName() : QString()});
        ReportProgress progress(entry.caption, ReportProgress::Cancel::Offered, owner_);
        // A false result from paginate ends the run with no preview and no message.
        if (!document->paginate(progress.counting()))
            return;
    } catch (const DbError& e) {
        prompter_.error(
            vendorFailureMessage(QStringLiteral("Reading the report data"), e.driverText()));
        return;
    }
    // Reports with a filter dialog already refused an empty result in that dialog, so only the
    // others show their message here. Their preview opens all the same.
    if (!entry.hasFilterDialog && document->isEmpty())
        ReportFilterDialog::plainMessage(prompter_, entry.emptyMessage);
    ReportPreview preview(*document, prompter_, dialogs_, owner_);
    dialogs_.run(preview);
}

} // namespace tidewell
