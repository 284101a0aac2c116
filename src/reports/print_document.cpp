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

PrintDocument::~PrintDocument() = default;

void PrintDocument::changed() const
{
    composed_.clear();
}

void PrintDocument::setSetup(const PageSetup &setup)
{
    setup_ = setup;
    decoration_.reset();
}

void PrintDocument::setHeader(const QString &parts, const QFont &font)
{
    header_ = parts;
    headerFont_ = font;
    decoration_.reset();
}

void PrintDocument::setFooter(const QString &parts, const QFont &font)
{
    footer_ = parts;
    footerFont_ = font;
    decoration_.reset();
}

void PrintDocument::start()
{
    changed();
    pages_.clear();
    writers_.clear();
    pages_.emplace_back();
    current_ = 0;
    y_ = setup_.margins.top;
    decorate(pages_.back());
}

void PrintDocument::newPage()
{
    changed();
    pages_.emplace_back();
    current_ = static_cast<int>(pages_.size()) - 1;
    y_ = setup_.margins.top;
    decorate(pages_.back());
}

void PrintDocument::placeParts(std::vector<PageItem> &items, const QString &parts, const QFont &font, double top,
                               double height)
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
        items.push_back({Layer::Content, layoutText(band, p[i], f)});
    }
}

void PrintDocument::decorate(StoredPage &page)
{
    // Pages that share the header and footer share their laid-out items.
    if (!decoration_) {
        auto items = std::make_shared<std::vector<PageItem>>();
        placeParts(*items, header_, headerFont_, 0, setup_.margins.top);
        placeParts(*items, footer_, footerFont_, setup_.pageHeight() - setup_.margins.bottom, setup_.margins.bottom);
        decoration_ = std::move(items);
    }
    page.decoration = decoration_;
}

Page &PrintDocument::pageItems(int index)
{
    changed();
    return pages_[index].own;
}

void PrintDocument::setPageWriter(Layer layer, PageWriter write)
{
    changed();
    if (write)
        writers_[layer] = std::move(write);
    else
        writers_.erase(layer);
}

void PrintDocument::text(const QRectF &box, const QString &text, const TextFormat &format, Layer layer)
{
    changed();
    cur().items.push_back({layer, layoutText(box, text, format)});
}

void PrintDocument::line(const QLineF &line, double width, const QColor &color, Layer layer)
{
    changed();
    cur().items.push_back({layer, LineItem{line, width, color, Qt::SolidLine}});
}

void PrintDocument::rect(const RectItem &item, Layer layer)
{
    changed();
    cur().items.push_back({layer, item});
}

void PrintDocument::picture(const QRectF &rect, const QImage &image)
{
    changed();
    if (!image.isNull())
        cur().items.push_back({Layer::Content, PictureItem{rect, image}});
}

void PrintDocument::paragraph(const QString &text, const TextFormat &format)
{
    changed();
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

// A table as it is laid out: its definition and everything measured once
// (column edges, padding, the header row). Laid out whole when the table is
// placed, and again from the start of one page's rows when a page of a table
// on demand is put together.
struct PrintDocument::TableRun {
    TableDefinition t;
    int cols = 0;
    TextMeasure body;
    TextMeasure head;
    double padX = 0;
    double padY = 0;
    double tightPad = 0;
    double top = 0;
    double bottom = 0;
    std::vector<double> xs;
    RowLines header;
    double headerHeight = 0;

    TableRun(const TableDefinition &definition, const PageSetup &setup)
        : t(definition), cols(static_cast<int>(definition.columns.size())), body(definition.font),
          head([&] {
              QFont bold = definition.font;
              bold.setBold(true);
              return bold;
          }())
    {
        padX = cellPadding(body);
        padY = body.height() * 0.2;
        tightPad = std::min(padX, 10.0);
        top = setup.margins.top;
        bottom = setup.pageHeight() - setup.margins.bottom;
        xs.resize(cols + 1);
        xs[0] = t.left < 0 ? setup.margins.left : t.left;
        for (int c = 0; c < cols; ++c)
            xs[c + 1] = xs[c] + t.columns[c].width;
        header.cells.resize(cols);
        for (int c = 0; c < cols; ++c) {
            cellLines(head, c < t.captions.size() ? t.captions[c] : QString(), c, Qt::AlignHCenter, header.cells[c]);
            header.count = std::max(header.count, static_cast<int>(header.cells[c].size()));
        }
        headerHeight = contentHeight(head, header.count) + 2 * padY + t.headerExtraHeight;
    }

    double inner(int c) const { return std::max(0.0, t.columns[c].width - 2 * padX); }
    static double contentHeight(const TextMeasure &m, int lines) { return m.height() + (lines - 1) * m.lineStep(); }

    // The lines of a cell text. A text of one line that is a little too wide
    // for the room inside the padding but fits the cell stays on one line
    // (placeCell centres it over the cell) rather than breaking a number or
    // a name apart.
    void cellLines(const TextMeasure &m, const QString &text, int c, Qt::Alignment align,
                   std::vector<TextLine> &lines) const
    {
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
    }

    void placeCell(std::vector<PageItem> &items, const std::vector<TextLine> &lines, int first, int count, int c,
                   double rowTop, double rowHeight, const TextMeasure &m) const
    {
        if (count <= 0 || (count == 1 && lines[first].text.isEmpty()))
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
            TextLine l = lines[first + i];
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
        items.push_back({Layer::Content, std::move(item)});
    }

    // Where the rows go while they are laid out.
    struct Sink {
        // The items of the page being written; null while only measuring.
        std::function<std::vector<PageItem> *()> items;
        // Goes on to the next page; false: the layout stops there.
        std::function<bool()> nextPage;
        // A part of the table begins on the current page at y with this
        // row (and this line of it), and is taken back.
        std::function<void(int row, int line, double y)> begun;
        std::function<void()> retracted;
    };

    // Lays rows out from a row (and a line of it) at y, the header row first.
    // `fitFirst`: the table begins here and moves to a new page when not even
    // the header row and one line fit. Returns y below the last row.
    double lay(const Sink &sink, int startRow, int startLine, double y, bool fitFirst) const
    {
        std::vector<double> boundaries; // row boundaries of the part on the current page
        double partTop = 0;
        std::size_t partItems = 0;
        auto items = [&]() { return sink.items ? sink.items() : nullptr; };

        auto beginPart = [&](int row, int line, bool fit) {
            // The header row goes with at least one row of one line.
            if (fit && y + headerHeight + contentHeight(body, 1) + 2 * padY > bottom + Epsilon && y > top + Epsilon) {
                if (!sink.nextPage())
                    return false;
                y = top;
            }
            partTop = y;
            if (sink.begun)
                sink.begun(row, line, y);
            if (auto *out = items()) {
                partItems = out->size();
                if (t.headerFill.isValid())
                    out->push_back({Layer::Content,
                                    RectItem{QRectF(xs[0], y, xs[cols] - xs[0], headerHeight), t.headerFill, {}, 0}});
                for (int c = 0; c < cols; ++c)
                    placeCell(*out, header.cells[c], 0, static_cast<int>(header.cells[c].size()), c, y,
                              headerHeight, head);
            }
            boundaries = {y, y + headerHeight};
            y += headerHeight;
            return true;
        };
        // Takes back a header row that no row followed on its page.
        auto retractPart = [&]() {
            if (auto *out = items())
                out->resize(partItems);
            if (sink.retracted)
                sink.retracted();
            y = partTop;
        };
        auto endPart = [&]() {
            auto *out = items();
            if (!out)
                return;
            for (double b : boundaries)
                out->push_back({Layer::Content, LineItem{QLineF(xs[0], b, xs[cols], b), t.penWidth, t.lineColor}});
            for (double x : xs)
                out->push_back(
                    {Layer::Content, LineItem{QLineF(x, partTop, x, boundaries.back()), t.penWidth, t.lineColor}});
        };

        // The rows go on on the next page below the header row again; false
        // when the layout stops at the end of this page.
        auto nextPart = [&](int row, int line) {
            if (!sink.nextPage())
                return false;
            y = top;
            beginPart(row, line, false);
            return true;
        };

        if (!beginPart(startRow, startLine, fitFirst))
            return y;
        RowLines row;
        row.cells.resize(cols);
        for (int r = startRow; r < t.rows; ++r) {
            row.count = 1;
            for (int c = 0; c < cols; ++c) {
                cellLines(body, t.cell ? t.cell(r, c) : QString(), c, t.columns[c].align, row.cells[c]);
                row.count = std::max(row.count, static_cast<int>(row.cells[c].size()));
            }

            // Place the row, moving it to a new page when it does not fit; a
            // row taller than a whole page continues line by line on the next.
            int done = r == startRow ? startLine : 0;
            while (done < row.count) {
                const int left = row.count - done;
                double height = contentHeight(body, left) + 2 * padY;
                int take = left;
                if (y + height > bottom + Epsilon) {
                    if (boundaries.size() > 2) { // rows on this page already
                        endPart();
                        if (!nextPart(r, done))
                            return y;
                        continue;
                    }
                    if (height <= bottom - top - headerHeight + Epsilon && y > top + headerHeight + Epsilon) {
                        retractPart();
                        if (!nextPart(r, done))
                            return y;
                        continue;
                    }
                    // Too tall for any page: as many lines as fit here.
                    const double room = bottom - y - 2 * padY - body.height();
                    take = std::clamp(static_cast<int>(std::floor(room / body.lineStep() + 1e-6)) + 1, 1, left);
                    height = contentHeight(body, take) + 2 * padY;
                }
                if (auto *out = items()) {
                    for (int c = 0; c < cols; ++c) {
                        const auto &lines = row.cells[c];
                        const int n = static_cast<int>(lines.size());
                        if (take == row.count) {
                            placeCell(*out, lines, 0, n, c, y, height, body);
                            continue;
                        }
                        // Part of a split row: its lines from the top.
                        const int first = std::min(done, n);
                        const int count = std::min(n, first + take) - first;
                        if (count > 0)
                            placeCell(*out, lines, first, count, c, y, contentHeight(body, count) + 2 * padY, body);
                    }
                }
                y += height;
                boundaries.push_back(y);
                done += take;
                if (done < row.count) {
                    endPart();
                    if (!nextPart(r, done))
                        return y;
                }
            }
        }
        endPart();
        return y;
    }
};

double cellPadding(const TextMeasure &body)
{
    return std::max(15.0, body.width(QStringLiteral(" ")) / 2);
}

TablePlacement PrintDocument::table(const TableDefinition &t)
{
    changed();
    TablePlacement placement;
    if (t.columns.empty())
        return placement;
    auto run = std::make_shared<const TableRun>(t, setup_);
    placement.headerHeight = run->headerHeight;

    TableRun::Sink sink;
    sink.nextPage = [this] {
        newPage();
        return true;
    };
    if (t.onDemand) {
        // Only measured now: each page keeps where its rows begin.
        sink.begun = [&](int row, int line, double y) {
            if (placement.firstRowOfPage.empty())
                placement.firstPage = current_;
            placement.firstRowOfPage.push_back(row);
            const auto &own = cur().items;
            const auto content = std::count_if(own.begin(), own.end(),
                                               [](const PageItem &i) { return i.layer == Layer::Content; });
            pages_[current_].parts.push_back({static_cast<std::size_t>(content), run, row, line, y});
        };
        sink.retracted = [&] {
            placement.firstRowOfPage.pop_back();
            pages_[current_].parts.pop_back();
        };
    } else {
        sink.items = [this] { return &cur().items; };
        sink.begun = [&](int row, int, double) {
            if (placement.firstRowOfPage.empty())
                placement.firstPage = current_;
            placement.firstRowOfPage.push_back(row);
        };
        sink.retracted = [&] { placement.firstRowOfPage.pop_back(); };
    }
    y_ = run->lay(sink, 0, 0, y_, true);
    return placement;
}

Page PrintDocument::compose(int index) const
{
    const StoredPage &stored = pages_[index];
    Page page;
    if (stored.decoration)
        page.items = *stored.decoration;
    // The rows of each table on demand go where the table was placed among
    // the page's content. What was written onto the finished page in other
    // layers (and may since have been taken off again) lies on top of the
    // content.
    auto part = stored.parts.begin();
    auto layPart = [&] {
        TableRun::Sink sink;
        sink.items = [&page] { return &page.items; };
        sink.nextPage = [] { return false; };
        part->run->lay(sink, part->firstRow, part->firstLine, part->top, false);
        ++part;
    };
    const bool onDemand = !stored.parts.empty();
    std::size_t content = 0;
    for (const PageItem &item : stored.own.items) {
        if (item.layer != Layer::Content && onDemand)
            continue;
        if (item.layer == Layer::Content) {
            while (part != stored.parts.end() && part->at == content)
                layPart();
            ++content;
        }
        page.items.push_back(item);
    }
    if (onDemand) {
        while (part != stored.parts.end())
            layPart();
        for (const PageItem &item : stored.own.items)
            if (item.layer != Layer::Content)
                page.items.push_back(item);
    }
    for (const auto &[layer, write] : writers_)
        write(page, index, pageCount());
    return page;
}

const Page &PrintDocument::page(int index) const
{
    for (auto it = composed_.begin(); it != composed_.end(); ++it) {
        if (it->first == index) {
            if (it + 1 != composed_.end())
                std::rotate(it, it + 1, composed_.end());
            return *composed_.back().second;
        }
    }
    constexpr std::size_t kept = 8;
    if (composed_.size() >= kept)
        composed_.erase(composed_.begin());
    composed_.emplace_back(index, std::make_unique<Page>(compose(index)));
    return *composed_.back().second;
}

std::vector<Page> PrintDocument::pages() const
{
    std::vector<Page> out;
    out.reserve(pages_.size());
    for (int i = 0; i < pageCount(); ++i)
        out.push_back(compose(i));
    return out;
}

void PrintDocument::forEachPage(const std::function<void(Page &, int, int)> &write)
{
    changed();
    const int n = pageCount();
    for (int i = 0; i < n; ++i)
        write(pages_[i].own, i, n);
}

} // namespace pelora::reports
