// The main window's commands: the menus, popup menus and buttons built from the command table,
// running a command (its right checked first), and the reactions of the tree and the grids.
#include "TAbout.h"
#include "TMainForm.h"
#include "UpdateChecker.h"
#include "core/common/DialogRunner.h"
#include "core/common/ProgramFiles.h"
#include "core/common/Prompter.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/MetaStore.h"
#include "core/users/TMSysUserSettings.h"
#include "ui/common/AppContext.h"
#include "ui/common/RowGrid.h"
#include "ui/components/ComponentCommands.h"
#include "ui/model/TMaintenanceSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>

namespace tidewell {

// Copies every entry of the command table into commands_, keyed by its id, and marks each one
// available. The run callable is moved, not copied, out of the table entry. The menu, popup and
// button builders look commands up with at(), which throws for an id not defined here, so this
// must run before them.
void TMainForm::defineCommands() {
    for (CommandEntry& entry : commandTable()) {
        Command& c = commands_[entry.id];
        c.name = QLatin1String(entry.name);
        c.caption = QString::fromUtf8(entry.caption);
        c.shortcut = entry.shortcut;
        c.right = entry.right;
        c.scope = entry.scope;
        c.run = std::move(entry.run);
        c.available = true;
    }
}

// Shared by the menu and popup builders. Every action runs through runCommand, so a click gets the
// same availability and right checks as any other route. Each action is also recorded in the
// command's action list, which setCommandAvailable, command() and controlCount use. A command
// placed in several menus collects one action per place.
QAction* TMainForm::addAction(QMenu* menu, CommandId command, const char* objectName,
                              const QString& text) {
    QAction* a = menu->addAction(text);
    a->setObjectName(QLatin1String(objectName));
    connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
    commands_[command].actions << a;
    return a;
}

// Main-menu items show the command's caption and carry its shortcut. Popup items do not set the
// shortcut.
QAction* TMainForm::addMenuItem(QMenu* menu, CommandId command, const char* objectName) {
    const Command& c = commands_.at(command);
    QAction* a = addAction(menu, command, objectName, c.caption);
    a->setShortcut(c.shortcut);
    return a;
}

// A null text falls back to the caption. Example: EditComponent passes none and shows its caption,
// while AddMainComponent passes "Add main component".
QAction* TMainForm::addPopupItem(QMenu* menu, CommandId command, const char* objectName,
                                 const char* text) {
    return addAction(menu, command, objectName,
                     text ? QString::fromUtf8(text) : commands_.at(command).caption);
}

// CommandId::Count marks a button tied to no command. Such a button takes its text from the spec
// only. A bound button uses the spec's text when given and the caption otherwise. Every button is
// stored by name in buttons_, but only bound ones run a command on click and follow
// setCommandAvailable.
QPushButton* TMainForm::addButton(const ButtonSpec& spec, QWidget* parent) {
    const bool bound = spec.command != CommandId::Count;
    auto* b = new QPushButton(spec.text || !bound ? QString::fromUtf8(spec.text)
                                                  : commands_.at(spec.command).caption,
                              parent);
    b->setObjectName(QLatin1String(spec.name));
    buttons_.insert(QLatin1String(spec.name), b);
    if (bound) {
        const CommandId command = spec.command;
        connect(b, &QPushButton::clicked, this, [this, command] { runCommand(command); });
        commands_[command].buttons << b;
    }
    return b;
}

// Items are added in display order. Each call also registers the action with its command, so
// commands repeated in the popups end up with several actions.
void TMainForm::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("AdvMainMenu1"));

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    addMenuItem(file, CommandId::CreateBackup, "Createbackup1");
    addMenuItem(file, CommandId::RestoreBackup, "Restorebackupfromfile1");
    addMenuItem(file, CommandId::SendData, "Senddata1");
    file->addSeparator();
    addMenuItem(file, CommandId::Exit, "Exit1");

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    addMenuItem(edit, CommandId::AddMainComponent, "Newmaincomponent1");
    addMenuItem(edit, CommandId::AddSubComponent, "Newsubcomponent1");
    addMenuItem(edit, CommandId::NewUnscheduledEvent, "Newunscheduledevent1");
    addMenuItem(edit, CommandId::RunningHourMainList, "Newelementinmainlist1");
    addMenuItem(edit, CommandId::Suppliers, "Newsuppliers1");
    edit->addSeparator();
    addMenuItem(edit, CommandId::Options, "Options1");
    addMenuItem(edit, CommandId::UserAdmin, "Useradminandrights1");

    QMenu* show = bar->addMenu(QStringLiteral("&Show"));
    addMenuItem(show, CommandId::ExpandAll, "reeExpandall3");
    addMenuItem(show, CommandId::CollapseAll, "reeCollapseall3");
    addMenuItem(show, CommandId::Reports, "Repports1");
    addMenuItem(show, CommandId::SearchExpiredJobs, "SearchExpiredjobs1");

    QMenu* about = bar->addMenu(QStringLiteral("&About"));
    addMenuItem(about, CommandId::Homepage, "Homepage1");
    addMenuItem(about, CommandId::EmailAuthor, "Emailauthor1");
    addMenuItem(about, CommandId::PdfManual, "PDFmanual1");
    addMenuItem(about, CommandId::VideoTutorial, "Viewvideotutorial1");
    addMenuItem(about, CommandId::CheckForUpdates, "Checkforupdates1");
    addMenuItem(about, CommandId::About, "Theprogram1");
}

// Several commands appear in more than one menu. For example, AddMainComponent has one main-menu
// action plus one each in the add-component and tree popups, so controlCount gives 3 before
// buttons are counted. The closing loop re-applies each command's stored availability to every
// control registered so far, so flags set earlier also reach the new popup actions.
void TMainForm::buildPopupMenus() {
    addComponentPopup_ = new QMenu(this);
    addComponentPopup_->setObjectName(QStringLiteral("AddComponentMaintenancePopupMenu"));
    addPopupItem(addComponentPopup_, CommandId::AddMainComponent, "Addmaincomponent2",
                 "Add main component");
    addPopupItem(addComponentPopup_, CommandId::AddSubComponent, "Addsubcomponent2",
                 "Add sub component");

    treePopup_ = new QMenu(this);
    treePopup_->setObjectName(QStringLiteral("MaintenancePopupMenu1"));
    addPopupItem(treePopup_, CommandId::AddMainComponent, "Addmaincomponent1",
                 "Add main component");
    addPopupItem(treePopup_, CommandId::AddSubComponent, "Addsubcomponent1", "Add sub component");
    addPopupItem(treePopup_, CommandId::EditComponent, "Editcomponent1");
    addPopupItem(treePopup_, CommandId::DeleteComponent, "Deletecomponent1");
    treePopup_->addSeparator();
    addPopupItem(treePopup_, CommandId::NewUnscheduledEvent, "Addunscheduledevent1",
                 "Add unscheduled event");
    addPopupItem(treePopup_, CommandId::DuplicateComponentTree, "Duplicatecomponenttree1");
    addPopupItem(treePopup_, CommandId::ImportClassificationComponents, "ImportSFIcomponents1");
    treePopup_->addSeparator();
    addPopupItem(treePopup_, CommandId::ExpandAll, "reeExpandall1");
    addPopupItem(treePopup_, CommandId::CollapseAll, "reeCollapseall1");

    searchPopup_ = new QMenu(this);
    searchPopup_->setObjectName(QStringLiteral("searchPopupMenu"));
    addPopupItem(searchPopup_, CommandId::TaskList, "Tasklist1");
    addPopupItem(searchPopup_, CommandId::ExpiredJobs, "Expiredjobs1");
    addPopupItem(searchPopup_, CommandId::GeneralSearch, "Generalsearch1");

    backupPopup_ = new QMenu(this);
    backupPopup_->setObjectName(QStringLiteral("BackupPopupMenu"));
    addPopupItem(backupPopup_, CommandId::CreateBackup, "CreateBackupMenuItem", "Create backup..");
    addPopupItem(backupPopup_, CommandId::RestoreBackup, "RestoreBackupMenuItem",
                 "Restore backup..");

    jobsPopup_ = new QMenu(this);
    jobsPopup_->setObjectName(QStringLiteral("JobsPopupMenu"));
    addPopupItem(jobsPopup_, CommandId::CopyJob, "Copyjob1");

    for (const auto& [id, c] : commands_)
        setCommandAvailable(id, c.available);
}

// Returns the first registered action, which is the main-menu item when buildMenus ran first.
// Returns null for an unknown id or a command with only buttons.
QAction* TMainForm::command(CommandId id) const {
    const auto it = commands_.find(id);
    return it == commands_.end() || it->second.actions.isEmpty() ? nullptr
                                                                 : it->second.actions.first();
}

QString TMainForm::commandName(CommandId id) const {
    const auto it = commands_.find(id);
    return it == commands_.end() ? QString() : it->second.name;
}

QString TMainForm::commandCaption(CommandId id) const {
    const auto it = commands_.find(id);
    return it == commands_.end() ? QString() : it->second.caption;
}

// std::nullopt covers both an unknown id and a command that needs no right.
std::optional<Right> TMainForm::commandRight(CommandId id) const {
    const auto it = commands_.find(id);
    return it == commands_.end() ? std::nullopt : it->second.right;
}

// Counts menu and popup actions plus bound buttons. An unknown id gives 0.
int TMainForm::controlCount(CommandId id) const {
    const auto it = commands_.find(id);
    return it == commands_.end()
               ? 0
               : static_cast<int>(it->second.actions.size() + it->second.buttons.size());
}

// Available means the command is defined, its flag is set and it has a callable. A defined command
// with an empty run is never available.
bool TMainForm::isCommandAvailable(CommandId id) const {
    const auto it = commands_.find(id);
    return it != commands_.end() && it->second.available && it->second.run;
}

// The order of checks matters. The right is tested only after context_ is known to exist, since
// hasRight is called on it. A command with a right is held back until the register is open, even
// if its scope is not Register.
void TMainForm::runCommand(CommandId id) {
    if (!isCommandAvailable(id))
        return;
    const Command& c = commands_.at(id);
    // Commands on the register wait for it to be open; so does every rights check, as the
    // user is known only then.
    if ((c.scope == Scope::Register || c.right) && !context_)
        return;
    if (c.right && !context_->hasRight(*c.right))
        return; // the refusal has been shown
    c.run();
}

// operator[] creates an entry for an id not yet defined. Such an entry has no run callable, so
// isCommandAvailable still reports it unavailable.
void TMainForm::setCommandAvailable(CommandId id, bool available) {
    Command& c = commands_[id];
    c.available = available;
    for (QAction* a : c.actions)
        a->setEnabled(available);
    for (QPushButton* b : c.buttons)
        b->setEnabled(available);
}

// Single activation of a grid row loads its details into the model, while a double click runs the
// matching edit command through the normal checks.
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
    // A right click on a row first selects it and loads its job details, so the popup's Copy job
    // acts on the row under the cursor. A click below the last row (rowAt gives -1) or on an empty
    // grid opens the popup without changing the selection.
    connect(w_->jobsGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const int row = w_->jobsGrid->rowAt(pos.y());
        if (row >= 0 && w_->jobsGrid->hasRows()) {
            w_->jobsGrid->selectRow(row);
            model_->ShowJobDetails();
        }
        jobsPopup_->popup(w_->jobsGrid->viewport()->mapToGlobal(pos));
    });
}

// Clicking an unselected node changes the selection, which fires itemSelectionChanged and
// ShowSelectedComponent. Clicking the node already selected fires no signal, so the panes are
// reloaded directly. The popup opens even over empty space.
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

// The view is refreshed only when DeleteComponent reports that a component was removed.
void TMainForm::DeleteComponentBtnClick() {
    if (components_->DeleteComponent())
        ShowSelectedComponent();
}

// The "User:" test keeps the user name from being appended again each time the window is
// activated. Admins never get it. The silent update check runs only with a model and the
// auto-update flag set. A database error while reading the flag skips the check. UpdateChecker
// itself skips a check while another runs, and skips silent checks after an offer.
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
        updater_->check(UpdateChecker::Mode::Silent);
}

void TMainForm::ExitBtnClick() {
    if (prompter_.question(QStringLiteral("Are you sure you want to close the application?")))
        close();
}

// A failure of urlOpener is reported with the address as displayed.
void TMainForm::OpenLink(const QUrl& url) {
    if (!urlOpener(url))
        prompter_.information(QStringLiteral("The address %1 could not be opened on this computer.")
                                  .arg(url.toDisplayString()));
}

// The data folder is the database file's folder when a model exists, and the program folder
// otherwise. The first existing candidate is opened. If none exists, the message lists the folder
// of every candidate, in native separators, so the user sees each place that was searched.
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

// The dialog gets the vessel name and opens links through the same urlOpener as the menu commands.
void TMainForm::ShowAbout() {
    TAbout about(
        vessel_.name, [this](const QUrl& u) { return urlOpener(u); }, this);
    dialogs_.run(about);
}

} // namespace tidewell
