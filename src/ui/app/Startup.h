#pragma once

#include "core/db/BackgroundUpkeep.h"
#include "core/db/DataFolder.h"
#include "core/db/RegisterStart.h"

#include <QDateTime>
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

    /// Closing: waits for the safety copy of this start, with a short "Saving safety copy…"
    /// note while it is still being written, and stops an index build.
    void waitForSafetyCopy();
    /// The copier of the background safety copy (tests slow it down or make it fail).
    void setSafetyCopier(BackgroundUpkeep::Copier copier) { copier_ = std::move(copier); }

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
    static const QString kSavingSafetyCopy;
    /// Said once, at the start that brought an older register up to date.
    static QString upgradedMessage(const QString& preUpgradeCopy);
    /// Said once when the safety copy could not be refreshed.
    static QString copyFailedMessage(const QString& error);

private:
    Outcome startSequence();
    void tidyFolder();
    void upgradeRegister();
    bool establishVesselIdentity();
    bool passLoginGate(QString& userId);
    Outcome failedStart(const StartFault& fault);
    void recover(const StartFault& fault);
    void startUpkeep(BackgroundUpkeep::Index index);
    void reportCopyFailure(const BackgroundUpkeep::CopyResult& result);

    DataFolder folder_;
    /// When this run began, by the system's clock that stamps the files: what a killed run
    /// left in the folder is older.
    const QDateTime started_ = QDateTime::currentDateTime();
    Prompter& prompter_;
    DialogRunner& dialogs_;
    Clock& clock_;
    std::unique_ptr<InstanceLock> lock_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<TMSysUserSettings> settings_;
    std::unique_ptr<TMainForm> mainWindow_;
    // Goes before the register and the lock: the copy is finished while both are still held.
    std::unique_ptr<BackgroundUpkeep> upkeep_;
    BackgroundUpkeep::Copier copier_;
    bool copyFailureSaid_ = false;
};

} // namespace tidewell
