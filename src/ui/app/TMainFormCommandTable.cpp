// The command table: every command of the main window with its name, caption, shortcut, the
// right it needs and what it runs. Menus and buttons are built from it; runCommand checks the
// right before the handler runs.
#include "TMainForm.h"
#include "UpdateChecker.h"
#include "core/common/AppSettings.h"
#include "ui/backup/BackupCommands.h"
#include "ui/components/ComponentCommands.h"
#include "ui/jobs/JobCommands.h"
#include "ui/model/TMaintenanceSystem.h"
#include "ui/reports/ReportCommands.h"
#include "ui/runninghours/RunningHourCommands.h"
#include "ui/search/SearchCommands.h"
#include "ui/signout/SignOutCommands.h"
#include "ui/spares/SpareCommands.h"
#include "ui/users/UserCommands.h"

#include <QCursor>
#include <QMenu>
#include <QPushButton>

namespace tidewell {

// Builds the table anew on each call, with each row filled in CommandEntry's field order: id,
// name, caption, shortcut, right, scope, run. An empty brace in the shortcut position gives an
// empty QKeySequence, so that command gets no keystroke. The rows only describe commands. Checking
// the right and waiting for the register happen when a command is run, not here.
std::vector<TMainForm::CommandEntry> TMainForm::commandTable() {
    // A selection change while the dialog is open must not reload the panes under it.
    auto keepPanes = [this](std::function<void()> run) {
        // The handler is moved into the returned lambda, so that lambda owns its own copy and
        // outlives keepPanes' parameter. It also captures this, so the form must outlive any
        // action or button that holds the command.
        return [this, run = std::move(run)] {
            // While the flag is false, ShowSelectedComponent leaves the detail panes alone, so a
            // selection change made inside the dialog does not reload them under it.
            treeReaction_ = false;
            run();
            // This sets the flag back to true, not to the value it had before. It is the same
            // on/off bracket that RestoreBackupMenuItemClick puts around the restore.
            treeReaction_ = true;
        };
    };
    // The menu parameter is a reference to the member pointer, not a copy of it. The table can
    // therefore be built while addComponentPopup_ or backupPopup_ is still null, as long as the
    // menu exists by the time the command runs.
    auto popup = [this](QMenu* const& menu, const char* button, QPoint offset) {
        // Capturing &menu keeps the reference to the form's member. The pointer is read at click
        // time, never when the table is made.
        return [this, &menu, button, offset] {
            // The button is looked up by object name in buttons_, so it must be registered under
            // exactly that name before the command runs. The offset is taken from the button's
            // top-left corner and mapped to screen coordinates. For example, QPoint(-10, -50)
            // opens the add menu 10 pixels left of the button's corner and 50 pixels above it.
            menu->popup(buttons_.value(QLatin1String(button))->mapToGlobal(offset));
        };
    };
    using C = CommandId;
    using R = Right;
    using K = QKeySequence;
    // P and Reg are short names that keep the rows narrow. A Reg command waits for the register to
    // be open, while a P command runs at any time, for example Exit or the help links.
    const Scope P = Scope::Program;
    const Scope Reg = Scope::Register;
    // An empty optional means no right is needed, so every user may run the command. Rows that
    // give a Right convert it to an engaged optional, and runCommand tells a user who lacks that
    // right and runs nothing.
    const std::optional<Right> anyone;
    // Captions and names are plain C strings held by the table. Some captions repeat, such as
    // "More info" for both history and spare part info, and the id and name tell them apart.
    // FindMenu opens at the mouse cursor, unlike the two popups anchored to their buttons.
    return {
        {C::CreateBackup, "CreateBackup", "Create backup...", K(Qt::CTRL | Qt::Key_B),
         R::CreateBackup, Reg, [this] { backup_->CreateBackup(); }},
        {C::RestoreBackup, "RestoreBackup", "Restore backup from file...", K(Qt::CTRL | Qt::Key_R),
         R::RestoreBackup, Reg, [this] { RestoreBackupMenuItemClick(); }},
        {C::SendData, "SendData", "Send data", K(Qt::CTRL | Qt::Key_W), R::SendData, Reg,
         [this] { backup_->SendData(); }},
        {C::Exit, "Exit", "Exit", K(Qt::CTRL | Qt::Key_X), anyone, P, [this] { ExitBtnClick(); }},
        {C::AddMainComponent, "AddMainComponent", "New main component", K(Qt::CTRL | Qt::Key_M),
         R::EditComponents, Reg, [this] { components_->AddMainComponent(); }},
        {C::AddSubComponent, "AddSubComponent", "New sub component", K(Qt::CTRL | Qt::Key_J),
         R::EditComponents, Reg, [this] { components_->AddSubComponent(); }},
        {C::EditComponent,
         "EditComponent",
         "Edit component",
         {},
         R::EditComponents,
         Reg,
         [this] { components_->EditComponent(); }},
        {C::DeleteComponent,
         "DeleteComponent",
         "Delete component",
         {},
         R::EditComponents,
         Reg,
         [this] { DeleteComponentBtnClick(); }},
        {C::EditSpecification,
         "EditSpecification",
         "Edit specifications",
         {},
         R::EditSpecification,
         Reg,
         [this] { components_->EditSpecification(); }},
        {C::DuplicateComponentTree,
         "DuplicateComponentTree",
         "Duplicate component tree",
         {},
         R::EditComponents,
         Reg,
         [this] { components_->DuplicateComponentTree(); }},
        {C::ImportClassificationComponents,
         "ImportClassificationComponents",
         "Import SFI components",
         {},
         R::EditComponents,
         Reg,
         [this] { components_->ImportClassificationComponents(); }},
        {C::ExpandAll, "ExpandAll", "Tree -> Expand all", K(Qt::CTRL | Qt::Key_U), anyone, Reg,
         [this] { model_->ExpandAll(); }},
        {C::CollapseAll, "CollapseAll", "Tree -> Collapse all", K(Qt::CTRL | Qt::Key_D), anyone,
         Reg, [this] { model_->CollapseAll(); }},
        {C::NewUnscheduledEvent,
         "NewUnscheduledEvent",
         "New unscheduled event",
         {},
         R::AddUnscheduledEvent,
         Reg,
         [this] { signOut_->NewUnscheduledEvent(); }},
        {C::SignOutJob,
         "SignOutJob",
         "Sign out job",
         {},
         R::SignOutJob,
         Reg,
         [this] { signOut_->SignOutJob(); }},
        {C::HistoryItem,
         "HistoryItem",
         "More info",
         {},
         anyone,
         Reg,
         [this] { signOut_->ShowHistoryItem(); }},
        {C::RunningHourMainList, "RunningHourMainList", "New element in mainlist for running hours",
         K(Qt::CTRL | Qt::Key_H), anyone, Reg, [this] { runningHours_->ShowMainList(); }},
        {C::Suppliers, "Suppliers", "New suppliers", K(Qt::CTRL | Qt::Key_A), anyone, Reg,
         [this] { spares_->ShowSuppliers(); }},
        {C::Options, "Options", "Options..", {}, anyone, Reg, [this] { spares_->ShowOptions(); }},
        {C::UserAdmin,
         "UserAdmin",
         "User admin and rights..",
         {},
         R::ChangeUserRights,
         Reg,
         [this] { users_->ShowUserAdmin(); }},
        // Ctrl+R belongs to the restore, which comes first in the menus; the reports show the
        // keystroke's name but do not take it.
        {C::Reports,
         "Reports",
         "Repports\tCtrl+R",
         {},
         anyone,
         Reg,
         [this] { reports_->ShowReports(); }},
        {C::SearchExpiredJobs, "SearchExpiredJobs", "Search - Expired jobs",
         K(Qt::CTRL | Qt::Key_E), anyone, P, [] {}}, // bound to nothing by design
        {C::TaskList,
         "TaskList",
         "Task list..",
         {},
         anyone,
         Reg,
         [this] { search_->ShowTaskList(); }},
        {C::ExpiredJobs,
         "ExpiredJobs",
         "Expired jobs..",
         {},
         anyone,
         Reg,
         [this] { search_->ShowExpiredJobSearch(); }},
        {C::GeneralSearch,
         "GeneralSearch",
         "General search..",
         {},
         anyone,
         Reg,
         [this] { search_->ShowGeneralSearch(); }},
        {C::AddJob, "AddJob", "Add job", {}, R::EditJobs, Reg, keepPanes([this] {
             // A new job and a copy of the selected one go through the same AddJob entry and
             // differ only in the mode. Both are wrapped by keepPanes, so the panes keep showing
             // the component the job is being added to.
             jobs_->AddJob(JobCommands::AddMode::New);
         })},
        {C::CopyJob, "CopyJob", "Copy job..", {}, R::EditJobs, Reg, keepPanes([this] {
             // CopyOfSelected works from the job currently selected in the panes. This is why the
             // panes must not reload while the dialog is open.
             jobs_->AddJob(JobCommands::AddMode::CopyOfSelected);
         })},
        {C::EditJob, "EditJob", "Edit job", {}, R::EditJobs, Reg, [this] { jobs_->EditJob(); }},
        {C::DeleteJob,
         "DeleteJob",
         "Delete job",
         {},
         R::EditJobs,
         Reg,
         [this] { jobs_->DeleteJob(); }},
        {C::PostponeJob,
         "PostponeJob",
         "Postpone job",
         {},
         R::PostponeJob,
         Reg,
         [this] { jobs_->PostponeJob(); }},
        {C::JobAnalysis,
         "JobAnalysis",
         "Job analyze",
         {},
         anyone,
         Reg,
         [this] { jobs_->ShowJobAnalysis(); }},
        {C::AddSparePart,
         "AddSparePart",
         "Add spare part",
         {},
         R::EditSpareParts,
         Reg,
         keepPanes([this] { spares_->AddSparePart(); })},
        {C::EditSparePart,
         "EditSparePart",
         "Edit spare part",
         {},
         R::EditSpareParts,
         Reg,
         [this] { spares_->EditSparePart(); }},
        {C::DeleteSparePart,
         "DeleteSparePart",
         "Delete spare part",
         {},
         R::EditSpareParts,
         Reg,
         [this] { spares_->DeleteSparePart(); }},
        {C::SparePartInfo,
         "SparePartInfo",
         "More info",
         {},
         anyone,
         Reg,
         [this] { spares_->ShowSparePartInfo(); }},
        {C::Homepage,
         "Homepage",
         "Homepage",
         {},
         anyone,
         P,
         [this] { OpenLink(QUrl(AppSettings::current().homepageUrl)); }},
        {C::EmailAuthor,
         "EmailAuthor",
         "Email author",
         {},
         anyone,
         P,
         [this] {
             // The address is read from AppSettings::current() each time the command runs, not
             // when the table is built, so a changed setting takes effect on the next click. The
             // mailto: scheme turns the configured address into a link that urlOpener hands to the
             // platform's mail program, and the same late read applies to Homepage and
             // VideoTutorial.
             OpenLink(QUrl(QStringLiteral("mailto:") + AppSettings::current().supportEmail));
         }},
        {C::PdfManual, "PdfManual", "PDF manual", {}, anyone, P, [this] { ShowPdfManual(); }},
        {C::VideoTutorial,
         "VideoTutorial",
         "View video tutorial",
         {},
         anyone,
         P,
         [this] { OpenLink(QUrl(AppSettings::current().videoTutorialUrl)); }},
        {C::CheckForUpdates,
         "CheckForUpdates",
         "Check for updates..",
         {},
         anyone,
         P,
         [this] { updater_->check(UpdateChecker::Mode::Asked); }},
        {C::About, "About", "The program", {}, anyone, P, [this] { ShowAbout(); }},
        {C::AddComponentMenu,
         "AddComponentMenu",
         "Add",
         {},
         anyone,
         P,
         popup(addComponentPopup_, "AddComponentBtn", QPoint(-10, -50))},
        {C::BackupMenu,
         "BackupMenu",
         "Backup",
         {},
         anyone,
         P,
         popup(backupPopup_, "BackupBtn", QPoint(-5, -5))},
        {C::FindMenu,
         "FindMenu",
         "Find",
         {},
         anyone,
         P,
         [this] { searchPopup_->popup(QCursor::pos()); }},
    };
}

} // namespace tidewell
