/*
 * Draws the program's small images in code and caches them: three shaded circles for due states
 * and two boxes for components, each built once on first use. programIcon looks for the program's
 * icon files on disk, and StatusImageDelegate paints a cell's due-state circle in place of its
 * text.
 */
#include "Icons.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace tidewell {

namespace {

// A 16x16 circle on a transparent ground, shaded from a lighter spot towards the upper left out to
// the fill colour, with a darker rim.
QPixmap circle(const QColor& fill) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(6, 5), 9);
    g.setColorAt(0, fill.lighter(160));
    g.setColorAt(1, fill);
    p.setBrush(g);
    p.setPen(QPen(fill.darker(140), 1));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return pm;
}

// The main box is wider with a line across its top; the sub box is smaller and plain.
QPixmap box(const QColor& fill, bool main) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(fill.darker(150), 1));
    p.setBrush(fill);
    if (main) {
        p.drawRoundedRect(QRectF(1.5, 3.5, 13, 10), 2, 2);
        p.drawLine(QPointF(4, 6.5), QPointF(12, 6.5));
    } else {
        p.drawRoundedRect(QRectF(3.5, 4.5, 9, 8), 2, 2);
    }
    return pm;
}

} // namespace

QIcon statusIcon(int index) {
    // Static, so the pixmaps are painted only on the first call.
    static const QIcon icons[3] = {QIcon(circle(QColor(0x2e, 0xa0, 0x43))),
                                   QIcon(circle(QColor(0xf0, 0xa2, 0x1c))),
                                   QIcon(circle(QColor(0xd6, 0x2d, 0x20)))};
    // Out-of-range indexes take the nearest image: -1 gives green, 5 gives red.
    return icons[std::clamp(index, 0, 2)];
}

QIcon componentIcon(int index) {
    static const QIcon icons[2] = {QIcon(box(QColor(0x3d, 0x6e, 0x9e), true)),
                                   QIcon(box(QColor(0x8a, 0xa9, 0xc8), false))};
    return icons[std::clamp(index, 0, 1)];
}

QIcon programIcon(const QString& programDir) {
    const QDir program(programDir);
    // The build tree's icons come first, then the installed share directory; the first root
    // holding any size wins.
    for (const QString& root : {program.filePath(QStringLiteral("icons/hicolor")),
                                program.filePath(QStringLiteral("../share/icons/hicolor"))}) {
        QIcon icon;
        // Each size directory contributes its apps/tidewell.png, so the icon holds every size
        // found.
        for (const QString& size : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString png = QDir(root).filePath(size + QStringLiteral("/apps/tidewell.png"));
            if (QFileInfo(png).isFile())
                icon.addFile(png);
        }
        if (!icon.isNull())
            return icon;
    }
    return QIcon::fromTheme(QStringLiteral("tidewell"));
}

void StatusImageDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem plain(option);
    initStyleOption(&plain, index);
    // Text and icon are emptied and no index is passed, so the base draws the cell's background
    // and selection without reading text or decoration from the model.
    plain.text.clear();
    plain.icon = QIcon();
    QStyledItemDelegate::paint(painter, plain, QModelIndex());
    const QVariant image = index.data(kImageRole);
    if (!image.isValid())
        return;
    // A 16x16 square whose upper left corner sits 7 pixels above and left of the cell's centre.
    const QRect target(option.rect.center().x() - 7, option.rect.center().y() - 7, 16, 16);
    statusIcon(image.toInt()).paint(painter, target);
}

} // namespace tidewell
