#pragma once

namespace tidewell {

class AppContext;
class MaintenanceView;

/// The sign-out commands of the main window: sign out the selected job, record an unscheduled
/// event on the selected component, show the selected history item.
class SignOutCommands {
public:
    SignOutCommands(AppContext& ctx, MaintenanceView& view) : ctx_(ctx), view_(view) {}

    void SignOutJob();
    void NewUnscheduledEvent();
    void ShowHistoryItem();

private:
    AppContext& ctx_;
    MaintenanceView& view_;
};

} // namespace tidewell
