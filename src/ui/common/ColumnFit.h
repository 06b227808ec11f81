#pragma once

#include <QList>

class QAbstractItemView;
class QTreeWidget;

namespace tidewell {

/// Sizes the columns of a grid or list to their header and the rows in view, so that numbers,
/// dates and names show in full, and lets the main text column take the room that is left (the
/// last column when mainColumn is -1). Other text columns are kept from taking over the grid.
void fitColumns(QAbstractItemView* view, int mainColumn = -1);
/// Fits the columns again with the main column of the view's last fit.
void refitColumns(QAbstractItemView* view);

/// Widths the user gave the view's columns by hand, one per column (0: left to the fit). The
/// fit keeps them; the main column takes the room the others leave, as always.
void setHandSizedColumns(QAbstractItemView* view, const QList<int>& widths);
QList<int> handSizedColumns(const QAbstractItemView* view);
/// Whether the fit is sizing the view's columns at this moment: a resize it makes is not the
/// user's.
bool isFittingColumns(const QAbstractItemView* view);

/// The width a tree needs to show every caption in full, collapsed branches included, with
/// its frame and a vertical scroll bar.
int widthShowingEveryCaption(const QTreeWidget* tree);

} // namespace tidewell
