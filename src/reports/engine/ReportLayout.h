#pragma once

#include <QPageLayout>
#include <QString>
#include <vector>

namespace tidewell {

/// The typefaces of a report.
enum class FontRole : quint8 { Normal, Bold, Italic, BoldUnderline, Caption, Title, Footer };

/// One cell of a band row: a fixed label or one field of the band, placed in mm from the left
/// edge of the body.
struct CellFormat {
    double x = 0;
    double width = 0;
    int field = -1; ///< the band's field shown here; -1 shows the label
    QString label;
    FontRole font = FontRole::Normal;
    Qt::Alignment align = Qt::AlignLeft;
    bool redWhenMarked = false; ///< printed in red when the band is marked
    bool writeInLine = false;   ///< a line under the cell, to be filled in by hand
    int minLines = 1;
};

struct RowFormat {
    std::vector<CellFormat> cells;
    double spaceBefore = 0; ///< mm
};

/// A horizontal line across part of the body (mm), at the top or at the bottom of a band.
struct Rule {
    double x1 = 0;
    double x2 = 0;
    bool atBottom = true;
};

/// How one kind of band is printed: rows of cells that grow with their text, rules, spacing.
struct BandFormat {
    std::vector<RowFormat> rows;
    std::vector<Rule> rules;
    double paddingTop = 0; ///< mm
    double paddingBottom = 0;
    /// Moved whole to the next page when it does not fit; only a band taller than a page is cut.
    bool keepTogether = true;
    /// Never the last band of a page (group headers stay with their first row).
    bool keepWithNext = false;
};

struct ColumnHeading {
    QString text;
    double x = 0;
    double width = 0;
    Qt::Alignment align = Qt::AlignLeft;
};

/// What a report prints and where: the title, the column headings of the page header, and the
/// format of each kind of band.
struct ReportLayout {
    QString title;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    std::vector<ColumnHeading> headings; ///< empty: the report has no page header
    std::vector<BandFormat> bands;       ///< indexed by Band::format
    /// The body width (mm) the positions were drawn for; other paper scales them to fit.
    double designWidth = 190;
};

/// A cell showing field `field` of its band.
inline CellFormat fieldCell(double x, double width, int field, FontRole font = FontRole::Normal,
                            Qt::Alignment align = Qt::AlignLeft) {
    CellFormat c;
    c.x = x;
    c.width = width;
    c.field = field;
    c.font = font;
    c.align = align;
    return c;
}

/// A cell with a fixed text.
inline CellFormat labelCell(double x, double width, const QString& text,
                            FontRole font = FontRole::Caption,
                            Qt::Alignment align = Qt::AlignLeft) {
    CellFormat c;
    c.x = x;
    c.width = width;
    c.label = text;
    c.font = font;
    c.align = align;
    return c;
}

} // namespace tidewell
