#include "TUpdateDBForm.h"

#include "DataFolder.h"
#include "Database.h"
#include "DbError.h"
#include "RegisterMarks.h"
#include "RegisterRepair.h"
#include "RegisterStart.h"
#include "Schema.h"
#include "UpgradeSteps.h"
#include "core/common/AppSettings.h"
#include "core/users/UserStore.h"

#include <QFileInfo>

namespace tidewell {

namespace {
const char* const kUserTablesStep = "CreateUserTables";
} // namespace

UpgradeResult TUpdateDBForm::Run() {
    UpgradeResult result;
    if (!db_)
        return result;
    copyKept_ = false;
    copyFailed_ = false;
    // Before any copy is taken: a kept copy must not hold passwords in the clear.
    hashPlainPasswords(result);
    for (const UpgradeStep& step : UpgradeSteps::all()) {
        runStep(step, result);
        if (copyFailed_)
            return result;
    }
    // The completion would add the columns and tables of a failed step without its work, and
    // the step would never run again: it waits until every step has gone through.
    if (result.failed.isEmpty()) {
        const bool retiredIndex = hasRetiredIndex(result);
        runStep(UpgradeSteps::completion(), result);
        if (retiredIndex && !hasRetiredIndex(result))
            giveSpaceBack(result);
    }
    if (result.failed.isEmpty())
        finish(result);
    repairMainNumbers(result);
    return result;
}

bool TUpdateDBForm::needed(Database& db) {
    if (RegisterRepair::mainNumbersDue(db))
        return true;
    try {
        if (db.hasTable(QStringLiteral("UserAdm")) && UserStore(db).hasPlainPasswords())
            return true;
    } catch (const DbError&) {
        return true; // a user table the upgrade has yet to complete
    }
    for (const UpgradeStep& step : UpgradeSteps::all()) {
        if (step.needed(db))
            return true;
    }
    return UpgradeSteps::completion().needed(db);
}

void TUpdateDBForm::finish(UpgradeResult& result) {
    // Every step has gone through: the next upgrade that changes anything keeps a copy of its
    // own.
    try {
        if (!RegisterMarks::has(*db_, RegisterMarks::UpgradeUnfinished))
            return;
        Transaction t(*db_);
        RegisterMarks::clear(*db_, RegisterMarks::UpgradeUnfinished);
        t.commit();
    } catch (const DbError& e) {
        report(QStringLiteral("Error: ") + failureText(e, result), result);
    }
}

void TUpdateDBForm::repairMainNumbers(UpgradeResult& result) {
    try {
        if (RegisterRepair::repairMainNumbers(*db_) > 0)
            result.steps << QLatin1String(kMainNumbersStep);
    } catch (const DbError& e) {
        report(QStringLiteral("Error: ") + failureText(e, result), result); // tried again next time
    }
}

void TUpdateDBForm::hashPlainPasswords(UpgradeResult& result) {
    try {
        if (db_->hasTable(QStringLiteral("UserAdm")) && UserStore(*db_).hashPlainPasswords() > 0) {
            // The old texts must not live on in freed pages or in the log.
            db_->wipeFreedPages();
            result.steps << QLatin1String(kHashStep);
        }
    } catch (const DbError& e) {
        report(QStringLiteral("Error: ") + failureText(e, result), result);
    } catch (const std::exception& e) {
        report(QStringLiteral("Error: ") + QString::fromUtf8(e.what()), result);
    }
}

bool TUpdateDBForm::hasRetiredIndex(UpgradeResult& result) {
    try {
        return Schema::hasRetiredSearchIndex(*db_);
    } catch (const DbError& e) {
        report(QStringLiteral("Error: ") + failureText(e, result), result);
        return false;
    }
}

void TUpdateDBForm::giveSpaceBack(UpgradeResult& result) {
    // The dropped index was most of the file: its pages go back to the disk, so that copies,
    // backups and packages carry the data only.
    try {
        db_->wipeFreedPages();
    } catch (const DbError& e) {
        report(QStringLiteral("Error: ") + failureText(e, result), result);
    }
}

bool TUpdateDBForm::keepCopy(UpgradeResult& result) {
    if (copyKept_ || preUpgradeCopy_ == PreUpgradeCopy::None)
        return true;
    const DataFolder folder(QFileInfo(db_->path()).absolutePath());
    // The copy of an earlier, finished upgrade is never replaced.
    const QString target = folder.nextPreUpgradeCopy();
    try {
        // An upgrade that began earlier and has not finished kept its copy before its first
        // step: a copy taken now would hold the register half upgraded.
        if (RegisterMarks::has(*db_, RegisterMarks::UpgradeUnfinished) &&
            QFileInfo::exists(folder.preUpgradeCopy())) {
            copyKept_ = true;
            result.preUpgradeCopy = folder.preUpgradeCopy();
            return true;
        }
        db_->copyTo(target);
        copyKept_ = true;
        result.preUpgradeCopy = target;
        return true;
    } catch (const DbError& e) {
        copyFailed_ = true;
        report(QStringLiteral("Error: The register was not upgraded, because no copy of it could "
                              "be kept as %1: %2")
                   .arg(target, failureText(e, result)),
               result);
        return false;
    }
}

void TUpdateDBForm::runStep(const UpgradeStep& step, UpgradeResult& result) {
    const QString name = QLatin1String(step.name);
    try {
        if (!step.needed(*db_) || (step.ready && !step.ready(*db_)))
            return;
        if (!keepCopy(result))
            return;
        Transaction t(*db_);
        // Another program on the same register may have run the step in the meantime.
        if (!step.needed(*db_))
            return;
        step.run(*db_);
        // With the step's first change kept, the copy belongs to an upgrade under way.
        RegisterMarks::set(*db_, RegisterMarks::UpgradeUnfinished);
        t.commit();
        result.steps << name;
    } catch (const DbError& e) {
        result.failed << name;
        report(QStringLiteral("Error: ") + failureText(e, result), result);
    } catch (const std::exception& e) {
        result.failed << name;
        if (name == QLatin1String(kUserTablesStep)) {
            report(QStringLiteral("Fatal error: Could not update User tables. Please contact ") +
                       AppSettings::current().supportEmail +
                       QStringLiteral(" and report the problem."),
                   result, UpgradeFailure::UserTables);
            return;
        }
        report(QStringLiteral("Error: ") + QString::fromUtf8(e.what()), result);
    }
}

QString TUpdateDBForm::failureText(const DbError& e, UpgradeResult& result) const {
    const DataFolder folder(QFileInfo(db_->path()).absolutePath());
    if (RegisterStart::classify(e, folder).kind == StartFault::Kind::DiskFull)
        result.diskFull = true;
    return e.driverText();
}

void TUpdateDBForm::report(const QString& text, UpgradeResult& result, UpgradeFailure failure) {
    result.errors << text;
    if (report_)
        report_(failure, text);
}

} // namespace tidewell
