#pragma once

#include "DataFolder.h"

#include <QDateTime>
#include <QFileInfoList>
#include <QStringList>

namespace tidewell {

/// What a killed backup, restore, upgrade or copy leaves in the data folder: snapshots,
/// temporary files and the private folder of a restore. Each holds a whole copy of the register
/// with its password hashes, and none is ever used again. Only names this program makes are
/// touched.
class Leftovers {
public:
    /// Whether the folder holds any; reads the folder only.
    static bool any(const DataFolder& folder);
    /// Removes those last changed before the given moment (the start of this run, so that a
    /// backup running beside it keeps its snapshot); returns their names. The folder's lock
    /// must be held, and a restore journal settled first.
    static QStringList remove(const DataFolder& folder, const QDateTime& before);

private:
    static QFileInfoList find(const DataFolder& folder);
};

} // namespace tidewell
