#pragma once

#include "reports/print_text.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <variant>
#include <vector>

namespace pelora::reports {

// Paper, orientation and margins of a printed document, in twips.
struct Margins {
    double left = TwipsPerInch;
    double top = TwipsPerInch;
    double right = TwipsPerInch;
    double bottom = TwipsPerInch;
    bool operator==(const Margins &) const = default;
};

// The order of the pages of a table printed in bands of columns side by
// side: every row of one band before the next band (rows first), or every
// band of one block of rows before the next block (bands first).
enum class PageOrder : std::uint8_t { RowsFirst, BandsFirst };

struct PageSetup {
    QPageSize paper = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    Margins margins;
    PageOrder order = PageOrder::RowsFirst;

    // The page as it lies (landscape: the long side across).
    double pageWidth() const;
    double pageHeight() const;
    // The text area between the margins.
    double textWidth() const { return pageWidth() - margins.left - margins.right; }
    double textHeight() const { return pageHeight() - margins.top - margins.bottom; }
    QRectF textArea() const { return {margins.left, margins.top, textWidth(), textHeight()}; }
    // The page layout handed to a printer or PDF writer: the paper, its
    // orientation and no margins (the document places everything itself).
    QPageLayout pageLayout() const;
};

// How a text is written into its box.
struct TextFormat {
    QFont font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false;
    QColor color = Qt::black;
};

// What a page is made of. Positions are page coordinates in twips from the
// top-left corner of the paper. A pen width of 0 is the thinnest line the
// device can draw.
struct TextItem {
    // Moved, never copied, when pages grow (QFont's own move may not say so).
    TextItem() = default;
    TextItem(const TextItem &) = default;
    TextItem(TextItem &&) noexcept = default;
    TextItem &operator=(const TextItem &) = default;
    TextItem &operator=(TextItem &&) noexcept = default;

    QRectF box;
    QFont font; // the layout form (layoutFont)
    QColor color;
    std::vector<TextLine> lines; // absolute positions
    bool clip = false;           // the text is wider or taller than its box
};
struct LineItem {
    QLineF line;
    double width = 0;
    QColor color = Qt::black;
    Qt::PenStyle style = Qt::SolidLine;
};
struct RectItem {
    QRectF rect;
    QColor fill;       // invalid: not filled
    QColor border;     // invalid: no border
    double borderWidth = 0;
};
struct PictureItem {
    QRectF rect;
    QImage image;
};

// Items written onto finished pages are kept apart, so that they can be
// written again (page numbers) or taken off (column marks) without laying
// out the document anew.
enum class Layer : std::uint8_t { Content, PageNumbers, ColumnMarks, Overlay };

struct PageItem {
    Layer layer = Layer::Content;
    std::variant<TextItem, LineItem, RectItem, PictureItem> shape;
};

struct Page {
    std::vector<PageItem> items;
    void removeLayer(Layer layer);
};

// A table flowing down the pages: one column per caption, the header row
// repeated at the top of every page, rows that do not fit moved to the next
// page, long cell texts wrapped inside their row (the row grows).
struct TableColumn {
    double width = 0;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
};
struct TableDefinition {
    QStringList captions;
    std::vector<TableColumn> columns;
    int rows = 0;
    std::function<QString(int row, int column)> cell;
    QFont font;                                  // the body; the header row in its bold form
    QColor headerFill = QColor(255, 255, 192);   // invalid: none
    double headerExtraHeight = 0;                // added to the height of the header row
    QColor lineColor = QColor(190, 190, 190);
    double penWidth = 0;
    double left = -1; // x of the left edge; below 0: the left margin
    // Long tables: the pages keep only where their rows begin, and the rows
    // of a page are laid out again whenever the page is asked for, so a
    // document of any length takes little memory. `cell` must then stay
    // callable (and give the same texts) for as long as the document lives.
    bool onDemand = false;
};
// The room a table cell keeps on either side of its text in the body font.
double cellPadding(const TextMeasure &body);

// Where a table went: the rows that begin each page it covers.
struct TablePlacement {
    int firstPage = 0;
    std::vector<int> firstRowOfPage;
    double headerHeight = 0;
};

// A paged document: pages of items, laid out once in twips with
// device-independent font metrics (layoutFont) and painted scaled on the
// screen, a printer or into a PDF file (print_render.h).
//
// Content flows from a current position (page and y) like a writer's pen:
// tables and paragraphs continue on new pages as needed; boxes, lines and
// pictures go where they are told on the current page. Every new page gets
// the header (centred in the top margin) and the footer (centred in the
// bottom margin), each given as "left|centre|right".
//
// A page is put together when it is asked for: the header and footer (kept
// once for all pages that share them), what was written onto the page, the
// rows of tables laid out on demand (TableDefinition::onDemand) and what the
// page writers add (setPageWriter). Painting and PDF output ask for one page
// at a time, so a long report never holds all its pages laid out.
class PrintDocument {
public:
    explicit PrintDocument(const PageSetup &setup = {});
    ~PrintDocument();
    PrintDocument(const PrintDocument &) = delete;
    PrintDocument &operator=(const PrintDocument &) = delete;

    const PageSetup &setup() const { return setup_; }
    void setSetup(const PageSetup &setup);
    void setHeader(const QString &parts, const QFont &font);
    void setFooter(const QString &parts, const QFont &font);

    // Starts afresh with page 1, the position at the top margin; the page
    // writers go.
    void start();
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // A page put together. The reference stays good until the document
    // changes or eight other pages were asked for.
    const Page &page(int index) const;
    // Every page put together (for short documents and tests).
    std::vector<Page> pages() const;
    // What was written onto a page itself (without the header and footer,
    // the rows laid out on demand and the page writers' items), to write
    // onto or take off a finished page.
    Page &pageItems(int index);

    // The writing position.
    int currentPage() const { return current_; }
    double y() const { return y_; }
    void setY(double y) { y_ = y; }
    void moveDown(double twips) { y_ += twips; }
    void newPage();

    // On the current page, at page coordinates.
    void text(const QRectF &box, const QString &text, const TextFormat &format, Layer layer = Layer::Content);
    void line(const QLineF &line, double width, const QColor &color = Qt::black, Layer layer = Layer::Content);
    void rect(const RectItem &item, Layer layer = Layer::Content);
    void picture(const QRectF &rect, const QImage &image);

    // At the current position across the text width, continuing on new pages.
    void paragraph(const QString &text, const TextFormat &format);
    TablePlacement table(const TableDefinition &definition);

    // Writes onto every finished page now (index from 0, page count).
    void forEachPage(const std::function<void(Page &page, int index, int count)> &write);
    // Writes onto each page whenever it is put together (page numbers of a
    // long document), in place of the earlier writer of the layer; an empty
    // function takes the layer's writer away.
    using PageWriter = std::function<void(Page &page, int index, int count)>;
    void setPageWriter(Layer layer, PageWriter write);

    struct TableRun; // a table laid out on demand

private:
    // Rows of a table on demand that begin a page: where they go among the
    // page's own items, and where the layout starts again.
    struct DeferredPart {
        std::size_t at = 0; // the number of the page's own content items before it
        std::shared_ptr<const TableRun> run;
        int firstRow = 0;
        int firstLine = 0; // of a row split over pages
        double top = 0;
    };
    struct StoredPage {
        std::shared_ptr<const std::vector<PageItem>> decoration;
        Page own;
        std::vector<DeferredPart> parts;
    };

    Page &cur() { return pages_[current_].own; }
    void decorate(StoredPage &page);
    void placeParts(std::vector<PageItem> &items, const QString &parts, const QFont &font, double top, double height);
    void changed() const;
    Page compose(int index) const;

    PageSetup setup_;
    QString header_;
    QFont headerFont_;
    QString footer_;
    QFont footerFont_;
    std::shared_ptr<const std::vector<PageItem>> decoration_; // of the current header, footer and setup
    std::vector<StoredPage> pages_;
    std::map<Layer, PageWriter> writers_;
    int current_ = 0;
    double y_ = 0;
    // The pages last put together, the latest last.
    mutable std::vector<std::pair<int, std::unique_ptr<Page>>> composed_;
};

// The text item of a box, laid out (also used to measure before placing).
TextItem layoutText(const QRectF &box, const QString &text, const TextFormat &format);

} // namespace pelora::reports
