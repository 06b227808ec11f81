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

    /// The register's currency (an ISO 4217 code); empty when none was chosen yet.
    QString currency();
    void saveCurrency(const QString& isoCode);
    /// Shows money in the register's currency from now on; a register that has none yet is
    /// given the locale's (the currency it has always been shown in on this PC).
    void applyCurrency();

private:
    void ensureRow();
    Database& db_;
};

} // namespace tidewell
