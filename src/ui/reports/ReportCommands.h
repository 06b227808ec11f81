#pragma once

namespace tidewell {

class AppContext;

/// The report command of the main window: the catalogue of reports.
class ReportCommands {
public:
    explicit ReportCommands(AppContext& ctx) : ctx_(ctx) {}

    void ShowReports();

private:
    AppContext& ctx_;
};

} // namespace tidewell
