#pragma once

#include <Qt>

class QTreeWidgetItem;

namespace tidewell {

struct TData;

// What a component node of the tree carries besides its caption.
inline constexpr int kMainRole = Qt::UserRole;
inline constexpr int kSubRole = Qt::UserRole + 1;
inline constexpr int kNameRole = Qt::UserRole + 2;
inline constexpr int kImageRole = Qt::UserRole + 3;

/// A tree node for a component: caption, item data and image.
QTreeWidgetItem* makeComponentNode(const TData& d);
/// The node of a component added while the program runs: captioned number, two blanks, name,
/// whatever its level.
QTreeWidgetItem* makeAddedComponentNode(const TData& d);

} // namespace tidewell
