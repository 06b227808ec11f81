#pragma once

#include "Band.h"
#include "PageContent.h"
#include "ReportFonts.h"

#include <vector>

namespace tidewell {

/// A band laid out: its height, the places where it may be cut between pages (between rows
/// and between the lines of a text), and, unless only measured, what it prints. Positions are
/// in layout units, y from the band's top.
struct BandBox {
    double height = 0;
    std::vector<double> breaks; ///< ascending, the last is the height
    std::vector<TextRun> runs;
    std::vector<QLineF> lines;
};

/// Lays out bands in the width of the page body: cells at their positions scaled to the body,
/// texts wrapped at the cell's width, rows as tall as their tallest cell.
class BandLayouter {
public:
    /// left and width of the body in layout units; designWidth the width (mm) the positions
    /// of the report were drawn for.
    BandLayouter(const ReportFonts& fonts, double left, double width, double designWidth);

    /// Measure: the height and the breaks only, for counting pages; Place: the runs too.
    enum class Pass { Measure, Place };
    BandBox layout(const Band& band, const BandFormat& format, Pass pass) const;
    /// x in layout units of a position (mm) of the report's design.
    double x(double mm) const { return left_ + mmToUnits(mm) * scale_; }
    double width(double mm) const { return mmToUnits(mm) * scale_; }
    /// The runs of one cell text placed in a cell at (x, top): aligned, one run per line.
    void placeText(const QStringList& lines, FontRole font, Qt::Alignment align, double x,
                   double width, double top, bool red, std::vector<TextRun>& out) const;
    double padding() const { return padding_; }

private:
    const ReportFonts& fonts_;
    double left_;
    double scale_;
    double padding_;
};

} // namespace tidewell
