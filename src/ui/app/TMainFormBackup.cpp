// The main window's backup commands: create a backup, restore one, send the register ashore.
#include "TMainForm.h"
#include "core/backup/BackupNames.h"
#include "core/backup/RegisterBackup.h"
#include "core/common/Clock.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/MetaStore.h"
#include "core/db/TUpdateDBForm.h"
#include "core/users/TMSysUserSettings.h"
#include "ui/backup/BackgroundWork.h"
#include "ui/backup/TBackupDirSelectFrm.h"
#include "ui/backup/TRestoreBckFrm.h"
#include "ui/backup/TSendDataFrm.h"
#include "ui/model/TMaintenanceSystem.h"

#include <QDir>
#include <QGuiApplication>
#include <QSettings>
#include <QTreeWidget>

namespace tidewell {

std::unique_ptr<QSettings> TMainForm::userSettings() const {
    if (userSettingsFile.isEmpty())
        return std::make_unique<QSettings>();
    return std::make_unique<QSettings>(userSettingsFile, QSettings::IniFormat);
}

void TMainForm::CreateBackupMenuItemClick() {
    if (!model_ || !settings_ || !settings_->HasRight(Right::CreateBackup))
        return;
    TBackupDirSelectFrm folderDialog(prompter_, this);
    if (!lastBackupFolder_.isEmpty())
        folderDialog.setSelectedPath(lastBackupFolder_);
    if (dialogs_.run(folderDialog) != QDialog::Accepted)
        return;
    const QString folder = QDir(folderDialog.selectedPath().trimmed()).absolutePath();
    lastBackupFolder_ = folder;
    const QString name = BackupNames::archiveName(vesselName_, clock_.today());
    const QString registerPath = model_->database().path();

    BackupResult result;
    {
        BackgroundWork work(prompter_, this, QStringLiteral("Create backup"));
        const WorkHooks hooks = work.hooks();
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        work.run([&] {
            result = RegisterBackup::run(registerPath, QDir(folder).filePath(name), hooks);
        });
        QGuiApplication::restoreOverrideCursor();
    }
    switch (result.outcome) {
    case BackupOutcome::Done:
        prompter_.information(QStringLiteral("Backup done. No problems found. The file ") + name +
                              QStringLiteral(" was placed under \"") +
                              QDir::toNativeSeparators(folder + QLatin1Char('/')) +
                              QStringLiteral("\"."));
        break;
    case BackupOutcome::Cancelled:
        break;
    case BackupOutcome::SnapshotFailed:
    case BackupOutcome::ArchiveFailed:
        prompter_.error(result.errorText);
        prompter_.information(QStringLiteral(
            "An error accured in creating the file! Please make sure that you have enough space "
            "on you hard drive to create the backup file."));
        break;
    }
}

void TMainForm::RestoreBackupMenuItemClick() {
    if (!model_ || !settings_ || !settings_->HasRight(Right::RestoreBackup))
        return;
    // Selection changes while the register is replaced must not load anything.
    treeReaction_ = false;
    TRestoreBckFrm dialog(model_->database(), prompter_, this);
    if (dialogs_.run(dialog) == QDialog::Accepted)
        ReloadAfterRestore();
    treeReaction_ = true;
}

void TMainForm::ReloadAfterRestore() {
    QTreeWidget* tree = findChild<QTreeWidget*>(QStringLiteral("MaintenanceSysTreeView"));
    tree->clear();
    tree->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("Building tree..")}));
    // An archive of an older release is brought to the current schema before anything reads it.
    TUpdateDBForm upgrade(prompter_);
    upgrade.SetTables(model_->database());
    if (!upgrade.Run().errors.isEmpty())
        prompter_.information(
            QStringLiteral("Could not updates tables, please restart program to apply changes "
                           "(you should run program as administrator)."));
    try {
        const VesselIdentity identity = MetaStore(model_->database()).vesselIdentity();
        if (!identity.name.trimmed().isEmpty())
            ShowVesselIdentity(identity.name, identity.imoNumber);
    } catch (const DbError&) {
        // The name shown stays as it was; the tree below reports what the register lacks.
    }
    model_->LoadComponentTree();
    model_->LoadDetailPanes();
}

void TMainForm::SendDataBtnClick() {
    if (!model_ || !settings_ || !settings_->HasRight(Right::SendData))
        return;
    const std::unique_ptr<QSettings> options = userSettings();
    TSendDataFrm dialog(model_->database(), prompter_, clock_, *options, vesselName_, this);
    dialogs_.run(dialog);
}

} // namespace tidewell
