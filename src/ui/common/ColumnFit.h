#pragma once

class QAbstractItemView;

namespace tidewell {

/// Sizes the columns of a grid or list to their header and the rows in view, so that numbers,
/// dates and names show in full, and lets the main text column take the room that is left (the
/// last column when mainColumn is -1). Other text columns are kept from taking over the grid.
void fitColumns(QAbstractItemView* view, int mainColumn = -1);

} // namespace tidewell
