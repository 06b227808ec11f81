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
    /// The register a restore set aside: "Tidewell.prerestore_mdb", then
    /// "Tidewell.prerestore2_mdb", ...
    QString preRestoreCopy(int n = 1) const;
    QString nextPreRestoreCopy() const;
    /// The journal of a restore's swap, while it lasts.
    QString restoreJournal() const { return file(QStringLiteral("Tidewell.restore-journal")); }
    /// The register as it was before the last schema upgrade that changed anything.
    QString preUpgradeCopy() const { return file(QStringLiteral("Tidewell.preupgrade_mdb")); }
    QString lockFile() const { return file(QStringLiteral("Tidewell.lock")); }
    QString file(const QString& name) const;

private:
    QString numbered(const QString& stem, int n) const;
    QString nextFree(const QString& stem) const;

    QString dir_;
};

} // namespace tidewell
