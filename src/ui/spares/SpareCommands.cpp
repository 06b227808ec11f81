/*
 * Carries out the main window's spare part commands against the view's selected component and
 * spare part grid. Each command first checks that there is something to act on, then runs its
 * dialog through the shared dialog runner, then reloads or refreshes the view. Database errors are
 * caught and shown as failure messages instead of escaping.
 */
#include "SpareCommands.h"

#include "TEdtSparePartFrm.h"
#include "TEnNyAdresse.h"
#include "TResDelMerInfo.h"
#include "TfrmOptions.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/db/DbError.h"
#include "core/spares/SpareStore.h"
#include "ui/common/AppContext.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/RowGrid.h"
#include "ui/model/MaintenanceView.h"

namespace tidewell {

void SpareCommands::AddSparePart() {
    if (!view_.hasSelectedComponent()) {
        ctx_.prompter.information(
            QStringLiteral("Please select the component on the left side of the user interface to "
                           "add spare parts to."));
        return;
    }
    try {
        // Spare id 0 opens the dialog in add mode. After acceptance the list is reloaded and the
        // new row is selected by the id the dialog saved.
        TEdtSparePartFrm dialog(ctx_, view_.GetSelectedComponentNumber(), 0, ctx_.owner);
        dialog.SetSupplierRight(ctx_.hasRight(Right::EditSuppliers, AppContext::Refusal::Silent));
        if (ctx_.dialogs.run(dialog) != QDialog::Accepted)
            return;
        view_.LoadSpareParts();
        view_.sparesGrid().selectId(dialog.savedId());
    } catch (const DbError& e) {
        reportDbFailure(ctx_.prompter, QStringLiteral("Loading the spare part data"), e);
    }
}

void SpareCommands::EditSparePart() {
    RowGrid& spares = view_.sparesGrid();
    if (!spares.hasRows()) {
        ctx_.prompter.information(QStringLiteral("Please select a spare part to edit!"));
        return;
    }
    // The id is taken before the dialog runs, so the same row can be selected again after the
    // reload.
    const qint64 id = spares.currentId();
    try {
        TEdtSparePartFrm dialog(ctx_, view_.GetSelectedComponentNumber(), id, ctx_.owner);
        dialog.SetSupplierRight(ctx_.hasRight(Right::EditSuppliers, AppContext::Refusal::Silent));
        if (ctx_.dialogs.run(dialog) != QDialog::Accepted)
            return;
        view_.LoadSpareParts();
        spares.selectId(id);
    } catch (const DbError& e) {
        reportDbFailure(ctx_.prompter, QStringLiteral("Loading the spare part data"), e);
    }
}

void SpareCommands::DeleteSparePart() {
    RowGrid& g = view_.sparesGrid();
    if (!g.hasRows()) {
        ctx_.prompter.information(QStringLiteral("Please select a spare part to delete!"));
        return;
    }
    if (ctx_.prompter.question(
            QStringLiteral("Are you sure you want to delete this spare part?"))) {
        try {
            // The grid row is removed only after the store succeeds; on failure the grid is left
            // as it was.
            SpareStore(ctx_.db).markDeleted(g.currentId());
        } catch (const DbError& e) {
            reportDbFailure(ctx_.prompter, QStringLiteral("Deleting the spare part"), e);
            return;
        }
        g.DeleteCurrentRow();
        view_.HideDetails(DetailPanel::SparePart);
    } else {
        // Declining keeps the row and returns focus to the grid.
        g.setFocus();
    }
    // Either way, the details are redrawn for the row now current, as long as any rows are left.
    if (g.hasRows())
        view_.ShowSparePartDetails();
}

void SpareCommands::ShowSparePartInfo() {
    RowGrid& spares = view_.sparesGrid();
    if (!spares.hasRows()) {
        ctx_.prompter.information(
            QStringLiteral("Please select a spare part to display more info about!"));
        return;
    }
    try {
        TResDelMerInfo info(ctx_.db, ctx_.dialogs, spares.currentId(), ctx_.owner);
        ctx_.dialogs.run(info);
    } catch (const DbError& e) {
        reportDbFailure(ctx_.prompter, QStringLiteral("Loading the spare part data"), e);
    }
}

void SpareCommands::ShowSuppliers() {
    TEnNyAdresse suppliers(ctx_, ctx_.owner);
    suppliers.SetSupplierRight(ctx_.hasRight(Right::EditSuppliers, AppContext::Refusal::Silent));
    ctx_.dialogs.run(suppliers);
    // Supplier names show in the spare part details.
    if (view_.sparesGrid().hasRows())
        view_.ShowSparePartDetails();
}

void SpareCommands::ShowOptions() {
    TfrmOptions::ShowOptions(ctx_, ctx_.owner, -1);
}

} // namespace tidewell
