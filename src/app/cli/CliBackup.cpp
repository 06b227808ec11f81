// tidewell-cli backup | restore
#include "Cli.h"
#include "CliOptions.h"
#include "core/backup/BackupNames.h"
#include "core/backup/RegisterBackup.h"
#include "core/backup/RegisterRestore.h"
#include "core/db/DataFolder.h"
#include "core/db/Database.h"
#include "core/db/InstanceLock.h"
#include "core/db/MetaStore.h"
#include "core/db/RegisterStart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace tidewell {

int Cli::backup(const QStringList& args) {
    CliOptions opts(args);
    QString to;
    QString problem;
    // `--to` names an existing folder the archive is written into; nothing else may follow.
    if (!opts.takeValue(QStringLiteral("--to"), to, problem))
        return usage(problem);
    if (to.isEmpty())
        return usage(QStringLiteral("backup needs --to DIR"));
    if (!opts.remaining().isEmpty())
        return usage(QStringLiteral("unexpected argument '%1'").arg(opts.remaining().first()));
    if (!QFileInfo(to).isDir()) {
        err_ << "tidewell-cli: the folder " << to << " does not exist\n";
        return kError;
    }
    // Opened for reading only (Use::Read); a register needing an upgrade is upgraded first, and a
    // null result has already printed its message.
    auto db = openRegister();
    if (!db)
        return kError;
    // The archive's name comes from the vessel's name and today_, which `--today` can set, so a
    // run can be named for another day.
    const QString name = BackupNames::archiveName(MetaStore(*db).vesselIdentity().name, today_);
    const BackupResult result =
        RegisterBackup::run(db->path(), QDir(QFileInfo(to).absoluteFilePath()).filePath(name));
    // A failed backup prints the backup's own error and then a general hint about disk space.
    if (result.outcome != BackupOutcome::Done) {
        err_ << "tidewell-cli: " << result.errorText << "\n"
             << "tidewell-cli: An error accured in creating the file! Please make sure that you "
                "have enough space on you hard drive to create the backup file.\n";
        return kError;
    }
    // The JSON lists the archive, every volume file written and the byte count.
    out_ << QJsonDocument(
                QJsonObject{{QStringLiteral("archive"), result.archive},
                            {QStringLiteral("volumes"), QJsonArray::fromStringList(result.volumes)},
                            {QStringLiteral("bytes"), result.bytes}})
                .toJson(QJsonDocument::Indented);
    return kOk;
}

int Cli::restore(const QStringList& args) {
    if (args.size() != 1)
        return usage(QStringLiteral("restore needs one ARCHIVE"));
    // Made absolute at once, so the path reported in the JSON is absolute.
    const QString archivePath = QFileInfo(args.first()).absoluteFilePath();
    const DataFolder folder(dataDir_);
    if (!QFileInfo(folder.dir()).isDir()) {
        err_ << "tidewell-cli: the data folder " << folder.dir() << " does not exist\n";
        return kError;
    }
    // A restore never runs beside a program that works on the same register.
    InstanceLock lock(folder.lockFile());
    try {
        // Throws StartFaultError when another program holds the folder; its fault is reported,
        // then the general could-not-restore message.
        RegisterStart::lock(lock, folder);
    } catch (const StartFaultError& e) {
        fault(e.fault());
        err_ << "tidewell-cli: " << RegisterRestore::kCouldNotRestore << "\n";
        return kError;
    }
    // The name check comes after the lock, so a wrong file is refused without touching the
    // register.
    if (!BackupNames::looksLikeBackup(archivePath)) {
        err_ << "tidewell-cli: The file that you have selected is not a valid bakup file, please "
                "contact the author of this program and report the error.\n";
        return kError;
    }
    // Logs in against the register about to be replaced and checks the right; a refusal throws
    // Refused, ending the run before anything is extracted.
    admitBeforeReplacing();
    RegisterRestore restore(folder);
    // Extraction and installation are separate steps; install runs only when extraction reports
    // Restored.
    RestoreOutcome outcome = restore.extract(archivePath);
    if (outcome == RestoreOutcome::Restored)
        outcome = restore.install(nullptr);
    if (outcome != RestoreOutcome::Restored) {
        const QString message = RegisterRestore::message(outcome, restore.errorText());
        // The raw error text is printed on its own line only when it adds something beyond the
        // composed message, so the same words never appear twice.
        if (!restore.errorText().isEmpty() && restore.errorText() != message)
            err_ << "tidewell-cli: " << restore.errorText() << "\n";
        err_ << "tidewell-cli: " << message << "\n";
        return kError;
    }
    // The restored register was brought to the current schema before it was put in place.
    const QString aside = restore.setAsideCopy();
    // `setAside` is null when no set-aside copy exists on disk; `skipped` and `upgraded` list what
    // the restore left out and the schema steps it ran.
    out_ << QJsonDocument(QJsonObject{{QStringLiteral("restored"), archivePath},
                                      {QStringLiteral("register"), folder.database()},
                                      {QStringLiteral("setAside"),
                                       QFileInfo::exists(aside) ? QJsonValue(aside) : QJsonValue()},
                                      {QStringLiteral("skipped"),
                                       QJsonArray::fromStringList(restore.skipped())},
                                      {QStringLiteral("upgraded"),
                                       QJsonArray::fromStringList(restore.upgradeSteps())},
                                      {QStringLiteral("vesselName"), restore.vesselName()}})
                .toJson(QJsonDocument::Indented);
    return kOk;
}

} // namespace tidewell
