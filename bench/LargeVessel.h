#pragma once

#include <QDate>
#include <QString>

namespace tidewell {
class Database;
}

namespace tidewell::bench {

/// The register of a large ship: 10,000 components, 40,000 jobs, 1,000,000 history rows; main
/// component 101 is the busiest (218 jobs, about 10,000 history rows), and one history row in
/// six names a gasket. Fills a new register; the same arguments give the same register.
void generateLargeVessel(Database& db, const QDate& today, int jobs = 40000,
                         int historyRows = 1000000);

/// The large register in the folder (as fileName), made on first use, with its search index
/// beside it.
QString largeVesselPath(const QString& folder, const QDate& today,
                        const QString& fileName = QStringLiteral("large-vessel.mdb"));

} // namespace tidewell::bench
