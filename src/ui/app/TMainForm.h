#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QUrl>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSettings;
class QTabWidget;
class QTreeWidget;

namespace tidewell {

class Clock;
class Database;
class RowGrid;
class DialogRunner;
class Prompter;
class TMaintenanceSystem;
class TMSysUserSettings;
class UpdateChecker;
struct MaintenanceWidgets;

/// The one main window: the component tree, the four detail tabs, the menus and buttons.
/// Every command makes its rights check and calls one operation of the model or a dialog.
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
    const QString& vesselName() const { return vesselName_; }
    TMaintenanceSystem* model() const { return model_.get(); }

    /// Each activation: the caption names a user who is not "admin" (once), and the silent
    /// update check runs while it is enabled.
    void FormActivate();
    void ExitBtnClick();
    /// Loads the panes of the selected node, when the tree-reaction flag is set.
    void ShowSelectedComponent();
    void setTreeReaction(bool on) { treeReaction_ = on; }

    /// The first menu item or popup entry of a command; null when it has none.
    QAction* command(const QString& name) const;
    /// Runs a command as its menu item or button would, when it is available.
    void runCommand(const QString& name);
    bool isCommandAvailable(const QString& name) const;
    /// Switches a command's menu items, popup entries and buttons on or off together.
    void setCommandAvailable(const QString& name, bool available);

    /// How links and files are opened (the platform's way; tests put a recorder here).
    std::function<bool(const QUrl&)> urlOpener;
    /// The program's folder, where the manual is looked for first (and next in the
    /// installation's share/tidewell beside it); the executable's folder unless a test moves it.
    QString programDir;
    UpdateChecker* updateChecker() const { return updater_; }
    /// The user's own settings file (send-data options); empty: the platform's settings.
    QString userSettingsFile;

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
    QWidget* buildButtonBar(const char* name,
                            const std::vector<std::pair<const char*, const char*>>& buttons);
    void buildMenus();
    void buildPopupMenus();
    void defineCommands();
    void defineCommand(const QString& name, std::function<void()> run, bool available);
    QAction* addItem(QMenu* menu, const QString& command, const char* objectName, const char* text,
                     const QKeySequence& shortcut = {});
    void bindButton(const char* button, const QString& command);
    void wireReactions();

    void DeleteComponentBtnClick();
    void TreeMouseDown(const QPoint& pos);
    void TabChanging(int index);
    void OpenLink(const QUrl& url);
    void ShowPdfManual();
    void ShowAbout();
    void ShowSuppliers();
    void CreateBackupMenuItemClick();
    void RestoreBackupMenuItemClick();
    void ReloadAfterRestore();
    void SendDataBtnClick();
    std::unique_ptr<QSettings> userSettings() const;

    Prompter& prompter_;
    DialogRunner& dialogs_;
    const Clock& clock_;
    std::unique_ptr<MaintenanceWidgets> w_;
    std::unique_ptr<TMaintenanceSystem> model_;
    TMSysUserSettings* settings_ = nullptr;
    QString vesselName_;
    QString imoNumber_;
    QString lastBackupFolder_;
    bool treeReaction_ = true;
    struct Command {
        std::function<void()> run;
        QList<QAction*> actions;
        QList<QPushButton*> buttons;
        bool available = false;
    };
    QHash<QString, Command> commands_;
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
