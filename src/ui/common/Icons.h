#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

namespace tidewell {

/// The three 16x16 due-state images: 0 green (not due), 1 amber (due soon), 2 red (expired).
QIcon statusIcon(int index);
/// Tree images: 0 for main components, 1 for sub components.
QIcon componentIcon(int index);

/// The program's own icon: the sizes rendered beside the program (a build tree) or in its
/// installation's share/icons/hicolor, else the desktop theme's "tidewell".
QIcon programIcon(const QString& programDir);

/// Draws the due-state image of a cell (its Qt::UserRole value) centred, and no text.
class StatusImageDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kImageRole = Qt::UserRole;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace tidewell
