/*
 * Builds the in-memory component tree from two queries. Main components become roots. Sub
 * components are grouped by their lower-cased parent key and attached recursively under each node
 * whose childKey matches. A row is placed at most once, tracked by id across the whole tree, which
 * also ends the recursion on a parent chain that loops back on itself.
 */
#include "ComponentTree.h"

#include "core/db/Database.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace tidewell {

QString TData::caption() const {
    if (isMain())
        return mainNumber + QStringLiteral("  ") + name.trimmed();
    return subNumber + QLatin1Char(' ') + name;
}

namespace {

struct SubRow {
    qint64 id;
    TData data;
};

// A row sits under one parent key, but several nodes can share that key, and the first node
// reached takes the row. All of a node's children are added before any of them is descended into.
void attachChildren(ComponentNode& node, const QHash<QString, std::vector<const SubRow*>>& byParent,
                    QSet<qint64>& placed) {
    // Parent keys compare as the database compares them: without regard to case.
    const auto found = byParent.constFind(node.data.childKey.toLower());
    if (found == byParent.cend())
        return;
    for (const SubRow* row : *found) {
        // A row reached twice (a number that is its own ancestor) is placed once only.
        if (placed.contains(row->id))
            continue;
        placed.insert(row->id);
        node.children.push_back({row->data, {}});
    }
    for (ComponentNode& child : node.children)
        attachChildren(child, byParent, placed);
}

} // namespace

std::vector<ComponentNode> loadComponentTree(Database& db) {
    std::vector<ComponentNode> roots;
    QSqlQuery mains = db.query(
        QStringLiteral("SELECT CompNr, Navnet FROM HovedComp WHERE IsDeleted = 0 ORDER BY CompNr"));
    while (mains.next()) {
        TData d;
        d.mainNumber = mains.value(0).toString();
        d.name = mains.value(1).toString();
        d.childKey = d.mainNumber;
        roots.push_back({d, {}});
    }

    std::vector<SubRow> subs;
    QSqlQuery q = db.query(QStringLiteral(
        "SELECT ID, CompNr, UnderKompNr, Teksten, ParentNodeNr FROM UnderComp WHERE IsDeleted = 0 "
        "ORDER BY UnderKompNr, ID"));
    // Indices, not pointers, are collected while subs grows, since push_back may move its rows.
    // Pointers are taken only once the vector is complete.
    QHash<QString, std::vector<qsizetype>> indexByParent;
    while (q.next()) {
        SubRow row;
        row.id = q.value(0).toLongLong();
        row.data.mainNumber = q.value(1).toString();
        row.data.subNumber = q.value(2).toString();
        row.data.name = q.value(3).toString();
        row.data.childKey = row.data.subNumber;
        // Lower-cased to match the lookup in attachChildren.
        indexByParent[q.value(4).toString().toLower()].push_back(
            static_cast<qsizetype>(subs.size()));
        subs.push_back(std::move(row));
    }
    QHash<QString, std::vector<const SubRow*>> byParent;
    for (auto it = indexByParent.cbegin(); it != indexByParent.cend(); ++it) {
        auto& list = byParent[it.key()];
        for (qsizetype i : it.value())
            list.push_back(&subs[static_cast<size_t>(i)]);
    }
    QSet<qint64> placed;
    for (ComponentNode& root : roots)
        attachChildren(root, byParent, placed);
    return roots;
}

} // namespace tidewell
