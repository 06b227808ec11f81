#pragma once

#include <QJsonArray>

namespace tidewell::office {

class PgConnection;

/// The vessels the office holds, as `tidewell-office vessels` lists them: IMO number, name,
/// the last package (when, which kind), the last snapshot (when it was taken on board), the
/// register's version and the rows held of each table.
class VesselList {
public:
    static QJsonArray list(PgConnection& db);
};

} // namespace tidewell::office
