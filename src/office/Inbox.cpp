/*
 * Scans each vessel subfolder of the upload folder in name order, waits until a file has stopped
 * changing, imports it with PackageImport and files it by outcome. settled keeps each waiting
 * file's size and time in seen_ between passes; the entry is dropped once the file is taken, so a
 * package left behind after a Failed outcome starts fresh at the next pass.
 */
#include "Inbox.h"

#include "PackageImport.h"
#include "core/db/PrivateSaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tidewell::office {

bool Inbox::isTemporaryName(const QString& name) {
    // The ship's upload (".part"), the archive writer (".twnew"), and the usual others.
    static const char* const kSuffixes[] = {".part", ".twnew", ".tmp", ".partial", ".filepart"};
    // A leading '.' or '~' counts too, besides the suffixes, which are compared without regard to
    // case.
    if (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char('~')))
        return true;
    for (const char* suffix : kSuffixes) {
        if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool Inbox::settled(const QString& path, const QDateTime& now) {
    const QFileInfo info(path);
    const std::pair<qint64, QDateTime> state{info.size(), info.lastModified()};
    const auto before = seen_.constFind(path);
    // A file seen for the first time counts as unchanged, so at its first sighting only the quiet
    // time decides; the state is stored either way for the next pass.
    const bool same = before == seen_.constEnd() || *before == state;
    seen_.insert(path, state);
    // A modification time in the future gives a negative span, so the file waits.
    return same && info.lastModified().secsTo(now) >= kQuietSeconds;
}

QString Inbox::moveAway(const QString& path, const QString& folder, const QDateTime& now) {
    const QFileInfo info(path);
    QDir dir(info.dir().filePath(folder));
    if (!dir.mkpath(QStringLiteral(".")))
        return {};
    const QString stamp = now.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString target = dir.filePath(QStringLiteral("%1_%2").arg(stamp, info.fileName()));
    // A taken name gets -2, -3 and so on after the stamp, so an earlier moved file is not
    // overwritten.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = dir.filePath(QStringLiteral("%1-%2_%3").arg(stamp).arg(n).arg(info.fileName()));
    // Empty when the folder or the rename fails; the package then stays where it was and is met
    // again at the next pass.
    return QFile::rename(path, target) ? target : QString();
}

void Inbox::pass(const QDateTime& now, const std::function<void(const Handled&)>& report,
                 const std::function<bool()>& stop) {
    const QFileInfoList vessels =
        QDir(dir_).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& vessel : vessels) {
        const QFileInfoList files =
            QDir(vessel.filePath()).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& file : files) {
            // Asked before each file, so a stop ends the pass between packages, not within an
            // import.
            if (stop && stop())
                return;
            const QString name = file.fileName();
            if (isTemporaryName(name) || name.endsWith(QLatin1String(".reason")))
                continue;
            if (!settled(file.filePath(), now))
                continue;
            seen_.remove(file.filePath());
            Handled handled;
            PackageImport import(db_, workDir_);
            import.setSender(vessel.fileName());
            handled.result = import.run(file.filePath(), file.lastModified());
            const ImportOutcome outcome = handled.result.outcome;
            if (outcome == ImportOutcome::Rejected) {
                handled.movedTo = moveAway(file.filePath(), QStringLiteral("rejected"), now);
                if (!handled.movedTo.isEmpty()) {
                    // Written whole or not at all, like every file of ours.
                    PrivateSaveFile reason(handled.movedTo + QStringLiteral(".reason"));
                    // The reason file is written only after the package itself has been moved.
                    if (reason.open()) {
                        reason.file().write(handled.result.reason.toUtf8() + '\n');
                        reason.commit();
                    }
                }
            } else if (outcome != ImportOutcome::Failed) {
                // Failed leaves the file in place with movedTo empty; Imported, Duplicate and
                // Stale go to processed.
                handled.movedTo = moveAway(file.filePath(), QStringLiteral("processed"), now);
            }
            report(handled);
        }
    }
}

} // namespace tidewell::office
