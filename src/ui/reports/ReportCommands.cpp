#include "ReportCommands.h"

#include "TRapporterFrm.h"
#include "reports/ReportCatalogue.h"
#include "ui/common/AppContext.h"

#include <QWidget>

namespace tidewell {

void ReportCommands::ShowReports() {
    // The footer of every report names the program as the window's caption does now (with
    // the user when it is not the admin) and the vessel.
    const QString caption = ctx_.owner ? ctx_.owner->window()->windowTitle() : QString();
    TRapporterFrm catalogue(ctx_, ReportCatalogue::vesselAndVersion(caption, ctx_.vessel.name),
                            ctx_.owner);
    catalogue.Run();
}

} // namespace tidewell
