#pragma once

#include "core/db/DataFolder.h"
#include "core/db/RegisterStart.h"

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

/// The start sequence: one instance per data folder, open or create the register, check it,
/// bring it up to date, vessel identity, login gate, the user's rights, the safety copy. A
/// damaged register leads to the recovery question; any other fault is named and the start
/// ends without touching a file. Holds what lives for the whole run.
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
    /// The error shown for a fault that recovery cannot mend.
    static QString faultMessage(const StartFault& fault);
    /// The error shown for damage when there is no usable safety copy.
    static QString noSafetyCopyMessage(const StartFault& fault);
    /// What is said after the safety copy was put back; setAside may be empty.
    static QString recoveredMessage(const QString& setAside);

private:
    Outcome startSequence();
    void upgradeRegister();
    bool establishVesselIdentity();
    bool passLoginGate(QString& userId);
    Outcome failedStart(const StartFault& fault);
    void recover(const StartFault& fault);

    DataFolder folder_;
    Prompter& prompter_;
    DialogRunner& dialogs_;
    Clock& clock_;
    std::unique_ptr<InstanceLock> lock_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<TMSysUserSettings> settings_;
    std::unique_ptr<TMainForm> mainWindow_;
    bool passwordsHashed_ = false;
};

} // namespace tidewell
