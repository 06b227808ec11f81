#pragma once

#include <QString>
#include <QStringList>

namespace tidewell {

/// Where the register lives and the names of its files there.
class DataFolder {
public:
    /// --data-dir DIR, else TIDEWELL_DATA_DIR, else the program's own folder when it already
    /// holds the database, else the per-user application data folder.
    static QString resolve(const QString& commandLineDir, const QString& programDir);

    explicit DataFolder(QString dir) : dir_(std::move(dir)) {}
    const QString& dir() const { return dir_; }

    QString database() const { return file(QStringLiteral("Tidewell.mdb")); }
    QString safetyCopy() const { return file(QStringLiteral("Tidewell._mdb")); }
    /// The history search index, derived from the register and kept beside it.
    QString searchIndex() const { return file(QStringLiteral("Tidewell.search")); }
    /// A register set aside by a recovery: "Tidewell.brc_mdb", then "Tidewell.brc2_mdb", ...
    QString brokenCopy(int n = 1) const;
    /// The first set-aside name that neither a file nor its write-ahead log uses yet.
    QString nextBrokenCopy() const;
    /// The register as it was before a schema upgrade began to change it:
    /// "Tidewell.preupgrade_mdb", then "Tidewell.preupgrade2_mdb" for a later upgrade, ...
    QString preUpgradeCopy(int n = 1) const;
    /// The first pre-upgrade name that neither a file nor its write-ahead log uses yet.
    QString nextPreUpgradeCopy() const;
    /// The register a restore set aside: "Tidewell.prerestore_mdb", then
    /// "Tidewell.prerestore2_mdb", ...
    QString preRestoreCopy(int n = 1) const;
    QString nextPreRestoreCopy() const;
    /// The journal of a restore's swap, while it lasts.
    QString restoreJournal() const { return file(QStringLiteral("Tidewell.restore-journal")); }
    QString lockFile() const { return file(QStringLiteral("Tidewell.lock")); }
    QString file(const QString& name) const;

private:
    /// "Tidewell.<kind>_mdb" for the first, "Tidewell.<kind><n>_mdb" for the n-th.
    QString numbered(const char* kind, int n) const;
    /// The first of the numbered names whose file and write-ahead log are both free.
    QString firstFree(const char* kind) const;

    QString dir_;
};

} // namespace tidewell
