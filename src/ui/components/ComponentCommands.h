#pragma once

#include "core/components/ComponentStore.h"

#include <QString>
#include <QStringList>

namespace tidewell {

class AppContext;
class MaintenanceView;

/// The component commands of the main window: add a main or sub component (or revive a
/// deleted one), rename, delete, edit the specification, duplicate a component tree and import
/// components from the classification file. The rights are checked by the command table before
/// any of these runs.
class ComponentCommands {
public:
    ComponentCommands(AppContext& ctx, MaintenanceView& view) : ctx_(ctx), view_(view) {}

    void AddMainComponent();
    /// Adds a sub component below the selected node.
    void AddSubComponent();
    /// Renames the selected component.
    void EditComponent();
    /// Deletes the selected component once the user confirms; false when nothing was asked or
    /// the user declined.
    bool DeleteComponent();
    void EditSpecification();
    /// Copies the tree of the selected node's main component to a new main number; false when
    /// the dialog was not shown.
    bool DuplicateComponentTree();
    void ImportClassificationComponents();

    /// Where the classification file is looked for, in order (beside the program, the shared
    /// data folder, the register's folder unless set otherwise).
    void SetClassificationPlaces(const QStringList& places) { classificationPlaces_ = places; }
    QStringList classificationPlaces() const;

private:
    using AddCheck = ComponentStore::AddCheck;
    /// Tells the user the component is there already and selects its node.
    void showPresent(const QString& message, const QString& number);

    AppContext& ctx_;
    MaintenanceView& view_;
    QStringList classificationPlaces_;
};

} // namespace tidewell
