#pragma once

namespace tidewell {

class AppContext;
class MaintenanceView;

/// The search commands of the main window: the expired jobs, the task list and the general
/// search; the panes show what the searches' actions changed.
class SearchCommands {
public:
    SearchCommands(AppContext& ctx, MaintenanceView& view) : ctx_(ctx), view_(view) {}

    void ShowExpiredJobSearch();
    void ShowTaskList();
    void ShowGeneralSearch();

private:
    AppContext& ctx_;
    MaintenanceView& view_;
};

} // namespace tidewell
