/*
 * Clears the focus flag from each cell's style option after the usual setup, so the current cell
 * gets no focus frame.
 */
#include "TickColumnDelegate.h"

namespace tidewell {

void TickColumnDelegate::initStyleOption(QStyleOptionViewItem* option,
                                         const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->state &= ~QStyle::State_HasFocus;
}

} // namespace tidewell
