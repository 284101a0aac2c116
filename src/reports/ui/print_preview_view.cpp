/*
 * Shows a PrintDocument as a vertical strip of pages in a scroll area and maps between viewport
 * pixels and page twips. Every geometry query derives from pixelsPerTwip, which follows the zoom
 * mode clamped to 10–800 % of real size, and from a fixed layout where page i starts Margin +
 * i·(page height + Gap) pixels down the content. relayout recomputes the scroll ranges after a
 * zoom, resize or new document, keeps the relative position, drops the page cache and emits
 * zoomChanged and, through notifyPage, currentPageChanged. paintEvent draws only the pages
 * reaching into the viewport, from a small pixmap cache when pages are small enough, and mouse
 * events are forwarded as signals while left-drag panning is optional.
 */
#include "reports/ui/print_preview_view.h"

#include "reports/print_render.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace pelora::reports {

namespace {
constexpr int Margin = 24;  // around the pages, pixels
constexpr int Gap = 24;     // between pages
constexpr double MinPercent = 10;
constexpr double MaxPercent = 800;
// Pages larger than this (device pixels) are painted straight away, not kept.
constexpr double CacheLimitPixels = 12e6;
const QColor Background(112, 116, 122);
} // namespace

PrintPreviewView::PrintPreviewView(QWidget *parent) : QAbstractScrollArea(parent)
{
    // An always-shown vertical bar keeps the viewport width steady, so in FitWidth the scale does
    // not change as the bar would come and go.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // paintEvent fills the whole viewport itself, so Qt need not clear it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
}

void PrintPreviewView::setDocument(const PrintDocument *doc, bool keepPosition)
{
    doc_ = doc;
    // Cached pixmaps show the old document's pages.
    cache_.clear();
    relayout(keepPosition);
    if (!keepPosition) {
        verticalScrollBar()->setValue(0);
        // A page wider than the viewport starts centred horizontally.
        horizontalScrollBar()->setValue(
            (horizontalScrollBar()->minimum() + horizontalScrollBar()->maximum()) / 2);
    }
    // Forces currentPageChanged even when the index stays the same, since the page count may have
    // changed.
    lastPage_ = -1;
    notifyPage();
    viewport()->update();
}

double PrintPreviewView::pixelsPerTwip() const
{
    // Without a document the scale is the real size: logical pixels per inch divided by twips per
    // inch.
    if (!doc_)
        return logicalDpiX() / TwipsPerInch;
    const PageSetup &s = doc_->setup();
    // The fit factors leave Margin pixels on each side: a viewport 868 pixels wide and a page
    // 12240 twips wide give 820 / 12240 ≈ 0.067 pixels per twip.
    const double fitWidth = (viewport()->width() - 2.0 * Margin) / s.pageWidth();
    const double fitHeight = (viewport()->height() - 2.0 * Margin) / s.pageHeight();
    const double real = logicalDpiX() / TwipsPerInch;
    double ppt = real * percent_ / 100;
    if (zoomMode_ == ZoomMode::FitWidth)
        ppt = fitWidth;
    else if (zoomMode_ == ZoomMode::FitPage)
        ppt = std::min(fitWidth, fitHeight);
    // The clamp applies in every mode, so in a tiny window FitPage still stops at 10 % and the
    // page may need scrolling.
    return std::clamp(ppt, real * MinPercent / 100, real * MaxPercent / 100);
}

double PrintPreviewView::zoomPercent() const
{
    // Converts the effective scale back to a percent, so the fit modes report the size they
    // actually show.
    return pixelsPerTwip() * TwipsPerInch / logicalDpiX() * 100;
}

void PrintPreviewView::setZoomMode(ZoomMode mode)
{
    // Switching to Percent starts from the scale on screen, so the pages do not jump.
    if (mode == ZoomMode::Percent)
        percent_ = zoomPercent();
    zoomMode_ = mode;
    relayout(true);
}

void PrintPreviewView::setZoomPercent(double percent)
{
    percent_ = std::clamp(percent, MinPercent, MaxPercent);
    zoomMode_ = ZoomMode::Percent;
    relayout(true);
}

void PrintPreviewView::zoomBy(double factor)
{
    setZoomPercent(zoomPercent() * factor);
}

QSizeF PrintPreviewView::pageSizePx() const
{
    if (!doc_)
        return {};
    const double ppt = pixelsPerTwip();
    return {doc_->setup().pageWidth() * ppt, doc_->setup().pageHeight() * ppt};
}

int PrintPreviewView::pageCount() const
{
    return doc_ ? doc_->pageCount() : 0;
}

QRectF PrintPreviewView::pageRect(int page) const
{
    const QSizeF s = pageSizePx();
    // Pages narrower than the viewport are centred; wider ones start at Margin and scroll
    // horizontally.
    const double x = std::max<double>(Margin, (viewport()->width() - s.width()) / 2) - horizontalScrollBar()->value();
    const double y = Margin + page * (s.height() + Gap) - verticalScrollBar()->value();
    return {x, y, s.width(), s.height()};
}

int PrintPreviewView::pageAt(const QPoint &pos) const
{
    const int n = pageCount();
    if (n == 0)
        return -1;
    const double stride = pageSizePx().height() + Gap;
    // Shifted by half a gap, so a point in a gap belongs to the nearer page: with pages 1000
    // pixels high, content y 1030 gives (1030 − 24 + 12) / 1024 → page 0, and 1040 gives page 1.
    const double y = pos.y() + verticalScrollBar()->value() - Margin + Gap / 2.0;
    return std::clamp(static_cast<int>(std::floor(y / stride)), 0, n - 1);
}

QPointF PrintPreviewView::toPage(int page, const QPoint &pos) const
{
    // A page of -1, as pageAt gives for an empty document, is taken as page 0.
    const QRectF r = pageRect(std::max(0, page));
    const double ppt = pixelsPerTwip();
    return {(pos.x() - r.left()) / ppt, (pos.y() - r.top()) / ppt};
}

QPointF PrintPreviewView::toViewport(int page, const QPointF &twips) const
{
    const QRectF r = pageRect(std::max(0, page));
    const double ppt = pixelsPerTwip();
    return {r.left() + twips.x() * ppt, r.top() + twips.y() * ppt};
}

int PrintPreviewView::currentPage() const
{
    const int n = pageCount();
    if (n == 0)
        return 0;
    const double stride = pageSizePx().height() + Gap;
    // The current page is the one at a third of the way down the viewport.
    const double y = verticalScrollBar()->value() + viewport()->height() / 3.0 - Margin + Gap / 2.0;
    return std::clamp(static_cast<int>(std::floor(y / stride)), 0, n - 1);
}

void PrintPreviewView::goToPage(int index)
{
    const int n = pageCount();
    if (n == 0)
        return;
    index = std::clamp(index, 0, n - 1);
    const double stride = pageSizePx().height() + Gap;
    // A scroll value of index·stride places that page's top Margin pixels below the viewport's
    // top.
    verticalScrollBar()->setValue(static_cast<int>(std::lround(index * stride)));
    notifyPage();
}

void PrintPreviewView::updateScrollBars()
{
    const QSizeF s = pageSizePx();
    const int n = pageCount();
    // Content height is a margin above and below, n pages and n − 1 gaps.
    const double contentH = n == 0 ? 0 : 2.0 * Margin + n * s.height() + (n - 1) * Gap;
    const double contentW = s.width() + 2.0 * Margin;
    QScrollBar *v = verticalScrollBar();
    QScrollBar *h = horizontalScrollBar();
    v->setRange(0, std::max(0, static_cast<int>(std::ceil(contentH - viewport()->height()))));
    v->setPageStep(viewport()->height());
    h->setRange(0, std::max(0, static_cast<int>(std::ceil(contentW - viewport()->width()))));
    h->setPageStep(viewport()->width());
}

void PrintPreviewView::relayout(bool keepPosition)
{
    // Keep the same place of the same page in view when the scale changes.
    const double oldStride = stride_;
    // Position is kept as a count of strides vertically and as a fraction of the range
    // horizontally, read before updateScrollBars changes the ranges: 2560 with stride 1024 is 2.5,
    // restored as 1250 when the stride becomes 500.
    const double anchor = oldStride > 0 ? verticalScrollBar()->value() / oldStride : 0;
    const double oldH = horizontalScrollBar()->maximum() > 0
                            ? static_cast<double>(horizontalScrollBar()->value()) / horizontalScrollBar()->maximum()
                            : 0.5;
    // The pixmaps were painted at the old scale.
    cache_.clear();
    updateScrollBars();
    const double stride = pageSizePx().height() + Gap;
    stride_ = stride;
    if (keepPosition && oldStride > 0) {
        // Nothing is restored on the first layout, when no earlier stride exists.
        verticalScrollBar()->setValue(static_cast<int>(std::lround(anchor * stride)));
        horizontalScrollBar()->setValue(static_cast<int>(std::lround(oldH * horizontalScrollBar()->maximum())));
    }
    viewport()->update();
    // Emitted after every relayout, even when the percent is unchanged.
    emit zoomChanged(zoomPercent());
    notifyPage();
}

void PrintPreviewView::notifyPage()
{
    const int p = currentPage();
    // Emits only on a change; lastPage_ of -1 makes the next call emit.
    if (p != lastPage_) {
        lastPage_ = p;
        emit currentPageChanged(p, pageCount());
    }
}

QPixmap PrintPreviewView::pageImage(int page)
{
    auto it = cache_.find(page);
    if (it != cache_.end())
        return it->second;
    const QSizeF s = pageSizePx();
    const double dpr = devicePixelRatioF();
    // Sized in device pixels so pages stay sharp on high-density screens; with the ratio set, the
    // painter and drawPixmap work in logical pixels.
    QPixmap pm(QSize(static_cast<int>(std::ceil(s.width() * dpr)), static_cast<int>(std::ceil(s.height() * dpr))));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::white);
    {
        QPainter p(&pm);
        const double ppt = pixelsPerTwip();
        // The scale maps twips to pixels, so paintPage draws in page coordinates.
        p.scale(ppt, ppt);
        paintPage(p, doc_->page(page), PaintTarget::Screen);
    }
    // Keep the pages near this one.
    while (cache_.size() >= 8) {
        auto far = std::max_element(cache_.begin(), cache_.end(), [page](const auto &a, const auto &b) {
            return std::abs(a.first - page) < std::abs(b.first - page);
        });
        cache_.erase(far);
    }
    cache_.emplace(page, pm);
    return pm;
}

void PrintPreviewView::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Background);
    const int n = pageCount();
    if (n == 0)
        return;
    const QSizeF s = pageSizePx();
    const double stride = s.height() + Gap;
    // First page whose slot may reach the viewport's top; the loop stops at the first page
    // starting below its bottom.
    const int first = std::clamp(static_cast<int>(std::floor((verticalScrollBar()->value() - Margin) / stride)), 0, n - 1);
    const double dpr = devicePixelRatioF();
    // Counted in device pixels, so a high-density screen reaches the limit at a lower zoom; larger
    // pages are painted into the viewport on every paint.
    const bool cacheable = s.width() * s.height() * dpr * dpr <= CacheLimitPixels;
    for (int i = first; i < n; ++i) {
        const QRectF r = pageRect(i);
        if (r.top() > viewport()->height())
            break;
        // A soft shadow to the lower right.
        for (int k = 4; k >= 1; --k)
            p.fillRect(r.translated(k, k), QColor(0, 0, 0, 18 + 10 * (4 - k)));
        // Whole-pixel positions keep the pixmap from being drawn between pixels and blurred.
        const QRectF snapped(std::round(r.left()), std::round(r.top()), r.width(), r.height());
        if (cacheable) {
            p.drawPixmap(snapped.topLeft(), pageImage(i));
        } else {
            p.fillRect(snapped, Qt::white);
            p.save();
            p.setClipRect(snapped);
            p.translate(snapped.topLeft());
            const double ppt = pixelsPerTwip();
            p.scale(ppt, ppt);
            paintPage(p, doc_->page(i), PaintTarget::Screen);
            p.restore();
        }
    }
    if (guide_) {
        // Both coordinates get the same twips; a vertical guide uses only x and a horizontal one
        // only y, and the half-pixel offset keeps the one-pixel line crisp.
        const QPointF at = toViewport(guide_->page, QPointF(guide_->twips, guide_->twips));
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        if (guide_->orientation == Qt::Vertical)
            p.drawLine(QPointF(std::round(at.x()) + 0.5, 0), QPointF(std::round(at.x()) + 0.5, viewport()->height()));
        else
            p.drawLine(QPointF(0, std::round(at.y()) + 0.5), QPointF(viewport()->width(), std::round(at.y()) + 0.5));
    }
}

void PrintPreviewView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new size changes the fit scales, so the layout is redone keeping position.
    relayout(true);
}

void PrintPreviewView::scrollContentsBy(int, int)
{
    // Positions are computed from the scroll bars at paint time, so any scroll only needs a
    // repaint and may change the current page.
    viewport()->update();
    notifyPage();
}

void PrintPreviewView::setOwnMouseHandling(bool on)
{
    ownMouse_ = on;
}

void PrintPreviewView::showGuide(Qt::Orientation orientation, int page, double twips)
{
    guide_ = Guide{orientation, page, twips};
    viewport()->update();
}

void PrintPreviewView::hideGuide()
{
    if (!guide_)
        return;
    guide_.reset();
    viewport()->update();
}

void PrintPreviewView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // The press is forwarded first, whether or not panning starts.
    emit pageMousePressed(pageAt(pos), pos, event->button());
    if (ownMouse_ && event->button() == Qt::LeftButton) {
        panning_ = true;
        panStart_ = pos;
        panScroll_ = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
        viewport()->setCursor(Qt::ClosedHandCursor);
    }
}

void PrintPreviewView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // While panning, moves are not forwarded and the pages follow the pointer from where the drag
    // began.
    if (panning_) {
        const QPoint d = pos - panStart_;
        horizontalScrollBar()->setValue(panScroll_.x() - d.x());
        verticalScrollBar()->setValue(panScroll_.y() - d.y());
        return;
    }
    emit pageMouseMoved(pageAt(pos), pos, event->buttons());
}

void PrintPreviewView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (panning_ && event->button() == Qt::LeftButton) {
        panning_ = false;
        viewport()->setCursor(Qt::ArrowCursor);
    }
    // The release is forwarded even after it ended a pan.
    emit pageMouseReleased(pageAt(pos), pos, event->button());
}

void PrintPreviewView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // A wheel notch is 120 units and zooms by 10 %, so two notches up multiply by 1.21;
        // movement under one notch does not zoom but is still consumed.
        const int steps = event->angleDelta().y() / 120;
        if (steps != 0)
            zoomBy(std::pow(1.1, steps));
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void PrintPreviewView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        goToPage(currentPage() + 1);
        return;
    case Qt::Key_PageUp:
        goToPage(currentPage() - 1);
        return;
    case Qt::Key_Home:
        goToPage(0);
        return;
    case Qt::Key_End:
        goToPage(pageCount() - 1);
        return;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        if (event->modifiers() & Qt::ControlModifier) {
            // Ctrl+plus and Ctrl+minus undo each other (1.25 × 0.8 = 1) except where the 10–800 %
            // clamp cut one of them short.
            zoomBy(1.25);
            return;
        }
        break;
    case Qt::Key_Minus:
        if (event->modifiers() & Qt::ControlModifier) {
            zoomBy(0.8);
            return;
        }
        break;
    default:
        break;
    }
    // Other keys, and plus or minus without Ctrl, keep the scroll area's own handling.
    QAbstractScrollArea::keyPressEvent(event);
}

} // namespace pelora::reports
