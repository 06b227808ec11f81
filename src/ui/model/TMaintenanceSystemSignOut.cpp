// Signing out, unscheduled events, history items and the running hour main list.
#include "TMaintenanceSystem.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/db/DbError.h"
#include "core/runninghours/TRunningHourFinder.h"
#include "core/users/TMSysUserSettings.h"
#include "ui/common/RowGrid.h"
#include "ui/runninghours/RunningHourDialogs.h"
#include "ui/search/ExpiredSearch.h"
#include "ui/search/TFrmGeneralSearch.h"
#include "ui/search/TfrmTaskList.h"
#include "ui/signout/HistoryDialogs.h"
#include "ui/signout/TNyHistorikkFKomp.h"

#include <QTreeWidget>

namespace tidewell {

// Returns silently without settings or the sign-out right, and asks for a selection when the jobs
// grid is empty. The job id is read before the dialog opens, because LoadJobs rebuilds the grid
// and the row has to be found again by id afterwards. The dialog gets GetRunningHours as a
// callback so it can look up running hours by component number.
void TMaintenanceSystem::SignOutJob() {
    if (!settings_ || !settings_->HasRight(Right::SignOutJob))
        return;
    RowGrid* jobs = w_.jobsGrid;
    if (!jobs->hasRows()) {
        prompter_.information(QStringLiteral("Please select a job to sign out!"));
        return;
    }
    const qint64 id = jobs->currentId();
    try {
        TNyHistorikkFKomp dialog(db_, prompter_, *dialogs_, clock_, owner_);
        dialog.SetPerformedBy(settings_->Initials());
        dialog.InitSignOut(id, [this](const QString& number) { return GetRunningHours(number); });
        // Jobs and history are reloaded only when the sign-out was accepted. A cancelled dialog
        // leaves both grids as they were.
        if (dialogs_->run(dialog) == QDialog::Accepted) {
            LoadJobs();
            LoadHistory();
        }
    } catch (const DbError& e) {
        dbFailed(QStringLiteral("Loading the job data"), e);
    }
    // Runs also after a DbError was caught and reported, so the grid's selection is restored
    // either way.
    jobs->selectId(id);
    if (w_.historyGrid->hasRows())
        ShowHistoryDetails();
}

void TMaintenanceSystem::NewUnscheduledEvent() {
    if (!settings_ || !settings_->HasRight(Right::AddUnscheduledEvent))
        return;
    if (!selectedNode()) {
        prompter_.information(QStringLiteral(
            "Please select the component on the left side of the user interface to add jobs to."));
        return;
    }
    try {
        TServiceReportFrm dialog(db_, prompter_, *dialogs_, clock_, owner_);
        dialog.SetPerformedBy(settings_->Initials());
        // The source number is trimmed before the test, so " 0 " counts as "0". SetupEvent gets
        // true only when the number is neither empty nor "0".
        const QString source =
            finder_->FindSourceNumber(GetSelectedComponentNumber().trimmed()).trimmed();
        dialog.SetupEvent(GetSelectedComponentNumber(),
                          !source.isEmpty() && source != QLatin1String("0"));
        // A cancelled report leaves the history untouched and skips the details refresh.
        if (dialogs_->run(dialog) != QDialog::Accepted)
            return;
        LoadHistory();
        if (w_.historyGrid->hasRows())
            ShowHistoryDetails();
    } catch (const DbError& e) {
        dbFailed(QStringLiteral("Saving the service report data"), e);
    }
}

void TMaintenanceSystem::ShowHistoryItem() {
    if (!w_.historyGrid->hasRows()) {
        prompter_.information(
            QStringLiteral("Please select a history item that you want more information about!"));
        return;
    }
    try {
        THistorikkFrm item(db_, w_.historyGrid->currentId(), owner_);
        dialogs_->run(item);
    } catch (const DbError& e) {
        dbFailed(QStringLiteral("Loading the history data"), e);
    }
}

void TMaintenanceSystem::ShowRunningHourMainList() {
    TGangTHovedListe list(db_, prompter_, *dialogs_, clock_, owner_);
    // Without settings the list gets no edit right and an empty name. The edit right and RealName
    // come from the same settings object.
    list.setUser(settings_ && settings_->HasRight(Right::EditRunningHours, false),
                 settings_ ? settings_->RealName() : QString());
    dialogs_->run(list);
    // The main window reloads only when the list reports a change and a tree node is selected. The
    // running hours, jobs and history shown all belong to that node.
    if (list.changed() && selectedNode()) {
        LoadCurrentRunningHours();
        LoadJobs();
        LoadHistory();
        ShowJobDetails();
        if (w_.historyGrid->hasRows())
            ShowHistoryDetails();
    }
}

// Dereferences settings_, so it may be called only after a null check. ShowExpiredJobSearch and
// ShowTaskList both make that check first.
JobActions TMaintenanceSystem::jobActions() {
    return JobActions{db_,        prompter_,
                      *dialogs_,  clock_,
                      *settings_, [this](const QString& number) { return GetRunningHours(number); },
                      owner_};
}

void TMaintenanceSystem::ShowExpiredJobSearch(bool signOutRight, bool postponeRight) {
    if (!settings_)
        return;
    JobActions actions = jobActions();
    TForfalltFrm search(actions, signOutRight, postponeRight, owner_);
    // The search calls this hook to refresh the main window's jobs and history.
    search.afterResults = [this] {
        LoadJobs();
        LoadHistory();
    };
    dialogs_->run(search);
}

void TMaintenanceSystem::ShowTaskList() {
    if (!settings_)
        return;
    JobActions actions = jobActions();
    TfrmTaskList list(actions, owner_);
    dialogs_->run(list);
    // Refreshes after the list closes, whatever the dialog's result.
    LoadJobs();
    LoadHistory();
    if (w_.historyGrid->hasRows())
        ShowHistoryDetails();
}

void TMaintenanceSystem::ShowGeneralSearch() {
    TFrmGeneralSearch search(db_, prompter_, owner_);
    // A hit chosen in the search is passed on, with its key, id and kind, to GoToSearchHit on the
    // main window.
    search.SetGotoHandler(
        [this](const QString& key, const QString& id, int kind) { GoToSearchHit(key, id, kind); });
    dialogs_->run(search);
}

} // namespace tidewell
