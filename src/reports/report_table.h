#pragma once

#include "data/query.h"
#include "data/result_set.h"
#include "reports/print_document.h"
#include "reports/report_query.h"

#include <QDate>
#include <QFont>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace pelora::reports {

// Runs a query and returns all its rows; throws data::DbError.
using QueryRunner = std::function<data::ResultSet(const data::Query &)>;
// Each run on a connection of its own (data::openConnection).
QueryRunner connectionQueryRunner();

// What a report preview is opened for: the report kind, the query of the
// calling window's list and what the title and footer need.
struct ReportRequest {
    QString kind;
    data::Query query;
    QString companyName;
    QDate periodStart;
    QDate periodEnd;
};

// The entries of the column list: one per item of the select list (or per
// result column when the list is "*"), ticked when printed.
struct ColumnChoice {
    QString text;
    SelectItem item;
    bool ticked = true;
};

// Columns printed side by side on a page, with their widths: a list too wide
// to be read on one page is printed in several such bands.
struct ColumnBand {
    std::vector<int> columns; // indexes into the result
    std::vector<double> widths;
};

// What the pointer is over while column widths are being set.
enum class DragTarget : int { None = 0, LeftMargin = 1, RightMargin = 2, TopMargin = 3, BottomMargin = 4, ColumnEdge = 5 };

// The tabular report behind the preview window: the list of the calling
// window as one table with auto-fitted column widths (a list too wide to be
// read on one page in bands of columns, see columnBands), a title on every page,
// the footer and page numbers; the column choice, title, font, margins and
// column widths the person changes. Holds the rows and the document, whose
// pages are laid out when they are asked for; has no windows, so that the
// command line and tests use it as the window does.
class TableReport {
public:
    // The pointer catches a margin or column edge this close (twips).
    static constexpr double CatchDistance = 100;
    // Column edges are caught only this close to the top of the page.
    static constexpr double EdgeCatchHeight = 300;
    // The least text area a margin may leave.
    static constexpr double MinTextArea = 300;
    // The pen of table lines on paper.
    static constexpr double PaperPen = 16;

    explicit TableReport(QueryRunner runner = connectionQueryRunner());
    // The document's pages read the rows through this object.
    TableReport(const TableReport &) = delete;
    TableReport &operator=(const TableReport &) = delete;

    // The opening steps: orientation, the query taken apart into the column
    // list (基本表.EMAIL unticked), then the first rendering (iniVp without
    // redo). False when a query failed (error() tells why); what could be
    // rendered is there.
    bool open(const ReportRequest &request);

    // Builds the query (redo: from the ticked entries; otherwise the caller's
    // without the e-mail column), runs it and renders the whole document.
    bool iniVp(bool redo);
    // The result laid out as one table with auto-fitted widths; when the
    // columns squeezed onto one page would cut numbers or leave texts fewer
    // than four characters a line, in bands of columns, in the page order of
    // the page set-up.
    void renderRecordset();
    // The document again from the rows read and the column edges.
    void redrawTable();
    void drawPageNumbers();
    void drawColumnMarks();

    const PrintDocument &document() const { return doc_; }
    const QString &error() const { return error_; }

    std::vector<ColumnChoice> &columnChoices() { return choices_; }
    const std::vector<ColumnChoice> &columnChoices() const { return choices_; }
    const data::Query &reportQuery() const { return reportQuery_; }
    const data::ResultSet &tableBody() const { return tableBody_; }
    QString tableHeader() const; // the captions joined with "|"

    const QString &title() const { return title_; }
    void setTitle(const QString &title) { title_ = title; }
    const QFont &bodyFont() const { return bodyFont_; }
    void setBodyFont(const QFont &font) { bodyFont_ = font; }
    const PageSetup &pageSetup() const { return setup_; }
    void setPageSetup(const PageSetup &setup) { setup_ = setup; }
    double tablePen() const { return tablePen_; }
    void setTablePen(double twips) { tablePen_ = twips; }

    // The bands of columns as laid out (one band when the list fits a page).
    const std::vector<ColumnBand> &bands() const { return bands_; }
    // The edges of the columns of the first band (of the whole table when it
    // is one band): the ones shown and dragged on page 1.
    const std::vector<double> &columnEdges() const { return columnEdges_; }
    bool columnWidthMode() const { return columnWidthMode_; }
    // Turns the column marks on page 1 on or off and writes the page numbers again.
    void setColumnWidthMode(bool on);

    // The body font size for a number of columns: 10, 9 or 8 pt.
    static double bodyPointSize(int columns);

    // The target under the pointer at a page position, with the column edge
    // (1..n) for a column edge.
    std::pair<DragTarget, int> hitTest(const QPointF &pagePos) const;
    // Lets go of a dragged target at a page position: moves the margin or
    // the column edge when the result keeps its limits, and renders again.
    // False when the drop was refused (nothing changed).
    bool drop(DragTarget target, int column, const QPointF &pagePos);

private:
    void startDocument();
    void layBands();
    QString cellText(int row, int column) const;
    double textWidth(const QString &text) const;

    QueryRunner runner_;
    ReportRequest request_;
    SelectParts parts_;
    std::vector<ColumnChoice> choices_;
    data::Query reportQuery_;
    data::ResultSet tableBody_;
    // The rows of an all-columns query, read when the window opened to list
    // its columns; the first rendering takes them instead of reading again.
    std::optional<data::ResultSet> openingRead_;
    std::vector<Qt::Alignment> aligns_;
    std::vector<double> columnEdges_;
    std::vector<ColumnBand> bands_;
    QString title_;
    QFont bodyFont_;
    PageSetup setup_;
    double tablePen_ = 0;
    bool columnWidthMode_ = false;
    QString error_;
    PrintDocument doc_;
};

// Whether a text is one unbreakable word: a number, a date, an identity or
// employee number, a telephone number (no blank and no Chinese character).
bool keepsWhole(QStringView value);

// Fits columns of the given natural widths into `available`. When they fit,
// all are widened in proportion. Otherwise the columns to be kept whole
// (numbers, dates, codes) keep their natural width and only the others,
// texts that wrap, give way: they share what is left in proportion, none
// narrower than `comfortable` (or its natural width when smaller). When that
// is still too wide, the kept columns go down to their `least` width (the
// value without the blanks), and then the texts down to theirs (one
// character); a kept column never gets less than its `least`, even if the
// table then runs past the line.
std::vector<double> fitColumnWidths(const std::vector<double> &natural, const std::vector<bool> &whole,
                                    const std::vector<double> &least, double available, double comfortable);

// Splits columns that cannot all be read on one line of `available` into
// bands, each at most `available` wide by the columns' `readable` widths:
// the first band holds the columns from the left as they come, each further
// band the next ones. The `key` columns (the employee number and name) stand
// in every band, in front of the others after the first, unless they take more
// than half the line. A column wider than the line alone gets a band of its own.
std::vector<std::vector<int>> columnBands(const std::vector<double> &readable, const std::vector<bool> &key,
                                          double available);

// The column list never prints this column at first.
inline constexpr char16_t EmailColumn[] = u"基本表.EMAIL";

} // namespace pelora::reports
