#include "reports/print_document.h"

#include <algorithm>
#include <cmath>

namespace pelora::reports {

namespace {
constexpr double Epsilon = 0.5; // half a twip: positions closer than this are the same
}

double PageSetup::pageWidth() const
{
    const QSizeF s = paper.size(QPageSize::Point) * TwipsPerPoint;
    return orientation == QPageLayout::Landscape ? std::max(s.width(), s.height()) : std::min(s.width(), s.height());
}

double PageSetup::pageHeight() const
{
    const QSizeF s = paper.size(QPageSize::Point) * TwipsPerPoint;
    return orientation == QPageLayout::Landscape ? std::min(s.width(), s.height()) : std::max(s.width(), s.height());
}

QPageLayout PageSetup::pageLayout() const
{
    return QPageLayout(paper, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

void Page::removeLayer(Layer layer)
{
    std::erase_if(items, [layer](const PageItem &i) { return i.layer == layer; });
}

TextItem layoutText(const QRectF &box, const QString &text, const TextFormat &format)
{
    const TextMeasure m(format.font);
    TextItem item;
    item.box = box;
    item.font = m.font();
    item.color = format.color;
    item.lines = m.breakLines(text, box.width(), format.wrap, format.align);
    const double content = item.lines.empty() ? 0 : m.height() + (item.lines.size() - 1) * m.lineStep();
    double top = box.top();
    if (format.align & Qt::AlignBottom)
        top = box.bottom() - content;
    else if (format.align & Qt::AlignVCenter)
        top = box.top() + (box.height() - content) / 2;
    for (TextLine &l : item.lines) {
        l.x += box.left();
        l.baseline += top;
        if (l.width > box.width() + Epsilon)
            item.clip = true;
    }
    if (content > box.height() + Epsilon)
        item.clip = true;
    return item;
}

PrintDocument::PrintDocument(const PageSetup &setup) : setup_(setup)
{
    start();
}

void PrintDocument::setHeader(const QString &parts, const QFont &font)
{
    header_ = parts;
    headerFont_ = font;
}

void PrintDocument::setFooter(const QString &parts, const QFont &font)
{
    footer_ = parts;
    footerFont_ = font;
}

void PrintDocument::start()
{
    pages_.clear();
    pages_.emplace_back();
    current_ = 0;
    y_ = setup_.margins.top;
    decorate(pages_.back());
}

void PrintDocument::newPage()
{
    pages_.emplace_back();
    current_ = static_cast<int>(pages_.size()) - 1;
    y_ = setup_.margins.top;
    decorate(pages_.back());
}

void PrintDocument::placeParts(Page &page, const QString &parts, const QFont &font, double top, double height)
{
    if (parts.isEmpty())
        return;
    QStringList p = parts.split(u'|');
    while (p.size() > 3)
        p[1] += u'|' + p.takeAt(2);
    const QRectF band(setup_.margins.left, top, setup_.textWidth(), height);
    const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (int i = 0; i < p.size(); ++i) {
        if (p[i].isEmpty())
            continue;
        TextFormat f{font, aligns[i] | Qt::AlignVCenter, true, Qt::black};
        page.items.push_back({Layer::Content, layoutText(band, p[i], f)});
    }
}

void PrintDocument::decorate(Page &page)
{
    placeParts(page, header_, headerFont_, 0, setup_.margins.top);
    placeParts(page, footer_, footerFont_, setup_.pageHeight() - setup_.margins.bottom, setup_.margins.bottom);
}

void PrintDocument::text(const QRectF &box, const QString &text, const TextFormat &format, Layer layer)
{
    cur().items.push_back({layer, layoutText(box, text, format)});
}

void PrintDocument::line(const QLineF &line, double width, const QColor &color, Layer layer)
{
    cur().items.push_back({layer, LineItem{line, width, color, Qt::SolidLine}});
}

void PrintDocument::rect(const RectItem &item, Layer layer)
{
    cur().items.push_back({layer, item});
}

void PrintDocument::picture(const QRectF &rect, const QImage &image)
{
    if (!image.isNull())
        cur().items.push_back({Layer::Content, PictureItem{rect, image}});
}

void PrintDocument::paragraph(const QString &text, const TextFormat &format)
{
    const TextMeasure m(format.font);
    const double left = setup_.margins.left;
    const double width = setup_.textWidth();
    const double bottom = setup_.pageHeight() - setup_.margins.bottom;
    std::vector<TextLine> lines = m.breakLines(text, width, format.wrap, format.align);
    for (TextLine &l : lines) {
        if (y_ + m.height() > bottom + Epsilon && y_ > setup_.margins.top + Epsilon)
            newPage();
        TextItem item;
        item.font = m.font();
        item.color = format.color;
        item.box = QRectF(left, y_, width, m.height());
        l.x += left;
        l.baseline = y_ + m.ascent();
        item.lines.push_back(std::move(l));
        cur().items.push_back({Layer::Content, std::move(item)});
        y_ += m.lineStep();
    }
}

namespace {

// The lines of every cell of one row.
struct RowLines {
    std::vector<std::vector<TextLine>> cells;
    int count = 1;
};

} // namespace

TablePlacement PrintDocument::table(const TableDefinition &t)
{
    TablePlacement placement;
    const int cols = static_cast<int>(t.columns.size());
    if (cols == 0)
        return placement;

    QFont boldFont = t.font;
    boldFont.setBold(true);
    const TextMeasure body(t.font);
    const TextMeasure head(boldFont);
    const double padX = std::max(15.0, body.width(QStringLiteral(" ")) / 2);
    const double padY = body.height() * 0.2;
    const double top = setup_.margins.top;
    const double bottom = setup_.pageHeight() - setup_.margins.bottom;

    std::vector<double> xs(cols + 1);
    xs[0] = t.left < 0 ? setup_.margins.left : t.left;
    for (int c = 0; c < cols; ++c)
        xs[c + 1] = xs[c] + t.columns[c].width;
    auto inner = [&](int c) { return std::max(0.0, t.columns[c].width - 2 * padX); };
    // The lines of a cell text. A text of one line that is a little too wide
    // for the room inside the padding but fits the cell stays on one line
    // (placeCell centres it over the cell) rather than breaking a number or
    // a name apart.
    const double tightPad = std::min(padX, 10.0);
    auto cellLines = [&](const TextMeasure &m, const QString &text, int c, Qt::Alignment align,
                         std::vector<TextLine> &lines) {
        lines.clear();
        const double w = text.contains(u'\n') ? -1 : m.width(text);
        if (w >= 0 && (w <= inner(c) || w <= t.columns[c].width - 2 * tightPad)) {
            TextLine l;
            l.text = text;
            l.width = w;
            l.x = (align & Qt::AlignRight) ? inner(c) - w : (align & Qt::AlignHCenter) ? (inner(c) - w) / 2 : 0;
            lines.push_back(std::move(l));
        } else {
            lines = m.breakLines(text, inner(c), true, align);
        }
    };

    // The header row, laid out once and placed on every page.
    RowLines header;
    header.cells.resize(cols);
    for (int c = 0; c < cols; ++c) {
        cellLines(head, c < t.captions.size() ? t.captions[c] : QString(), c, Qt::AlignHCenter, header.cells[c]);
        header.count = std::max(header.count, static_cast<int>(header.cells[c].size()));
    }
    auto contentHeight = [](const TextMeasure &m, int lines) { return m.height() + (lines - 1) * m.lineStep(); };
    const double headerHeight = contentHeight(head, header.count) + 2 * padY + t.headerExtraHeight;
    placement.headerHeight = headerHeight;

    const QColor lineColor = t.lineColor;
    std::vector<double> boundaries; // row boundaries of the part of the table on the current page
    double partTop = 0;

    auto placeCell = [&](const std::vector<TextLine> &lines, int c, double rowTop, double rowHeight,
                         const TextMeasure &m) {
        const int count = static_cast<int>(lines.size());
        if (count == 0 || (count == 1 && lines.front().text.isEmpty()))
            return;
        TextItem item;
        item.box = QRectF(xs[c], rowTop, xs[c + 1] - xs[c], rowHeight);
        item.font = m.font();
        item.color = Qt::black;
        const double textTop = rowTop + (rowHeight - contentHeight(m, count)) / 2;
        const double avail = inner(c);
        item.lines.reserve(count);
        const double cellWidth = xs[c + 1] - xs[c];
        for (int i = 0; i < count; ++i) {
            TextLine l = lines[i];
            if (l.width > avail + Epsilon) {
                // Wider than the room inside the padding (a single character
                // in a very narrow column): centred over the whole cell.
                l.x = xs[c] + (cellWidth - l.width) / 2;
                if (l.width > cellWidth + Epsilon)
                    item.clip = true;
            } else {
                l.x += xs[c] + padX;
            }
            l.baseline = textTop + m.ascent() + i * m.lineStep();
            item.lines.push_back(std::move(l));
        }
        cur().items.push_back({Layer::Content, std::move(item)});
    };

    std::size_t partItems = 0; // items of the current page before the part began
    auto beginPart = [&](int firstRow) {
        // The header row goes with at least one row of one line.
        if (y_ + headerHeight + contentHeight(body, 1) + 2 * padY > bottom + Epsilon && y_ > top + Epsilon)
            newPage();
        partTop = y_;
        partItems = cur().items.size();
        if (placement.firstRowOfPage.empty())
            placement.firstPage = current_;
        placement.firstRowOfPage.push_back(firstRow);
        if (t.headerFill.isValid())
            cur().items.push_back(
                {Layer::Content, RectItem{QRectF(xs[0], y_, xs[cols] - xs[0], headerHeight), t.headerFill, {}, 0}});
        for (int c = 0; c < cols; ++c)
            placeCell(header.cells[c], c, y_, headerHeight, head);
        boundaries = {y_, y_ + headerHeight};
        y_ += headerHeight;
    };
    // Takes back a header row that no row followed on its page.
    auto retractPart = [&]() {
        cur().items.resize(partItems);
        placement.firstRowOfPage.pop_back();
        y_ = partTop;
    };
    auto endPart = [&]() {
        auto &items = cur().items;
        for (double b : boundaries)
            items.push_back({Layer::Content, LineItem{QLineF(xs[0], b, xs[cols], b), t.penWidth, lineColor}});
        for (double x : xs)
            items.push_back(
                {Layer::Content, LineItem{QLineF(x, partTop, x, boundaries.back()), t.penWidth, lineColor}});
    };

    beginPart(0);
    RowLines row;
    row.cells.resize(cols);
    std::vector<TextLine> piece;
    for (int r = 0; r < t.rows; ++r) {
        row.count = 1;
        for (int c = 0; c < cols; ++c) {
            cellLines(body, t.cell ? t.cell(r, c) : QString(), c, t.columns[c].align, row.cells[c]);
            const auto &lines = row.cells[c];
            row.count = std::max(row.count, static_cast<int>(lines.size()));
        }

        // Place the row, moving it to a new page when it does not fit; a row
        // taller than a whole page continues line by line on the next.
        int done = 0;
        while (done < row.count) {
            const int left = row.count - done;
            double height = contentHeight(body, left) + 2 * padY;
            int take = left;
            if (y_ + height > bottom + Epsilon) {
                if (boundaries.size() > 2) { // rows on this page already
                    endPart();
                    newPage();
                    beginPart(r);
                    continue;
                }
                if (height <= bottom - top - headerHeight + Epsilon && y_ > top + headerHeight + Epsilon) {
                    retractPart();
                    newPage();
                    beginPart(r);
                    continue;
                }
                // Too tall for any page: as many lines as fit here.
                const double room = bottom - y_ - 2 * padY - body.height();
                take = std::clamp(static_cast<int>(std::floor(room / body.lineStep() + 1e-6)) + 1, 1, left);
                height = contentHeight(body, take) + 2 * padY;
            }
            for (int c = 0; c < cols; ++c) {
                const auto &lines = row.cells[c];
                const int n = static_cast<int>(lines.size());
                const int first = std::min(done, n);
                if (take == row.count) {
                    placeCell(lines, c, y_, height, body);
                    continue;
                }
                // Part of a split row: its lines from the top.
                piece.assign(lines.begin() + first, lines.begin() + std::min(n, first + take));
                if (piece.empty())
                    continue;
                placeCell(piece, c, y_, contentHeight(body, static_cast<int>(piece.size())) + 2 * padY, body);
            }
            y_ += height;
            boundaries.push_back(y_);
            done += take;
            if (done < row.count) {
                endPart();
                newPage();
                beginPart(r);
            }
        }
    }
    endPart();
    return placement;
}

void PrintDocument::forEachPage(const std::function<void(Page &, int, int)> &write)
{
    const int n = pageCount();
    for (int i = 0; i < n; ++i)
        write(pages_[i], i, n);
}

} // namespace pelora::reports
