/*
 * Keeps the set of checked nodes of the classification picking tree and turns it into picks, which
 * importClassification then writes to the register. A selection owns the parsed categories and an
 * ordered set of keys. check and uncheck keep the rule that a checked sub key always has its main
 * key in the set. checkNumber finds a key by its number, and picks walks the set in key order. The
 * import inserts or revives each pick through ComponentStore inside one transaction and sorts the
 * numbers into inserted, renamed and revived.
 */
#include "ClassificationImport.h"

#include "ComponentStore.h"
#include "TComponentUtils.h"
#include "core/db/Database.h"

#include <QSet>

namespace tidewell {

void ClassificationSelection::check(const ClassificationKey& key) {
    // Adding the main key too means picks() emits the main, whose sub -1 sorts first, before its
    // subs. The import therefore never stores a sub whose main is missing.
    checked_.insert(key);
    if (key.isSub())
        checked_.insert(key.mainKey());
}

ClassificationSelection::Uncheck ClassificationSelection::uncheck(const ClassificationKey& key) {
    if (!key.isSub()) {
        // A main's sub keys sort directly after it, so upper_bound finds the first of them if any
        // is checked. Example: with {0,1,2,-1} and {0,1,2,3} checked, upper_bound of the main
        // gives {0,1,2,3}, whose mainKey equals the key, and nothing is erased.
        const auto below = checked_.upper_bound(key);
        if (below != checked_.end() && below->mainKey() == key)
            return Uncheck::SubsChecked;
    }
    // Erasing a key that is not checked does nothing. Unchecking a sub leaves its main checked.
    checked_.erase(key);
    return Uncheck::Done;
}

bool ClassificationSelection::checkNumber(const QString& number) {
    // Only the typed number is trimmed. The file's numbers are compared as stored.
    const QString wanted = number.trimmed();
    for (int c = 0; c < static_cast<int>(categories_.size()); ++c) {
        const auto& groups = categories_[static_cast<size_t>(c)].groups;
        for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
            const auto& mains = groups[static_cast<size_t>(g)].mainComps;
            for (int m = 0; m < static_cast<int>(mains.size()); ++m) {
                const ClassificationMain& main = mains[static_cast<size_t>(m)];
                // The search runs in file order, and a main is compared before its own subs, so
                // the first matching entry wins.
                if (main.nr == wanted) {
                    check({c, g, m, -1});
                    return true;
                }
                for (int s = 0; s < static_cast<int>(main.subComps.size()); ++s) {
                    if (main.subComps[static_cast<size_t>(s)].nr == wanted) {
                        check({c, g, m, s});
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

std::vector<ClassificationPick> ClassificationSelection::picks() const {
    std::vector<ClassificationPick> out;
    for (const ClassificationKey& k : checked_) {
        // at() throws std::out_of_range for a key that does not fit the categories the selection
        // holds.
        const ClassificationMain& main = categories_.at(static_cast<size_t>(k.category))
                                             .groups.at(static_cast<size_t>(k.group))
                                             .mainComps.at(static_cast<size_t>(k.main));
        if (k.isSub()) {
            const ClassificationSub& sub = main.subComps.at(static_cast<size_t>(k.sub));
            out.push_back({sub.nr, sub.name});
        } else {
            out.push_back({main.nr, capitalFirst(main.name)});
        }
    }
    return out;
}

ClassificationImportResult importClassification(Database& db,
                                                const std::vector<ClassificationPick>& picks) {
    using State = ComponentStore::State;
    ClassificationImportResult result;
    ComponentStore store(db);
    // Numbers already handled in this import, so a duplicate pick is skipped.
    QSet<QString> done;
    Transaction t(db);
    for (const ClassificationPick& pick : picks) {
        // A number the file lists twice is stored once, under its first name.
        if (done.contains(pick.number))
            continue;
        done.insert(pick.number);
        // The state is read before the write, so it records how the number stood beforehand.
        // Present counts as renamed because revive on a live row only sets the name.
        State state;
        if (TComponentUtils::IsMainComponentNumber(pick.number)) {
            const qint64 main = pick.number.toLongLong();
            state = store.GetMainComponentState(main);
            if (state == State::Absent)
                store.insertMain(main, pick.name);
            else
                store.reviveMain(main, pick.name);
        } else {
            // The main is the text before the first point, e.g. "101.2.3" gives "101". It serves
            // both as CompNr (as a number) and as the parent.
            const QString main = TComponentUtils::GetMainNumber(pick.number);
            state = store.GetSubComponentState(pick.number);
            if (state == State::Absent)
                store.insertSub(main.toLongLong(), pick.number, pick.name, main);
            else
                store.reviveSub(pick.number, pick.name, main);
        }
        (state == State::Absent    ? result.inserted
         : state == State::Present ? result.renamed
                                   : result.revived)
            << pick.number;
    }
    // Nothing is committed until every pick has been written.
    t.commit();
    return result;
}

} // namespace tidewell
