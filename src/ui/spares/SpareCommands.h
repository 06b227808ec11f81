#pragma once

namespace tidewell {

class AppContext;
class MaintenanceView;

/// The spare part commands of the main window: add, edit, delete and show the spare parts of
/// the selected component, the supplier list and the options with their code lists.
class SpareCommands {
public:
    SpareCommands(AppContext& ctx, MaintenanceView& view) : ctx_(ctx), view_(view) {}

    void AddSparePart();
    void EditSparePart();
    void DeleteSparePart();
    void ShowSparePartInfo();
    void ShowSuppliers();
    void ShowOptions();

private:
    AppContext& ctx_;
    MaintenanceView& view_;
};

} // namespace tidewell
