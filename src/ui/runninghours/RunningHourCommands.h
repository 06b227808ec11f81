#pragma once

namespace tidewell {

class AppContext;
class MaintenanceView;

/// The running hour command of the main window: the main list of counters, after which the
/// selected component's jobs show against the new hours.
class RunningHourCommands {
public:
    RunningHourCommands(AppContext& ctx, MaintenanceView& view) : ctx_(ctx), view_(view) {}

    void ShowMainList();

private:
    AppContext& ctx_;
    MaintenanceView& view_;
};

} // namespace tidewell
