#pragma once

#include "DataFolder.h"

#include <QString>
#include <optional>

namespace tidewell {

/// The swap that puts a restored register in place, made so that a kill at any moment leaves a
/// folder the next start can mend. Before the live register is touched, a small journal names
/// the copy it will be set aside as and the verified register waiting in its private folder
/// (with its size: that file was synced before the journal was written). A start or a command
/// that finds the journal finishes the swap when the verified register is there whole, and
/// puts the set-aside register back when it is not; then the journal goes.
///
/// Every function here wants the register closed and the folder's lock held.
class RestoreJournal {
public:
    struct Entry {
        QString aside;  ///< the name the live register is set aside as, in the folder
        QString staged; ///< the verified register, relative to the folder
        qint64 size = 0;
    };

    /// What settle() found and did.
    struct Settled {
        enum class Outcome {
            Nothing,  ///< no journal
            Finished, ///< the restored register is in place
            Undone,   ///< the register as it was before the restore is in place
            Failed    ///< a file could not be moved; error says why, nothing more was changed
        };
        Outcome outcome = Outcome::Nothing;
        QString setAside; ///< Finished: where the register before the restore is kept
        QString error;
    };

    /// The whole swap: journal, live register aside, verified register in place, journal gone.
    /// Throws DbError; what it leaves behind is what settle() mends.
    static void swap(const DataFolder& folder, const Entry& entry);
    /// Finishes or undoes a swap that a journal in the folder describes.
    static Settled settle(const DataFolder& folder);
    /// What a settled journal means, in the words the user is told; empty for Nothing.
    static QString message(const Settled& settled, const DataFolder& folder);

    /// The journal as written; none when there is no journal or it does not name a restore of
    /// this program (a name outside the folder, a register other than a staged one).
    static std::optional<Entry> read(const DataFolder& folder);
    /// Puts a set-aside register back in place of the register (and its log), when it is there.
    /// Throws DbError.
    static void putBack(const DataFolder& folder, const QString& aside);

private:
    static void write(const DataFolder& folder, const Entry& entry);
    static void finish(const DataFolder& folder, const Entry& entry);
    static void close(const DataFolder& folder, const Entry& entry);
};

} // namespace tidewell
