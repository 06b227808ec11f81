// The main window's backup commands: create a backup, restore one, send the register ashore.
#include "TMainForm.h"
#include "core/backup/BackupNames.h"
#include "core/backup/RegisterBackup.h"
#include "core/backup/RegisterRestore.h"
#include "core/common/Clock.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/MetaStore.h"
#include "core/users/TMSysUserSettings.h"
#include "ui/backup/BackgroundWork.h"
#include "ui/backup/BackupCommands.h"
#include "ui/backup/TBackupDirSelectFrm.h"
#include "ui/backup/TRestoreBckFrm.h"
#include "ui/backup/TSendDataFrm.h"
#include "ui/common/AppContext.h"
#include "ui/model/TMaintenanceSystem.h"

#include <QDir>
#include <QGuiApplication>
#include <QSettings>
#include <QTreeWidget>

namespace tidewell {

void TMainForm::RestoreBackupMenuItemClick() {
    // Selection changes while the register is replaced must not load anything.
    treeReaction_ = false;
    backup_->RestoreBackup();
    treeReaction_ = true;
}

void TMainForm::ReloadAfterRestore() {
    QTreeWidget* tree = findChild<QTreeWidget*>(QStringLiteral("MaintenanceSysTreeView"));
    tree->clear();
    tree->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("Building tree..")}));
    // The restore brought the register to the current schema before it was put in place.
    try {
        const VesselIdentity identity = RegisterRestore::takeOver(model_->database(), vessel_);
        ShowVesselIdentity(identity.name, identity.imoNumber);
    } catch (const DbError&) {
        // The name shown stays as it was; the tree below reports what the register lacks.
    }
    model_->LoadComponentTree();
    model_->LoadDetailPanes();
}

} // namespace tidewell
