/*
 * Paints laid-out pages of a PrintDocument in twips. paintPage walks the items of one page and
 * draws each shape. paintPages opens one painter on a paged device, scales twips to the device's
 * dots, and asks the document for one composed page at a time. writePdf opens a part file, points
 * a QPdfWriter at it, paints every page through paintPages and then commits the part file,
 * returning a message built from whichever step failed.
 */
#include "reports/print_render.h"

#include "data/atomic_file.h"
#include "shell/app_context.h"

#include <QDir>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace pelora::reports {

namespace {

// Lines with a width get square caps, so a horizontal and a vertical line meeting at a corner
// overlap and close it; a width of 0 is the device's thinnest line and keeps flat caps.
QPen penFor(const QColor &color, double width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(color, width, style);
    pen.setCapStyle(width > 0 ? Qt::SquareCap : Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void paintText(QPainter &p, const TextItem &t)
{
    if (t.lines.empty())
        return;
    // Clipping is set only for text that overflows its box; save and restore keep the clip from
    // reaching later items.
    if (t.clip) {
        p.save();
        p.setClipRect(t.box, Qt::IntersectClip);
    }
    p.setFont(t.font);
    p.setPen(t.color);
    for (const TextLine &l : t.lines)
        if (!l.text.isEmpty())
            p.drawText(QPointF(l.x, l.baseline), l.text);
    if (t.clip)
        p.restore();
}

} // namespace

void paintPage(QPainter &p, const Page &page, PaintTarget target)
{
    // Save and restore keep the render hints, pen and brush set here from leaking to the caller's
    // painter.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, target == PaintTarget::Paper);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const PageItem &item : page.items) {
        if (const auto *t = std::get_if<TextItem>(&item.shape)) {
            paintText(p, *t);
        } else if (const auto *l = std::get_if<LineItem>(&item.shape)) {
            p.setPen(penFor(l->color, l->width, l->style));
            p.drawLine(l->line);
        } else if (const auto *r = std::get_if<RectItem>(&item.shape)) {
            // An invalid colour means no fill, and below no border.
            if (r->fill.isValid())
                p.fillRect(r->rect, r->fill);
            if (r->border.isValid()) {
                p.setPen(penFor(r->border, r->borderWidth));
                // Without NoBrush, drawRect would fill with whatever brush an earlier item left.
                p.setBrush(Qt::NoBrush);
                p.drawRect(r->rect);
            }
        } else if (const auto *pic = std::get_if<PictureItem>(&item.shape)) {
            p.drawImage(pic->rect, pic->image);
        }
    }
    p.restore();
}

bool paintPages(QPagedPaintDevice &device, const PrintDocument &doc, const std::vector<int> &pages)
{
    QPainter p;
    if (!p.begin(&device))
        return false;
    // At the 1200 dpi writePdf sets, the scale is 1200 / 1440 ≈ 0.833 dots per twip, so a
    // 14400-twip (10 in) page is 12000 dots wide.
    const int dpi = device.logicalDpiX();
    const double scale = dpi / TwipsPerInch;
    const QPointF origin = device.pageLayout().paintRectPixels(dpi).topLeft();
    bool first = true;
    for (int i : pages) {
        // Indexes outside the document are skipped without producing a blank device page.
        if (i < 0 || i >= doc.pageCount())
            continue;
        // Beginning the painter already opened the first device page, so newPage is called only
        // between pages.
        if (!first)
            device.newPage();
        first = false;
        p.save();
        // The translation comes before the scale, so the origin is in device pixels; it moves twip
        // 0,0 from the paint rect to the corner of the paper.
        p.translate(-origin);
        p.scale(scale, scale);
        paintPage(p, doc.page(i), PaintTarget::Paper);
        p.restore();
    }
    return p.end();
}

QString writePdf(const PrintDocument &doc, const QString &file, const QString &title)
{
    const auto cannotWrite = [&](const QString &why) {
        return QStringLiteral("无法写入文件“%1”：%2。").arg(QDir::toNativeSeparators(file), why);
    };
    data::PartFile part(file);
    if (const QString problem = part.open(); !problem.isEmpty())
        return data::outputFileProblem(file).isEmpty() ? cannotWrite(problem) : problem;
    QPdfWriter writer(&part.file());
    // Together with paintPages this gives a scale of 1200 / 1440 dots per twip.
    writer.setResolution(1200);
    // The layout carries no margins, so the paint rect starts at the paper's corner.
    writer.setPageLayout(doc.setup().pageLayout());
    writer.setTitle(title);
    writer.setCreator(QString::fromUtf16(shell::ProductName));
    std::vector<int> all(doc.pageCount());
    for (int i = 0; i < doc.pageCount(); ++i)
        all[i] = i;
    if (!paintPages(writer, doc, all))
        return cannotWrite(QStringLiteral("不能生成 PDF 页面"));
    if (const QString failure = part.commit(); !failure.isEmpty())
        return data::outputFileProblem(file).isEmpty() ? cannotWrite(failure) : failure;
    return {};
}

} // namespace pelora::reports
