/*
 * Runs the three sign-out commands of the main window against the shared AppContext and
 * MaintenanceView. Each command first checks a right or a selection and returns with a message if
 * it fails. It then opens a modal dialog through ctx_.dialogs and reloads the affected grids only
 * when that dialog is accepted. Any DbError raised while building or running a dialog is reported
 * through reportDbFailure with a short label of the step that failed.
 */
#include "SignOutCommands.h"

#include "THistorikkFrm.h"
#include "TNyHistorikkFKomp.h"
#include "TServiceReportFrm.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/db/DbError.h"
#include "core/runninghours/TRunningHourFinder.h"
#include "ui/common/AppContext.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/RowGrid.h"
#include "ui/model/MaintenanceView.h"

namespace tidewell {

void SignOutCommands::SignOutJob() {
    // Without the right the command does nothing here and shows no message.
    if (!ctx_.hasRight(Right::SignOutJob))
        return;
    RowGrid& jobs = view_.jobsGrid();
    if (!jobs.hasRows()) {
        ctx_.prompter.information(QStringLiteral("Please select a job to sign out!"));
        return;
    }
    const qint64 id = jobs.currentId();
    try {
        TNyHistorikkFKomp dialog(ctx_, ctx_.owner);
        dialog.SetPerformedBy(ctx_.initials());
        // The lambda lets the dialog ask the view for running hours by number. A false return
        // means the job with this id could not be loaded, so no dialog is shown.
        if (!dialog.InitSignOut(
                id, [this](const QString& number) { return view_.GetRunningHours(number); }))
            ctx_.prompter.error(vendorFailureMessage(QStringLiteral("Loading the job data"),
                                                     TNyHistorikkFKomp::missingJobText(id)));
        else if (ctx_.dialogs.run(dialog) == QDialog::Accepted) {
            view_.LoadJobs();
            view_.LoadHistory();
        }
    } catch (const DbError& e) {
        reportDbFailure(ctx_.prompter, QStringLiteral("Loading the job data"), e);
    }
    // This runs after an accepted, cancelled, failed or thrown dialog alike. It puts the jobs grid
    // back on the same job id after any reload.
    jobs.selectId(id);
    view_.ShowHistoryDetailsIfAny();
}

void SignOutCommands::NewUnscheduledEvent() {
    if (!ctx_.hasRight(Right::AddUnscheduledEvent))
        return;
    if (!view_.hasSelectedComponent()) {
        ctx_.prompter.information(QStringLiteral(
            "Please select the component on the left side of the user interface to add jobs to."));
        return;
    }
    const QString component = view_.GetSelectedComponentNumber();
    try {
        TServiceReportFrm dialog(ctx_, ctx_.owner);
        dialog.SetPerformedBy(ctx_.initials());
        // Both the component number and the found source number are trimmed. "0" counts the same
        // as no source, so " 0 " gives false to SetupEvent.
        const QString source =
            TRunningHourFinder(ctx_.db).FindSourceNumber(component.trimmed()).trimmed();
        dialog.SetupEvent(component, !source.isEmpty() && source != QLatin1String("0"));
        // A cancelled report leaves the history grid as it was.
        if (ctx_.dialogs.run(dialog) != QDialog::Accepted)
            return;
        view_.LoadHistory();
        view_.ShowHistoryDetailsIfAny();
    } catch (const DbError& e) {
        reportDbFailure(ctx_.prompter, QStringLiteral("Saving the service report data"), e);
    }
}

void SignOutCommands::ShowHistoryItem() {
    RowGrid& history = view_.historyGrid();
    if (!history.hasRows()) {
        ctx_.prompter.information(
            QStringLiteral("Please select a history item that you want more information about!"));
        return;
    }
    try {
        // The history item loads from the database by the current row's id. A DbError while
        // loading or while the dialog runs is caught below.
        THistorikkFrm item(ctx_.db, history.currentId(), ctx_.owner);
        ctx_.dialogs.run(item);
    } catch (const DbError& e) {
        reportDbFailure(ctx_.prompter, QStringLiteral("Loading the history data"), e);
    }
}

} // namespace tidewell
