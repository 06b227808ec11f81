#include "RegisterBackup.h"

#include "BackupNames.h"
#include "archive/ArchiveFormat.h"
#include "archive/TBackupFile.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/FileOps.h"
#include "core/db/RegisterStart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tidewell {

namespace {

std::string native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

/// What a file under a name is, to tell afterwards whether a run wrote to it.
struct FileStamp {
    bool exists = false;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const FileStamp& o) const {
        return exists == o.exists && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

FileStamp stampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    return {true, st.st_ino, st.st_size, st.st_mtim};
}

/// The name an archive keeps for a file: its absolute path in lower case.
std::string storedNameOf(const QString& path) {
    return archive::lowerAscii(native(QFileInfo(path).absoluteFilePath()));
}

} // namespace

BackupResult RegisterBackup::run(const QString& registerPath, const QString& archivePath,
                                 const WorkHooks& hooks) {
    BackupResult result;
    result.archive = QFileInfo(archivePath).absoluteFilePath();
    if (!QFileInfo(registerPath).isFile()) {
        result.outcome = BackupOutcome::SnapshotFailed;
        result.errorText = QStringLiteral("The database file %1 does not exist").arg(registerPath);
        return result;
    }

    // The snapshot lies beside the register (same disk, same owner) and goes when this ends.
    QTemporaryFile snapshot(QDir(QFileInfo(registerPath).absolutePath())
                                .filePath(QStringLiteral("Tidewell.XXXXXX.snapshot_mdb")));
    if (!snapshot.open()) {
        result.outcome = BackupOutcome::SnapshotFailed;
        result.errorText = snapshot.errorString();
        return result;
    }
    snapshot.close();
    try {
        // Read only: taking the snapshot never writes to the register.
        Database(registerPath, Database::Access::ReadOnly).copyTo(snapshot.fileName());
    } catch (const DbError& e) {
        result.outcome = BackupOutcome::SnapshotFailed;
        // The engine's words for a full disk do not say which disk.
        const QString folder = QFileInfo(registerPath).absolutePath();
        const StartFault fault = RegisterStart::classify(e, DataFolder(folder));
        result.errorText = fault.kind == StartFault::Kind::DiskFull
                               ? FileOps::diskFullText(fault.path)
                               : e.driverText();
        return result;
    }

    archive::TBackupFile archiver;
    archiver.MaxSize = BackupNames::kMaxSize;
    const std::string snapshotName = native(snapshot.fileName());
    const std::string storedName = storedNameOf(registerPath);
    archiver.OnStoreFile = [&](const std::string& path, std::string& name) {
        if (path == snapshotName)
            name = storedName;
    };
    archiver.OnProgress = [&](const std::string& file, int percent, bool& cont) {
        if (hooks.progress && !hooks.progress(QString::fromLocal8Bit(file.c_str()), percent))
            cont = false;
    };
    const std::string first = native(result.archive);
    // Each volume name as it was before this run wrote to it.
    std::vector<std::pair<std::string, FileStamp>> before{{first, stampOf(first)}};
    int volumes = 1;
    archiver.OnNeedDisk = [&](std::uint16_t volume, bool& cont) {
        const std::string name = archive::volumeName(first, volume);
        before.emplace_back(name, stampOf(name));
        if (hooks.needDisk && !hooks.needDisk(volume))
            cont = false;
        else
            volumes = volume;
    };
    archiver.OnError = [](int, const std::string&) {
        // Reported once through the result below.
    };
    const bool ok = archiver.Backup({snapshotName}, first);
    if (!ok) {
        // A broken archive never stands under the archive's name: what this run wrote there is
        // removed, while an earlier archive it did not touch stays.
        for (const auto& [name, stamp] : before)
            if (stamp.exists ? !(stampOf(name) == stamp) : stampOf(name).exists)
                ::unlink(name.c_str());
        result.outcome =
            archiver.LastError() == 0 ? BackupOutcome::Cancelled : BackupOutcome::ArchiveFailed;
        result.errorText = QString::fromStdString(archiver.LastErrorText());
        if (FileOps::isDiskFull(archiver.LastSystemError()))
            result.errorText = FileOps::diskFullText(
                QFileInfo(QFile::decodeName(archiver.LastErrorFile().c_str())).absolutePath());
        else if (!archiver.LastErrorDetail().empty())
            result.errorText += QStringLiteral(" (%1)").arg(
                QString::fromLocal8Bit(archiver.LastErrorDetail().c_str()));
        return result;
    }
    for (int v = 1; v <= volumes; ++v) {
        const QString name =
            v == 1 ? result.archive : QFile::decodeName(archive::volumeName(first, v).c_str());
        result.volumes << name;
        result.bytes += QFileInfo(name).size();
    }
    result.outcome = BackupOutcome::Done;
    return result;
}

} // namespace tidewell
