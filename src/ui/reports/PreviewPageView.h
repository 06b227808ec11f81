#pragma once

#include "reports/engine/ReportDocument.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <deque>
#include <optional>

namespace tidewell {

/// The pages of a report one under the other, as on a desk: scrolled, zoomed, dragged with the
/// mouse. A page is drawn when it comes into view and a few stay ready, so a report of
/// thousands of pages scrolls as lightly as one of two.
class PreviewPageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { FitWidth, FitPage, Percent };

    explicit PreviewPageView(ReportDocument& document, QWidget* parent = nullptr);

    void setZoom(ZoomMode mode, double percent = 100);
    ZoomMode zoomMode() const { return mode_; }
    /// The scale in use: 1.0 shows a page at its size on paper.
    double zoom() const;
    /// The page (0-based) at the top of the view.
    int currentPage() const;
    /// Scrolls the page, at y layout units from its top, to the top of the view.
    void goToPage(int page, double y = 0);
    /// Marks every place of the text, the current one in another colour, and shows it.
    void setHighlight(const QString& text, Qt::CaseSensitivity cs, std::optional<TextHit> current);
    /// The pages were counted again (other paper): everything is drawn anew.
    void documentChanged();
    /// A page as the view draws it (marks included).
    QImage pageImage(int page);

signals:
    void currentPageChanged(int page);
    void zoomChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Rendered {
        int page = -1;
        QImage image;
    };
    double pixelsPerUnit() const;
    QSize pagePixels() const;
    int pageStride() const;
    int contentWidth() const;
    void updateScrollBars();
    void clearCache();
    const QImage& rendered(int page);
    void notifyPage();

    ReportDocument& document_;
    ZoomMode mode_ = ZoomMode::FitWidth;
    double percent_ = 100;
    std::deque<Rendered> cache_;
    size_t cacheLimit_ = 6;
    QString highlight_;
    Qt::CaseSensitivity highlightCase_ = Qt::CaseInsensitive;
    std::optional<TextHit> currentHit_;
    int lastPage_ = -1;
    QPoint dragFrom_;
    bool dragging_ = false;
};

} // namespace tidewell
