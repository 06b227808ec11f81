/*
 * Lays a report's bands out on pages and draws, searches and highlights them. The constructor and
 * setPageFormat compute the page geometry and a new BandLayouter. paginate measures every band
 * once and records the band and offset where each page starts. compose lays out only the bands
 * between one page's start and the next, shifts them into the body and adds the title, headings
 * and footer. paint, find, matchRects and hitRect work on composed content, so paginate has to run
 * again after a format change before pages are composed.
 */
#include "ReportDocument.h"

#include "core/common/AppLocale.h"

#include <QPainter>
#include <algorithm>

namespace tidewell {

namespace {
// Tolerance in layout units, so rounding does not push a band that fits exactly onto the next
// page.
constexpr double kEpsilon = 0.01;
} // namespace

ReportDocument::ReportDocument(Report report, ReportContext context)
    : layout_(std::move(report.layout)), source_(std::move(report.source)),
      context_(std::move(context)), cursor_(*source_) {
    format_.orientation = layout_.orientation;
    computeGeometry();
    // One page starting at band 0, so pageCount is 1 before paginate runs.
    pages_.push_back({});
}

ReportDocument::~ReportDocument() = default;

void ReportDocument::setPageFormat(const PageFormat& format) {
    format_ = format;
    computeGeometry();
}

QSizeF ReportDocument::pageSize() const {
    return {g_.width, g_.height};
}

void ReportDocument::computeGeometry() {
    const QSizeF mm = format_.pageLayout().fullRect(QPageLayout::Millimeter).size();
    g_.width = mmToUnits(mm.width());
    g_.height = mmToUnits(mm.height());
    g_.left = mmToUnits(format_.margins.left());
    g_.right = g_.width - mmToUnits(format_.margins.right());
    g_.top = mmToUnits(format_.margins.top());
    g_.titleHeight = fonts_.lineHeight(FontRole::Title) + mmToUnits(4);
    g_.headerHeight =
        layout_.headings.empty() ? 0 : fonts_.lineHeight(FontRole::Bold) + mmToUnits(2.5);
    const double footerHeight = fonts_.lineHeight(FontRole::Footer) + mmToUnits(1.5);
    g_.footerTop = g_.height - mmToUnits(format_.margins.bottom()) - footerHeight;
    // Paper too small for its margins still gets room for a few lines.
    g_.bodyBottom = std::max(g_.footerTop - mmToUnits(1.5),
                             g_.bodyTop(0) + 3 * fonts_.lineHeight(FontRole::Normal));
    // The body width is kept at least 1 unit, so the layouter's scale stays positive.
    layouter_ = std::make_unique<BandLayouter>(fonts_, g_.left, std::max(g_.right - g_.left, 1.0),
                                               layout_.designWidth);
}

bool ReportDocument::paginate(const Progress& progress, Outline outline) {
    pages_.assign(1, PageStart{});
    outline_.clear();
    bands_ = 0;
    int page = 0;
    double y = g_.bodyTop(0);
    // The room on a page without the title, which is what any new page offers; a band no taller
    // than this can always be moved whole.
    const double fullBody = g_.bodyBottom - g_.bodyTop(1);
    auto newPage = [&](qint64 band, double offset) {
        pages_.push_back({band, offset});
        ++page;
        y = g_.bodyTop(page);
    };
    Band band;
    Band following;
    for (qint64 i = 0; cursor_.fetch(i, band); ++i) {
        bands_ = i + 1;
        // Reports every 2000 bands with a 1-based page count; a false answer returns with pages_
        // only partly filled.
        if (progress && (i % 2000) == 0 && !progress(i, page + 1))
            return false;
        const BandFormat& format = layout_.bands.at(static_cast<size_t>(band.format));
        const BandBox box = layouter_->layout(band, format, BandLayouter::Pass::Measure);
        const bool pageIsEmpty = y <= g_.bodyTop(page) + kEpsilon;
        if (format.keepWithNext && !pageIsEmpty && cursor_.fetch(i + 1, following)) {
            // A group header goes over with the first lines of its group.
            const BandBox next = layouter_->layout(
                following, layout_.bands.at(static_cast<size_t>(following.format)),
                BandLayouter::Pass::Measure);
            // A header plus the first row of the next band: with y 700, bodyBottom 760, height 30
            // and a next first break of 40, the 770 needed overflows, so a new page starts if 70
            // fits a full body.
            const double need = box.height + next.breaks.front();
            if (y + need > g_.bodyBottom + kEpsilon && need <= fullBody)
                newPage(i, 0);
        }
        double offset = 0;
        for (;;) {
            const double remaining = g_.bodyBottom - y;
            const bool empty = y <= g_.bodyTop(page) + kEpsilon;
            // Either the whole band or the part left after a cut fits in what remains.
            if (box.height - offset <= remaining + kEpsilon) {
                if (offset == 0 && outline == Outline::Collect && band.outlineLevel >= 0)
                    outline_.push_back({band.outlineLevel, band.outlineText, page, y});
                y += box.height - offset;
                break;
            }
            // A keepTogether band that would fit a full body moves whole to a new page; on an
            // empty page, or when too tall, it is cut like any other.
            if (offset == 0 && format.keepTogether && box.height <= fullBody + kEpsilon && !empty) {
                newPage(i, 0);
                continue;
            }
            // Cut the band at the last place that fits.
            double cut = 0;
            // Takes the furthest break past the offset that still fits: with offset 0, remaining
            // 100 and breaks 40, 80 and 130, the cut is at 80.
            for (double b : box.breaks) {
                if (b > offset + kEpsilon && b - offset <= remaining + kEpsilon)
                    cut = b;
            }
            // When no break fits, the rest of the band moves on if the page already holds
            // something; on an empty page it is cut by force.
            if (cut == 0) {
                if (!empty) {
                    newPage(i, offset);
                    continue;
                }
                // A single line taller than the page (paper with next to no room left by
                // its margins): cut through it, always moving on.
                cut = offset + std::max(remaining, fonts_.lineHeight(FontRole::Normal));
            }
            // A cut band's outline entry points at the page where it starts.
            if (offset == 0 && outline == Outline::Collect && band.outlineLevel >= 0)
                outline_.push_back({band.outlineLevel, band.outlineText, page, y});
            // The new page begins inside this band; cut is how much of it earlier pages show.
            newPage(i, cut);
            offset = cut;
        }
    }
    if (progress)
        progress(bands_, page + 1);
    return true;
}

void ReportDocument::composeFrame(int page, PageContent& out) const {
    const double width = g_.right - g_.left;
    double y = g_.top;
    if (page == 0) {
        // Only the first wrapped line of the title is printed.
        const QStringList title = fonts_.wrap(layout_.title, FontRole::Title, width);
        layouter_->placeText(title.mid(0, 1), FontRole::Title, Qt::AlignHCenter, g_.left, width, y,
                             false, out.runs);
        y += g_.titleHeight;
    }
    if (!layout_.headings.empty()) {
        for (const ColumnHeading& h : layout_.headings) {
            const double w = layouter_->width(h.width);
            const QStringList lines =
                fonts_.wrap(h.text, FontRole::Bold, w - 2 * layouter_->padding());
            layouter_->placeText(lines.mid(0, 1), FontRole::Bold, h.align, layouter_->x(h.x), w, y,
                                 false, out.runs);
        }
        const double ly = y + fonts_.lineHeight(FontRole::Bold) + mmToUnits(0.7);
        out.lines.emplace_back(g_.left, ly, g_.right, ly);
    }
    out.lines.emplace_back(g_.left, g_.footerTop, g_.right, g_.footerTop);
    const double fy = g_.footerTop + mmToUnits(0.8);
    const QString right = QStringLiteral("Page %1 of %2, Printed: %3")
                              .arg(page + 1)
                              .arg(pageCount())
                              .arg(AppLocale::dateToText(context_.printed));
    // The right footer box is its text plus both paddings, so right alignment ends it at g_.right
    // less the padding; the left text gets the rest of the width.
    const double rightWidth = fonts_.advance(FontRole::Footer, right) + 2 * layouter_->padding();
    layouter_->placeText({right}, FontRole::Footer, Qt::AlignRight, g_.right - rightWidth,
                         rightWidth, fy, false, out.runs);
    layouter_->placeText({context_.vesselAndVersion}, FontRole::Footer, Qt::AlignLeft, g_.left,
                         width - rightWidth, fy, false, out.runs);
}

PageContent ReportDocument::compose(int page) {
    PageContent out;
    // A page outside the count gives empty content with no frame.
    if (page < 0 || page >= pageCount())
        return out;
    composeFrame(page, out);
    const PageStart start = pages_[static_cast<size_t>(page)];
    const bool last = page + 1 >= pageCount();
    // The last page has no end mark; its loop stops when the cursor runs out of bands.
    const PageStart end = last ? PageStart{-1, 0} : pages_[static_cast<size_t>(page) + 1];
    double y = g_.bodyTop(page);
    Band band;
    for (qint64 i = start.band; last || i <= end.band; ++i) {
        // When the next page starts at offset 0, its first band belongs to it entirely and is left
        // out here.
        if (!last && i == end.band && end.offset == 0)
            break;
        if (!cursor_.fetch(i, band))
            break;
        const BandBox box = layouter_->layout(
            band, layout_.bands.at(static_cast<size_t>(band.format)), BandLayouter::Pass::Place);
        const double from = i == start.band ? start.offset : 0;
        // from and to slice the band: the first band begins at this page's offset, and the band
        // shared with the next page stops at that page's offset.
        const double to = !last && i == end.band ? end.offset : box.height;
        // Moves the slice's top to y, the current position in the body.
        const double shift = y - from;
        for (const TextRun& r : box.runs) {
            // A run belongs to the page where its top line lies, with a line starting exactly at
            // the cut going to the later page.
            if (r.topLeft.y() >= from - kEpsilon && r.topLeft.y() < to - kEpsilon) {
                out.runs.push_back(r);
                out.runs.back().topLeft.ry() += shift;
            }
        }
        for (const QLineF& l : box.lines) {
            if (l.y1() >= from - kEpsilon && l.y1() <= to + kEpsilon)
                out.lines.push_back(l.translated(0, shift));
        }
        // y grows by the height of the slice shown, not the whole band.
        y += to - from;
    }
    return out;
}

void ReportDocument::paint(QPainter& painter, const PageContent& content) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black);
    pen.setWidthF(mmToUnits(0.2));
    painter.setPen(pen);
    for (const QLineF& l : content.lines)
        painter.drawLine(l);
    const QColor red(Qt::red);
    for (const TextRun& r : content.runs) {
        painter.setFont(fonts_.font(r.font));
        painter.setPen(r.red ? red : QColor(Qt::black));
        // Runs keep their top-left corner, but drawText takes the baseline, so the ascent is
        // added.
        painter.drawText(QPointF(r.topLeft.x(), r.topLeft.y() + fonts_.ascent(r.font)), r.text);
    }
    painter.restore();
}

std::optional<TextHit> ReportDocument::find(const QString& text, Qt::CaseSensitivity cs,
                                            Direction direction, int from,
                                            const std::optional<TextHit>& after) {
    const bool forward = direction == Direction::Forward;
    const int count = pageCount();
    if (text.isEmpty() || count == 0)
        return std::nullopt;
    // The search starts on the page of the previous hit, or else on the requested page, clamped to
    // the pages there are.
    const int first = after ? after->page : std::clamp(from, 0, count - 1);
    // Round the report once, and back to the first page for places before the one we are at.
    for (int step = 0; step <= count; ++step) {
        const int page =
            forward ? (first + step) % count : ((first - step) % count + count) % count;
        const PageContent content = compose(page);
        const int runs = static_cast<int>(content.runs.size());
        for (int k = 0; k < runs; ++k) {
            const int run = forward ? k : runs - 1 - k;
            const QString& t = content.runs[static_cast<size_t>(run)].text;
            qsizetype at = forward ? t.indexOf(text, 0, cs) : t.lastIndexOf(text, -1, cs);
            while (at >= 0) {
                const TextHit hit{page, run, at};
                bool beyond = true;
                // On the first visit only hits beyond the previous one count; on the second visit
                // only those up to it, so a lone match is found again after going round.
                if (after && step == 0) {
                    beyond = forward
                                 ? (run > after->run || (run == after->run && at > after->start))
                                 : (run < after->run || (run == after->run && at < after->start));
                } else if (after && step == count) {
                    beyond = forward
                                 ? (run < after->run || (run == after->run && at <= after->start))
                                 : (run > after->run || (run == after->run && at >= after->start));
                }
                if (beyond)
                    return hit;
                // Going back stops at position 0, because lastIndexOf with -1 would search again
                // from the end.
                at = forward ? t.indexOf(text, at + 1, cs)
                             : (at == 0 ? -1 : t.lastIndexOf(text, at - 1, cs));
            }
        }
    }
    return std::nullopt;
}

QRectF ReportDocument::hitRect(const PageContent& content, const TextHit& hit,
                               qsizetype length) const {
    const TextRun& r = content.runs.at(static_cast<size_t>(hit.run));
    // The rectangle starts after the advance of the text before the hit, is as wide as the matched
    // text and is one line of its font high.
    const double x = r.topLeft.x() + fonts_.advance(r.font, r.text.left(hit.start));
    const double w = fonts_.advance(r.font, r.text.mid(hit.start, length));
    return {x, r.topLeft.y(), w, fonts_.lineHeight(r.font)};
}

std::vector<QRectF> ReportDocument::matchRects(const PageContent& content, const QString& text,
                                               Qt::CaseSensitivity cs) const {
    std::vector<QRectF> out;
    if (text.isEmpty())
        return out;
    for (int run = 0; run < static_cast<int>(content.runs.size()); ++run) {
        const QString& t = content.runs[static_cast<size_t>(run)].text;
        // The search resumes one character on, so overlapping matches each get a rectangle: "aa"
        // in "aaa" gives two.
        for (qsizetype at = t.indexOf(text, 0, cs); at >= 0; at = t.indexOf(text, at + 1, cs))
            out.push_back(hitRect(content, {0, run, at}, text.size()));
    }
    return out;
}

} // namespace tidewell
