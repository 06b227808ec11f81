/*
 * Carries out the actions on one found job. Each action opens its dialog through the window's
 * dialog runner, with the window as owner, and turns database errors into messages for the user.
 * Sign-out and postponement return whether anything changed, so a results list knows when to
 * search again; the other actions only show data.
 */
#include "JobActions.h"
#include "ui/common/AppContext.h"

#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/db/DbError.h"
#include "core/users/TMSysUserSettings.h"
#include "ui/common/FormHelpers.h"
#include "ui/jobs/TJobInfoFrm.h"
#include "ui/jobs/TPostphoneFrm.h"
#include "ui/jobs/TfrmJobHistory.h"
#include "ui/signout/THistorikkFrm.h"
#include "ui/signout/TNyHistorikkFKomp.h"

namespace tidewell {

// Every service reference is taken from the context once, so the actions stay usable only while
// that context lives. runningHours is kept for the sign-out dialog.
JobActions::JobActions(AppContext& ctx, std::function<QString(const QString&)> runningHours)
    : ctx(ctx), db(ctx.db), prompter(ctx.prompter), dialogs(ctx.dialogs), clock(ctx.clock),
      runningHours(std::move(runningHours)), owner(ctx.owner) {}

bool JobActions::signOut(qint64 jobId) {
    try {
        TNyHistorikkFKomp dialog(ctx, owner);
        dialog.SetPerformedBy(ctx.initials());
        // A false InitSignOut means the job's data could not be loaded for sign-out. The user is
        // told which job, and nothing is signed out.
        if (!dialog.InitSignOut(jobId, runningHours)) {
            prompter.error(vendorFailureMessage(QStringLiteral("Loading the job data"),
                                                TNyHistorikkFKomp::missingJobText(jobId)));
            return false;
        }
        // Only an accepted dialog counts as a sign-out; a cancel returns false.
        return dialogs.run(dialog) == QDialog::Accepted;
    } catch (const DbError& e) {
        prompter.error(
            vendorFailureMessage(QStringLiteral("Loading the job data"), e.driverText()));
        return false;
    }
}

bool JobActions::postpone(qint64 jobId) {
    try {
        // The helper's own result is the answer. A database error while saving becomes a message
        // and false.
        return TPostponeJobHelper::RunPostponement(ctx, jobId);
    } catch (const DbError& e) {
        prompter.error(vendorFailureMessage(QStringLiteral("Saving the job data"), e.driverText()));
        return false;
    }
}

void JobActions::showInfo(qint64 jobId) {
    TJobInfoFrm info(db, owner);
    info.ShowJobInfo(jobId);
    dialogs.run(info);
}

void JobActions::showAnalysis(qint64 jobId, const QString& jobName) {
    try {
        TfrmJobHistory analysis(db, jobName, jobId, owner);
        dialogs.run(analysis);
    } catch (const DbError& e) {
        // The analysis has no result to report, so a failure only asks the user to acknowledge an
        // error message.
        prompter.ask(QStringLiteral("Error"),
                     QStringLiteral("An error occurred: ") + e.driverText(), Prompter::Icon::Error,
                     Prompter::Buttons::Ok);
    }
}

void JobActions::showHistoryItem(qint64 historyId) {
    THistorikkFrm item(db, historyId, owner);
    dialogs.run(item);
}

} // namespace tidewell
