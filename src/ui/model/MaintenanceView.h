#pragma once

#include "core/search/GeneralSearch.h"

#include <QString>

namespace tidewell {

class RowGrid;

/// The detail panes below the grids that a command may hide.
enum class DetailPanel { Job, SparePart, History };

/// What the main window's commands need of the tree and the detail panes: the selection, the
/// grids and their reloads. The commands decide; the view shows.
class MaintenanceView {
public:
    virtual ~MaintenanceView() = default;

    /// Whether a node of the component tree is selected.
    virtual bool hasSelectedComponent() const = 0;
    /// The selected node's own number (main or sub); empty without a selection.
    virtual QString GetSelectedComponentNumber() const = 0;
    virtual RowGrid& jobsGrid() = 0;
    virtual RowGrid& sparesGrid() = 0;
    virtual RowGrid& historyGrid() = 0;

    /// The current running hours of a component; empty when it has none.
    virtual QString GetRunningHours(const QString& number) = 0;
    virtual void LoadCurrentRunningHours() = 0;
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
