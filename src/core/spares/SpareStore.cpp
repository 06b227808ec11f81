#include "SpareStore.h"

#include "core/db/Database.h"

namespace tidewell {

void SpareStore::markDeleted(qint64 spareId) {
    db_.exec(QStringLiteral("UPDATE ResDeler SET IsDeleted = 1 WHERE ID = ?"), {spareId});
}

} // namespace tidewell
