#pragma once

#include "CommandId.h"
#include "core/db/MetaStore.h"
#include "core/users/Rights.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTreeWidget;

namespace tidewell {

class AppContext;
class Clock;
class Database;
class RowGrid;
class DialogRunner;
class KeptLayout;
class Prompter;
class TMaintenanceSystem;
class TMSysUserSettings;
class UpdateChecker;
class BackupCommands;
class ComponentCommands;
class JobCommands;
class ReportCommands;
class RunningHourCommands;
class SearchCommands;
class SignOutCommands;
class SpareCommands;
class UserCommands;
struct MaintenanceWidgets;

/// The one main window: the component tree, the four detail tabs, the menus and buttons.
/// Every command is a row of the command table: its caption, shortcut and right; the table
/// checks the right and calls one command of a subsystem or a dialog.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    TMainForm(Prompter& prompter, DialogRunner& dialogs, const Clock& clock,
              QWidget* parent = nullptr);
    ~TMainForm() override;

    static const QString kCaption;

    /// Creates the model on the register and loads the component tree.
    void InitMaintenanceSystem(Database& db);
    void ShowVesselIdentity(const QString& name, const QString& imoNumber);
    void SetUserSettings(TMSysUserSettings* settings);
    const QString& vesselName() const { return vessel_.name; }
    TMaintenanceSystem* model() const { return model_.get(); }
    /// The component commands; there once the register is open.
    ComponentCommands& components() { return *components_; }
    /// The services the commands and their dialogs share; there once the register is open.
    AppContext& context() { return *context_; }

    /// Each activation: the caption names a user who is not "admin" (once), and the silent
    /// update check runs while it is enabled.
    void FormActivate();
    void ExitBtnClick();
    /// Loads the panes of the selected node, when the tree-reaction flag is set.
    void ShowSelectedComponent();
    void setTreeReaction(bool on) { treeReaction_ = on; }

    /// The first menu item or popup entry of a command; null when it has none.
    QAction* command(CommandId id) const;
    /// The command's name in the table; empty for an id the table lacks.
    QString commandName(CommandId id) const;
    /// The command's caption: the text of its menu item, or of its button when it has none.
    QString commandCaption(CommandId id) const;
    /// The right the command needs; none when every user may run it.
    std::optional<Right> commandRight(CommandId id) const;
    /// How many menu items, popup entries and buttons run the command.
    int controlCount(CommandId id) const;
    /// Runs a command as its menu item or button would, when it is available: a command on the
    /// register waits for it to be open, and a user without the command's right is told so and
    /// nothing runs.
    void runCommand(CommandId id);
    bool isCommandAvailable(CommandId id) const;
    /// Switches a command's menu items, popup entries and buttons on or off together.
    void setCommandAvailable(CommandId id, bool available);

    /// How links and files are opened (the platform's way; tests put a recorder here).
    std::function<bool(const QUrl&)> urlOpener;
    /// The program's folder, where the manual is looked for first (and next in the
    /// installation's share/tidewell beside it); the executable's folder unless a test moves it.
    QString programDir;
    UpdateChecker* updateChecker() const { return updater_; }

protected:
    bool event(QEvent* event) override;

private:
    QWidget* buildCommandBar();
    QWidget* buildTreeColumn();
    QWidget* buildDetailColumn();
    QWidget* buildBottomPanel();
    QWidget* buildSpecificationsTab();
    QWidget* buildGridTab(RowGrid* grid, const char* panelName, const char* title,
                          const char* labelName, const char* memoName, QWidget** panel,
                          QLabel** label, QPlainTextEdit** memo);
    /// A button of the window: the command it runs (`CommandId::Count`: none) and its text
    /// when that is not the command's caption.
    struct ButtonSpec {
        const char* name;
        CommandId command;
        const char* text = nullptr;
    };
    QPushButton* addButton(const ButtonSpec& spec, QWidget* parent);
    QWidget* buildButtonBar(const char* name, const std::vector<ButtonSpec>& buttons);
    void buildMenus();
    void buildPopupMenus();
    /// Whether a command works on the register, and so waits for it to be open.
    enum class Scope { Program, Register };
    /// One row of the command table.
    struct CommandEntry {
        CommandId id;
        const char* name;
        /// The text of its menu item, or of its button when it has none.
        const char* caption;
        /// The keystroke of its menu bar item.
        QKeySequence shortcut;
        /// The right a user needs to run it; none: every user may.
        std::optional<Right> right;
        Scope scope;
        std::function<void()> run;
    };
    std::vector<CommandEntry> commandTable();
    void defineCommands();
    /// A menu bar item: the command's caption and shortcut.
    QAction* addMenuItem(QMenu* menu, CommandId command, const char* objectName);
    /// A popup menu entry: its own wording when given, else the caption; never a shortcut (the
    /// menu bar's item has it).
    QAction* addPopupItem(QMenu* menu, CommandId command, const char* objectName,
                          const char* text = nullptr);
    QAction* addAction(QMenu* menu, CommandId command, const char* objectName, const QString& text);
    void wireReactions();

    void DeleteComponentBtnClick();
    void TreeMouseDown(const QPoint& pos);
    void TabChanging(int index);
    void OpenLink(const QUrl& url);
    void ShowPdfManual();
    void ShowAbout();
    void RestoreBackupMenuItemClick();
    void ReloadAfterRestore();
    /// Widens the tree's side of the window to show every caption, before the user has moved
    /// the divider.
    void showTreeCaptionsInFull();

    Prompter& prompter_;
    DialogRunner& dialogs_;
    const Clock& clock_;
    std::unique_ptr<MaintenanceWidgets> w_;
    KeptLayout* layout_;
    QSplitter* mainSplitter_ = nullptr;
    /// The tree's side of the window as designed, before its captions are measured.
    static constexpr int kTreeWidth = 300;
    bool treeWidthKept_ = false;
    std::unique_ptr<AppContext> context_;
    std::unique_ptr<TMaintenanceSystem> model_;
    std::unique_ptr<ComponentCommands> components_;
    std::unique_ptr<JobCommands> jobs_;
    std::unique_ptr<SignOutCommands> signOut_;
    std::unique_ptr<RunningHourCommands> runningHours_;
    std::unique_ptr<SpareCommands> spares_;
    std::unique_ptr<SearchCommands> search_;
    std::unique_ptr<ReportCommands> reports_;
    std::unique_ptr<UserCommands> users_;
    std::unique_ptr<BackupCommands> backup_;
    TMSysUserSettings* settings_ = nullptr;
    VesselIdentity vessel_;
    bool treeReaction_ = true;
    struct Command {
        QString name;
        QString caption;
        QKeySequence shortcut;
        std::optional<Right> right;
        Scope scope = Scope::Program;
        std::function<void()> run;
        QList<QAction*> actions;
        QList<QPushButton*> buttons;
        bool available = false;
    };
    std::map<CommandId, Command> commands_;
    QHash<QString, QPushButton*> buttons_;
    QLabel* VslNameShape_ = nullptr;
    QLabel* ImoNoLbl_ = nullptr;
    QMenu* treePopup_ = nullptr;
    QMenu* addComponentPopup_ = nullptr;
    QMenu* searchPopup_ = nullptr;
    QMenu* backupPopup_ = nullptr;
    QMenu* jobsPopup_ = nullptr;
    std::vector<QWidget*> buttonBars_;
    UpdateChecker* updater_ = nullptr;
};

} // namespace tidewell
