/*
 * Backup-related menu commands: creating a backup archive, restoring one, and sending data. The
 * last used folder is kept in the user's settings and offered again, with the home folder as the
 * fallback. Creating a backup picks a folder, names the archive from the vessel and today's date,
 * and runs the backup on a worker thread behind a progress dialog. The outcome is reported when
 * that work has ended. A restore reloads all data after an accepted dialog.
 */
#include "BackupCommands.h"

#include "BackgroundWork.h"
#include "TBackupDirSelectFrm.h"
#include "TRestoreBckFrm.h"
#include "TSendDataFrm.h"
#include "core/backup/BackupNames.h"
#include "core/backup/RegisterBackup.h"
#include "core/common/Clock.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/db/Database.h"
#include "ui/common/AppContext.h"

#include <QDir>
#include <QGuiApplication>
#include <QSettings>

namespace tidewell {

namespace {
const QString kLastFolderKey = QStringLiteral("Backup/LastFolder");
} // namespace

// A saved folder that no longer exists falls back to the home folder.
QString BackupCommands::lastFolder() const {
    const QString folder = ctx_.openUserSettings()->value(kLastFolderKey).toString();
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
}

void BackupCommands::rememberFolder(const QString& folder) {
    ctx_.openUserSettings()->setValue(kLastFolderKey, folder);
}

void BackupCommands::CreateBackup() {
    TBackupDirSelectFrm folderDialog(ctx_.prompter, ctx_.owner);
    folderDialog.setSelectedPath(lastFolder());
    if (ctx_.dialogs.run(folderDialog) != QDialog::Accepted)
        return;
    // The typed path is trimmed and made absolute before it is remembered and used.
    const QString folder = QDir(folderDialog.selectedPath().trimmed()).absolutePath();
    rememberFolder(folder);
    const QString name = BackupNames::archiveName(ctx_.vessel.name, ctx_.clock.today());
    const QString registerPath = ctx_.db.path();

    // The worker fills result, which is read only after run returns. The inner block destroys
    // BackgroundWork and its dialog before any message appears.
    BackupResult result;
    {
        BackgroundWork work(ctx_.prompter, ctx_.owner, QStringLiteral("Create backup"));
        const WorkHooks hooks = work.hooks();
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        work.run([&] {
            result = RegisterBackup::run(registerPath, QDir(folder).filePath(name), hooks);
        });
        QGuiApplication::restoreOverrideCursor();
    }
    switch (result.outcome) {
    case BackupOutcome::Done:
        ctx_.prompter.information(QStringLiteral("Backup done. No problems found. The file ") +
                                  name + QStringLiteral(" was placed under \"") +
                                  QDir::toNativeSeparators(folder + QLatin1Char('/')) +
                                  QStringLiteral("\"."));
        break;
    case BackupOutcome::Cancelled:
        break;
    // Both failure kinds show the error text first and then the hint about disk space.
    case BackupOutcome::SnapshotFailed:
    case BackupOutcome::ArchiveFailed:
        ctx_.prompter.error(result.errorText);
        ctx_.prompter.information(QStringLiteral(
            "An error accured in creating the file! Please make sure that you have enough space "
            "on you hard drive to create the backup file."));
        break;
    }
}

// Returns true and reloads all data only after an accepted dialog. A cancelled dialog leaves the
// folder setting untouched.
bool BackupCommands::RestoreBackup() {
    TRestoreBckFrm dialog(ctx_, ctx_.owner);
    dialog.setDirectory(lastFolder());
    if (ctx_.dialogs.run(dialog) != QDialog::Accepted)
        return false;
    rememberFolder(dialog.directory());
    reloadAll_();
    return true;
}

void BackupCommands::SendData() {
    // The settings object is held here so it outlives the dialog that uses it.
    const std::unique_ptr<QSettings> options = ctx_.openUserSettings();
    TSendDataFrm dialog(ctx_, *options, ctx_.owner);
    ctx_.dialogs.run(dialog);
}

} // namespace tidewell
