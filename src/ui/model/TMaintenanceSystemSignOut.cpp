// Signing out, unscheduled events, history items and the running hour main list.
#include "TMaintenanceSystem.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/db/DbError.h"
#include "core/runninghours/TRunningHourFinder.h"
#include "core/users/TMSysUserSettings.h"
#include "ui/common/AppContext.h"
#include "ui/common/DetailGrid.h"
#include "ui/common/FormHelpers.h"
#include "ui/runninghours/RunningHourDialogs.h"
#include "ui/search/TForfalltFrm.h"
#include "ui/search/TFrmGeneralSearch.h"
#include "ui/search/TfrmTaskList.h"
#include "ui/signout/HistoryDialogs.h"
#include "ui/signout/TNyHistorikkFKomp.h"

#include <QTreeWidget>

namespace tidewell {

void TMaintenanceSystem::SignOutJob() {
    if (!ctx_.hasRight(Right::SignOutJob))
        return;
    DetailGrid* jobs = w_.jobsGrid;
    if (!jobs->hasRows()) {
        prompter_.information(QStringLiteral("Please select a job to sign out!"));
        return;
    }
    const qint64 id = jobs->currentId();
    try {
        TNyHistorikkFKomp dialog(ctx_, ctx_.owner);
        dialog.SetPerformedBy(ctx_.initials());
        if (!dialog.InitSignOut(id,
                                [this](const QString& number) { return GetRunningHours(number); }))
            prompter_.error(vendorFailureMessage(QStringLiteral("Loading the job data"),
                                                 TNyHistorikkFKomp::missingJobText(id)));
        else if (ctx_.dialogs.run(dialog) == QDialog::Accepted) {
            LoadJobs();
            LoadHistory();
        }
    } catch (const DbError& e) {
        dbFailed(QStringLiteral("Loading the job data"), e);
    }
    jobs->selectId(id);
    if (w_.historyGrid->hasRows())
        ShowHistoryDetails();
}

void TMaintenanceSystem::NewUnscheduledEvent() {
    if (!ctx_.hasRight(Right::AddUnscheduledEvent))
        return;
    if (!selectedNode()) {
        prompter_.information(QStringLiteral(
            "Please select the component on the left side of the user interface to add jobs to."));
        return;
    }
    try {
        TServiceReportFrm dialog(ctx_, ctx_.owner);
        dialog.SetPerformedBy(ctx_.initials());
        const QString source =
            finder_->FindSourceNumber(GetSelectedComponentNumber().trimmed()).trimmed();
        dialog.SetupEvent(GetSelectedComponentNumber(),
                          !source.isEmpty() && source != QLatin1String("0"));
        if (ctx_.dialogs.run(dialog) != QDialog::Accepted)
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
        THistorikkFrm item(db_, w_.historyGrid->currentId(), ctx_.owner);
        ctx_.dialogs.run(item);
    } catch (const DbError& e) {
        dbFailed(QStringLiteral("Loading the history data"), e);
    }
}

void TMaintenanceSystem::ShowRunningHourMainList() {
    TGangTHovedListe list(ctx_, ctx_.owner);
    list.setUser(ctx_.hasRight(Right::EditRunningHours, TMSysUserSettings::Refusal::Silent),
                 ctx_.user ? ctx_.user->RealName() : QString());
    ctx_.dialogs.run(list);
    if (list.changed() && selectedNode()) {
        LoadCurrentRunningHours();
        LoadJobs();
        LoadHistory();
        ShowJobDetails();
        if (w_.historyGrid->hasRows())
            ShowHistoryDetails();
    }
}

JobActions TMaintenanceSystem::jobActions() {
    return JobActions(ctx_, [this](const QString& number) { return GetRunningHours(number); });
}

void TMaintenanceSystem::ShowExpiredJobSearch(bool signOutRight, bool postponeRight) {
    if (!ctx_.user)
        return;
    JobActions actions = jobActions();
    TForfalltFrm search(actions, signOutRight, postponeRight, ctx_.owner);
    search.afterResults = [this] {
        LoadJobs();
        LoadHistory();
    };
    ctx_.dialogs.run(search);
}

void TMaintenanceSystem::ShowTaskList() {
    if (!ctx_.user)
        return;
    JobActions actions = jobActions();
    TfrmTaskList list(actions, ctx_.owner);
    ctx_.dialogs.run(list);
    LoadJobs();
    LoadHistory();
    if (w_.historyGrid->hasRows())
        ShowHistoryDetails();
}

void TMaintenanceSystem::ShowGeneralSearch() {
    TFrmGeneralSearch search(ctx_, ctx_.owner);
    search.SetGotoHandler(
        [this](const QString& key, const QString& id, int kind) { GoToSearchHit(key, id, kind); });
    ctx_.dialogs.run(search);
}

} // namespace tidewell
