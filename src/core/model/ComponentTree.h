#pragma once

#include <QString>
#include <vector>

namespace tidewell {

class Database;

/// Node item of the component tree: main number, sub number (empty for a main component),
/// name, and the key its children are stored under in `UnderComp.ParentNodeNr`.
struct TData {
    QString mainNumber;
    QString subNumber;
    QString name;
    QString childKey;

    bool isMain() const { return subNumber.isEmpty(); }
    /// The number the node stands for: the sub number, or the main number.
    const QString& number() const { return isMain() ? mainNumber : subNumber; }
    /// "101  Main engine" (two blanks, trimmed name) or "101.01 Cylinder units" (one blank).
    QString caption() const;
};

struct ComponentNode {
    TData data;
    std::vector<ComponentNode> children;
};

/// Loads the whole tree of components that are not deleted: main components by number, sub
/// components under their parent ordered by their number as text (101.10 before 101.2). A sub
/// component whose parent is deleted or missing is left out with its descendants. Two queries
/// for the whole tree, whatever its size.
std::vector<ComponentNode> loadComponentTree(Database& db);

} // namespace tidewell
