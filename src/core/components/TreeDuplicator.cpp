/*
 * Copies the sub-component tree of one main component under a new main number. It always copies
 * the running-hour entry, and copies specifications, jobs and spare parts when asked. sourceItems
 * flattens the loaded tree into DuplicateItems, and the checking helpers keep checks consistent
 * along parent chains. suggestNumber and checkNewMain choose and vet the target number. duplicate
 * writes the main row and then each checked item in list order, calling copyData for each, all in
 * one transaction. Numbers are moved to the new main through TMiscUtils::ReplaceMainPart.
 */
#include "TreeDuplicator.h"

#include "ComponentStore.h"
#include "SpecificationStore.h"
#include "core/common/Clock.h"
#include "core/common/TMiscUtils.h"
#include "core/db/Database.h"
#include "core/db/SqlValues.h"
#include "core/model/ComponentTree.h"
#include "core/runninghours/TRunningHourFinder.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <limits>

namespace tidewell {

namespace {

// The count of numbers tried after the source: source 100 tries 101 to 2101.
constexpr qint64 kSuggestionSpan = 2001;
// Beyond this the suggestions would leave the range of a main number.
constexpr qint64 kHighestSourceForSuggestion = 2147481648;

void collect(const ComponentNode& node, std::vector<DuplicateItem>& out) {
    // A pre-order walk, so each item follows its parent in the list. Only children whose subNumber
    // holds a point are listed, but their children are still walked.
    for (const ComponentNode& child : node.children) {
        if (child.data.subNumber.contains(QLatin1Char('.')))
            out.push_back({child.data.subNumber, child.data.name, node.data.number(), true});
        collect(child, out);
    }
}

/// The index of every item by its number (the first, should a number appear twice).
QHash<QString, size_t> indexByNumber(const std::vector<DuplicateItem>& items) {
    QHash<QString, size_t> index;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!index.contains(items[i].number))
            index.insert(items[i].number, i);
    }
    return index;
}

/// Whether item j lies below item i: i is on j's chain of parents within the list.
bool isBelow(const std::vector<DuplicateItem>& items, const QHash<QString, size_t>& index, size_t j,
             size_t i) {
    // Walks up from j's parent through the index. Example: items 101.1 (parent 101) and 101.1.1
    // (parent 101.1) give isBelow(j=1, i=0) true. A parent outside the list, such as the main 101,
    // ends the chain with false.
    QString parent = items[j].parentNumber;
    // The chain is at most as long as the list; a looping chain of bad data ends there too.
    for (size_t steps = 0; steps < items.size(); ++steps) {
        const auto found = index.constFind(parent);
        if (found == index.cend())
            return false;
        if (*found == i)
            return true;
        parent = items[*found].parentNumber;
    }
    return false;
}

// Marks every listed ancestor of each checked item, so no copied item lacks its parent.
void checkParentsOfChecked(std::vector<DuplicateItem>& items) {
    const QHash<QString, size_t> index = indexByNumber(items);
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].checked)
            continue;
        QString parent = items[i].parentNumber;
        for (size_t steps = 0; steps < items.size(); ++steps) {
            const auto found = index.constFind(parent);
            if (found == index.cend() || items[*found].checked)
                break; // a checked parent has its own parents checked already, or will have
            items[*found].checked = true;
            parent = items[*found].parentNumber;
        }
    }
}

} // namespace

const QString kNoSubcomponentsMessage =
    QStringLiteral("There is no subcomponents. No tree structure to copy. ");

// Done, the only success, gives an empty message.
QString duplicateMessage(DuplicateStatus status) {
    switch (status) {
    case DuplicateStatus::InvalidNumber:
        return QStringLiteral("You have to fill in a valid number for main component.");
    case DuplicateStatus::NumberExists:
        return QStringLiteral("The entered main component allready exists.");
    case DuplicateStatus::NameMissing:
        return QStringLiteral("You have to fill in a main component name.");
    case DuplicateStatus::Done:
        break;
    }
    return {};
}

void setDuplicateItemChecked(std::vector<DuplicateItem>& items, size_t index, bool checked) {
    // An index out of range is ignored.
    if (index >= items.size())
        return;
    items[index].checked = checked;
    const QHash<QString, size_t> byNumber = indexByNumber(items);
    for (size_t j = 0; j < items.size(); ++j) {
        // Checking an item checks every ancestor of it (index lies below j). Unchecking unchecks
        // every descendant (j lies below index).
        if (checked ? isBelow(items, byNumber, index, j) : isBelow(items, byNumber, j, index))
            items[j].checked = checked;
    }
}

QString duplicateNumber(const QString& sourceNumber, const QString& newMain) {
    return TMiscUtils::ReplaceMainPart(sourceNumber, newMain);
}

std::vector<DuplicateItem> TreeDuplicator::sourceItems(const QString& mainNumber) {
    const QString main = mainNumber.trimmed();
    std::vector<DuplicateItem> items;
    for (const ComponentNode& root : loadComponentTree(db_)) {
        if (root.data.mainNumber.trimmed() == main) {
            collect(root, items);
            break;
        }
    }
    return items;
}

std::optional<qint64> TreeDuplicator::suggestNumber(const QString& sourceMain) {
    // A text that is not a number gives zero, and zero gets no suggestion.
    const qint64 m = TMiscUtils::ToIntOrZero(sourceMain);
    if (m == 0 || m >= kHighestSourceForSuggestion)
        return std::nullopt;
    const qint64 first = m + 1;
    // The last candidate is capped at the largest int.
    const qint64 last = std::min<qint64>(m + kSuggestionSpan, std::numeric_limits<int>::max());
    // The first row of a number decides its state, as for a single lookup.
    QSet<qint64> seen;
    QSet<qint64> present;
    QSqlQuery q = db_.query(QStringLiteral("SELECT CompNr, IsDeleted FROM HovedComp WHERE CompNr "
                                           "BETWEEN ? AND ? ORDER BY rowid"),
                            {first, last});
    while (q.next()) {
        const qint64 number = q.value(0).toLongLong();
        if (seen.contains(number))
            continue;
        seen.insert(number);
        // A number counts as taken only when its first row is live. Deleted or absent numbers may
        // be offered and are revived on duplication.
        if (q.value(1).toInt() == 0)
            present.insert(number);
    }
    for (qint64 n = first; n <= last; ++n) {
        // The first number not taken wins, e.g. 101 live and 102 deleted gives 102. The check for
        // zero skips it when a negative source reaches it.
        if (n != 0 && !present.contains(n))
            return n;
    }
    return std::nullopt;
}

DuplicateStatus TreeDuplicator::checkNewMain(const QString& text) {
    bool ok = false;
    // toInt fails for text that is not a number or lies outside int. A Deleted number passes,
    // since duplicate revives it.
    const int number = text.trimmed().toInt(&ok);
    if (!ok || number == 0)
        return DuplicateStatus::InvalidNumber;
    if (ComponentStore(db_).GetMainComponentState(number) == ComponentStore::State::Present)
        return DuplicateStatus::NumberExists;
    return DuplicateStatus::Done;
}

DuplicateResult TreeDuplicator::duplicate(const QString& sourceMain, const QString& newMain,
                                          const QString& name,
                                          const std::vector<DuplicateItem>& items,
                                          const DuplicateOptions& options) {
    DuplicateResult result;
    result.status = checkNewMain(newMain);
    // The name is checked only once the number passed, so a number error is reported first.
    if (result.status == DuplicateStatus::Done && name.trimmed().isEmpty())
        result.status = DuplicateStatus::NameMissing;
    if (result.status != DuplicateStatus::Done)
        return result;

    // Every checked component is copied with its parents, whatever the caller checked.
    std::vector<DuplicateItem> copied = items;
    checkParentsOfChecked(copied);

    const qint64 main = newMain.trimmed().toInt();
    // The number as the register keeps it ("0104" is 104), so that sub numbers agree with it.
    const QString n = QString::number(main);
    const QString source = sourceMain.trimmed();
    ComponentStore store(db_);
    Transaction t(db_);
    result.mainNumber = n;
    result.mainRevived = store.GetMainComponentState(main) == ComponentStore::State::Deleted;
    if (result.mainRevived)
        store.reviveMain(main, name.trimmed());
    else
        store.insertMain(main, name.trimmed());
    // The main's own data is copied from the source main to the new number.
    copyData(source, n, main, options);

    for (const DuplicateItem& item : copied) {
        if (!item.checked)
            continue;
        const QString number = duplicateNumber(item.number.trimmed(), n);
        // A parent with no point is the source main itself, so it gets n directly rather than a
        // mapped number.
        const QString parent = item.parentNumber.contains(QLatin1Char('.'))
                                   ? duplicateNumber(item.parentNumber.trimmed(), n)
                                   : n;
        // A row left under the new number (deleted, or stray from an older file) is taken
        // over rather than doubled.
        const ComponentStore::State state = store.GetSubComponentState(number);
        if (state == ComponentStore::State::Absent) {
            store.insertSub(main, number, item.name.trimmed(), parent);
        } else {
            store.reviveSub(number, item.name.trimmed(), parent);
            // A row that was still live is taken over, renamed and re-parented, without being
            // reported as revived.
            if (state == ComponentStore::State::Deleted)
                result.revived << number;
        }
        result.created.push_back({number, item.name.trimmed(), parent, true});
        copyData(item.number.trimmed(), number, main, options);
    }
    t.commit();
    return result;
}

void TreeDuplicator::copyData(const QString& from, const QString& to, qint64 newMain,
                              const DuplicateOptions& options) {
    // The running hour entry: one row per number, so an entry already there is kept.
    db_.exec(QStringLiteral("INSERT INTO Gangtimer (CompNr, Idag, SistEndret) SELECT ?, Idag, ? "
                            "FROM Gangtimer WHERE CompNr = ? AND NOT EXISTS (SELECT 1 FROM "
                            "Gangtimer WHERE CompNr = ?) ORDER BY Id LIMIT 1"),
             {to, dateValue(clock_.today()), from, to});
    if (options.specifications) {
        SpecificationStore specs(db_);
        if (const auto spec = specs.load(from))
            specs.save(to, *spec);
    }
    if (options.jobs) {
        // The copies follow the counter that serves their new component (its own copied
        // entry, or its nearest ancestor's), not the machine they were copied from.
        const QString entry = TRunningHourFinder(db_).FindSourceNumber(to);
        db_.exec(
            QStringLiteral(
                "INSERT INTO Jobber (HListGTID, JobTypeId, Jobbordre, IntrvGangTimer, "
                "GangTForfall, ForfDato, IntrvDato, DepartmentId, AarMnd, GTimer, SUtstDato, "
                "Myndighet, IsDateJob, Jobbdescr, UNDERCOMPN, CompNr, JobCreatedDate, IsDeleted) "
                "SELECT ?, JobTypeId, Jobbordre, IntrvGangTimer, GangTForfall, ForfDato, "
                "IntrvDato, DepartmentId, AarMnd, GTimer, SUtstDato, Myndighet, IsDateJob, "
                "Jobbdescr, ?, ?, ?, 0 FROM Jobber WHERE IsDeleted = 0 AND UNDERCOMPN = ? "
                "ORDER BY ID"),
            {entry, to, newMain, dateValue(clock_.today()), from});
    }
    if (options.spareParts) {
        // Only live spare parts are copied, each under the new number.
        db_.exec(QStringLiteral(
                     "INSERT INTO ResDeler (Fabrikat, Navn, SupplierId, DepartmentId, "
                     "SparesCategoryId, UnitPrice, SerieNr, DivInfo, KFSikkerhet, UnderCompN) "
                     "SELECT Fabrikat, Navn, SupplierId, DepartmentId, SparesCategoryId, "
                     "UnitPrice, SerieNr, DivInfo, KFSikkerhet, ? FROM ResDeler WHERE "
                     "UnderCompN = ? AND IsDeleted = 0 ORDER BY ID"),
                 {to, from});
    }
}

} // namespace tidewell
