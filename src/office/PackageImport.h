#pragma once

#include "ImportResult.h"

#include <QDateTime>
#include <QString>

namespace tidewell {
class Database;
}

namespace tidewell::office {

class PgConnection;
struct OfficeTable;

/// Takes one package into the fleet database. Today's packages are snapshots: the send-data
/// archive and the backup archive, each holding a whole register. The register is unpacked
/// into a private folder, checked as a restore checks it and brought to the current schema
/// there; then it replaces the vessel's data in one transaction, loaded with COPY.
class PackageImport {
public:
    /// Values that would not convert are named in the result up to this many.
    static constexpr int kUnconvertedShown = 20;

    /// workDir: where the private folders of unpacked registers are made.
    PackageImport(PgConnection& db, QString workDir) : db_(db), workDir_(std::move(workDir)) {}

    /// received: when the package arrived (the upload's time); it is recorded with it.
    ImportResult run(const QString& path, const QDateTime& received);

    /// The name the package was sent under: the vessel's folder of the inbox, which the FTP
    /// server gives each ship's login. A package that names another vessel is refused.
    void setSender(const QString& folderName) { sender_ = folderName; }
    /// Whether a folder name is that of the vessel: its IMO number, or its name without the
    /// characters a folder name cannot hold, in any case.
    static bool isSender(const QString& folderName, const QString& imo, const QString& name);

    /// The SHA-256 of a file, in hex; empty when it cannot be read.
    static QString sha256(const QString& path);

private:
    ImportResult load(const QString& path, const QString& hash, const QDateTime& received,
                      ImportResult result);
    void copyTable(Database& ship, const OfficeTable& table, int vesselId, ImportResult& result);
    /// Finds the vessel of a register (IMO number first, else the name) or adds it; its id.
    int vesselFor(const QString& imo, const QString& name, bool& added);

    PgConnection& db_;
    QString workDir_;
    QString sender_; ///< empty: a package given by hand, from anyone
};

} // namespace tidewell::office
