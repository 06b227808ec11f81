// The main window's commands: menus, popup menus, buttons and the reactions of the tree and
// the grids. Each command makes its rights check (in the operation it calls) and calls one
// operation.
#include "TAbout.h"
#include "TMainForm.h"
#include "UpdateChecker.h"
#include "core/common/AppSettings.h"
#include "core/common/DialogRunner.h"
#include "core/common/ProgramFiles.h"
#include "core/common/Prompter.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/MetaStore.h"
#include "core/users/TMSysUserSettings.h"
#include "ui/common/RowGrid.h"
#include "ui/model/TMaintenanceSystem.h"
#include "ui/spares/SupplierDialogs.h"
#include "ui/spares/TfrmOptions.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>

namespace tidewell {

void TMainForm::defineCommand(const QString& name, std::function<void()> run, bool available) {
    Command& c = commands_[name];
    c.run = std::move(run);
    c.available = available;
}

void TMainForm::defineCommands() {
    auto model = [this](void (TMaintenanceSystem::*op)()) {
        return [this, op] {
            if (model_)
                (model_.get()->*op)();
        };
    };
    // Working now.
    defineCommand(
        QStringLiteral("DeleteComponent"), [this] { DeleteComponentBtnClick(); }, true);
    defineCommand(QStringLiteral("ExpandAll"), model(&TMaintenanceSystem::ExpandAll), true);
    defineCommand(QStringLiteral("CollapseAll"), model(&TMaintenanceSystem::CollapseAll), true);
    defineCommand(QStringLiteral("DeleteJob"), model(&TMaintenanceSystem::DeleteJob), true);
    defineCommand(QStringLiteral("DeleteSparePart"), model(&TMaintenanceSystem::DeleteSparePart),
                  true);
    defineCommand(
        QStringLiteral("Exit"), [this] { ExitBtnClick(); }, true);
    defineCommand(
        QStringLiteral("SearchExpiredJobs"), [] {}, true); // bound to nothing by design
    defineCommand(
        QStringLiteral("Homepage"), [this] { OpenLink(QUrl(AppSettings::current().homepageUrl)); },
        true);
    defineCommand(
        QStringLiteral("EmailAuthor"),
        [this] { OpenLink(QUrl(QStringLiteral("mailto:") + AppSettings::current().supportEmail)); },
        true);
    defineCommand(
        QStringLiteral("VideoTutorial"),
        [this] { OpenLink(QUrl(AppSettings::current().videoTutorialUrl)); }, true);
    defineCommand(
        QStringLiteral("PdfManual"), [this] { ShowPdfManual(); }, true);
    defineCommand(
        QStringLiteral("CheckForUpdates"), [this] { updater_->check(false); }, true);
    defineCommand(
        QStringLiteral("About"), [this] { ShowAbout(); }, true);
    defineCommand(
        QStringLiteral("AddComponentMenu"),
        [this] {
            QWidget* b = buttons_.value(QStringLiteral("AddComponentBtn"));
            addComponentPopup_->popup(b->mapToGlobal(QPoint(-10, -50)));
        },
        true);
    defineCommand(
        QStringLiteral("BackupMenu"),
        [this] {
            QWidget* b = buttons_.value(QStringLiteral("BackupBtn"));
            backupPopup_->popup(b->mapToGlobal(QPoint(-5, -5)));
        },
        true);
    defineCommand(
        QStringLiteral("FindMenu"), [this] { searchPopup_->popup(QCursor::pos()); }, true);

    defineCommand(QStringLiteral("AddMainComponent"), model(&TMaintenanceSystem::AddMainComponent),
                  true);
    defineCommand(QStringLiteral("AddSubComponent"), model(&TMaintenanceSystem::AddSubComponent),
                  true);
    defineCommand(QStringLiteral("EditComponent"), model(&TMaintenanceSystem::EditComponent), true);
    defineCommand(QStringLiteral("EditSpecification"),
                  model(&TMaintenanceSystem::EditSpecification), true);
    defineCommand(
        QStringLiteral("AddSparePart"),
        [this] {
            // A selection change while the dialog is open must not reload the panes under it.
            treeReaction_ = false;
            if (model_)
                model_->AddSparePart();
            treeReaction_ = true;
        },
        true);
    defineCommand(QStringLiteral("EditSparePart"), model(&TMaintenanceSystem::EditSparePart), true);
    defineCommand(QStringLiteral("SparePartInfo"), model(&TMaintenanceSystem::ShowSparePartInfo),
                  true);
    defineCommand(
        QStringLiteral("Suppliers"), [this] { ShowSuppliers(); }, true);
    defineCommand(
        QStringLiteral("Options"),
        [this] {
            if (model_)
                TfrmOptions::ShowOptions(model_->database(), prompter_, dialogs_, this, -1);
        },
        true);

    auto jobCommand = [this](std::function<void()> run) {
        return [this, run] {
            // A selection change while the dialog is open must not reload the panes under it.
            treeReaction_ = false;
            if (model_)
                run();
            treeReaction_ = true;
        };
    };
    defineCommand(QStringLiteral("AddJob"), jobCommand([this] { model_->AddJob(false); }), true);
    defineCommand(QStringLiteral("CopyJob"), jobCommand([this] { model_->AddJob(true); }), true);
    defineCommand(QStringLiteral("EditJob"), model(&TMaintenanceSystem::EditJob), true);
    defineCommand(QStringLiteral("PostponeJob"), model(&TMaintenanceSystem::PostponeJob), true);
    defineCommand(QStringLiteral("JobAnalysis"), model(&TMaintenanceSystem::ShowJobAnalysis), true);

    defineCommand(QStringLiteral("SignOutJob"), model(&TMaintenanceSystem::SignOutJob), true);
    defineCommand(QStringLiteral("NewUnscheduledEvent"),
                  model(&TMaintenanceSystem::NewUnscheduledEvent), true);
    defineCommand(QStringLiteral("HistoryItem"), model(&TMaintenanceSystem::ShowHistoryItem), true);
    defineCommand(QStringLiteral("RunningHourMainList"),
                  model(&TMaintenanceSystem::ShowRunningHourMainList), true);

    defineCommand(QStringLiteral("TaskList"), model(&TMaintenanceSystem::ShowTaskList), true);
    defineCommand(QStringLiteral("GeneralSearch"), model(&TMaintenanceSystem::ShowGeneralSearch),
                  true);
    defineCommand(
        QStringLiteral("ExpiredJobs"),
        [this] {
            if (model_ && settings_)
                model_->ShowExpiredJobSearch(settings_->HasRight(Right::SignOutJob, false),
                                             settings_->HasRight(Right::PostponeJob, false));
        },
        true);

    defineCommand(
        QStringLiteral("DuplicateComponentTree"),
        [this] {
            if (model_)
                model_->DuplicateComponentTree();
        },
        true);
    defineCommand(QStringLiteral("ImportClassificationComponents"),
                  model(&TMaintenanceSystem::ImportClassificationComponents), true);
    defineCommand(QStringLiteral("UserAdmin"), model(&TMaintenanceSystem::ShowUserAdmin), true);

    // Reports need no right.
    defineCommand(QStringLiteral("Reports"), model(&TMaintenanceSystem::ShowReports), true);

    defineCommand(
        QStringLiteral("CreateBackup"), [this] { CreateBackupMenuItemClick(); }, true);
    defineCommand(
        QStringLiteral("RestoreBackup"), [this] { RestoreBackupMenuItemClick(); }, true);
    defineCommand(
        QStringLiteral("SendData"), [this] { SendDataBtnClick(); }, true);
}

QAction* TMainForm::addItem(QMenu* menu, const QString& command, const char* objectName,
                            const char* text, const QKeySequence& shortcut) {
    QAction* a = menu->addAction(QString::fromUtf8(text));
    a->setObjectName(QLatin1String(objectName));
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
    commands_[command].actions << a;
    return a;
}

void TMainForm::bindButton(const char* button, const QString& command) {
    QPushButton* b = buttons_.value(QLatin1String(button));
    connect(b, &QPushButton::clicked, this, [this, command] { runCommand(command); });
    commands_[command].buttons << b;
}

void TMainForm::buildMenus() {
    defineCommands();
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("AdvMainMenu1"));

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    addItem(file, QStringLiteral("CreateBackup"), "Createbackup1", "Create backup...",
            QKeySequence(Qt::CTRL | Qt::Key_B));
    addItem(file, QStringLiteral("RestoreBackup"), "Restorebackupfromfile1",
            "Restore backup from file...", QKeySequence(Qt::CTRL | Qt::Key_R));
    addItem(file, QStringLiteral("SendData"), "Senddata1", "Send data",
            QKeySequence(Qt::CTRL | Qt::Key_W));
    file->addSeparator();
    addItem(file, QStringLiteral("Exit"), "Exit1", "Exit", QKeySequence(Qt::CTRL | Qt::Key_X));

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    addItem(edit, QStringLiteral("AddMainComponent"), "Newmaincomponent1", "New main component",
            QKeySequence(Qt::CTRL | Qt::Key_M));
    addItem(edit, QStringLiteral("AddSubComponent"), "Newsubcomponent1", "New sub component",
            QKeySequence(Qt::CTRL | Qt::Key_J));
    addItem(edit, QStringLiteral("NewUnscheduledEvent"), "Newunscheduledevent1",
            "New unscheduled event");
    addItem(edit, QStringLiteral("RunningHourMainList"), "Newelementinmainlist1",
            "New element in mainlist for running hours", QKeySequence(Qt::CTRL | Qt::Key_H));
    addItem(edit, QStringLiteral("Suppliers"), "Newsuppliers1", "New suppliers",
            QKeySequence(Qt::CTRL | Qt::Key_A));
    edit->addSeparator();
    addItem(edit, QStringLiteral("Options"), "Options1", "Options..");
    addItem(edit, QStringLiteral("UserAdmin"), "Useradminandrights1", "User admin and rights..");

    QMenu* show = bar->addMenu(QStringLiteral("&Show"));
    addItem(show, QStringLiteral("ExpandAll"), "reeExpandall3", "Tree -> Expand all",
            QKeySequence(Qt::CTRL | Qt::Key_U));
    addItem(show, QStringLiteral("CollapseAll"), "reeCollapseall3", "Tree -> Collapse all",
            QKeySequence(Qt::CTRL | Qt::Key_D));
    // Ctrl+R belongs to the restore, which comes first in the menus; the reports show the
    // keystroke's name but do not take it.
    QAction* reports = addItem(show, QStringLiteral("Reports"), "Repports1", "Repports\tCtrl+R");
    reports->setShortcut({});
    addItem(show, QStringLiteral("SearchExpiredJobs"), "SearchExpiredjobs1",
            "Search - Expired jobs", QKeySequence(Qt::CTRL | Qt::Key_E));

    QMenu* about = bar->addMenu(QStringLiteral("&About"));
    addItem(about, QStringLiteral("Homepage"), "Homepage1", "Homepage");
    addItem(about, QStringLiteral("EmailAuthor"), "Emailauthor1", "Email author");
    addItem(about, QStringLiteral("PdfManual"), "PDFmanual1", "PDF manual");
    addItem(about, QStringLiteral("VideoTutorial"), "Viewvideotutorial1", "View video tutorial");
    addItem(about, QStringLiteral("CheckForUpdates"), "Checkforupdates1", "Check for updates..");
    addItem(about, QStringLiteral("About"), "Theprogram1", "The program");
}

void TMainForm::buildPopupMenus() {
    addComponentPopup_ = new QMenu(this);
    addComponentPopup_->setObjectName(QStringLiteral("AddComponentMaintenancePopupMenu"));
    addItem(addComponentPopup_, QStringLiteral("AddMainComponent"), "Addmaincomponent2",
            "Add main component");
    addItem(addComponentPopup_, QStringLiteral("AddSubComponent"), "Addsubcomponent2",
            "Add sub component");

    treePopup_ = new QMenu(this);
    treePopup_->setObjectName(QStringLiteral("MaintenancePopupMenu1"));
    addItem(treePopup_, QStringLiteral("AddMainComponent"), "Addmaincomponent1",
            "Add main component");
    addItem(treePopup_, QStringLiteral("AddSubComponent"), "Addsubcomponent1", "Add sub component");
    addItem(treePopup_, QStringLiteral("EditComponent"), "Editcomponent1", "Edit component");
    addItem(treePopup_, QStringLiteral("DeleteComponent"), "Deletecomponent1", "Delete component");
    treePopup_->addSeparator();
    addItem(treePopup_, QStringLiteral("NewUnscheduledEvent"), "Addunscheduledevent1",
            "Add unscheduled event");
    addItem(treePopup_, QStringLiteral("DuplicateComponentTree"), "Duplicatecomponenttree1",
            "Duplicate component tree");
    addItem(treePopup_, QStringLiteral("ImportClassificationComponents"), "ImportSFIcomponents1",
            "Import SFI components");
    treePopup_->addSeparator();
    addItem(treePopup_, QStringLiteral("ExpandAll"), "reeExpandall1", "Tree -> Expand all");
    addItem(treePopup_, QStringLiteral("CollapseAll"), "reeCollapseall1", "Tree -> Collapse all");

    searchPopup_ = new QMenu(this);
    searchPopup_->setObjectName(QStringLiteral("searchPopupMenu"));
    addItem(searchPopup_, QStringLiteral("TaskList"), "Tasklist1", "Task list..");
    addItem(searchPopup_, QStringLiteral("ExpiredJobs"), "Expiredjobs1", "Expired jobs..");
    addItem(searchPopup_, QStringLiteral("GeneralSearch"), "Generalsearch1", "General search..");

    backupPopup_ = new QMenu(this);
    backupPopup_->setObjectName(QStringLiteral("BackupPopupMenu"));
    addItem(backupPopup_, QStringLiteral("CreateBackup"), "CreateBackupMenuItem",
            "Create backup..");
    addItem(backupPopup_, QStringLiteral("RestoreBackup"), "RestoreBackupMenuItem",
            "Restore backup..");

    jobsPopup_ = new QMenu(this);
    jobsPopup_->setObjectName(QStringLiteral("JobsPopupMenu"));
    addItem(jobsPopup_, QStringLiteral("CopyJob"), "Copyjob1", "Copy job..");

    bindButton("AddComponentBtn", QStringLiteral("AddComponentMenu"));
    bindButton("EditComponentBtn", QStringLiteral("EditComponent"));
    bindButton("DeleteComponentBtn", QStringLiteral("DeleteComponent"));
    bindButton("EditSpecificationsBtn", QStringLiteral("EditSpecification"));
    bindButton("MSysEdtJobBrn", QStringLiteral("EditJob"));
    bindButton("MSysAddJobBtn", QStringLiteral("AddJob"));
    bindButton("MSysDeleteJobBtn", QStringLiteral("DeleteJob"));
    bindButton("MSysSignOutJobBtn", QStringLiteral("SignOutJob"));
    bindButton("MSysPostphoneJob", QStringLiteral("PostponeJob"));
    bindButton("MSysJobHistory", QStringLiteral("JobAnalysis"));
    bindButton("MSysAddSparePartBtn", QStringLiteral("AddSparePart"));
    bindButton("MSysEditSparePartBtn", QStringLiteral("EditSparePart"));
    bindButton("MSysDeleteSparePartBtn", QStringLiteral("DeleteSparePart"));
    bindButton("MSysMoreInfoBtn", QStringLiteral("SparePartInfo"));
    bindButton("MSysMoreInfoHistoryBtn", QStringLiteral("HistoryItem"));
    bindButton("ReportsBtn", QStringLiteral("Reports"));
    bindButton("RunningHrsBtn", QStringLiteral("RunningHourMainList"));
    bindButton("ExpiredJobsBtn", QStringLiteral("FindMenu"));
    bindButton("BackupBtn", QStringLiteral("BackupMenu"));
    bindButton("SendDataBtn", QStringLiteral("SendData"));
    bindButton("ExitBtn", QStringLiteral("Exit"));

    for (auto it = commands_.cbegin(); it != commands_.cend(); ++it)
        setCommandAvailable(it.key(), it->available);
}

QAction* TMainForm::command(const QString& name) const {
    const auto it = commands_.constFind(name);
    return it == commands_.cend() || it->actions.isEmpty() ? nullptr : it->actions.first();
}

bool TMainForm::isCommandAvailable(const QString& name) const {
    const auto it = commands_.constFind(name);
    return it != commands_.cend() && it->available && it->run;
}

void TMainForm::runCommand(const QString& name) {
    if (isCommandAvailable(name))
        commands_[name].run();
}

void TMainForm::setCommandAvailable(const QString& name, bool available) {
    Command& c = commands_[name];
    c.available = available;
    for (QAction* a : c.actions)
        a->setEnabled(available);
    for (QPushButton* b : c.buttons)
        b->setEnabled(available);
}

void TMainForm::wireReactions() {
    QTreeWidget* tree = w_->tree;
    connect(tree, &QTreeWidget::itemSelectionChanged, this, &TMainForm::ShowSelectedComponent);
    connect(tree, &QTreeWidget::customContextMenuRequested, this, &TMainForm::TreeMouseDown);
    connect(w_->jobsGrid, &RowGrid::rowActivated, model_.get(),
            &TMaintenanceSystem::ShowJobDetails);
    connect(w_->sparesGrid, &RowGrid::rowActivated, model_.get(),
            &TMaintenanceSystem::ShowSparePartDetails);
    connect(w_->historyGrid, &RowGrid::rowActivated, model_.get(),
            &TMaintenanceSystem::ShowHistoryDetails);
    connect(w_->jobsGrid, &RowGrid::doubleClicked, this,
            [this] { runCommand(QStringLiteral("EditJob")); });
    connect(w_->sparesGrid, &RowGrid::doubleClicked, this,
            [this] { runCommand(QStringLiteral("EditSparePart")); });
    connect(w_->historyGrid, &RowGrid::doubleClicked, this,
            [this] { runCommand(QStringLiteral("HistoryItem")); });
    w_->jobsGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w_->jobsGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const int row = w_->jobsGrid->rowAt(pos.y());
        if (row >= 0 && w_->jobsGrid->hasRows()) {
            w_->jobsGrid->selectRow(row);
            model_->ShowJobDetails();
        }
        jobsPopup_->popup(w_->jobsGrid->viewport()->mapToGlobal(pos));
    });
}

void TMainForm::TreeMouseDown(const QPoint& pos) {
    if (QTreeWidgetItem* node = w_->tree->itemAt(pos)) {
        if (!node->isSelected()) {
            w_->tree->setCurrentItem(node); // the selection change loads the panes
        } else if (model_) {
            model_->LoadDetailPanes();
        }
    }
    treePopup_->popup(w_->tree->viewport()->mapToGlobal(pos));
}

void TMainForm::DeleteComponentBtnClick() {
    if (model_ && model_->DeleteSelectedComponent())
        ShowSelectedComponent();
}

void TMainForm::FormActivate() {
    if (settings_ && !settings_->isAdmin() && !windowTitle().contains(QLatin1String("User:")))
        setWindowTitle(windowTitle() + QStringLiteral(", User: ") + settings_->UserName());
    if (!model_)
        return;
    bool enabled = false;
    try {
        enabled = MetaStore(model_->database()).isAutoUpdateEnabled();
    } catch (const DbError&) {
        return; // every error of the silent check is ignored
    }
    if (enabled)
        updater_->check(true);
}

void TMainForm::ExitBtnClick() {
    if (prompter_.question(QStringLiteral("Are you sure you want to close the application?")))
        close();
}

void TMainForm::OpenLink(const QUrl& url) {
    if (!urlOpener(url))
        prompter_.information(QStringLiteral("The address %1 could not be opened on this computer.")
                                  .arg(url.toDisplayString()));
}

void TMainForm::ShowPdfManual() {
    const QString dataDir =
        model_ ? QFileInfo(model_->database().path()).absolutePath() : programDir;
    const QStringList places =
        ProgramFiles::candidates(ProgramFiles::manual(), programDir, dataDir);
    const QString manual = ProgramFiles::firstExisting(places);
    if (!manual.isEmpty()) {
        OpenLink(QUrl::fromLocalFile(manual));
        return;
    }
    QStringList shown;
    for (const QString& place : places)
        shown << QDir::toNativeSeparators(QFileInfo(place).absolutePath());
    prompter_.information(
        QStringLiteral("The manual TidewellManual.pdf was not found in %1.\n\nIt is installed "
                       "with the program; reinstalling Tidewell puts it back.")
            .arg(shown.join(QStringLiteral(", "))));
}

void TMainForm::ShowSuppliers() {
    if (!model_)
        return;
    TEnNyAdresse suppliers(model_->database(), prompter_, dialogs_, this);
    suppliers.SetSupplierRight(settings_ && settings_->HasRight(Right::EditSuppliers, false));
    dialogs_.run(suppliers);
    // Supplier names show in the spare part details.
    if (w_->sparesGrid->hasRows())
        model_->ShowSparePartDetails();
}

void TMainForm::ShowAbout() {
    TAbout about(
        vesselName_, [this](const QUrl& u) { return urlOpener(u); }, this);
    dialogs_.run(about);
}

} // namespace tidewell
