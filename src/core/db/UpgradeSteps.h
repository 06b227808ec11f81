#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace tidewell {

class Database;

/// One step of the schema upgrade: it finds out from the file whether it is needed, and does
/// its work inside the transaction the upgrade holds for it.
struct UpgradeStep {
    const char* name;
    /// Whether the file still lacks what the step brings; reads only.
    bool (*needed)(Database& db);
    void (*run)(Database& db);
    /// Whether what the step builds on is in place; a step that is not ready waits for the next
    /// upgrade. Null when the step builds on nothing.
    bool (*ready)(Database& db) = nullptr;
};

/// The steps that bring a register of any earlier release to the current schema, in the order
/// they must run, and the completion that follows them.
class UpgradeSteps {
public:
    /// The eighteen steps, oldest first.
    static const std::vector<UpgradeStep>& all();
    /// Creates what the current schema declares and the file still lacks once every step has
    /// run: tables and columns no step brings, the indexes, the change log of the history
    /// search index; the search index that earlier releases kept inside the register goes.
    static const UpgradeStep& completion();
    /// The tables the steps create for registers of releases that did not have them yet. Every
    /// other declared table has been in every register since the first release.
    static const QStringList& createdTables();
};

} // namespace tidewell
