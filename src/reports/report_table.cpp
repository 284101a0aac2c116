#include "reports/report_table.h"

#include "data/connection.h"
#include "data/data_source.h"
#include "reports/report_kinds.h"
#include "shell/fonts.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace pelora::reports {

namespace {
constexpr double Epsilon = 0.5; // twips
} // namespace

QueryRunner connectionQueryRunner()
{
    return [](const data::Query &q) {
        auto c = data::openConnection();
        return c->select(q);
    };
}

TableReport::TableReport(QueryRunner runner) : runner_(std::move(runner))
{
    bodyFont_ = shell::songTi(10);
}

double TableReport::bodyPointSize(int columns)
{
    if (columns <= 15)
        return 10;
    if (columns <= 20)
        return 9;
    return 8;
}

bool TableReport::open(const ReportRequest &request)
{
    request_ = request;
    columnWidthMode_ = false;
    tablePen_ = 0;
    setup_.orientation = reportOrientation(request.kind);
    error_.clear();
    openingRead_.reset();
    reportQuery_ = request.query;
    parts_ = splitSelect(reportQuery_);

    choices_.clear();
    if (parts_.valid && !parts_.star) {
        for (const SelectItem &item : parts_.items) {
            const bool email = item.text.compare(QString::fromUtf16(EmailColumn), Qt::CaseInsensitive) == 0;
            choices_.push_back({item.text, item, !email});
        }
    } else {
        // A list of all columns: one entry per column of the result.
        try {
            openingRead_ = runner_(reportQuery_);
        } catch (const data::DbError &e) {
            error_ = e.description();
        }
        static const data::ResultSet none;
        const data::ResultSet &rs = openingRead_ ? *openingRead_ : none;
        const QStringList names = rs.columnNames();
        for (int c = 0; c < rs.columnCount(); ++c) {
            const data::ColumnInfo &info = rs.column(c);
            QString expression = data::quoteIdentifier(info.name);
            if (names.count(info.name) > 1 && !info.table.isEmpty() && !info.origin.isEmpty())
                expression = data::quoteIdentifier(info.table) + u'.' + data::quoteIdentifier(info.origin);
            choices_.push_back({info.name, SelectItem{expression, {}}, true});
        }
        if (!parts_.valid)
            choices_.clear(); // not a query this window can take apart: printed as it is
    }
    return iniVp(false);
}

bool TableReport::iniVp(bool redo)
{
    error_.clear();
    if (redo && parts_.valid && !choices_.empty()) {
        std::vector<SelectItem> items;
        for (const ColumnChoice &c : choices_)
            if (c.ticked)
                items.push_back(c.item);
        reportQuery_ = items.empty() ? data::Query() : buildSelect(parts_, items);
    } else if (!redo && parts_.valid && !parts_.star) {
        std::vector<SelectItem> items;
        for (const ColumnChoice &c : choices_)
            if (c.item.text.compare(QString::fromUtf16(EmailColumn), Qt::CaseInsensitive) != 0)
                items.push_back(c.item);
        reportQuery_ = buildSelect(parts_, items);
    } else if (!redo) {
        reportQuery_ = request_.query;
    }

    tableBody_ = data::ResultSet();
    if (openingRead_ && !redo) {
        tableBody_ = std::move(*openingRead_);
    } else if (!reportQuery_.isEmpty()) {
        try {
            tableBody_ = runner_(reportQuery_);
        } catch (const data::DbError &e) {
            error_ = e.description();
        }
    }
    openingRead_.reset();
    if (!redo) {
        title_ = reportTitle(request_.kind, request_.periodStart, request_.periodEnd);
        bodyFont_ = shell::songTi(bodyPointSize(tableBody_.columnCount()));
    }
    startDocument();
    renderRecordset();
    drawPageNumbers();
    return error_.isEmpty();
}

void TableReport::startDocument()
{
    QFont heading = shell::kaiTi(18);
    heading.setBold(true);
    heading.setUnderline(true);
    doc_.setSetup(setup_);
    doc_.setHeader(u'|' + title_, heading);
    doc_.setFooter(reportFooter(request_.companyName), shell::kaiTi(9));
    doc_.start();
}

QString TableReport::cellText(int row, int column) const
{
    if (tableBody_.column(column).kind == data::Kind::YesNo) {
        if (tableBody_.isNull(row, column))
            return {};
        return tableBody_.value(row, column).toYesNo() ? QStringLiteral("是") : QStringLiteral("否");
    }
    return tableBody_.text(row, column);
}

double TableReport::textWidth(const QString &text) const
{
    return TextMeasure(bodyFont_).width(text);
}

QString TableReport::tableHeader() const
{
    return tableBody_.columnNames().join(u'|');
}

void TableReport::renderRecordset()
{
    const int cols = tableBody_.columnCount();
    aligns_.assign(cols, Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 0; c < cols; ++c) {
        const data::Kind k = tableBody_.column(c).kind;
        if (k != data::Kind::Text && k != data::Kind::Null)
            aligns_[c] = Qt::AlignRight | Qt::AlignVCenter;
    }
    columnEdges_.assign(1, setup_.margins.left);
    bands_.clear();
    if (tableBody_.rowCount() == 0 || cols == 0)
        return;

    // Natural width: the longest value by characters (the first of equal
    // length) and two blanks; then fitted to the text area.
    const TextMeasure m(bodyFont_);
    QFont boldFont = bodyFont_;
    boldFont.setBold(true);
    const TextMeasure head(boldFont);
    std::vector<double> natural(cols), least(cols);
    std::vector<bool> whole(cols);
    // The room a cell keeps on both sides of a one-line value.
    constexpr double edgeRoom = 12;
    for (int c = 0; c < cols; ++c) {
        QString longest;
        bool tokens = true;
        for (int r = 0; r < tableBody_.rowCount(); ++r) {
            QString t = cellText(r, c);
            if (tokens && !keepsWhole(t))
                tokens = false;
            if (t.size() > longest.size())
                longest = std::move(t);
        }
        const data::Kind k = tableBody_.column(c).kind;
        whole[c] = (k != data::Kind::Text && k != data::Kind::Null) || tokens;
        // A value of several lines is as wide as its widest line.
        double widest = 0;
        for (const QString &line : longest.split(u'\n'))
            widest = std::max(widest, m.width(line + QStringLiteral("  ")));
        least[c] = m.width(QStringLiteral("中")) + 2 * edgeRoom;
        if (whole[c]) {
            // Such a value is never broken: the widest of the longest ones.
            double value = 0;
            for (int r = 0; r < tableBody_.rowCount(); ++r) {
                const QString t = cellText(r, c);
                if (t.size() + 1 >= longest.size())
                    value = std::max(value, m.width(t));
            }
            widest = std::max(widest, value + m.width(QStringLiteral("  ")));
            least[c] = value + 2 * edgeRoom;
        }
        natural[c] = widest;
    }
    const double available = setup_.textWidth();
    // Four characters a line inside the cell's padding.
    const double pad = cellPadding(m);
    const double comfortable = m.width(QStringLiteral("中文中文")) + 2 * pad;
    const std::vector<double> fitted = fitColumnWidths(natural, whole, least, available, comfortable);

    // When the columns do not fit, each must keep its readable width: a
    // number, date or code whole, a text four characters a line (or whole
    // when shorter), a caption two characters a line. Where squeezing onto one
    // page would leave less, the list is printed in bands of columns.
    const QStringList captions = tableBody_.columnNames();
    std::vector<double> readable(cols);
    bool squeezed = false;
    const double sum = std::accumulate(natural.begin(), natural.end(), 0.0);
    for (int c = 0; c < cols; ++c) {
        readable[c] = whole[c] ? least[c] : std::min(natural[c], std::max(least[c], comfortable));
        readable[c] = std::max(readable[c], head.width(captions.value(c).left(2)) + 2 * pad);
        squeezed = squeezed || (sum > available && fitted[c] < readable[c] - Epsilon);
    }
    if (!squeezed) {
        ColumnBand all;
        all.columns.resize(cols);
        std::iota(all.columns.begin(), all.columns.end(), 0);
        all.widths = fitted;
        bands_.push_back(std::move(all));
    } else {
        // A band gives each text the width of its widest value (up to half
        // the line), so that rows stay one line high and a page holds many;
        // only a longer value wraps.
        std::vector<double> wanted(readable);
        for (int c = 0; c < cols; ++c) {
            if (whole[c])
                continue;
            double widest = 0;
            for (int r = 0; r < tableBody_.rowCount(); ++r)
                for (const QString &line : cellText(r, c).split(u'\n'))
                    widest = std::max(widest, m.width(line));
            wanted[c] = std::clamp(widest + 2 * pad, readable[c], std::max(readable[c], available / 2));
        }
        std::vector<bool> key(cols);
        for (int c = 0; c < cols; ++c)
            key[c] = captions.value(c) == u"员工编号" || captions.value(c) == u"姓名";
        for (std::vector<int> &columns : columnBands(wanted, key, available)) {
            ColumnBand band;
            std::vector<double> bandNatural, bandReadable;
            std::vector<bool> bandWhole;
            for (int c : columns) {
                bandNatural.push_back(std::max(natural[c], wanted[c]));
                bandReadable.push_back(wanted[c]);
                bandWhole.push_back(whole[c]);
            }
            // Where the band leaves room, its captions get one line each, the
            // cheapest first: a header of one line leaves more lines for rows
            // on every page of the band.
            double used = std::accumulate(bandNatural.begin(), bandNatural.end(), 0.0);
            std::vector<std::pair<double, std::size_t>> widening;
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const double caption = head.width(captions.value(columns[i])) + 2 * pad;
                if (caption > bandNatural[i])
                    widening.emplace_back(caption - bandNatural[i], i);
            }
            std::sort(widening.begin(), widening.end());
            for (const auto &[more, i] : widening) {
                if (used + more > available + Epsilon)
                    break;
                bandNatural[i] += more;
                bandReadable[i] += more;
                used += more;
            }
            band.columns = std::move(columns);
            band.widths = fitColumnWidths(bandNatural, bandWhole, bandReadable, available, comfortable);
            bands_.push_back(std::move(band));
        }
    }
    for (double w : bands_.front().widths)
        columnEdges_.push_back(columnEdges_.back() + w);
    layBands();
}

std::vector<std::vector<int>> columnBands(const std::vector<double> &readable, const std::vector<bool> &key,
                                          double available)
{
    const int n = static_cast<int>(readable.size());
    double keyWidth = 0;
    std::vector<int> keys;
    for (int c = 0; c < n; ++c) {
        if (key[c]) {
            keys.push_back(c);
            keyWidth += readable[c];
        }
    }
    const bool repeat = !keys.empty() && keyWidth <= available / 2;
    std::vector<std::vector<int>> bands;
    std::vector<int> others;
    double width = repeat ? keyWidth : 0;
    auto close = [&] {
        std::vector<int> band = repeat ? keys : std::vector<int>();
        band.insert(band.end(), others.begin(), others.end());
        // The first band keeps the columns in their order.
        if (bands.empty())
            std::sort(band.begin(), band.end());
        bands.push_back(std::move(band));
        others.clear();
        width = repeat ? keyWidth : 0;
    };
    for (int c = 0; c < n; ++c) {
        if (repeat && key[c])
            continue;
        if (!others.empty() && width + readable[c] > available + Epsilon)
            close();
        others.push_back(c);
        width += readable[c];
    }
    if (!others.empty() || bands.empty())
        close();
    return bands;
}

bool keepsWhole(QStringView value)
{
    for (const QChar ch : value) {
        if (ch.isSpace() || ch.unicode() >= 0x2E80)
            return false;
    }
    return true;
}

std::vector<double> fitColumnWidths(const std::vector<double> &natural, const std::vector<bool> &whole,
                                    const std::vector<double> &least, double available, double comfortable)
{
    const std::size_t n = natural.size();
    double sum = 0;
    for (double w : natural)
        sum += w;
    bool anyWhole = false;
    for (std::size_t c = 0; c < n; ++c)
        anyWhole = anyWhole || whole[c];
    // Everything fits (widened in proportion to fill the line), or nothing
    // needs keeping whole: every column in proportion.
    if (sum <= available || !anyWhole) {
        std::vector<double> out(natural);
        const double scale = sum > 0 ? available / sum : 0;
        for (double &w : out)
            w *= scale;
        return out;
    }
    // The wrapping texts share `rest` in proportion to their natural widths,
    // none below its floor. False when the floors alone take more.
    auto share = [&](std::vector<double> &out, double rest, const std::vector<double> &floors) {
        std::vector<bool> settled(whole);
        for (;;) {
            double weights = 0;
            for (std::size_t c = 0; c < n; ++c)
                if (!settled[c])
                    weights += natural[c];
            bool floored = false;
            for (std::size_t c = 0; c < n; ++c) {
                if (settled[c])
                    continue;
                const double w = weights > 0 ? rest * natural[c] / weights : 0;
                if (w < floors[c]) {
                    out[c] = floors[c];
                    settled[c] = true;
                    rest -= floors[c];
                    floored = true;
                }
            }
            if (rest < -0.001)
                return false;
            if (floored)
                continue;
            for (std::size_t c = 0; c < n; ++c)
                if (!settled[c])
                    out[c] = weights > 0 ? rest * natural[c] / weights : 0;
            return true;
        }
    };
    std::vector<double> comfortableFloors(n);
    for (std::size_t c = 0; c < n; ++c)
        comfortableFloors[c] = std::min(natural[c], std::max(least[c], comfortable));
    // Numbers, dates and codes keep their natural width, then only their
    // value without the blanks; the texts that wrap give way, first down to a
    // few characters, then down to one.
    const struct {
        const std::vector<double> &kept;
        const std::vector<double> &floors;
    } steps[] = {{natural, comfortableFloors}, {least, comfortableFloors}, {least, least}};
    for (const auto &step : steps) {
        std::vector<double> out(n, 0);
        double kept = 0;
        for (std::size_t c = 0; c < n; ++c) {
            if (whole[c]) {
                out[c] = step.kept[c];
                kept += out[c];
            }
        }
        if (share(out, available - kept, step.floors))
            return out;
    }
    // Even that is too wide: the table runs past the line rather than break
    // a number.
    return least;
}

void TableReport::layBands()
{
    // The rows [first, first + count) of a band.
    auto definition = [this](const ColumnBand &band, int first, int count) {
        TableDefinition t;
        for (std::size_t i = 0; i < band.columns.size(); ++i) {
            t.captions << tableBody_.column(band.columns[i]).name;
            t.columns.push_back({band.widths[i], aligns_[band.columns[i]]});
        }
        t.rows = count;
        t.cell = [this, columns = band.columns, first](int r, int c) { return cellText(first + r, columns[c]); };
        t.font = bodyFont_;
        t.headerExtraHeight = textWidth(QStringLiteral("A")) / 2;
        t.lineColor = QColor(190, 190, 190);
        t.penWidth = tablePen_;
        t.left = columnEdges_.front();
        // A report of the whole archive runs to thousands of pages: they are
        // laid out when they are shown, printed or written.
        t.onDemand = true;
        return t;
    };
    const int rows = tableBody_.rowCount();
    if (bands_.size() == 1 || setup_.order == PageOrder::RowsFirst) {
        for (std::size_t b = 0; b < bands_.size(); ++b) {
            if (b > 0)
                doc_.newPage();
            doc_.table(definition(bands_[b], 0, rows));
        }
        return;
    }
    // Bands first: blocks of rows that fit onto one page in every band. A
    // page holds fewer rows than lines of the body font fit its height; each
    // band measures from the block's first row how many of them fit.
    const int most = static_cast<int>(setup_.textHeight() / TextMeasure(bodyFont_).height()) + 1;
    bool first = true;
    for (int start = 0; start < rows;) {
        int end = std::min(rows, start + most);
        for (const ColumnBand &band : bands_) {
            PrintDocument measure(setup_);
            measure.start();
            const TablePlacement placed = measure.table(definition(band, start, end - start));
            if (placed.firstRowOfPage.size() > 1)
                end = start + std::max(1, placed.firstRowOfPage[1]);
        }
        for (const ColumnBand &band : bands_) {
            if (!first)
                doc_.newPage();
            first = false;
            doc_.table(definition(band, start, end - start));
        }
        start = end;
    }
}

void TableReport::redrawTable()
{
    startDocument();
    if (columnWidthMode_)
        drawColumnMarks();
    if (tableBody_.rowCount() > 0 && !bands_.empty() && columnEdges_.size() == bands_.front().columns.size() + 1) {
        // The edges dragged on page 1 are those of the first band.
        std::vector<double> &widths = bands_.front().widths;
        for (std::size_t c = 0; c < widths.size(); ++c)
            widths[c] = columnEdges_[c + 1] - columnEdges_[c];
        layBands();
    }
    drawPageNumbers();
}

void TableReport::drawPageNumbers()
{
    QFont f = bodyFont_;
    f.setPointSizeF(std::max(1.0, pointSizeOf(bodyFont_) - 1));
    const TextMeasure m(f);
    const TextFormat format{m.font(), Qt::AlignRight | Qt::AlignTop, false, Qt::black};
    const QRectF box(setup_.margins.left, setup_.margins.top - m.height(), setup_.textWidth(), m.height());
    // Written onto each page when it is put together.
    doc_.setPageWriter(Layer::PageNumbers, [box, format](Page &page, int i, int n) {
        const QString text = u'第' + QString::number(i + 1) + QStringLiteral("页  总") + QString::number(n) + u'页';
        page.items.push_back({Layer::PageNumbers, layoutText(box, text, format)});
    });
}

void TableReport::drawColumnMarks()
{
    if (doc_.pageCount() == 0)
        return;
    Page &first = doc_.pageItems(0);
    first.removeLayer(Layer::ColumnMarks);
    if (!columnWidthMode_)
        return;
    const double h = setup_.pageHeight();
    auto mark = [&](const QRectF &r) { first.items.push_back({Layer::ColumnMarks, RectItem{r, Qt::black, {}, 0}}); };
    for (std::size_t j = 1; j < columnEdges_.size(); ++j) {
        const double x = columnEdges_[j];
        mark(QRectF(x - 40, 0, 80, 60));
        mark(QRectF(x - 5, 60, 10, 140));
        mark(QRectF(x - 40, h - 60, 80, 60));
        mark(QRectF(x - 5, h - 200, 10, 140));
    }
}

void TableReport::setColumnWidthMode(bool on)
{
    columnWidthMode_ = on;
    drawColumnMarks();
    drawPageNumbers();
}

std::pair<DragTarget, int> TableReport::hitTest(const QPointF &p) const
{
    const Margins &m = setup_.margins;
    const double w = setup_.pageWidth();
    const double h = setup_.pageHeight();
    auto near = [](double a, double b) { return std::abs(a - b) <= CatchDistance; };
    std::pair<DragTarget, int> hit{DragTarget::None, 0};
    if (near(p.x(), m.left))
        hit.first = DragTarget::LeftMargin;
    else if (near(p.x(), w - m.right))
        hit.first = DragTarget::RightMargin;
    else if (near(p.y(), m.top))
        hit.first = DragTarget::TopMargin;
    else if (near(p.y(), h - m.bottom))
        hit.first = DragTarget::BottomMargin;
    for (std::size_t j = 1; j < columnEdges_.size(); ++j) {
        if (near(p.x(), columnEdges_[j]) && p.y() < EdgeCatchHeight) {
            hit = {DragTarget::ColumnEdge, static_cast<int>(j)};
            break;
        }
    }
    return hit;
}

bool TableReport::drop(DragTarget target, int column, const QPointF &p)
{
    Margins &m = setup_.margins;
    const double w = setup_.pageWidth();
    const double h = setup_.pageHeight();
    const double x = p.x();
    const double y = p.y();
    switch (target) {
    case DragTarget::LeftMargin:
        if (!(0 < x && x < w - m.right - MinTextArea))
            return false;
        m.left = x;
        iniVp(true);
        drawColumnMarks();
        return true;
    case DragTarget::RightMargin:
        if (!(m.left + MinTextArea < x && x < w))
            return false;
        m.right = w - x;
        iniVp(true);
        drawColumnMarks();
        return true;
    case DragTarget::TopMargin:
        if (!(0 < y && y < h - m.bottom - MinTextArea))
            return false;
        m.top = y;
        iniVp(true);
        return true;
    case DragTarget::BottomMargin:
        if (!(m.top + MinTextArea < y && y < h))
            return false;
        m.bottom = h - y;
        iniVp(true);
        return true;
    case DragTarget::ColumnEdge: {
        const int n = static_cast<int>(columnEdges_.size()) - 1;
        if (column < 1 || column > n)
            return false;
        const double least = textWidth(QStringLiteral("AAA"));
        const double right = column < n ? columnEdges_[column + 1] : w - m.right;
        if (!(x > columnEdges_[column - 1] + least && x < right - least))
            return false;
        columnEdges_[column] = x;
        redrawTable();
        return true;
    }
    case DragTarget::None:
        break;
    }
    return false;
}

} // namespace pelora::reports
