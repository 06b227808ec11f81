#pragma once

namespace tidewell {

class AppContext;
class MaintenanceView;

/// The job commands of the main window: add, copy, edit, delete, postpone and analyse the job
/// selected in the jobs grid.
class JobCommands {
public:
    JobCommands(AppContext& ctx, MaintenanceView& view) : ctx_(ctx), view_(view) {}

    enum class AddMode { New, CopyOfSelected };
    void AddJob(AddMode mode);
    void EditJob();
    void DeleteJob();
    void PostponeJob();
    void ShowJobAnalysis();

private:
    AppContext& ctx_;
    MaintenanceView& view_;
};

} // namespace tidewell
