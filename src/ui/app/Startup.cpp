#include "Startup.h"

#include "TMainForm.h"
#include "TVesselNameWndFrm.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/InstanceLock.h"
#include "core/db/MetaStore.h"
#include "core/db/RegisterStart.h"
#include "core/db/SafetyCopy.h"
#include "core/db/SearchIndex.h"
#include "core/db/TUpdateDBForm.h"
#include "core/users/Login.h"
#include "core/users/TMSysUserSettings.h"
#include "core/users/UserStore.h"
#include "ui/users/TLoginFrm.h"

#include <QDir>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

namespace tidewell {

namespace {
QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}
} // namespace

const QString Startup::kRecoveryQuestion = QStringLiteral(
    "A fatal error happened when trying to run the program. Do you want to try to recreate the "
    "last backup?");

Startup::Startup(DataFolder folder, Prompter& prompter, DialogRunner& dialogs, Clock& clock)
    : folder_(std::move(folder)), prompter_(prompter), dialogs_(dialogs), clock_(clock) {}

const QString Startup::kSavingSafetyCopy = QStringLiteral("Saving safety copy\u2026");

Startup::~Startup() {
    // The safety copy is finished under the lock; the window refers to the settings and the
    // register: it goes next.
    upkeep_.reset();
    mainWindow_.reset();
    settings_.reset();
    db_.reset();
}

Startup::Outcome Startup::run() {
    try {
        return startSequence();
    } catch (const std::exception& e) {
        return failedStart(RegisterStart::classify(e, folder_));
    }
}

// The start, step by step. A step that fails throws; failedStart() decides from the fault
// whether the safety copy may help.
Startup::Outcome Startup::startSequence() {
    // One program per folder. A second one stops here, before it opens any file, and never
    // offers to replace the register the first one is working on.
    lock_ = std::make_unique<InstanceLock>(folder_.lockFile());
    RegisterStart::lock(*lock_, folder_);
    tidyFolder();

    db_ = RegisterStart::open(folder_);
    // A damaged register is never upgraded, and never copied over the safety copy.
    RegisterStart::check(*db_, folder_);
    upgradeRegister();
    MetaStore(*db_).applyCurrency();
    // Brought up to date here when it is usable; built in the background after the start
    // when not.
    const bool indexUsable = SearchIndex::attach(*db_) == SearchIndex::State::Current;

    mainWindow_ = std::make_unique<TMainForm>(prompter_, dialogs_, clock_);
    mainWindow_->InitMaintenanceSystem(*db_);

    if (!establishVesselIdentity())
        return Outcome::Exit;

    QString userId;
    if (!passLoginGate(userId))
        return Outcome::Exit;

    UserStore users(*db_);
    settings_ = std::make_unique<TMSysUserSettings>();
    settings_->LoadUser(userId, users);
    mainWindow_->SetUserSettings(settings_.get());

    // Only a start that got this far (its register passed the check) refreshes the copy.
    startUpkeep(indexUsable ? BackgroundUpkeep::Index::Keep : BackgroundUpkeep::Index::Build);
    return Outcome::Run;
}

void Startup::tidyFolder() {
    // A restore that a kill stopped half way is finished or undone before anything opens the
    // register, and the copies killed runs left go.
    const RestoreJournal::Settled settled = RegisterStart::tidy(folder_, started_).restore;
    const QString said = RestoreJournal::message(settled, folder_);
    if (settled.outcome == RestoreJournal::Settled::Outcome::Failed)
        prompter_.error(said);
    else if (!said.isEmpty())
        prompter_.information(said);
}

void Startup::startUpkeep(BackgroundUpkeep::Index index) {
    upkeep_ = std::make_unique<BackgroundUpkeep>(folder_, mainWindow_.get());
    if (copier_)
        upkeep_->setCopier(copier_);
    upkeep_->onCopyFinished(
        [this](const BackgroundUpkeep::CopyResult& result) { reportCopyFailure(result); });
    upkeep_->onIndexBuilt([this](bool built) {
        if (built && db_)
            SearchIndex::adopt(*db_);
    });
    upkeep_->start(index);
}

void Startup::reportCopyFailure(const BackgroundUpkeep::CopyResult& result) {
    if (result.ok || copyFailureSaid_)
        return;
    copyFailureSaid_ = true;
    prompter_.error(copyFailedMessage(result.error));
}

void Startup::waitForSafetyCopy() {
    if (!upkeep_)
        return;
    if (upkeep_->copyRunning()) {
        QProgressDialog note(kSavingSafetyCopy, QString(), 0, 0);
        note.setObjectName(QStringLiteral("SafetyCopyNote"));
        note.setWindowTitle(QStringLiteral("Tidewell"));
        note.setCancelButton(nullptr);
        note.setMinimumDuration(0);
        note.show();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
            if (!upkeep_->copyRunning())
                loop.quit();
        });
        poll.start(50);
        loop.exec();
    }
    reportCopyFailure(upkeep_->waitForCopy());
    upkeep_->finish();
}

void Startup::upgradeRegister() {
    // Older registers reach the current schema, and plain passwords their hashes (wiped from
    // the file), before anything reads them and before the safety copy is refreshed.
    // Each failure is shown as it happens, and the upgrade goes on with its next step.
    TUpdateDBForm upgrade([this](UpgradeFailure failure, const QString& text) {
        if (failure == UpgradeFailure::UserTables)
            prompter_.ask(QStringLiteral("Error"), text, Prompter::Icon::Question,
                          Prompter::Buttons::Ok);
        else
            prompter_.ask(QStringLiteral("Info"), text, Prompter::Icon::Error,
                          Prompter::Buttons::Ok);
    });
    upgrade.SetTables(*db_);
    const UpgradeResult result = upgrade.Run();
    // The previous copy may still hold plain passwords the upgrade has just hashed.
    SafetyCopy::refreshAfterUpgrade(*db_, folder_, result);
    // Only an upgrade that went through says so; a failed step has said what failed.
    if (!result.steps.isEmpty() && result.failed.isEmpty() && !result.preUpgradeCopy.isEmpty())
        prompter_.information(upgradedMessage(result.preUpgradeCopy));
}

QString Startup::upgradedMessage(const QString& preUpgradeCopy) {
    return QStringLiteral("The register was brought up to date. A copy of it as it was is kept "
                          "as %1.")
        .arg(QFileInfo(preUpgradeCopy).fileName());
}

bool Startup::establishVesselIdentity() {
    MetaStore meta(*db_);
    VesselIdentity identity = meta.vesselIdentity();
    if (identity.name.trimmed().isEmpty() || identity.imoNumber.trimmed().isEmpty()) {
        TVesselNameWndFrm dialog(prompter_, mainWindow_.get());
        dialog.setVesselName(identity.name);
        if (dialogs_.run(dialog) != QDialog::Accepted)
            return false;
        const bool storedImoBlank = identity.imoNumber.trimmed().isEmpty();
        identity = {dialog.vesselName(), dialog.imoNumber()};
        // Only a missing IMO number is written back; a missing name is asked for again at the
        // next start.
        if (storedImoBlank) {
            try {
                meta.saveVesselIdentity(identity);
            } catch (const DbError&) {
                // The identity is still used for this run.
            }
        }
    }
    mainWindow_->ShowVesselIdentity(identity.name, identity.imoNumber);
    return true;
}

bool Startup::passLoginGate(QString& userId) {
    UserStore users(*db_);
    const LoginGate gate = decideLoginGate(users);
    userId = gate.currentUserId;
    if (!gate.loginRequired)
        return true;
    MetaStore meta(*db_);
    TLoginFrm dialog(users, prompter_, mainWindow_.get());
    dialog.setUserName(TMSysUserSettings::GetLastLoginUserName(meta));
    if (dialogs_.run(dialog) != QDialog::Accepted)
        return false;
    userId = dialog.userId();
    TMSysUserSettings::SaveLastLoginUserName(dialog.userName(), meta);
    return true;
}

Startup::Outcome Startup::failedStart(const StartFault& fault) {
    if (fault.isDamage())
        recover(fault);
    else
        prompter_.error(faultMessage(fault));
    return Outcome::Exit;
}

void Startup::recover(const StartFault& fault) {
    mainWindow_.reset();
    settings_.reset();
    db_.reset(); // closed before its file is copied or replaced
    if (!SafetyCopy::usable(folder_)) {
        prompter_.error(noSafetyCopyMessage(fault));
        return;
    }
    if (!prompter_.question(kRecoveryQuestion))
        return;
    const SafetyCopy::RecoveryResult result = SafetyCopy::recover(folder_);
    switch (result.status) {
    case SafetyCopy::RecoveryResult::Status::Restored:
        prompter_.information(recoveredMessage(result.setAside));
        return;
    case SafetyCopy::RecoveryResult::Status::NoSafetyCopy:
        prompter_.error(noSafetyCopyMessage(fault));
        return;
    case SafetyCopy::RecoveryResult::Status::Failed:
        prompter_.error(QStringLiteral("The safety copy could not be put back: %1. The register "
                                       "in %2 was left as it was.")
                            .arg(result.error, native(folder_.dir())));
        return;
    }
}

QString Startup::faultMessage(const StartFault& fault) {
    using Kind = StartFault::Kind;
    const QString path = native(fault.path);
    switch (fault.kind) {
    case Kind::Running:
        return fault.detail.isEmpty()
                   ? QStringLiteral("Tidewell is already running on the register in %1. Only "
                                    "one program at a time can use a register.")
                         .arg(path)
                   : QStringLiteral("Tidewell is already running on the register in %1 (%2). "
                                    "Only one program at a time can use a register.")
                         .arg(path, fault.detail);
    case Kind::NotWritable:
        return QStringLiteral("Tidewell cannot write to the folder %1%2. Make sure you may write "
                              "there, or start the program with another folder. No file was "
                              "changed.")
            .arg(path,
                 fault.detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(fault.detail));
    case Kind::DiskFull:
        return QStringLiteral("The disk that holds the folder %1 is full. Free some space on it "
                              "and start the program again. No file was changed.")
            .arg(path);
    case Kind::Locked:
        return QStringLiteral("Another program holds a lock on the register %1 (%2). Close that "
                              "program and start Tidewell again. No file was changed.")
            .arg(path, fault.detail);
    case Kind::NotAFile:
        return QStringLiteral("%1 is a folder or other object where the register keeps a file. "
                              "Move it out of the way and start the program again. No file was "
                              "changed.")
            .arg(path);
    case Kind::SetAside:
        return RegisterStart::setAsideMessage(fault);
    case Kind::Damaged:
    case Kind::Missing:
    case Kind::Other:
        break;
    }
    return QStringLiteral("The register %1 could not be opened: %2. No file was changed.")
        .arg(path, fault.detail);
}

QString Startup::noSafetyCopyMessage(const StartFault& fault) {
    const QString path = native(fault.path);
    if (fault.kind == StartFault::Kind::Missing)
        return QStringLiteral("The register %1 is missing, and the safety copy beside it cannot "
                              "be used. Restore the register from a backup archive.")
            .arg(path);
    return QStringLiteral("The register %1 is damaged (%2), and there is no safety copy to go "
                          "back to. The register was left as it is. Restore it from a backup "
                          "archive, or move it out of the folder to start a new register.")
        .arg(path, fault.detail);
}

QString Startup::copyFailedMessage(const QString& error) {
    return QStringLiteral("The safety copy could not be saved (%1). The previous safety copy was "
                          "kept.")
        .arg(error);
}

QString Startup::recoveredMessage(const QString& setAside) {
    if (setAside.isEmpty())
        return QStringLiteral("The last safety copy was put back as the register.");
    return QStringLiteral("The last safety copy was put back as the register. The register that "
                          "failed was set aside as %1.")
        .arg(native(setAside));
}

} // namespace tidewell
