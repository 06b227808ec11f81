#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace tidewell {

class Database;
struct UpgradeStep;

/// Which failure an upgrade tells of: a step (or the upgrade's own work) that failed, or the
/// step that creates the user tables, which has a message of its own.
enum class UpgradeFailure { Step, UserTables };
/// Where an upgrade tells of each failure while it goes on; the window shows a box at once.
using UpgradeReport = std::function<void(UpgradeFailure failure, const QString& text)>;

/// What an upgrade did.
struct UpgradeResult {
    QStringList steps;  ///< the steps that ran and were kept, in order
    QStringList failed; ///< the steps that failed and were rolled back
    QStringList errors; ///< the texts shown for the failures, as shown
    /// Where the register as it was before the upgrade is kept; empty when no copy was needed.
    QString preUpgradeCopy;
    /// A failure came from the disk that holds the register running full.
    bool diskFull = false;
};

/// The schema upgrade: brings a register of any earlier release to the current schema, and
/// leaves a current one untouched. Each step runs in its own transaction; a step that fails is
/// rolled back whole, reported once, and tried again at the next upgrade, while the steps after
/// it still run. Before the first step that changes anything, the register is copied beside
/// it ("Tidewell.preupgrade_mdb", numbered when an earlier upgrade's copy is there), so an
/// upgrade can always be undone by hand. An upgrade that has not finished yet (a step failed,
/// or the program was ended) keeps its copy until it does: the copy stays the register as it
/// was before the upgrade's first step.
class TUpdateDBForm {
public:
    /// The name in UpgradeResult::steps of hashing the plain passwords of an older register.
    static constexpr const char* kHashStep = "HashPlainPasswords";
    /// The name of recomputing the main numbers of jobs and history rows that an earlier
    /// version cut to three characters (RegisterRepair).
    static constexpr const char* kMainNumbersStep = "RepairMainNumbers";

    /// report hears of each failure as it happens; without one the failures are only in the
    /// result.
    explicit TUpdateDBForm(UpgradeReport report = {}) : report_(std::move(report)) {}

    /// Whether Run() would change anything: a step, the completion, a repair or a plain
    /// password is due. Reads the schema, the header and the user table only, so that a
    /// register that needs nothing can be opened for reading alone.
    static bool needed(Database& db);

    /// The register the upgrade works on.
    void SetTables(Database& db) { db_ = &db; }
    /// Whether Run keeps the register as it was before its first change; a restore upgrades a
    /// private copy of an archive's register, and the archive is that copy.
    enum class PreUpgradeCopy { Keep, None };
    void setPreUpgradeCopy(PreUpgradeCopy copy) { preUpgradeCopy_ = copy; }
    /// Runs every step that the register needs. Never throws; each failure is told as "Error: "
    /// and the database's text.
    UpgradeResult Run();

private:
    void hashPlainPasswords(UpgradeResult& result);
    void repairMainNumbers(UpgradeResult& result);
    bool keepCopy(UpgradeResult& result);
    void finish(UpgradeResult& result);
    bool hasRetiredIndex(UpgradeResult& result);
    void giveSpaceBack(UpgradeResult& result);
    void runStep(const UpgradeStep& step, UpgradeResult& result);
    void report(const QString& text, UpgradeResult& result,
                UpgradeFailure failure = UpgradeFailure::Step);
    /// The engine's words for a failure; notes in the result when the disk is full.
    QString failureText(const class DbError& e, UpgradeResult& result) const;

    UpgradeReport report_;
    Database* db_ = nullptr;
    PreUpgradeCopy preUpgradeCopy_ = PreUpgradeCopy::Keep;
    bool copyKept_ = false;
    bool copyFailed_ = false;
};

} // namespace tidewell
