/*
 * Turns one band into positioned text runs, rule lines and the heights where it may be cut,
 * scaling the design's millimetre positions to the page body. layout walks the format's rows and
 * cells, wraps each text through the shared fonts and grows each row to its tallest cell;
 * placeText aligns each wrapped line inside its cell. A Measure pass stops after heights and
 * breaks, so paging can cover every band cheaply.
 */
#include "BandLayouter.h"

#include <algorithm>

namespace tidewell {

// scale_ stretches every design x and width equally; a body exactly as wide as designWidth gives
// 1. padding_ stays 0.8 mm whatever the scale.
BandLayouter::BandLayouter(const ReportFonts& fonts, double left, double width, double designWidth)
    : fonts_(fonts), left_(left), scale_(width / mmToUnits(designWidth)), padding_(mmToUnits(0.8)) {
}

void BandLayouter::placeText(const QStringList& lines, FontRole font, Qt::Alignment align, double x,
                             double width, double top, bool red, std::vector<TextRun>& out) const {
    const double lh = fonts_.lineHeight(font);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& text = lines[i];
        // An empty line prints nothing but keeps its slot, because each later line's top comes
        // from its index.
        if (text.isEmpty())
            continue;
        double at = x + padding_;
        if (align & (Qt::AlignRight | Qt::AlignHCenter)) {
            const double free = width - 2 * padding_ - fonts_.advance(font, text);
            // Right alignment adds all the free space and centring half of it: width 100, padding
            // 3 and advance 40 give free 54, so a centred line starts at x + 30.
            at += (align & Qt::AlignRight) ? free : free / 2;
        }
        out.push_back({QPointF(at, top + static_cast<double>(i) * lh), text, font, red});
    }
}

BandBox BandLayouter::layout(const Band& band, const BandFormat& format, Pass pass) const {
    const bool measureOnly = pass == Pass::Measure;
    BandBox box;
    double y = mmToUnits(format.paddingTop);
    for (const RowFormat& row : format.rows) {
        y += mmToUnits(row.spaceBefore);
        double rowHeight = 0;
        double grid = fonts_.lineHeight(FontRole::Normal);
        for (const CellFormat& cell : row.cells) {
            const QString text = cell.field < 0 ? cell.label : band.fields.value(cell.field);
            const double cx = x(cell.x);
            const double cw = width(cell.width);
            const QStringList lines =
                text.isEmpty() ? QStringList() : fonts_.wrap(text, cell.font, cw - 2 * padding_);
            const double lh = fonts_.lineHeight(cell.font);
            // minLines keeps a cell that tall even when its text is shorter or empty.
            const double h = lh * std::max<qsizetype>(lines.size(), cell.minLines);
            if (h > rowHeight) {
                rowHeight = h;
                // grid is the line height of the tallest cell, so the cuts inside a row fall
                // between that cell's lines; on a tie the earlier cell keeps it.
                grid = lh;
            }
            if (measureOnly)
                continue;
            placeText(lines, cell.font, cell.align, cx, cw, y, cell.redWhenMarked && band.marked,
                      box.runs);
            if (cell.writeInLine) {
                // The write-in line sits 0.3 mm above this cell's own bottom, not the row's.
                const double ly = y + h - mmToUnits(0.3);
                box.lines.emplace_back(cx + padding_, ly, cx + cw - padding_, ly);
            }
        }
        // A row may be cut between its lines when it is taller than a page.
        for (double b = grid; b < rowHeight - 0.5; b += grid)
            box.breaks.push_back(y + b);
        y += rowHeight;
        box.breaks.push_back(y);
    }
    y += mmToUnits(format.paddingBottom);
    box.height = y;
    // The last break is set to the full height, bottom padding included, so the final row's break
    // is moved rather than followed by a second one.
    if (box.breaks.empty() || box.breaks.back() < y)
        box.breaks.push_back(y);
    else
        box.breaks.back() = y;
    if (!measureOnly) {
        for (const Rule& r : format.rules) {
            // Rules are drawn halfway into the top or the bottom padding.
            const double ry = r.atBottom ? y - mmToUnits(format.paddingBottom) / 2
                                         : mmToUnits(format.paddingTop) / 2;
            box.lines.emplace_back(x(r.x1), ry, x(r.x2), ry);
        }
    }
    return box;
}

} // namespace tidewell
