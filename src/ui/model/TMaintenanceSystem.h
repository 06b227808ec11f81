#pragma once

#include "MaintenanceView.h"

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

class AppContext;
class Clock;
class Database;
class DialogRunner;
class RowGrid;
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

/// The holder of the main window's component tree, the four detail panes and the selection.
/// The commands of each subsystem work on it through MaintenanceView; the component commands
/// that reshape the tree are still here.
class TMaintenanceSystem : public QObject, public MaintenanceView {
    Q_OBJECT
public:
    TMaintenanceSystem(AppContext& ctx, const MaintenanceWidgets& widgets,
                       QObject* parent = nullptr);
    ~TMaintenanceSystem() override;

    Database& database() { return db_; }
    TLogHelper& logHelper() { return *log_; }

    // Component tree
    void LoadComponentTree();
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

    // MaintenanceView
    bool hasSelectedComponent() const override { return selectedNode() != nullptr; }
    QString GetSelectedComponentNumber() const override;
    RowGrid& jobsGrid() override { return *w_.jobsGrid; }
    RowGrid& sparesGrid() override { return *w_.sparesGrid; }
    RowGrid& historyGrid() override { return *w_.historyGrid; }
    void HideDetails(DetailPanel panel) override;
    void GoToSearchHit(const QString& number, const QString& id, SearchKind kind) override;

    // Running hours of the selected component
    QString GetRunningHours(const QString& number) override;
    void LoadCurrentRunningHours() override;
    const QString& currentRunningHours() const { return currentRunningHours_; }
    bool HasReachedRunningHours(const QString& dueHours) const;

    // Detail panes
    void ShowSelectedComponent();
    void LoadDetailPanes();
    void LoadSpecification() override;
    void LoadJobs() override;
    void LoadHistory() override;
    void LoadSpareParts() override;
    void ShowJobDetails() override;
    void ShowSparePartDetails() override;
    void ShowHistoryDetails() override;
    void AddLogItem(const QString& text, const QString& componentNumber, const QString& jobId,
                    const QString& mainNumber, const QString& initials);

    static const QString kDeleteComponentQuestion;
    static const QString kRevivedMessage;

private:
    QTreeWidgetItem* selectedNode() const;
    /// Puts a main component node among the main nodes in numeric order.
    void placeMainNode(QTreeWidgetItem* node, const QString& number);
    bool dbFailed(const QString& operation, const std::exception& e);
    void setDetails(QWidget* panel, QLabel* label, QPlainTextEdit* memo, const QString& title,
                    const QString& text);

    AppContext& ctx_;
    Database& db_;
    Prompter& prompter_;
    const Clock& clock_;
    MaintenanceWidgets w_;
    std::unique_ptr<TRunningHourFinder> finder_;
    std::unique_ptr<TLogHelper> log_;
    QStringList classificationPlaces_;
    QString currentRunningHours_ = QStringLiteral("0");
};

} // namespace tidewell
