#pragma once

#include <QDate>
#include <QString>

namespace tidewell {
class Database;
}

namespace tidewell::bench {

/// The register of a large ship: 10,000 components, 40,000 jobs, 1,000,000 history rows.
/// Fills a new register; the same arguments give the same register.
void generateLargeVessel(Database& db, const QDate& today, int jobs = 40000,
                         int historyRows = 1000000);

/// The large register in the folder (as fileName), made on first use.
QString largeVesselPath(const QString& folder, const QDate& today,
                        const QString& fileName = QStringLiteral("large-vessel.mdb"));

} // namespace tidewell::bench
