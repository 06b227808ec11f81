#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace tidewell::office {

/// What became of one package.
enum class ImportOutcome {
    Imported,  ///< the vessel's data is the package's now
    Duplicate, ///< this very package (the same SHA-256) was imported before; nothing changed
    Stale,     ///< older than the snapshot the office holds of the vessel; nothing changed
    Rejected,  ///< damaged, foreign or unreadable; nothing changed; the reason says why
    Failed,    ///< the office itself failed (its database, its disk); nothing changed; try again
};

struct ImportResult {
    QString file;
    QString imo;
    QString vesselName;
    QString kind = QStringLiteral("snapshot");
    ImportOutcome outcome = ImportOutcome::Rejected;
    QString reason;
    /// Rows taken into each office table, in the order of the ship's tables.
    std::vector<std::pair<QString, qint64>> rows;
    /// Values that would not convert and are kept as null ("jobber.forfdato id 17:
    /// '2024-02-31'"), the first few; unconvertedCount counts them all.
    QStringList unconverted;
    qint64 unconvertedCount = 0;

    static QString outcomeName(ImportOutcome outcome);
};

} // namespace tidewell::office
