#pragma once

#include "reports/ReportCatalogue.h"
#include "reports/engine/Report.h"

#include <QString>
#include <optional>

class QWidget;

namespace tidewell {

class AppContext;
class Clock;
class Database;
class DialogRunner;
class Prompter;

/// Runs one report of the catalogue: its filter dialog where it has one (cancel ends the
/// report), the pages counted with the progress shown, the report's own message when it found
/// nothing, and the preview.
class ReportRunner {
public:
    ReportRunner(AppContext& ctx, QString vesselAndVersion, QWidget* owner);
    void Run(ReportKind kind);

private:
    /// The choices of the report's filter dialog; none when it was cancelled.
    std::optional<ReportCriteria> askCriteria(ReportKind kind);

    AppContext& ctx_;
    Database& db_;
    Prompter& prompter_;
    DialogRunner& dialogs_;
    const Clock& clock_;
    QString vesselAndVersion_;
    QWidget* owner_;
};

} // namespace tidewell
