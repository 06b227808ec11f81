/*
 * Shows a report's pages stacked vertically in a scroll area, with kMargin pixels around and
 * between them. All geometry follows from the zoom: pixelsPerUnit turns layout units into pixels,
 * and page n starts at kMargin + n * pageStride. Pages are rendered lazily into images and kept in
 * a deque ordered by last use. The deque is emptied whenever zoom, highlight or document change,
 * and on resize in the fit modes. notifyPage emits currentPageChanged only when the page actually
 * changes.
 */
#include "PreviewPageView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace tidewell {

namespace {
constexpr int kMargin = 12; ///< pixels around the pages and between them
} // namespace

PreviewPageView::PreviewPageView(ReportDocument& document, QWidget* parent)
    : QAbstractScrollArea(parent), document_(document) {
    setObjectName(QStringLiteral("PageView"));
    viewport()->setCursor(Qt::OpenHandCursor);
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    updateScrollBars();
}

double PreviewPageView::zoom() const {
    const QSizeF page = document_.pageSize();
    // dpi here means pixels per layout unit at zoom 1.0. Example: 800 px left inside the margins
    // and a page 400 px wide at zoom 1.0 gives fitWidth 2.0.
    const double dpi = logicalDpiX() / kUnitsPerInch;
    const double fitWidth = (viewport()->width() - 2.0 * kMargin) / (page.width() * dpi);
    const double fitHeight = (viewport()->height() - 2.0 * kMargin) / (page.height() * dpi);
    switch (mode_) {
    case ZoomMode::FitWidth:
        // The 0.05 floor keeps a tiny viewport from giving a zero or negative zoom.
        return std::max(0.05, fitWidth);
    case ZoomMode::FitPage:
        return std::max(0.05, std::min(fitWidth, fitHeight));
    case ZoomMode::Percent:
        break;
    }
    return percent_ / 100.0;
}

double PreviewPageView::pixelsPerUnit() const {
    return zoom() * logicalDpiX() / kUnitsPerInch;
}

QSize PreviewPageView::pagePixels() const {
    const QSizeF page = document_.pageSize() * pixelsPerUnit();
    // At least 1 px each way, so the page stride and the divisions by it never reach zero.
    return {std::max(1, qRound(page.width())), std::max(1, qRound(page.height()))};
}

int PreviewPageView::pageStride() const {
    return pagePixels().height() + kMargin;
}

int PreviewPageView::contentWidth() const {
    return pagePixels().width() + 2 * kMargin;
}

void PreviewPageView::setZoom(ZoomMode mode, double percent) {
    // The position inside the current page is saved in layout units, then restored at the new
    // scale. Example: scroll 1000, stride 512, page 1 gives within = 1000 - 12 - 512 = 476 px. At
    // 2 px per unit that is 238 units, which becomes 952 px at 4 px per unit.
    const int page = currentPage();
    // Keep the same part of the page in view.
    const double within = verticalScrollBar()->value() - kMargin - double(page) * pageStride();
    const double unitsWithin = within / pixelsPerUnit();
    mode_ = mode;
    // percent is clamped to 10–800 even in the fit modes, where it is stored but not used.
    percent_ = std::clamp(percent, 10.0, 800.0);
    clearCache();
    updateScrollBars();
    goToPage(page, std::max(0.0, unitsWithin));
    emit zoomChanged();
}

void PreviewPageView::updateScrollBars() {
    const int pages = document_.pageCount();
    // The total is the pages plus the gaps between them plus both outer margins. With no pages the
    // height is 12, so the range stays 0.
    const int height = 2 * kMargin + pages * pagePixels().height() + (pages - 1) * kMargin;
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    // One arrow step moves a twentieth of a page, never less than 20 px.
    verticalScrollBar()->setSingleStep(std::max(20, pagePixels().height() / 20));
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth() - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(20);
}

void PreviewPageView::clearCache() {
    cache_.clear();
}

void PreviewPageView::documentChanged() {
    clearCache();
    currentHit_.reset();
    updateScrollBars();
    viewport()->update();
    // Resetting lastPage_ makes notifyPage emit even when the page number is unchanged.
    lastPage_ = -1;
    notifyPage();
}

int PreviewPageView::currentPage() const {
    // The page counted as current is the one a third of the way down the view. Example: scroll 0,
    // viewport 600, stride 512 gives y = 200, and (200 - 6) / 512 = 0.
    const int y = verticalScrollBar()->value() + viewport()->height() / 3;
    return std::clamp((y - kMargin / 2) / std::max(1, pageStride()), 0,
                      std::max(0, document_.pageCount() - 1));
}

void PreviewPageView::goToPage(int page, double y) {
    page = std::clamp(page, 0, std::max(0, document_.pageCount() - 1));
    const int top = kMargin + page * pageStride() + qRound(y * pixelsPerUnit());
    // The top of a page shows with a little of the desk above it.
    verticalScrollBar()->setValue(y > 0 ? top - kMargin : top - kMargin / 2);
    viewport()->update();
    notifyPage();
}

void PreviewPageView::notifyPage() {
    const int page = currentPage();
    if (page != lastPage_) {
        lastPage_ = page;
        emit currentPageChanged(page);
    }
}

void PreviewPageView::setHighlight(const QString& text, Qt::CaseSensitivity cs,
                                   std::optional<TextHit> current) {
    highlight_ = text;
    highlightCase_ = cs;
    currentHit_ = current;
    clearCache();
    if (current) {
        const PageContent content = document_.compose(current->page);
        const QRectF r = document_.hitRect(content, *current, text.size());
        const double s = pixelsPerUnit();
        const int top = kMargin + current->page * pageStride();
        const int hitTop = top + qRound(r.top() * s);
        const int hitBottom = top + qRound(r.bottom() * s);
        QScrollBar* v = verticalScrollBar();
        // Scrolls only when part of the hit lies outside the view, and then places the hit a third
        // of the way down.
        if (hitTop < v->value() || hitBottom > v->value() + viewport()->height())
            v->setValue(hitTop - viewport()->height() / 3);
        const int left = qRound(r.left() * s);
        QScrollBar* h = horizontalScrollBar();
        // Also scrolls when the hit starts within 40 px of the right edge, so the hit's text stays
        // readable.
        if (left < h->value() || left > h->value() + viewport()->width() - 40)
            h->setValue(left - viewport()->width() / 3);
    }
    viewport()->update();
    notifyPage();
}

QImage PreviewPageView::pageImage(int page) {
    return rendered(page);
}

const QImage& PreviewPageView::rendered(int page) {
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        if (it->page == page) {
            // A cache hit is rotated to the front, so the front holds the most recently used page
            // and the back the least.
            if (it != cache_.begin())
                std::rotate(cache_.begin(), it, std::next(it));
            return cache_.front().image;
        }
    }
    // The image is sized by the device pixel ratio to stay sharp on high-DPI screens. The painter
    // is then scaled so the document paints in layout units.
    const qreal ratio = devicePixelRatioF();
    QImage image(pagePixels() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    const PageContent content = document_.compose(page);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const double s = pixelsPerUnit();
    p.scale(s, s);
    // All matches are filled yellow, then the current hit orange over them, and only then the page
    // content, so the marks lie under the text.
    if (!highlight_.isEmpty()) {
        for (const QRectF& r : document_.matchRects(content, highlight_, highlightCase_))
            p.fillRect(r, QColor(255, 235, 80));
        if (currentHit_ && currentHit_->page == page)
            p.fillRect(document_.hitRect(content, *currentHit_, highlight_.size()),
                       QColor(255, 150, 30));
    }
    document_.paint(p, content);
    p.end();
    cache_.push_front({page, std::move(image)});
    // The least recently used page at the back is dropped. The limit itself is set by paintEvent.
    if (cache_.size() > cacheLimit_)
        cache_.pop_back();
    return cache_.front().image;
}

void PreviewPageView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), QColor(128, 128, 128));
    const int pages = document_.pageCount();
    if (pages == 0)
        return;
    const QSize size = pagePixels();
    // When the page fits it is centred; otherwise it follows the horizontal scroll bar.
    const int x = (contentWidth() > viewport()->width()) ? kMargin - horizontalScrollBar()->value()
                                                         : (viewport()->width() - size.width()) / 2;
    const int scroll = verticalScrollBar()->value();
    // Starts at the first page that can reach into view. The loop stops at the first page whose
    // top lies below the viewport.
    const int first = std::max(0, (scroll - kMargin) / pageStride());
    // The pages in view, and a few more for scrolling back and forth, stay drawn.
    cacheLimit_ = static_cast<size_t>(viewport()->height() / pageStride() + 2) + 4;
    for (int page = first; page < pages; ++page) {
        const int top = kMargin + page * pageStride() - scroll;
        if (top > viewport()->height())
            break;
        p.fillRect(QRect(QPoint(x + 3, top + 3), size), QColor(70, 70, 70));
        p.drawImage(QPoint(x, top), rendered(page));
    }
}

void PreviewPageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // In the fit modes a resize changes the zoom, so cached images no longer match. At a fixed
    // percent they stay valid.
    if (mode_ != ZoomMode::Percent)
        clearCache();
    updateScrollBars();
}

void PreviewPageView::scrollContentsBy(int, int) {
    // Nothing is scrolled pixel by pixel. The whole view repaints, because paintEvent reads the
    // scroll values itself.
    viewport()->update();
    notifyPage();
}

void PreviewPageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        dragFrom_ = event->position().toPoint();
        viewport()->setCursor(Qt::ClosedHandCursor);
    }
}

void PreviewPageView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_)
        return;
    // The delta is measured from the last move, and subtracting it makes the content follow the
    // mouse.
    const QPoint delta = event->position().toPoint() - dragFrom_;
    dragFrom_ = event->position().toPoint();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() - delta.y());
}

void PreviewPageView::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
    viewport()->setCursor(Qt::OpenHandCursor);
}

void PreviewPageView::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl+wheel scales the zoom in effect by 1.25 or 0.8 and switches to Percent. Example:
        // fit width at zoom 1.37 becomes round(171.25) = 171 percent. Without Ctrl the wheel
        // scrolls as usual.
        const double factor = event->angleDelta().y() > 0 ? 1.25 : 0.8;
        setZoom(ZoomMode::Percent, std::round(zoom() * 100 * factor));
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

} // namespace tidewell
