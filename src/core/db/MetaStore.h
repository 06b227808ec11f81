#pragma once

#include <QString>

namespace tidewell {

class Database;

struct VesselIdentity {
    QString name;
    QString imoNumber;
};

/// The settings row `Meta`: identity and login name from its first row, the auto-update
/// option from its last row.
class MetaStore {
public:
    explicit MetaStore(Database& db) : db_(db) {}

    VesselIdentity vesselIdentity();
    /// Writes name and IMO number into the first row (a row is added when there is none).
    void saveVesselIdentity(const VesselIdentity& identity);

    QString lastLoginUserName();
    void saveLastLoginUserName(const QString& userName);

    /// The office server's address for "Send data", as the user last typed it.
    QString serverIp();
    void saveServerIp(const QString& address);

    bool isAutoUpdateEnabled();
    void setAutoUpdateEnabled(bool enabled);

private:
    void ensureRow();
    Database& db_;
};

} // namespace tidewell
