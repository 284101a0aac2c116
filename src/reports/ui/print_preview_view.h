#pragma once

#include "reports/print_document.h"

#include <QAbstractScrollArea>
#include <QPixmap>

#include <map>
#include <optional>

namespace pelora::reports {

// The print preview: the pages of a document one below the other on a grey
// background, each with a shadow, zoomed to the width of the window, to a
// whole page or to a percentage of their real size. It scrolls with the
// scroll bars, the wheel and the keys (Page Up/Down, Home/End; Ctrl with the
// wheel or +/- zooms), and by dragging a page with the left button, unless
// the window that shows it takes the pointer for itself.
//
// The window reads the pointer in page coordinates (twips) through the
// pageMouse signals and may show a dotted guide line across the preview.
class PrintPreviewView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { FitWidth, FitPage, Percent };

    explicit PrintPreviewView(QWidget *parent = nullptr);

    // The document shown (not owned; it must outlive its showing). After the
    // document was laid out again: the beginning is shown unless the
    // position is kept.
    void setDocument(const PrintDocument *doc, bool keepPosition = false);
    const PrintDocument *document() const { return doc_; }

    void setZoomMode(ZoomMode mode);
    ZoomMode zoomMode() const { return zoomMode_; }
    // Percent of the real size (setting it chooses ZoomMode::Percent).
    void setZoomPercent(double percent);
    double zoomPercent() const;
    void zoomBy(double factor);

    int pageCount() const;
    int currentPage() const; // from 0
    void goToPage(int index);

    // Screen pixels per twip at the current zoom.
    double pixelsPerTwip() const;
    // The page under a viewport position (the nearest one between pages)
    // and the position on it in twips.
    int pageAt(const QPoint &viewportPos) const;
    QPointF toPage(int page, const QPoint &viewportPos) const;
    QPointF toViewport(int page, const QPointF &twips) const;
    QRectF pageRect(int page) const; // viewport coordinates

    // Whether a left-button drag scrolls the pages.
    void setOwnMouseHandling(bool on);
    bool ownMouseHandling() const { return ownMouse_; }

    // A dotted line across the preview through a page position: vertical
    // (at x) or horizontal (at y).
    void showGuide(Qt::Orientation orientation, int page, double twips);
    void hideGuide();
    bool guideVisible() const { return guide_.has_value(); }

signals:
    void pageMouseMoved(int page, const QPoint &viewportPos, Qt::MouseButtons buttons);
    void pageMousePressed(int page, const QPoint &viewportPos, Qt::MouseButton button);
    void pageMouseReleased(int page, const QPoint &viewportPos, Qt::MouseButton button);
    void currentPageChanged(int page, int count);
    void zoomChanged(double percent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QSizeF pageSizePx() const;
    void updateScrollBars();
    void relayout(bool keepPosition);
    void notifyPage();
    QPixmap pageImage(int page);

    const PrintDocument *doc_ = nullptr;
    ZoomMode zoomMode_ = ZoomMode::FitWidth;
    double percent_ = 100;
    bool ownMouse_ = true;
    bool panning_ = false;
    QPoint panStart_;
    QPoint panScroll_;
    int lastPage_ = -1;
    double stride_ = 0; // page height and gap at the last layout, pixels
    struct Guide {
        Qt::Orientation orientation;
        int page;
        double twips;
    };
    std::optional<Guide> guide_;
    std::map<int, QPixmap> cache_; // pages painted at the current zoom
};

} // namespace pelora::reports
