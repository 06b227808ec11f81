#include "Leftovers.h"

#include "FileOps.h"

#include <QDir>

namespace tidewell {

namespace {

/// The temporary names of the register's copies ("Tidewell.mdb.tmp", "Tidewell._mdb.tmp",
/// their engine journals), of backup snapshots and of the folder probe.
const QStringList& fileNames() {
    static const QStringList names{
        QStringLiteral("Tidewell.*.tmp"),          QStringLiteral("Tidewell.*.tmp-journal"),
        QStringLiteral("Tidewell.*.tmp-wal"),      QStringLiteral("Tidewell.*.tmp-shm"),
        QStringLiteral("Tidewell.*.snapshot_mdb"), QStringLiteral("Tidewell.*.snapshot_mdb-*"),
        QStringLiteral(".tidewell-probe")};
    return names;
}

/// The private folder a restore unpacks into.
const QStringList& folderNames() {
    static const QStringList names{QStringLiteral(".restore-*")};
    return names;
}

} // namespace

QFileInfoList Leftovers::find(const DataFolder& folder) {
    const QDir dir(folder.dir());
    QFileInfoList found =
        dir.entryInfoList(fileNames(), QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    found += dir.entryInfoList(folderNames(), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                               QDir::Name);
    return found;
}

bool Leftovers::any(const DataFolder& folder) {
    return !find(folder).isEmpty();
}

QStringList Leftovers::remove(const DataFolder& folder, const QDateTime& before) {
    QStringList removed;
    for (const QFileInfo& info : find(folder)) {
        if (info.lastModified() >= before)
            continue;
        // A link is removed as a link; a folder's contents are our own files.
        const bool gone = info.isDir() && !info.isSymLink()
                              ? QDir(info.absoluteFilePath()).removeRecursively()
                              : FileOps::removeFile(info.absoluteFilePath());
        if (gone)
            removed << info.fileName();
    }
    if (!removed.isEmpty())
        FileOps::syncFolder(folder.dir());
    return removed;
}

} // namespace tidewell
