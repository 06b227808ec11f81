#pragma once

#include "DataFolder.h"
#include "InstanceLock.h"
#include "RestoreJournal.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

namespace tidewell {

class Database;
class DbError;

/// Why a start cannot go on. Damage (the register is no database, fails the integrity or
/// schema check, or has gone missing beside its safety copy) may be mended by the safety copy;
/// every other fault lies in the surroundings, and putting an older copy in place would only
/// lose work.
struct StartFault {
    enum class Kind {
        Damaged,     ///< path: the register; detail: what the check or the engine found
        Missing,     ///< path: the register, gone while its safety copy is there
        Running,     ///< detail: the holder of the lock ("process 1234 (tidewell)"), may be empty
        NotWritable, ///< path: the folder; detail: the system's text
        DiskFull,    ///< path: the folder
        Locked,      ///< path: the register; detail: the engine's text
        NotAFile,    ///< path: the name that is in the way (a folder where a file belongs)
        SetAside,    ///< path: the missing register; detail: the set-aside registers found
        Other,       ///< path: the register; detail: the error's text
    };
    Kind kind = Kind::Other;
    QString path;
    QString detail;

    /// Only damage offers to put the safety copy back.
    bool isDamage() const { return kind == Kind::Damaged || kind == Kind::Missing; }
};

/// A start step that failed, with the fault it found.
class StartFaultError : public std::runtime_error {
public:
    explicit StartFaultError(StartFault fault)
        : std::runtime_error(fault.detail.toStdString()), fault_(std::move(fault)) {}
    const StartFault& fault() const { return fault_; }

private:
    StartFault fault_;
};

/// The register's side of a start: the instance lock, opening (or creating) the register and
/// checking it, and telling damage from a fault of the surroundings.
class RegisterStart {
public:
    /// Takes the folder's lock; a fault when another program holds it or the folder cannot
    /// be written.
    static void lock(InstanceLock& lock, const DataFolder& folder);
    /// What the first program to take the folder's lock does before it opens anything: finish
    /// or undo a restore that was interrupted, and remove what killed runs left (Leftovers).
    struct Tidied {
        RestoreJournal::Settled restore;
        QStringList removed;
    };
    static Tidied tidy(const DataFolder& folder, const QDateTime& runStart);
    /// Whether tidy() has anything to do; reads the folder only.
    static bool needsTidying(const DataFolder& folder);
    /// Opens the register, or creates a new one when the folder holds no register, no safety
    /// copy and no register set aside. Throws StartFaultError.
    static std::unique_ptr<Database> open(const DataFolder& folder);
    /// Registers kept in the folder beside the register: set aside by a recovery, a restore or
    /// an upgrade, or waiting in a restore's private folder. A new register is never made
    /// while one of them is there: the user may be about to lose the one he wants.
    static QStringList setAsideRegisters(const DataFolder& folder);
    /// Why no new register is made beside set-aside ones, in the words the user is told.
    static QString setAsideMessage(const StartFault& fault);
    /// The tables the register lacks of those it must have: the tables of every register since
    /// the first release, and those of every upgrade step it has been through.
    static QStringList missingTables(Database& db);
    /// Before the schema upgrade: the quick integrity check, and every table that registers
    /// have held since the first release. A register that fails is damaged; the upgrade would
    /// otherwise make an empty table in place of a lost one.
    static void check(Database& db, const DataFolder& folder);
    /// What makes a register damaged in the sense of check(); empty when it is sound.
    static QString damage(Database& db);
    /// What a failure met during a start means.
    static StartFault classify(const DbError& error, const DataFolder& folder);
    static StartFault classify(const std::exception& error, const DataFolder& folder);
};

} // namespace tidewell
