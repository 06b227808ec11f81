#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace tidewell {

class Clock;
class Database;
class DialogRunner;
class RowGrid;
struct JobActions;
class Prompter;
class TLogHelper;
class TMSysUserSettings;
class TRunningHourFinder;

/// The widgets of the main window the model fills.
struct MaintenanceWidgets {
    QTreeWidget* tree = nullptr;
    QTabWidget* pager = nullptr;
    RowGrid* jobsGrid = nullptr;
    RowGrid* sparesGrid = nullptr;
    RowGrid* historyGrid = nullptr;
    QLabel* serialLabel = nullptr;
    QLabel* makeLabel = nullptr;
    QLabel* criticalLabel = nullptr;
    QLabel* miscLabel = nullptr;
    QWidget* jobDetailsPanel = nullptr;
    QLabel* jobNameLabel = nullptr;
    QPlainTextEdit* jobDescriptionMemo = nullptr;
    QWidget* spareDetailsPanel = nullptr;
    QLabel* spareSupplierLabel = nullptr;
    QPlainTextEdit* spareMiscMemo = nullptr;
    QWidget* historyDetailsPanel = nullptr;
    QLabel* historyJobNameLabel = nullptr;
    QPlainTextEdit* historyWhatWasDoneMemo = nullptr;
};

/// The controller between the main window and the register: the component tree, the four
/// detail panes and the commands on them. Every change of data goes through a core store.
class TMaintenanceSystem : public QObject {
    Q_OBJECT
public:
    TMaintenanceSystem(Database& db, Prompter& prompter, const Clock& clock,
                       const MaintenanceWidgets& widgets, QObject* parent = nullptr);
    ~TMaintenanceSystem() override;

    void SetUserSettings(TMSysUserSettings* settings) { settings_ = settings; }
    /// Where the model's dialogs run and whose children they are.
    void SetDialogContext(DialogRunner* dialogs, QWidget* owner) {
        dialogs_ = dialogs;
        owner_ = owner;
    }
    void SetVesselName(const QString& name) { vesselName_ = name; }
    const QString& vesselName() const { return vesselName_; }
    Database& database() { return db_; }
    TLogHelper& logHelper() { return *log_; }

    // Component tree
    void LoadComponentTree();
    QString GetSelectedComponentNumber() const;
    QString GetSelectedMainNumber() const;
    /// Selects the first node, in tree order, whose number equals the text; false when none.
    bool SelectComponentNode(const QString& number);
    void ExpandAll();
    void CollapseAll();
    bool DeleteSelectedComponent();
    void DeleteMainComponent(const QString& mainNumber);
    void DeleteSubComponent(const QString& number);

    // Adding, renaming and specifying components
    void AddMainComponent();
    void AddSubComponent();
    void EditComponent();
    void EditSpecification();
    /// Inserts the node of a new (or revived) main component in numeric order among the main
    /// nodes, stores it and selects it; false when the register refused it.
    bool InsertMainComponentNode(const QString& number, const QString& name, bool revive);
    bool InsertSubComponentNode(const QString& mainNumber, const QString& number, bool revive,
                                QTreeWidgetItem* parent, const QString& parentNumber,
                                const QString& name);

    // Duplicating a component tree, importing from the classification file, users
    /// Copies the tree of the selected node's main component to a new main number; false when
    /// the dialog was not shown.
    bool DuplicateComponentTree();
    void ImportClassificationComponents();
    /// Rebuilds the whole tree from the register (after an import).
    void ReloadComponentTree();
    /// Where the classification file is looked for, in order (beside the program, the shared
    /// data folder, the register's folder unless set otherwise).
    void SetClassificationPlaces(const QStringList& places) { classificationPlaces_ = places; }
    QStringList classificationPlaces() const;
    /// The user administration (right 11); the current user is reloaded afterwards.
    void ShowUserAdmin();

    // Jobs
    void AddJob(bool copy);
    void EditJob();
    void PostponeJob();
    void ShowJobAnalysis();

    // Sign-out, history and running hours
    void SignOutJob();
    void NewUnscheduledEvent();
    void ShowHistoryItem();
    void ShowRunningHourMainList();

    // Searches
    void ShowExpiredJobSearch(bool signOutRight, bool postponeRight);
    void ShowTaskList();
    void ShowGeneralSearch();

    // Reports
    void ShowReports();

    // Spare parts
    void AddSparePart();
    void EditSparePart();
    void ShowSparePartInfo();

    // Running hours of the selected component
    QString GetRunningHours(const QString& number);
    void LoadCurrentRunningHours();
    const QString& currentRunningHours() const { return currentRunningHours_; }
    bool HasReachedRunningHours(const QString& dueHours) const;

    // Detail panes
    void ShowSelectedComponent();
    void LoadDetailPanes();
    void LoadSpecification();
    void LoadJobs();
    void LoadHistory();
    void LoadSpareParts();
    void ShowJobDetails();
    void ShowSparePartDetails();
    void ShowHistoryDetails();
    void DeleteJob();
    void DeleteSparePart();
    /// Jumps to a search hit: the component, then the tab and row of its kind (2 job,
    /// 3 specification, 4 spare part, 5 history item).
    void GoToSearchHit(const QString& number, const QString& id, int kind);
    void AddLogItem(const QString& text, const QString& componentNumber, const QString& jobId,
                    const QString& mainNumber, const QString& initials);

    static const QString kDeleteComponentQuestion;
    static const QString kRevivedMessage;

private:
    QTreeWidgetItem* selectedNode() const;
    /// Puts a main component node among the main nodes in numeric order.
    void placeMainNode(QTreeWidgetItem* node, const QString& number);
    bool dbFailed(const QString& operation, const std::exception& e);
    /// What the search windows may do with a job, on this register and for this user.
    JobActions jobActions();
    void setDetails(QWidget* panel, QLabel* label, QPlainTextEdit* memo, const QString& title,
                    const QString& text);

    Database& db_;
    Prompter& prompter_;
    const Clock& clock_;
    MaintenanceWidgets w_;
    TMSysUserSettings* settings_ = nullptr;
    DialogRunner* dialogs_ = nullptr;
    QWidget* owner_ = nullptr;
    std::unique_ptr<TRunningHourFinder> finder_;
    std::unique_ptr<TLogHelper> log_;
    QString vesselName_;
    QStringList classificationPlaces_;
    QString currentRunningHours_ = QStringLiteral("0");
};

} // namespace tidewell
