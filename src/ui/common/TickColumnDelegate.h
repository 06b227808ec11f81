#pragma once

#include <QStyledItemDelegate>

namespace tidewell {

/// Draws the cells of a tick column as the tick alone: without it, the current cell framed
/// the empty room beside the tick, which looked like a narrow column of its own.
class TickColumnDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace tidewell
