#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tidewell {

class Clock;
class Database;

/// One sub component of the tree being copied, in tree order (depth first).
struct DuplicateItem {
    QString number; ///< the source sub number
    QString name;
    QString parentNumber; ///< the number of its parent node in the source tree (main or sub)
    bool checked = true;
};

/// Checking an item checks every ancestor in the list, so that the copy has its parents;
/// unchecking one unchecks every descendant, so that nothing is copied without its parent.
void setDuplicateItemChecked(std::vector<DuplicateItem>& items, size_t index, bool checked);

/// A source sub number with its leading main part replaced: 1.01 becomes 7.01.
QString duplicateNumber(const QString& sourceNumber, const QString& newMain);

/// What the copy takes besides the tree, the component rows and the running hour entries.
struct DuplicateOptions {
    bool specifications = false;
    bool jobs = false;
    bool spareParts = false;
};

enum class DuplicateStatus {
    Done,
    InvalidNumber, ///< blank, not a whole number, or zero
    NumberExists,  ///< the new main number belongs to a component that is not deleted
    NameMissing,
};

/// The message of a refused number or name; empty for Done.
QString duplicateMessage(DuplicateStatus status);
/// A main component without sub components has no tree to copy.
extern const QString kNoSubcomponentsMessage;

struct DuplicateResult {
    DuplicateStatus status = DuplicateStatus::Done;
    QString mainNumber; ///< the new main number as stored
    bool mainRevived = false;
    /// The new sub components in the order created, each with its new parent's number.
    std::vector<DuplicateItem> created;
    QStringList revived; ///< the new sub numbers that revived a deleted row
};

/// Copies a main component and a chosen part of its sub component tree to a new main number.
class TreeDuplicator {
public:
    TreeDuplicator(Database& db, const Clock& clock) : db_(db), clock_(clock) {}

    /// The sub components below a main component as the tree shows them; empty when it has
    /// none. Sub numbers without a point cannot take a new main part and are left out.
    std::vector<DuplicateItem> sourceItems(const QString& mainNumber);
    /// The first of M+1 ... M+2001 that is free (absent or deleted); none when M is 0 or that
    /// high, or when all are taken.
    std::optional<qint64> suggestNumber(const QString& sourceMain);
    /// Whether a typed number can be the new main number.
    DuplicateStatus checkNewMain(const QString& text);

    /// The copy, in one transaction: the main component, its running hour entry and chosen
    /// data, then every checked item (and its parents) in list order with its own. A deleted component of a new
    /// number is revived. Stock levels of spare parts are not copied; copied jobs follow the
    /// running hour entry that serves their new component. Throws DbError, and then nothing is
    /// created.
    DuplicateResult duplicate(const QString& sourceMain, const QString& newMain,
                              const QString& name, const std::vector<DuplicateItem>& items,
                              const DuplicateOptions& options);

private:
    void copyData(const QString& from, const QString& to, qint64 newMain,
                  const DuplicateOptions& options);

    Database& db_;
    const Clock& clock_;
};

} // namespace tidewell
