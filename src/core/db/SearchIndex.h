#pragma once

#include <QString>
#include <atomic>

namespace tidewell {

class Database;

/// The history search index: a trigram index over the searchable text of every history row,
/// kept in a file of its own beside the register ("Tidewell.search" beside "Tidewell.mdb"), so
/// that copies, backups and packages carry the data only. It is derived data: when it is
/// missing, damaged or belongs to another state of the register it is built anew, and until
/// then the history search reads the rows themselves (same hits, slower).
///
/// The index follows the register through the register's change log (Schema): it records the
/// highest history id it holds, the last log row it has applied, and a mark (a log row with a
/// random token) that it wrote into the register in the same transaction. A register without
/// that mark - put back from a safety copy, restored from a backup, or another register
/// altogether - never uses the index.
class SearchIndex {
public:
    enum class State {
        Current, ///< usable and up to date with the register
        Missing, ///< no index file
        Damaged, ///< the file is no index, or fails its check
        Stale,   ///< the index belongs to another state of the register, or is far behind it
    };

    /// The index file beside a register file: the register's name with ".search".
    static QString pathFor(const QString& registerPath);

    /// Attaches the index file to the register's connection and brings it up to date. Anything
    /// but Current leaves nothing attached; the caller then has the index built (build()).
    static State attach(Database& db);
    /// Attaches an index that build() has just made for this register, and marks it.
    static State adopt(Database& db);
    static bool isAttached(Database& db);
    static void detach(Database& db);
    /// Detaches the index and removes its file: it failed a search, and the next start builds
    /// it anew.
    static void discard(Database& db);

    /// Applies the changes of the history since the last catch-up. Cheap when there are none;
    /// false (and the index detached) when it cannot: the index must then be built anew.
    static bool catchUp(Database& db);

    /// Builds the index of the register at registerPath anew on a connection of its own (for
    /// a worker thread): under a temporary name, renamed into place when complete. Stops early,
    /// leaving no file, when cancel turns true. Throws DbError on failure.
    static void build(const QString& registerPath, const std::atomic<bool>* cancel = nullptr);

    /// What the index beside the register is, looked at without writing anything (neither the
    /// register nor the index); for `check`.
    struct Report {
        State state = State::Missing;
        QString detail;  ///< what the check found, for Damaged and Stale
        qint64 rows = 0; ///< history rows the index holds
    };
    static Report inspect(Database& db);

    /// The name of the state, as `check` prints it.
    static QString stateName(State state);

    /// The SQL that narrows history ids down to those whose text holds a phrase; valid while the
    /// index is attached. Bind the phrase from matchPhrase().
    static QString narrowingSql();
    static QString matchPhrase(const QString& text);

    /// More pending changes than this are not caught up one by one: the index is built anew.
    static constexpr qint64 kCatchUpLimit = 50000;
};

} // namespace tidewell
