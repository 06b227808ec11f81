#pragma once

#include "core/runninghours/TRunningHourFinder.h"

#include <QString>

class QWidget;

namespace tidewell {

class AppContext;
class Clock;
class Database;
class DialogRunner;
class Prompter;

/// Which job actions the user may take from a list of found jobs; a refused one tells the user
/// so when its button is pressed.
struct JobActionRights {
    bool signOut = false;
    bool postpone = false;
};

/// What the search results and the task list can do with one job, with the window's services.
struct JobActions {
    /// runningHours: the current running hours of a component, by number.
    JobActions(AppContext& ctx, RunningHoursOf runningHours);

    AppContext& ctx;
    Database& db;
    Prompter& prompter;
    DialogRunner& dialogs;
    const Clock& clock;
    RunningHoursOf runningHours;
    QWidget* owner;

    /// Opens the sign-out; true when something was signed out.
    bool signOut(qint64 jobId);
    /// Runs the postponement; true when the job was postponed.
    bool postpone(qint64 jobId);
    void showInfo(qint64 jobId);
    void showAnalysis(qint64 jobId, const QString& jobName);
    void showHistoryItem(qint64 historyId);
};

} // namespace tidewell
