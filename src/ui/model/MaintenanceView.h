#pragma once

#include "core/model/ComponentTree.h"
#include "core/search/GeneralSearch.h"

#include <QString>
#include <optional>

namespace tidewell {

class RowGrid;

/// The detail panes below the grids that a command may hide.
enum class DetailPanel { Job, SparePart, History };

/// How much of a tree node opens: the node alone, or the node and every node below it.
enum class TreeDepth { Node, Subtree };

/// What the main window's commands need of the tree and the detail panes: the selection, the
/// nodes, the grids and their reloads. The commands decide; the view shows.
class MaintenanceView {
public:
    virtual ~MaintenanceView() = default;

    /// Whether a node of the component tree is selected.
    virtual bool hasSelectedComponent() const = 0;
    /// The selected node's own number (main or sub); empty without a selection.
    virtual QString GetSelectedComponentNumber() const = 0;
    /// The selected node's numbers and name (no parent number); none without a selection.
    virtual std::optional<TData> selectedComponent() const = 0;
    /// Selects the first node, in tree order, whose number equals the text; false when none.
    virtual bool SelectComponentNode(const QString& number) = 0;
    virtual void expandSelected(TreeDepth depth) = 0;
    /// Shows a component added while the program runs: a main component among the main nodes
    /// in numeric order, a sub component below its parent's node (`childKey`).
    virtual void addComponentNode(const TData& component) = 0;
    /// Shows the selected component under its new name.
    virtual void renameSelectedNode(const QString& name) = 0;
    virtual void removeSelectedNode() = 0;
    /// Rebuilds the whole tree from the register, nothing selected.
    virtual void LoadComponentTree() = 0;

    virtual RowGrid& jobsGrid() = 0;
    virtual RowGrid& sparesGrid() = 0;
    virtual RowGrid& historyGrid() = 0;

    /// The running hours reached by the counter serving a component; none when no counter
    /// serves it.
    virtual std::optional<qint64> GetRunningHours(const QString& number) = 0;
    virtual void LoadCurrentRunningHours() = 0;
    /// Reloads the specification and the three grids for the selected node.
    virtual void LoadDetailPanes() = 0;
    virtual void LoadSpecification() = 0;
    virtual void LoadJobs() = 0;
    virtual void LoadHistory() = 0;
    virtual void LoadSpareParts() = 0;
    virtual void ShowJobDetails() = 0;
    virtual void ShowSparePartDetails() = 0;
    virtual void ShowHistoryDetails() = 0;
    virtual void HideDetails(DetailPanel panel) = 0;
    /// Jumps to a match of the general search: the component, then the tab and row of its
    /// kind.
    virtual void GoToSearchHit(const QString& number, const QString& id, SearchKind kind) = 0;

    /// The history details when the history has rows.
    void ShowHistoryDetailsIfAny();
};

} // namespace tidewell
