// The job commands of the model: add, copy, edit, postpone and analyse a job.
#include "TMaintenanceSystem.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/db/DbError.h"
#include "core/runninghours/TRunningHourFinder.h"
#include "core/users/TMSysUserSettings.h"
#include "ui/common/RowGrid.h"
#include "ui/jobs/JobViews.h"
#include "ui/jobs/TEditJobFrm.h"
#include "ui/jobs/TPostphoneFrm.h"

#include <QTreeWidget>

namespace tidewell {

// Adds a job to the selected component, or copies the current job when copy is set. It needs user
// settings with the jobs right and a selected node, and a copy also needs a job row. The dialog
// gets the component's counter source number from the finder. It receives the current job id for a
// copy and 0 for a new job.
void TMaintenanceSystem::AddJob(bool copy) {
    if (!settings_ || !settings_->HasRight(Right::EditJobs))
        return;
    if (!selectedNode()) {
        prompter_.information(QStringLiteral(
            "Please select the component on the left side of the user interface to add jobs to."));
        return;
    }
    RowGrid* jobs = w_.jobsGrid;
    if (copy && !jobs->hasRows()) {
        prompter_.information(QStringLiteral("Please select a job that you could like to copy."));
        return;
    }
    // Read before the dialog opens, so a cancel can put the selection back where it was.
    const qint64 before = jobs->currentId();
    const QString component = GetSelectedComponentNumber();
    try {
        const QString entry = finder_->FindSourceNumber(component.trimmed());
        TEditJobFrm dialog(db_, prompter_, *dialogs_, clock_, owner_);
        dialog.setComponentNumber(component);
        dialog.setCopyMode(copy);
        dialog.InitDialog(true, copy ? before : 0, entry);
        dialog.SetUserInitials(settings_->Initials());
        dialog.setOkCaption(QStringLiteral("Add"));
        dialog.setWindowTitle(copy ? QStringLiteral("Copy job") : QStringLiteral("Add job"));
        if (dialogs_->run(dialog) != QDialog::Accepted) {
            jobs->selectId(before);
            return;
        }
        // Both grids are reloaded, then the saved job is selected.
        LoadJobs();
        LoadHistory();
        jobs->selectId(dialog.savedJobId());
    } catch (const DbError& e) {
        dbFailed(QStringLiteral("Loading the job data"), e);
    }
}

// Edits the current job. The jobs grid is reloaded only when the dialog is accepted, and the
// history only when the dialog reports a changed job. The same job is selected again either way,
// and the history details are refreshed when the history has rows.
void TMaintenanceSystem::EditJob() {
    if (!settings_ || !settings_->HasRight(Right::EditJobs))
        return;
    if (!selectedNode()) {
        prompter_.information(QStringLiteral("Please select the component on the left side of the "
                                             "user interface to edit jobs for."));
        return;
    }
    RowGrid* jobs = w_.jobsGrid;
    if (!jobs->hasRows()) {
        prompter_.information(QStringLiteral("Please select a job to edit!"));
        return;
    }
    const qint64 id = jobs->currentId();
    const QString component = GetSelectedComponentNumber();
    try {
        TEditJobFrm dialog(db_, prompter_, *dialogs_, clock_, owner_);
        dialog.setComponentNumber(component);
        dialog.InitDialog(false, id, finder_->FindSourceNumber(component.trimmed()));
        dialog.SetUserInitials(settings_->Initials());
        const bool saved = dialogs_->run(dialog) == QDialog::Accepted;
        if (saved) {
            LoadJobs();
            if (dialog.HasJobChanged())
                LoadHistory(); // the change log got its entries
        }
        // Runs after both save and cancel, so the edited row stays current even when the grid was
        // rebuilt.
        jobs->selectId(id);
        if (w_.historyGrid->hasRows())
            ShowHistoryDetails();
    } catch (const DbError& e) {
        dbFailed(QStringLiteral("Loading the job data"), e);
    }
}

// Postpones the current job. A false result from RunPostponement means nothing was postponed, so
// no pane is reloaded. The command needs only a job row, not a selected node check.
void TMaintenanceSystem::PostponeJob() {
    if (!settings_ || !settings_->HasRight(Right::PostponeJob))
        return;
    RowGrid* jobs = w_.jobsGrid;
    if (!jobs->hasRows()) {
        prompter_.information(QStringLiteral("Please select a job to postpone!"));
        return;
    }
    const qint64 id = jobs->currentId();
    try {
        if (!TPostponeJobHelper::RunPostponement(db_, id, *settings_, prompter_, *dialogs_, clock_,
                                                 owner_))
            return;
    } catch (const DbError& e) {
        dbFailed(QStringLiteral("Saving the job data"), e);
        return;
    }
    // The jobs grid shows the new due values and the history its new entries; the same job is then
    // selected again.
    LoadJobs();
    LoadHistory();
    jobs->selectId(id);
    if (w_.historyGrid->hasRows())
        ShowHistoryDetails();
}

// Opens the analysis dialog for the current job. The job name comes from column 1 of the current
// row, where LoadJobs puts the job name.
void TMaintenanceSystem::ShowJobAnalysis() {
    if (!selectedNode()) {
        prompter_.information(QStringLiteral("Please select the component on the left side of the "
                                             "user interface to edit jobs for."));
        return;
    }
    RowGrid* jobs = w_.jobsGrid;
    if (!jobs->hasRows()) {
        prompter_.information(QStringLiteral("Please select a job to analyze!"));
        return;
    }
    try {
        TfrmJobHistory analysis(db_, jobs->text(jobs->currentDataRow(), 1), jobs->currentId(),
                                owner_);
        // The dialog's result is not used; the analysis only shows data.
        dialogs_->run(analysis);
    } catch (const std::exception& e) {
        const auto* db = dynamic_cast<const DbError*>(&e);
        prompter_.ask(QStringLiteral("Error"),
                      QStringLiteral("An error occurred: ") +
                          (db ? db->driverText() : QString::fromLocal8Bit(e.what())),
                      Prompter::Icon::Error, Prompter::Buttons::Ok);
    }
}

} // namespace tidewell
