/*
 * Opens the three search dialogs of the main window. Each gets the job actions or the context it
 * needs, and the maintenance view's panes are reloaded afterwards.
 */
#include "SearchCommands.h"

#include "JobActions.h"
#include "TForfalltFrm.h"
#include "TFrmGeneralSearch.h"
#include "TfrmTaskList.h"
#include "core/common/DialogRunner.h"
#include "ui/common/AppContext.h"
#include "ui/model/MaintenanceView.h"

namespace tidewell {

namespace {
// The running-hours lookup captures the view by reference, so these actions must not outlive the
// view; here they live only as long as the dialog built with them.
JobActions jobActions(AppContext& ctx, MaintenanceView& view) {
    return JobActions(ctx, [&view](const QString& number) { return view.GetRunningHours(number); });
}
} // namespace

void SearchCommands::ShowExpiredJobSearch() {
    // Without a signed-in user the expired-job search does not open.
    if (!ctx_.user)
        return;
    // The rights decide which buttons the results offer; asking them refuses nothing yet.
    const JobActionRights rights{
        .signOut = ctx_.hasRight(Right::SignOutJob, AppContext::Refusal::Silent),
        .postpone = ctx_.hasRight(Right::PostponeJob, AppContext::Refusal::Silent)};
    TForfalltFrm search(jobActions(ctx_, view_), rights, ctx_.owner);
    // The panes reload only after a results window was closed, not when the search closes without
    // showing results.
    search.afterResults = [this] {
        view_.LoadJobs();
        view_.LoadHistory();
    };
    ctx_.dialogs.run(search);
}

void SearchCommands::ShowTaskList() {
    if (!ctx_.user)
        return;
    TfrmTaskList list(jobActions(ctx_, view_), ctx_.owner);
    ctx_.dialogs.run(list);
    // The task list's actions may have changed jobs and history, so the panes reload whatever the
    // dialog's outcome.
    view_.LoadJobs();
    view_.LoadHistory();
    view_.ShowHistoryDetailsIfAny();
}

void SearchCommands::ShowGeneralSearch() {
    TFrmGeneralSearch search(ctx_, ctx_.owner);
    search.SetGotoHandler([this](const QString& key, const QString& id, SearchKind kind) {
        view_.GoToSearchHit(key, id, kind);
    });
    ctx_.dialogs.run(search);
}

} // namespace tidewell
