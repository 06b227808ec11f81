#pragma once

#include "ReportLayout.h"

#include <QLineF>
#include <QPageLayout>
#include <QPageSize>
#include <QPointF>
#include <QString>
#include <vector>

namespace tidewell {

/// One line of text as printed: its top-left corner in layout units.
struct TextRun {
    QPointF topLeft;
    QString text;
    FontRole font = FontRole::Normal;
    bool red = false;
};

/// What one page shows, in layout units: drawn on any device, searched by the preview.
struct PageContent {
    std::vector<TextRun> runs;
    std::vector<QLineF> lines;
};

/// Paper, orientation and margins (mm) of a report.
struct PageFormat {
    QPageSize size = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins = QMarginsF(10, 10, 10, 10);

    QPageLayout pageLayout() const {
        return QPageLayout(size, orientation, margins, QPageLayout::Millimeter);
    }
    static PageFormat from(const QPageLayout& layout) {
        return {layout.pageSize(), layout.orientation(), layout.margins(QPageLayout::Millimeter)};
    }
};

} // namespace tidewell
