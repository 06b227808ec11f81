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
#include "ui/backup/BackupCommands.h"
#include "ui/common/AppContext.h"
#include "ui/common/RowGrid.h"
#include "ui/jobs/JobCommands.h"
#include "ui/model/TMaintenanceSystem.h"
#include "ui/reports/ReportCommands.h"
#include "ui/runninghours/RunningHourCommands.h"
#include "ui/search/SearchCommands.h"
#include "ui/signout/SignOutCommands.h"
#include "ui/spares/SpareCommands.h"
#include "ui/users/UserCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>

namespace tidewell {

std::vector<TMainForm::CommandEntry> TMainForm::commandTable() {
    // Commands on the register wait for it to be open.
    auto onRegister = [this](std::function<void()> run) {
        return [this, run = std::move(run)] {
            if (context_)
                run();
        };
    };
    // A selection change while the dialog is open must not reload the panes under it.
    auto keepPanes = [this, onRegister](std::function<void()> run) {
        return onRegister([this, run = std::move(run)] {
            treeReaction_ = false;
            run();
            treeReaction_ = true;
        });
    };
    auto popup = [this](QMenu* const& menu, const char* button, QPoint offset) {
        return [this, &menu, button, offset] {
            menu->popup(buttons_.value(QLatin1String(button))->mapToGlobal(offset));
        };
    };
    using C = CommandId;
    return {
        {C::CreateBackup, "CreateBackup", onRegister([this] { backup_->CreateBackup(); })},
        {C::RestoreBackup, "RestoreBackup", onRegister([this] { RestoreBackupMenuItemClick(); })},
        {C::SendData, "SendData", onRegister([this] { backup_->SendData(); })},
        {C::Exit, "Exit", [this] { ExitBtnClick(); }},
        {C::AddMainComponent, "AddMainComponent",
         onRegister([this] { model_->AddMainComponent(); })},
        {C::AddSubComponent, "AddSubComponent", onRegister([this] { model_->AddSubComponent(); })},
        {C::EditComponent, "EditComponent", onRegister([this] { model_->EditComponent(); })},
        {C::DeleteComponent, "DeleteComponent", onRegister([this] { DeleteComponentBtnClick(); })},
        {C::EditSpecification, "EditSpecification",
         onRegister([this] { model_->EditSpecification(); })},
        {C::DuplicateComponentTree, "DuplicateComponentTree",
         onRegister([this] { model_->DuplicateComponentTree(); })},
        {C::ImportClassificationComponents, "ImportClassificationComponents",
         onRegister([this] { model_->ImportClassificationComponents(); })},
        {C::ExpandAll, "ExpandAll", onRegister([this] { model_->ExpandAll(); })},
        {C::CollapseAll, "CollapseAll", onRegister([this] { model_->CollapseAll(); })},
        {C::NewUnscheduledEvent, "NewUnscheduledEvent",
         onRegister([this] { signOut_->NewUnscheduledEvent(); })},
        {C::SignOutJob, "SignOutJob", onRegister([this] { signOut_->SignOutJob(); })},
        {C::HistoryItem, "HistoryItem", onRegister([this] { signOut_->ShowHistoryItem(); })},
        {C::RunningHourMainList, "RunningHourMainList",
         onRegister([this] { runningHours_->ShowMainList(); })},
        {C::Suppliers, "Suppliers", onRegister([this] { spares_->ShowSuppliers(); })},
        {C::Options, "Options", onRegister([this] { spares_->ShowOptions(); })},
        {C::UserAdmin, "UserAdmin", onRegister([this] { users_->ShowUserAdmin(); })},
        {C::Reports, "Reports", onRegister([this] { reports_->ShowReports(); })},
        {C::SearchExpiredJobs, "SearchExpiredJobs", [] {}}, // bound to nothing by design
        {C::TaskList, "TaskList", onRegister([this] { search_->ShowTaskList(); })},
        {C::ExpiredJobs, "ExpiredJobs", onRegister([this] { search_->ShowExpiredJobSearch(); })},
        {C::GeneralSearch, "GeneralSearch", onRegister([this] { search_->ShowGeneralSearch(); })},
        {C::AddJob, "AddJob", keepPanes([this] { jobs_->AddJob(JobCommands::AddMode::New); })},
        {C::CopyJob, "CopyJob",
         keepPanes([this] { jobs_->AddJob(JobCommands::AddMode::CopyOfSelected); })},
        {C::EditJob, "EditJob", onRegister([this] { jobs_->EditJob(); })},
        {C::DeleteJob, "DeleteJob", onRegister([this] { jobs_->DeleteJob(); })},
        {C::PostponeJob, "PostponeJob", onRegister([this] { jobs_->PostponeJob(); })},
        {C::JobAnalysis, "JobAnalysis", onRegister([this] { jobs_->ShowJobAnalysis(); })},
        {C::AddSparePart, "AddSparePart", keepPanes([this] { spares_->AddSparePart(); })},
        {C::EditSparePart, "EditSparePart", onRegister([this] { spares_->EditSparePart(); })},
        {C::DeleteSparePart, "DeleteSparePart", onRegister([this] { spares_->DeleteSparePart(); })},
        {C::SparePartInfo, "SparePartInfo", onRegister([this] { spares_->ShowSparePartInfo(); })},
        {C::Homepage, "Homepage", [this] { OpenLink(QUrl(AppSettings::current().homepageUrl)); }},
        {C::EmailAuthor, "EmailAuthor",
         [this] {
             OpenLink(QUrl(QStringLiteral("mailto:") + AppSettings::current().supportEmail));
         }},
        {C::PdfManual, "PdfManual", [this] { ShowPdfManual(); }},
        {C::VideoTutorial, "VideoTutorial",
         [this] { OpenLink(QUrl(AppSettings::current().videoTutorialUrl)); }},
        {C::CheckForUpdates, "CheckForUpdates", [this] { updater_->check(false); }},
        {C::About, "About", [this] { ShowAbout(); }},
        {C::AddComponentMenu, "AddComponentMenu",
         popup(addComponentPopup_, "AddComponentBtn", QPoint(-10, -50))},
        {C::BackupMenu, "BackupMenu", popup(backupPopup_, "BackupBtn", QPoint(-5, -5))},
        {C::FindMenu, "FindMenu", [this] { searchPopup_->popup(QCursor::pos()); }},
    };
}

void TMainForm::defineCommands() {
    for (CommandEntry& entry : commandTable()) {
        Command& c = commands_[entry.id];
        c.name = QLatin1String(entry.name);
        c.run = std::move(entry.run);
        c.available = true;
    }
}

QAction* TMainForm::addItem(QMenu* menu, CommandId command, const char* objectName,
                            const char* text, const QKeySequence& shortcut) {
    QAction* a = menu->addAction(QString::fromUtf8(text));
    a->setObjectName(QLatin1String(objectName));
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
    commands_[command].actions << a;
    return a;
}

void TMainForm::bindButton(const char* button, CommandId command) {
    QPushButton* b = buttons_.value(QLatin1String(button));
    connect(b, &QPushButton::clicked, this, [this, command] { runCommand(command); });
    commands_[command].buttons << b;
}

void TMainForm::buildMenus() {
    defineCommands();
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("AdvMainMenu1"));

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    addItem(file, CommandId::CreateBackup, "Createbackup1", "Create backup...",
            QKeySequence(Qt::CTRL | Qt::Key_B));
    addItem(file, CommandId::RestoreBackup, "Restorebackupfromfile1", "Restore backup from file...",
            QKeySequence(Qt::CTRL | Qt::Key_R));
    addItem(file, CommandId::SendData, "Senddata1", "Send data",
            QKeySequence(Qt::CTRL | Qt::Key_W));
    file->addSeparator();
    addItem(file, CommandId::Exit, "Exit1", "Exit", QKeySequence(Qt::CTRL | Qt::Key_X));

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    addItem(edit, CommandId::AddMainComponent, "Newmaincomponent1", "New main component",
            QKeySequence(Qt::CTRL | Qt::Key_M));
    addItem(edit, CommandId::AddSubComponent, "Newsubcomponent1", "New sub component",
            QKeySequence(Qt::CTRL | Qt::Key_J));
    addItem(edit, CommandId::NewUnscheduledEvent, "Newunscheduledevent1", "New unscheduled event");
    addItem(edit, CommandId::RunningHourMainList, "Newelementinmainlist1",
            "New element in mainlist for running hours", QKeySequence(Qt::CTRL | Qt::Key_H));
    addItem(edit, CommandId::Suppliers, "Newsuppliers1", "New suppliers",
            QKeySequence(Qt::CTRL | Qt::Key_A));
    edit->addSeparator();
    addItem(edit, CommandId::Options, "Options1", "Options..");
    addItem(edit, CommandId::UserAdmin, "Useradminandrights1", "User admin and rights..");

    QMenu* show = bar->addMenu(QStringLiteral("&Show"));
    addItem(show, CommandId::ExpandAll, "reeExpandall3", "Tree -> Expand all",
            QKeySequence(Qt::CTRL | Qt::Key_U));
    addItem(show, CommandId::CollapseAll, "reeCollapseall3", "Tree -> Collapse all",
            QKeySequence(Qt::CTRL | Qt::Key_D));
    // Ctrl+R belongs to the restore, which comes first in the menus; the reports show the
    // keystroke's name but do not take it.
    QAction* reports = addItem(show, CommandId::Reports, "Repports1", "Repports\tCtrl+R");
    reports->setShortcut({});
    addItem(show, CommandId::SearchExpiredJobs, "SearchExpiredjobs1", "Search - Expired jobs",
            QKeySequence(Qt::CTRL | Qt::Key_E));

    QMenu* about = bar->addMenu(QStringLiteral("&About"));
    addItem(about, CommandId::Homepage, "Homepage1", "Homepage");
    addItem(about, CommandId::EmailAuthor, "Emailauthor1", "Email author");
    addItem(about, CommandId::PdfManual, "PDFmanual1", "PDF manual");
    addItem(about, CommandId::VideoTutorial, "Viewvideotutorial1", "View video tutorial");
    addItem(about, CommandId::CheckForUpdates, "Checkforupdates1", "Check for updates..");
    addItem(about, CommandId::About, "Theprogram1", "The program");
}

void TMainForm::buildPopupMenus() {
    addComponentPopup_ = new QMenu(this);
    addComponentPopup_->setObjectName(QStringLiteral("AddComponentMaintenancePopupMenu"));
    addItem(addComponentPopup_, CommandId::AddMainComponent, "Addmaincomponent2",
            "Add main component");
    addItem(addComponentPopup_, CommandId::AddSubComponent, "Addsubcomponent2",
            "Add sub component");

    treePopup_ = new QMenu(this);
    treePopup_->setObjectName(QStringLiteral("MaintenancePopupMenu1"));
    addItem(treePopup_, CommandId::AddMainComponent, "Addmaincomponent1", "Add main component");
    addItem(treePopup_, CommandId::AddSubComponent, "Addsubcomponent1", "Add sub component");
    addItem(treePopup_, CommandId::EditComponent, "Editcomponent1", "Edit component");
    addItem(treePopup_, CommandId::DeleteComponent, "Deletecomponent1", "Delete component");
    treePopup_->addSeparator();
    addItem(treePopup_, CommandId::NewUnscheduledEvent, "Addunscheduledevent1",
            "Add unscheduled event");
    addItem(treePopup_, CommandId::DuplicateComponentTree, "Duplicatecomponenttree1",
            "Duplicate component tree");
    addItem(treePopup_, CommandId::ImportClassificationComponents, "ImportSFIcomponents1",
            "Import SFI components");
    treePopup_->addSeparator();
    addItem(treePopup_, CommandId::ExpandAll, "reeExpandall1", "Tree -> Expand all");
    addItem(treePopup_, CommandId::CollapseAll, "reeCollapseall1", "Tree -> Collapse all");

    searchPopup_ = new QMenu(this);
    searchPopup_->setObjectName(QStringLiteral("searchPopupMenu"));
    addItem(searchPopup_, CommandId::TaskList, "Tasklist1", "Task list..");
    addItem(searchPopup_, CommandId::ExpiredJobs, "Expiredjobs1", "Expired jobs..");
    addItem(searchPopup_, CommandId::GeneralSearch, "Generalsearch1", "General search..");

    backupPopup_ = new QMenu(this);
    backupPopup_->setObjectName(QStringLiteral("BackupPopupMenu"));
    addItem(backupPopup_, CommandId::CreateBackup, "CreateBackupMenuItem", "Create backup..");
    addItem(backupPopup_, CommandId::RestoreBackup, "RestoreBackupMenuItem", "Restore backup..");

    jobsPopup_ = new QMenu(this);
    jobsPopup_->setObjectName(QStringLiteral("JobsPopupMenu"));
    addItem(jobsPopup_, CommandId::CopyJob, "Copyjob1", "Copy job..");

    bindButton("AddComponentBtn", CommandId::AddComponentMenu);
    bindButton("EditComponentBtn", CommandId::EditComponent);
    bindButton("DeleteComponentBtn", CommandId::DeleteComponent);
    bindButton("EditSpecificationsBtn", CommandId::EditSpecification);
    bindButton("MSysEdtJobBrn", CommandId::EditJob);
    bindButton("MSysAddJobBtn", CommandId::AddJob);
    bindButton("MSysDeleteJobBtn", CommandId::DeleteJob);
    bindButton("MSysSignOutJobBtn", CommandId::SignOutJob);
    bindButton("MSysPostphoneJob", CommandId::PostponeJob);
    bindButton("MSysJobHistory", CommandId::JobAnalysis);
    bindButton("MSysAddSparePartBtn", CommandId::AddSparePart);
    bindButton("MSysEditSparePartBtn", CommandId::EditSparePart);
    bindButton("MSysDeleteSparePartBtn", CommandId::DeleteSparePart);
    bindButton("MSysMoreInfoBtn", CommandId::SparePartInfo);
    bindButton("MSysMoreInfoHistoryBtn", CommandId::HistoryItem);
    bindButton("ReportsBtn", CommandId::Reports);
    bindButton("RunningHrsBtn", CommandId::RunningHourMainList);
    bindButton("ExpiredJobsBtn", CommandId::FindMenu);
    bindButton("BackupBtn", CommandId::BackupMenu);
    bindButton("SendDataBtn", CommandId::SendData);
    bindButton("ExitBtn", CommandId::Exit);

    for (const auto& [id, c] : commands_)
        setCommandAvailable(id, c.available);
}

QAction* TMainForm::command(CommandId id) const {
    const auto it = commands_.find(id);
    return it == commands_.end() || it->second.actions.isEmpty() ? nullptr
                                                                 : it->second.actions.first();
}

QString TMainForm::commandName(CommandId id) const {
    const auto it = commands_.find(id);
    return it == commands_.end() ? QString() : it->second.name;
}

int TMainForm::controlCount(CommandId id) const {
    const auto it = commands_.find(id);
    return it == commands_.end()
               ? 0
               : static_cast<int>(it->second.actions.size() + it->second.buttons.size());
}

bool TMainForm::isCommandAvailable(CommandId id) const {
    const auto it = commands_.find(id);
    return it != commands_.end() && it->second.available && it->second.run;
}

void TMainForm::runCommand(CommandId id) {
    if (isCommandAvailable(id))
        commands_.at(id).run();
}

void TMainForm::setCommandAvailable(CommandId id, bool available) {
    Command& c = commands_[id];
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
            [this] { runCommand(CommandId::EditJob); });
    connect(w_->sparesGrid, &RowGrid::doubleClicked, this,
            [this] { runCommand(CommandId::EditSparePart); });
    connect(w_->historyGrid, &RowGrid::doubleClicked, this,
            [this] { runCommand(CommandId::HistoryItem); });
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

void TMainForm::ShowAbout() {
    TAbout about(
        vessel_.name, [this](const QUrl& u) { return urlOpener(u); }, this);
    dialogs_.run(about);
}

} // namespace tidewell
