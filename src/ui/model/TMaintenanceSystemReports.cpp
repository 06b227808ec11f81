// The report catalogue, opened from the main window.
#include "TMaintenanceSystem.h"
#include "reports/ReportCatalogue.h"
#include "ui/reports/TRapporterFrm.h"

#include <QWidget>

namespace tidewell {

void TMaintenanceSystem::ShowReports() {
    if (!dialogs_)
        return;
    // The footer of every report names the program as the window's caption does now (with
    // the user when it is not the admin) and the vessel.
    const QString caption = owner_ ? owner_->window()->windowTitle() : QString();
    TRapporterFrm catalogue(db_, prompter_, *dialogs_, clock_,
                            ReportCatalogue::vesselAndVersion(caption, vesselName_), owner_);
    catalogue.Run();
}

} // namespace tidewell
