// tidewell-cli archive create | list | extract
#include "Cli.h"
#include "CliOptions.h"
#include "archive/ArchiveFormat.h"
#include "archive/FileList.h"
#include "archive/TBackupFile.h"
#include "core/db/FileOps.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tidewell {

using archive::TBackupFile;

namespace {

// Converts an entry's DOS date and time through the archive code; when that conversion gives -1
// the entry's date comes out as an empty string instead of a bogus timestamp.
QString isoDate(std::uint32_t dos) {
    const std::time_t t = archive::fromDosDateTime(dos);
    if (t == -1)
        return {};
    return QDateTime::fromSecsSinceEpoch(t).toString(Qt::ISODate);
}

// Paths go to the archive code in the local 8-bit file-name encoding, so names outside ASCII reach
// the file system as it expects them.
std::string local(const QString& s) {
    return QFile::encodeName(s).toStdString();
}

/// The error text, with what it concerned when the archive code knows it.
QString failureText(const TBackupFile& backup) {
    // A full disk is reported with the program's own disk-full text, naming the folder of the file
    // the archive code was writing when it failed.
    if (FileOps::isDiskFull(backup.LastSystemError()))
        return FileOps::diskFullText(
            QFileInfo(QFile::decodeName(backup.LastErrorFile().c_str())).absolutePath());
    // Otherwise the archive code's own text is used, with its detail appended after ": " when
    // there is one.
    QString text = QString::fromStdString(backup.LastErrorText());
    if (!backup.LastErrorDetail().empty())
        text += QStringLiteral(": ") + QString::fromLocal8Bit(backup.LastErrorDetail().c_str());
    return text;
}

/// Why a file named on the command line (not a pattern) cannot be archived; empty when it can.
QString unreadable(const QString& name) {
    // Entries with a wildcard, or ending in " /s", are patterns and are not checked here; only
    // plain names must exist, be regular files and open for reading.
    const QString entry = name.trimmed();
    if (entry.contains(QLatin1Char('*')) || entry.contains(QLatin1Char('?')) ||
        entry.endsWith(QLatin1String(" /s"), Qt::CaseInsensitive))
        return {};
    const QFileInfo info(entry);
    if (!info.exists())
        return QString::fromLocal8Bit(std::strerror(ENOENT));
    if (!info.isFile())
        return QStringLiteral("not a file");
    // Opening read-only (and closing at once) surfaces permission errors as the system's own text;
    // O_CLOEXEC keeps the descriptor from passing to any child process.
    const int fd = ::open(QFile::encodeName(entry).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    return {};
}

} // namespace

// The first argument picks the action; each branch takes its own options before reading the
// positional arguments, so `remaining()` holds only the archive and file names. Unknown actions
// end as a usage error.
int Cli::archiveCommand(const QStringList& args) {
    if (args.isEmpty())
        return usage(QStringLiteral("archive needs create, list or extract"));
    const QString action = args.first();
    CliOptions opts(args.mid(1));
    QString problem;
    TBackupFile backup;
    QString failure;
    // Records the archive code's last error text; create uses whether it was ever set to tell a
    // failure from a cancellation.
    backup.OnError = [&failure](int, const std::string& text) {
        failure = QString::fromStdString(text);
    };

    if (action == QLatin1String("create")) {
        QString maxSize, level, title;
        // A malformed option stops the command with the usage exit code 2 before any file is
        // touched.
        if (!opts.takeValue(QStringLiteral("--max-size"), maxSize, problem) ||
            !opts.takeValue(QStringLiteral("--level"), level, problem) ||
            !opts.takeValue(QStringLiteral("--title"), title, problem))
            return usage(problem);
        // `--file-list` is a bare flag; its presence alone sets SaveFileID.
        backup.SaveFileID = opts.takeFlag(QStringLiteral("--file-list"));
        const QStringList rest = opts.remaining();
        // The first remaining argument is the archive to write, the rest are files or patterns, so
        // at least two are needed.
        if (rest.size() < 2)
            return usage(QStringLiteral("archive create needs an archive and at least one file"));
        if (!maxSize.isEmpty()) {
            bool ok = false;
            const qint64 v = maxSize.toLongLong(&ok);
            // The size must fit a signed 32-bit count: "--max-size 3000000000" is refused, "0" and
            // "2147483647" are accepted.
            if (!ok || v < 0 || v > std::numeric_limits<std::int32_t>::max())
                return usage(QStringLiteral("--max-size wants a number of bytes up to 2147483647"));
            backup.MaxSize = static_cast<std::int32_t>(v);
        }
        // Maps the accepted `--level` words to compression levels; without `--level` the
        // TBackupFile's own setting stays.
        const std::pair<const char*, archive::TCompressionLevel> levels[] = {
            {"fastest", archive::TCompressionLevel::clFastest},
            {"none", archive::TCompressionLevel::clNone},
            {"default", archive::TCompressionLevel::clDefault},
            {"max", archive::TCompressionLevel::clMax}};
        if (!level.isEmpty()) {
            const auto* found =
                std::find_if(std::begin(levels), std::end(levels),
                             [&](const auto& l) { return level == QLatin1String(l.first); });
            if (found == std::end(levels))
                return usage(QStringLiteral("--level is one of fastest, none, default, max"));
            backup.CompressionLevel = found->second;
        }
        backup.BackupTitle = title.toStdString();
        std::vector<std::string> files;
        // Every named file is checked before archiving starts, so one unreadable name ends the run
        // with exit code 1 and no archive written.
        for (const QString& f : rest.mid(1)) {
            const QString problem = unreadable(f);
            if (!problem.isEmpty()) {
                err_ << "tidewell-cli: cannot read " << f << ": " << problem << "\n";
                return kError;
            }
            files.push_back(local(f));
        }
        // Expands the patterns first so that a command matching nothing fails with its own message
        // rather than producing an empty archive.
        if (archive::expandFileList(files, local(rest.first())).empty()) {
            err_ << "tidewell-cli: no file to archive matches " << rest.mid(1).join(' ') << "\n";
            return kError;
        }
        // When Backup fails without any OnError call, the run is reported as cancelled; otherwise
        // the error text is built from the TBackupFile's last error.
        if (!backup.Backup(files, local(rest.first()))) {
            err_ << "tidewell-cli: "
                 << (failure.isEmpty() ? QStringLiteral("the backup was cancelled")
                                       : failureText(backup))
                 << "\n";
            return kError;
        }
        // On success stdout gets one indented JSON object with the archive path, the number of
        // files stored and their total size.
        out_ << QJsonDocument(
                    QJsonObject{
                        {QStringLiteral("archive"), rest.first()},
                        {QStringLiteral("files"), static_cast<qint64>(backup.FileCount())},
                        {QStringLiteral("totalSize"), static_cast<qint64>(backup.TotalSize())}})
                    .toJson(QJsonDocument::Indented);
        return kOk;
    }

    if (action == QLatin1String("list")) {
        const QStringList rest = opts.remaining();
        // list takes no options and exactly one archive.
        if (rest.size() != 1)
            return usage(QStringLiteral("archive list needs one archive"));
        archive::ArchiveListing listing;
        // A missing archive is reported plainly here instead of through the archive code's error
        // text.
        if (!QFile::exists(rest.first())) {
            err_ << "tidewell-cli: " << rest.first() << " does not exist\n";
            return kError;
        }
        if (!backup.List(local(rest.first()), listing)) {
            err_ << "tidewell-cli: " << failureText(backup) << "\n";
            return kError;
        }
        QJsonArray entries;
        // Each entry gives its stored name, its date in ISO form (empty when the DOS stamp cannot
        // be converted) and its size.
        for (const archive::ArchiveEntry& e : listing.entries)
            entries.append(
                QJsonObject{{QStringLiteral("name"), QString::fromStdString(e.storedName)},
                            {QStringLiteral("date"), isoDate(e.dosDateTime)},
                            {QStringLiteral("size"), static_cast<qint64>(e.size)}});
        out_ << QJsonDocument(
                    QJsonObject{
                        {QStringLiteral("title"), QString::fromStdString(listing.title)},
                        {QStringLiteral("totalSize"), static_cast<qint64>(listing.totalSize)},
                        {QStringLiteral("fileCount"), listing.fileCount},
                        {QStringLiteral("entries"), entries}})
                    .toJson(QJsonDocument::Indented);
        return kOk;
    }

    if (action == QLatin1String("extract")) {
        QString to, mode;
        // `--to` is required and `--mode` optional; both are taken before the positional check
        // below.
        if (!opts.takeValue(QStringLiteral("--to"), to, problem) ||
            !opts.takeValue(QStringLiteral("--mode"), mode, problem))
            return usage(problem);
        // `--full-path` is a bare flag that sets RestoreFullPath.
        backup.RestoreFullPath = opts.takeFlag(QStringLiteral("--full-path"));
        const QStringList rest = opts.remaining();
        if (rest.size() != 1 || to.isEmpty())
            return usage(QStringLiteral("archive extract needs one archive and --to DIR"));
        const std::pair<const char*, archive::TRestoreMode> modes[] = {
            {"all", archive::TRestoreMode::rmAll},
            {"no-overwrite", archive::TRestoreMode::rmNoOverwrite},
            {"newer", archive::TRestoreMode::rmNewer},
            {"existing", archive::TRestoreMode::rmExisting},
            {"existing-newer", archive::TRestoreMode::rmExistingNewer}};
        // Without `--mode` the TBackupFile's own restore mode stays; an unknown word is a usage
        // error.
        if (!mode.isEmpty()) {
            const auto* found =
                std::find_if(std::begin(modes), std::end(modes),
                             [&](const auto& m) { return mode == QLatin1String(m.first); });
            if (found == std::end(modes))
                return usage(QStringLiteral(
                    "--mode is one of all, no-overwrite, newer, existing, existing-newer"));
            backup.RestoreMode = found->second;
        }
        if (!QFile::exists(rest.first())) {
            err_ << "tidewell-cli: " << rest.first() << " does not exist\n";
            return kError;
        }
        const QFileInfo target(to);
        // A target that exists as something other than a folder is refused; isSymLink also catches
        // a dangling link, which exists() reports as absent. A path that does not exist at all
        // passes on to Restore.
        if ((target.exists() || target.isSymLink()) && !target.isDir()) {
            err_ << "tidewell-cli: " << to << " is not a folder\n";
            return kError;
        }
        // A failed restore with LastError() still 0 counts as cancelled; any other failure is
        // described by failureText.
        if (!backup.Restore(local(rest.first()), local(to))) {
            err_ << "tidewell-cli: "
                 << (backup.LastError() == 0 ? QStringLiteral("the restore was cancelled")
                                             : failureText(backup))
                 << "\n";
            return kError;
        }
        // Reports the count of files the restore processed.
        out_ << QJsonDocument(QJsonObject{{QStringLiteral("restored"),
                                           static_cast<qint64>(backup.FilesProcessed())}})
                    .toJson(QJsonDocument::Indented);
        return kOk;
    }
    return usage(QStringLiteral("archive needs create, list or extract"));
}

} // namespace tidewell
