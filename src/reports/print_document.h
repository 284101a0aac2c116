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

struct PageSetup {
    QPageSize paper = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    Margins margins;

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
};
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
class PrintDocument {
public:
    explicit PrintDocument(const PageSetup &setup = {});

    const PageSetup &setup() const { return setup_; }
    void setSetup(const PageSetup &setup) { setup_ = setup; }
    void setHeader(const QString &parts, const QFont &font);
    void setFooter(const QString &parts, const QFont &font);

    // Starts afresh with page 1, the position at the top margin.
    void start();
    int pageCount() const { return static_cast<int>(pages_.size()); }
    const Page &page(int index) const { return pages_[index]; }
    Page &page(int index) { return pages_[index]; }
    const std::vector<Page> &pages() const { return pages_; }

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

    // Writes onto every finished page (index from 0, page count).
    void forEachPage(const std::function<void(Page &page, int index, int count)> &write);

private:
    Page &cur() { return pages_[current_]; }
    void decorate(Page &page);
    void placeParts(Page &page, const QString &parts, const QFont &font, double top, double height);

    PageSetup setup_;
    QString header_;
    QFont headerFont_;
    QString footer_;
    QFont footerFont_;
    std::vector<Page> pages_;
    int current_ = 0;
    double y_ = 0;
};

// The text item of a box, laid out (also used to measure before placing).
TextItem layoutText(const QRectF &box, const QString &text, const TextFormat &format);

} // namespace pelora::reports
