/*
 * Job commands for the component selected in the maintenance view: add or copy, edit, delete,
 * postpone and analysis. Each command first checks that a component or job is selected and shows
 * an information message if not. It then runs a modal dialog through ctx_.dialogs or changes the
 * store directly. Afterwards it reloads the job and history grids and puts the job selection back.
 * Database errors are caught in each command and reported with a message that names what was being
 * done.
 */
#include "JobCommands.h"

#include "TEditJobFrm.h"
#include "TPostphoneFrm.h"
#include "TfrmJobHistory.h"
#include "core/common/Clock.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/db/DbError.h"
#include "core/jobs/JobStore.h"
#include "core/runninghours/TRunningHourFinder.h"
#include "ui/common/AppContext.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/RowGrid.h"
#include "ui/model/MaintenanceView.h"

namespace tidewell {

namespace {
const QString kSelectComponentToAdd = QStringLiteral(
    "Please select the component on the left side of the user interface to add jobs to.");
const QString kSelectComponentToEdit = QStringLiteral(
    "Please select the component on the left side of the user interface to edit jobs for.");
} // namespace

// A copy uses the current job as its source; a plain add passes id 0.
void JobCommands::AddJob(AddMode mode) {
    if (!view_.hasSelectedComponent()) {
        ctx_.prompter.information(kSelectComponentToAdd);
        return;
    }
    const bool copy = mode == AddMode::CopyOfSelected;
    RowGrid& jobs = view_.jobsGrid();
    if (copy && !jobs.hasRows()) {
        ctx_.prompter.information(
            QStringLiteral("Please select a job that you could like to copy."));
        return;
    }
    // The current job id is kept so that a cancelled dialog can restore the selection.
    const qint64 before = jobs.currentId();
    const QString component = view_.GetSelectedComponentNumber();
    try {
        // The trimmed component number goes to the running hour finder, and its result is the
        // third argument of InitDialog.
        const QString entry = TRunningHourFinder(ctx_.db).FindSourceNumber(component.trimmed());
        TEditJobFrm dialog(ctx_, ctx_.owner);
        dialog.setComponentNumber(component);
        dialog.InitDialog(copy ? TEditJobFrm::Mode::Copy : TEditJobFrm::Mode::Add,
                          copy ? before : 0, entry);
        dialog.SetUserInitials(ctx_.initials());
        dialog.setOkCaption(QStringLiteral("Add"));
        dialog.setWindowTitle(copy ? QStringLiteral("Copy job") : QStringLiteral("Add job"));
        // On cancel nothing is reloaded; only the previous job row is selected again.
        if (ctx_.dialogs.run(dialog) != QDialog::Accepted) {
            jobs.selectId(before);
            return;
        }
        // The grids are reloaded before the new job is selected, so that its row exists.
        view_.LoadJobs();
        view_.LoadHistory();
        jobs.selectId(dialog.savedJobId());
    } catch (const DbError& e) {
        reportDbFailure(ctx_.prompter, QStringLiteral("Loading the job data"), e);
    }
}

void JobCommands::EditJob() {
    if (!view_.hasSelectedComponent()) {
        ctx_.prompter.information(kSelectComponentToEdit);
        return;
    }
    RowGrid& jobs = view_.jobsGrid();
    if (!jobs.hasRows()) {
        ctx_.prompter.information(QStringLiteral("Please select a job to edit!"));
        return;
    }
    const qint64 id = jobs.currentId();
    const QString component = view_.GetSelectedComponentNumber();
    try {
        TEditJobFrm dialog(ctx_, ctx_.owner);
        dialog.setComponentNumber(component);
        dialog.InitDialog(TEditJobFrm::Mode::Edit, id,
                          TRunningHourFinder(ctx_.db).FindSourceNumber(component.trimmed()));
        dialog.SetUserInitials(ctx_.initials());
        if (ctx_.dialogs.run(dialog) == QDialog::Accepted) {
            view_.LoadJobs();
            // History is reloaded only when the dialog reports a change to the job.
            if (dialog.HasJobChanged())
                view_.LoadHistory(); // the change log got its entries
        }
        // The edited job is selected again whether the dialog was accepted or cancelled.
        jobs.selectId(id);
        view_.ShowHistoryDetailsIfAny();
    } catch (const DbError& e) {
        reportDbFailure(ctx_.prompter, QStringLiteral("Loading the job data"), e);
    }
}

void JobCommands::DeleteJob() {
    RowGrid& g = view_.jobsGrid();
    if (!g.hasRows()) {
        ctx_.prompter.information(QStringLiteral("Please select a job to delete!"));
        return;
    }
    if (ctx_.prompter.question(
            QStringLiteral("Deleting this job will have affects on history assosiated "
                           "with the job! Are you sure you want to delete this job?"))) {
        // The register changes first: when it fails, the grid still shows what is stored.
        try {
            // The delete records the user's initials and today's date from the context clock.
            JobStore(ctx_.db).deleteJob(g.currentId(), ctx_.initials(), ctx_.clock.today());
        } catch (const DbError& e) {
            reportDbFailure(ctx_.prompter, QStringLiteral("Deleting the job"), e);
            return;
        }
        // The row is removed from the grid without a reload; jobs are reloaded only when the grid
        // becomes empty.
        g.DeleteCurrentRow();
        view_.LoadHistory();
        if (view_.historyGrid().hasRows())
            view_.ShowHistoryDetails();
        else
            view_.HideDetails(DetailPanel::History);
        if (!g.hasRows())
            view_.LoadJobs();
    } else {
        // When the user declines, the focus returns to the job grid.
        g.setFocus();
    }
    // This runs after both branches, so the job details panel always matches the grid.
    if (!g.hasRows())
        view_.HideDetails(DetailPanel::Job);
    else
        view_.ShowJobDetails();
}

void JobCommands::PostponeJob() {
    RowGrid& jobs = view_.jobsGrid();
    if (!jobs.hasRows()) {
        ctx_.prompter.information(QStringLiteral("Please select a job to postpone!"));
        return;
    }
    const qint64 id = jobs.currentId();
    try {
        // A false result ends the command without any reload.
        if (!TPostponeJobHelper::RunPostponement(ctx_, id))
            return;
    } catch (const DbError& e) {
        reportDbFailure(ctx_.prompter, QStringLiteral("Saving the job data"), e);
        return;
    }
    view_.LoadJobs();
    view_.LoadHistory();
    jobs.selectId(id);
    view_.ShowHistoryDetailsIfAny();
}

void JobCommands::ShowJobAnalysis() {
    if (!view_.hasSelectedComponent()) {
        ctx_.prompter.information(kSelectComponentToEdit);
        return;
    }
    RowGrid& jobs = view_.jobsGrid();
    if (!jobs.hasRows()) {
        ctx_.prompter.information(QStringLiteral("Please select a job to analyze!"));
        return;
    }
    try {
        // The dialog gets the text in column 1 of the current row and the current job id.
        TfrmJobHistory analysis(ctx_.db, jobs.text(jobs.currentDataRow(), 1), jobs.currentId(),
                                ctx_.owner);
        ctx_.dialogs.run(analysis);
    } catch (const std::exception& e) {
        // A DbError shows its driver text; any other exception shows its what() text.
        const auto* db = dynamic_cast<const DbError*>(&e);
        ctx_.prompter.ask(QStringLiteral("Error"),
                          QStringLiteral("An error occurred: ") +
                              (db ? db->driverText() : QString::fromLocal8Bit(e.what())),
                          Prompter::Icon::Error, Prompter::Buttons::Ok);
    }
}

} // namespace tidewell
