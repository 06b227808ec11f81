#pragma once

#include "BandLayouter.h"
#include "PageContent.h"
#include "Report.h"
#include "ReportFonts.h"

#include <QSizeF>
#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace tidewell {

/// An entry of the outline: a group of the report and where it starts.
struct OutlineEntry {
    int level = 0;
    QString text;
    int page = 0;
    double y = 0; ///< layout units from the top of the page
};

/// A place of a searched text: the page, the run (line) on it and the position in the run.
struct TextHit {
    int page = 0;
    int run = 0;
    qsizetype start = 0;
};

/// A report laid out on pages. The first pass only measures the bands and keeps where each page
/// starts; a page is drawn when it is asked for, so memory does not grow with the page count.
/// Page 1 carries the title; every page the column headings and the footer with
/// "Page N of M".
class ReportDocument {
public:
    /// Called now and then while the pages are counted (bands read, pages so far); false stops.
    using Progress = std::function<bool(qint64 bands, int pages)>;

    ReportDocument(Report report, ReportContext context);
    ~ReportDocument();
    ReportDocument(const ReportDocument&) = delete;
    ReportDocument& operator=(const ReportDocument&) = delete;

    const ReportLayout& layout() const { return layout_; }
    const ReportContext& context() const { return context_; }
    const ReportFonts& fonts() const { return fonts_; }
    const PageFormat& pageFormat() const { return format_; }
    /// Other paper, orientation or margins; the pages are counted again by paginate().
    void setPageFormat(const PageFormat& format);

    /// Whether the first pass collects the outline (the preview's), or leaves it (a PDF).
    enum class Outline { Collect, Skip };
    /// The first pass: counts the pages (and collects the outline). False when stopped.
    bool paginate(const Progress& progress = {}, Outline outline = Outline::Collect);
    int pageCount() const { return static_cast<int>(pages_.size()); }
    qint64 bandCount() const { return bands_; }
    bool isEmpty() const { return bands_ == 0; }
    const std::vector<OutlineEntry>& outline() const { return outline_; }
    /// The size of a page in layout units.
    QSizeF pageSize() const;

    /// What page (0-based) shows.
    PageContent compose(int page);
    /// Draws a page on a painter whose coordinates are layout units.
    void paint(QPainter& painter, const PageContent& content) const;

    enum class Direction { Forward, Backward };
    /// The next (or previous) place of the text after the given one, going round the report;
    /// from the start of page `from` when there is no place yet.
    std::optional<TextHit> find(const QString& text, Qt::CaseSensitivity cs, Direction direction,
                                int from, const std::optional<TextHit>& after);
    /// The rectangles (layout units) of every place of the text on a page.
    std::vector<QRectF> matchRects(const PageContent& content, const QString& text,
                                   Qt::CaseSensitivity cs) const;
    /// The rectangle of one place.
    QRectF hitRect(const PageContent& content, const TextHit& hit, qsizetype length) const;

private:
    struct Geometry {
        double width = 0, height = 0;
        double left = 0, right = 0, top = 0;
        double titleHeight = 0, headerHeight = 0;
        double footerTop = 0, bodyBottom = 0;
        double bodyTop(int page) const {
            return top + (page == 0 ? titleHeight : 0) + headerHeight;
        }
    };
    struct PageStart {
        qint64 band = 0;
        double offset = 0; ///< how much of a band cut at the page break is on earlier pages
    };
    void computeGeometry();
    void composeFrame(int page, PageContent& out) const;

    ReportLayout layout_;
    std::unique_ptr<BandSource> source_;
    ReportContext context_;
    ReportFonts fonts_;
    PageFormat format_;
    Geometry g_;
    std::unique_ptr<BandLayouter> layouter_;
    BandCursor cursor_;
    std::vector<PageStart> pages_;
    std::vector<OutlineEntry> outline_;
    qint64 bands_ = 0;
};

} // namespace tidewell
