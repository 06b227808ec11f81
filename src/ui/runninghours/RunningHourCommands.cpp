/*
 * Opens the running hour main list with the user's edit right, asked without showing a refusal,
 * and after a saved change reloads the selected component's running hours, jobs and history and
 * shows their details again.
 */
#include "RunningHourCommands.h"

#include "TGangTHovedListe.h"
#include "core/common/DialogRunner.h"
#include "ui/common/AppContext.h"
#include "ui/model/MaintenanceView.h"

namespace tidewell {

void RunningHourCommands::ShowMainList() {
    TGangTHovedListe list(ctx_, ctx_.owner);
    list.setUser(ctx_.hasRight(Right::EditRunningHours, AppContext::Refusal::Silent),
                 ctx_.user ? ctx_.user->RealName() : QString());
    ctx_.dialogs.run(list);
    if (list.changed() && view_.hasSelectedComponent()) {
        view_.LoadCurrentRunningHours();
        view_.LoadJobs();
        view_.LoadHistory();
        view_.ShowJobDetails();
        view_.ShowHistoryDetailsIfAny();
    }
}

} // namespace tidewell
