#pragma once

#include "MaintenanceView.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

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
class RowGrid;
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
/// The commands of each subsystem work on it through MaintenanceView.
class TMaintenanceSystem : public QObject, public MaintenanceView {
    Q_OBJECT
public:
    TMaintenanceSystem(AppContext& ctx, const MaintenanceWidgets& widgets,
                       QObject* parent = nullptr);
    ~TMaintenanceSystem() override;

    Database& database() { return db_; }

    // Component tree
    void LoadComponentTree() override;
    QString GetSelectedMainNumber() const;
    bool SelectComponentNode(const QString& number) override;
    void ExpandAll();
    void CollapseAll();
    std::optional<TData> selectedComponent() const override;
    void expandSelected(TreeDepth depth) override;
    void addComponentNode(const TData& component) override;
    void renameSelectedNode(const QString& name) override;
    void removeSelectedNode() override;

    // MaintenanceView
    bool hasSelectedComponent() const override { return selectedNode() != nullptr; }
    QString GetSelectedComponentNumber() const override;
    RowGrid& jobsGrid() override { return *w_.jobsGrid; }
    RowGrid& sparesGrid() override { return *w_.sparesGrid; }
    RowGrid& historyGrid() override { return *w_.historyGrid; }
    void HideDetails(DetailPanel panel) override;
    void GoToSearchHit(const QString& number, const QString& id, SearchKind kind) override;

    // Running hours of the selected component
    std::optional<qint64> GetRunningHours(const QString& number) override;
    void LoadCurrentRunningHours() override;
    /// The running hours of the selected component's counter; none when no counter serves it.
    std::optional<qint64> currentRunningHours() const { return currentRunningHours_; }

    // Detail panes
    void ShowSelectedComponent();
    void LoadDetailPanes() override;
    void LoadSpecification() override;
    void LoadJobs() override;
    void LoadHistory() override;
    void LoadSpareParts() override;
    void ShowJobDetails() override;
    void ShowSparePartDetails() override;
    void ShowHistoryDetails() override;

private:
    QTreeWidgetItem* selectedNode() const;
    /// Puts a main component node among the main nodes in numeric order.
    void placeMainNode(QTreeWidgetItem* node, const QString& number);
    void setDetails(QWidget* panel, QLabel* label, QPlainTextEdit* memo, const QString& title,
                    const QString& text);

    Database& db_;
    const Clock& clock_;
    MaintenanceWidgets w_;
    std::unique_ptr<TRunningHourFinder> finder_;
    std::optional<qint64> currentRunningHours_;
};

} // namespace tidewell
