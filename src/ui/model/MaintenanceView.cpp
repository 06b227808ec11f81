#include "MaintenanceView.h"

#include "ui/common/DetailGrid.h"

namespace tidewell {

void MaintenanceView::ShowHistoryDetailsIfAny() {
    if (historyGrid().hasRows())
        ShowHistoryDetails();
}

} // namespace tidewell
