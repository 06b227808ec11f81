#pragma once

#include "Band.h"
#include "ReportLayout.h"

#include <QDate>
#include <QString>
#include <memory>

namespace tidewell {

/// What the program hands to every report: the footer's "VesselAndVersion" text, the date of
/// printing and the user it is printed for (the author of an exported file).
struct ReportContext {
    QString vesselAndVersion;
    QDate printed;
    QString author;
};

/// A report ready to be laid out: what it prints and the bands of its query result.
struct Report {
    ReportLayout layout;
    std::unique_ptr<BandSource> source;
};

} // namespace tidewell
