#pragma once

#include "core/db/DataFolder.h"

#include <QString>
#include <memory>

namespace tidewell {

class Clock;
class Database;
class DialogRunner;
class InstanceLock;
class Prompter;
class TMainForm;
class TMSysUserSettings;

/// The start sequence: one instance per data folder, open or create the register, vessel
/// identity, login gate, the user's rights, the safety copy; on any failure the recovery
/// question. Holds what lives for the whole run.
class Startup {
public:
    Startup(DataFolder folder, Prompter& prompter, DialogRunner& dialogs, Clock& clock);
    ~Startup();

    enum class Outcome { Run, Exit };
    /// Runs the sequence; on Run the main window is ready to be shown.
    Outcome run();

    TMainForm* mainWindow() const { return mainWindow_.get(); }
    Database* database() const { return db_.get(); }
    TMSysUserSettings* userSettings() const { return settings_.get(); }

    static const QString kRecoveryQuestion;

private:
    Outcome startSequence();
    std::unique_ptr<Database> openDatabase();
    bool establishVesselIdentity();
    bool passLoginGate(QString& userId);
    void recover();

    DataFolder folder_;
    Prompter& prompter_;
    DialogRunner& dialogs_;
    Clock& clock_;
    std::unique_ptr<InstanceLock> lock_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<TMSysUserSettings> settings_;
    std::unique_ptr<TMainForm> mainWindow_;
};

} // namespace tidewell
