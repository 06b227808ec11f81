/*
 * Shows the history details only when the history grid has rows.
 */
#include "MaintenanceView.h"

#include "ui/common/RowGrid.h"

namespace tidewell {

void MaintenanceView::ShowHistoryDetailsIfAny() {
    if (historyGrid().hasRows())
        ShowHistoryDetails();
}

} // namespace tidewell
