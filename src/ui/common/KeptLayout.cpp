/*
 * Restores splitter positions and hand-set column widths from the user's QSettings and writes each
 * later change back as it happens. Keys are built from the group and the widget's object name, so
 * each widget kept needs a distinct object name. Column widths go through the column fit's
 * hand-sized list, so the fit and the saved widths agree.
 */
#include "KeptLayout.h"

#include "ColumnFit.h"

#include <QHeaderView>
#include <QSplitter>
#include <QTableView>

namespace tidewell {

KeptLayout::KeptLayout(const QString& group, QObject* parent)
    : QObject(parent), group_(group),
      settings_(QSettings::UserScope, QStringLiteral("Tidewell"), QStringLiteral("Tidewell")) {}

// For example, group "MainWindow" and a grid named "parts" give "MainWindow/partsColumns".
QString KeptLayout::key(const QObject* part, const QString& what) const {
    return group_ + QLatin1Char('/') + part->objectName() + what;
}

bool KeptLayout::keepSplitter(QSplitter* splitter) {
    const QString k = key(splitter);
    const QByteArray kept = settings_.value(k).toByteArray();
    // restoreState is not tried without a stored state, so a never-moved splitter reports false.
    const bool restored = !kept.isEmpty() && splitter->restoreState(kept);
    connect(splitter, &QSplitter::splitterMoved, this,
            [this, splitter, k] { settings_.setValue(k, splitter->saveState()); });
    return restored;
}

void KeptLayout::keepColumns(QTableView* grid) {
    const QString k = key(grid, QStringLiteral("Columns"));
    QList<int> widths;
    for (const QVariant& w : settings_.value(k).toList())
        widths << w.toInt();
    if (!widths.isEmpty()) {
        setHandSizedColumns(grid, widths);
        // A refit applies the restored widths at once; without stored widths the grid keeps its
        // current fit.
        refitColumns(grid);
    }
    QHeaderView* header = grid->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this,
            [this, grid, header, k](int column, int, int size) {
                // The fit's own sizing and the column that takes the rest are not the user's.
                if (isFittingColumns(grid) ||
                    header->sectionResizeMode(column) != QHeaderView::Interactive)
                    return;
                // A 0 in this list leaves that column to the fit.
                QList<int> byHand = handSizedColumns(grid);
                if (byHand.size() <= column)
                    byHand.resize(column + 1);
                byHand[column] = size;
                setHandSizedColumns(grid, byHand);
                QVariantList kept;
                for (int w : byHand)
                    kept << w;
                settings_.setValue(k, kept);
            });
}

} // namespace tidewell
