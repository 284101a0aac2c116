#include "report_fixture.h"
#include "reports/print_document.h"
#include "reports/print_render.h"
#include "shell/fonts.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pelora;
using namespace pelora::reports;
using pelora::test::findText;
using pelora::test::shapes;
using pelora::test::textItems;
using pelora::test::textOf;

namespace {

class PrintDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell::installFonts();
        doc.setHeader(QStringLiteral("|月度名单"), shell::kaiTi(18));
        doc.setFooter(QStringLiteral("左边|中间|右边"), shell::kaiTi(9));
        doc.start();
    }

    TableDefinition numberedTable(int rows)
    {
        TableDefinition t;
        t.captions = {QStringLiteral("序号"), QStringLiteral("姓名"), QStringLiteral("说明")};
        t.columns = {{1200, Qt::AlignRight | Qt::AlignVCenter}, {2000}, {3000}};
        t.rows = rows;
        t.font = shell::songTi(10);
        t.headerExtraHeight = 50;
        t.cell = [this](int r, int c) {
            if (c == 0)
                return QString::number(r + 1);
            if (c == 1)
                return QStringLiteral("员工") + QString::number(r + 1);
            return notes.value(r);
        };
        return t;
    }

    // The texts of column 0 of the body on every page, in order down the pages.
    QStringList firstColumn(double left, double right) const
    {
        QStringList out;
        for (const Page &p : doc.pages())
            for (const TextItem *t : textItems(p))
                if (t->box.left() >= left - 1 && t->box.right() <= right + 1 && textOf(*t) != u"序号")
                    out << textOf(*t);
        return out;
    }

    PrintDocument doc;
    QStringList notes;
};

TEST_F(PrintDocumentTest, RowsBreakAcrossPagesWithTheHeaderRowOnEveryPage)
{
    const PageSetup &s = doc.setup();
    doc.moveDown(600); // something above the table on page 1
    const TablePlacement placement = doc.table(numberedTable(150));

    ASSERT_GE(doc.pageCount(), 3);
    ASSERT_EQ(static_cast<int>(placement.firstRowOfPage.size()), doc.pageCount());
    const double bottom = s.pageHeight() - s.margins.bottom;
    for (int i = 0; i < doc.pageCount(); ++i) {
        const Page &page = doc.page(i);
        // The header row heads every page: its caption is the topmost text of the table.
        const TextItem *caption = findText(page, QStringLiteral("序号"));
        ASSERT_NE(caption, nullptr) << "page " << i + 1;
        const double tableTop = i == 0 ? s.margins.top + 600 : s.margins.top;
        EXPECT_DOUBLE_EQ(caption->box.top(), tableTop);
        EXPECT_NEAR(caption->box.height(), placement.headerHeight, 0.01);
        // Its light-yellow background.
        const auto fills = shapes<RectItem>(page);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0]->fill, QColor(255, 255, 192));
        EXPECT_DOUBLE_EQ(fills[0]->rect.top(), tableTop);
        // Nothing of the table below the bottom margin; grey lines.
        for (const LineItem *l : shapes<LineItem>(page)) {
            EXPECT_LE(std::max(l->line.y1(), l->line.y2()), bottom + 0.5);
            EXPECT_EQ(l->color, QColor(190, 190, 190));
        }
    }
    // Every row once, in order.
    QStringList expected;
    for (int r = 1; r <= 150; ++r)
        expected << QString::number(r);
    EXPECT_EQ(firstColumn(s.margins.left, s.margins.left + 1200), expected);
}

TEST_F(PrintDocumentTest, ALongCellWrapsInsideItsRowAndTheRowGrows)
{
    notes = {QString(), QStringLiteral("这是一段很长的说明文字，它比这一列宽得多，所以要在格子里折成几行来写，行就跟着变高。"),
             QString()};
    doc.table(numberedTable(3));
    const Page &page = doc.page(0);
    const TextItem *row1 = findText(page, QStringLiteral("员工1"));
    const TextItem *row2 = findText(page, QStringLiteral("员工2"));
    const TextItem *row3 = findText(page, QStringLiteral("员工3"));
    ASSERT_TRUE(row1 && row2 && row3);
    const TextItem *note = nullptr;
    for (const TextItem *t : textItems(page))
        if (t->lines.size() > 1 && t->box.left() == row2->box.right())
            note = t;
    ASSERT_NE(note, nullptr);
    EXPECT_GE(note->lines.size(), 3u);
    QString joined;
    for (const TextLine &l : note->lines) {
        joined += l.text;
        EXPECT_LE(l.x + l.width, note->box.right() + 0.5);
        EXPECT_GE(l.x, note->box.left());
    }
    EXPECT_EQ(joined, notes[1]);
    // The second row is as tall as its lines; the others keep one line.
    EXPECT_NEAR(row1->box.height(), row3->box.height(), 0.01);
    EXPECT_GT(row2->box.height(), 2.5 * row1->box.height());
    EXPECT_NEAR(row3->box.top(), row2->box.bottom(), 0.01);
    // Lines inside the cell stay inside the row.
    EXPECT_GE(note->lines.front().baseline - QFontMetricsF(note->font).ascent(), row2->box.top());
    EXPECT_LE(note->lines.back().baseline, row2->box.bottom());
}

TEST_F(PrintDocumentTest, ARowTallerThanAPageContinuesOnTheNextPage)
{
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines << QStringLiteral("第%1行").arg(i);
    notes = {QStringLiteral("短"), lines.join(u'\n'), QStringLiteral("短")};
    doc.table(numberedTable(3));
    ASSERT_GE(doc.pageCount(), 3);
    const double bottom = doc.setup().pageHeight() - doc.setup().margins.bottom;
    QStringList seen;
    for (const Page &p : doc.pages()) {
        EXPECT_NE(findText(p, QStringLiteral("序号")), nullptr);
        for (const TextItem *t : textItems(p))
            for (const TextLine &l : t->lines)
                if (l.text.startsWith(u'第') && l.text.endsWith(u'行')) {
                    seen << l.text;
                    EXPECT_LE(l.baseline, bottom);
                }
    }
    EXPECT_EQ(seen, lines);
    EXPECT_NE(findText(doc.page(doc.pageCount() - 1), QStringLiteral("员工3")), nullptr);
}

// What a page shows, item by item in painting order: kind, layer, place and text.
QStringList describe(const Page &page)
{
    QStringList out;
    for (const PageItem &i : page.items) {
        const int layer = static_cast<int>(i.layer);
        if (const auto *t = std::get_if<TextItem>(&i.shape)) {
            QString lines;
            for (const TextLine &l : t->lines)
                lines += QStringLiteral("[%1 %2 %3]").arg(l.text).arg(l.x, 0, 'f', 2).arg(l.baseline, 0, 'f', 2);
            out << QStringLiteral("text %1 %2,%3 %4x%5 %6").arg(layer).arg(t->box.x()).arg(t->box.y())
                        .arg(t->box.width()).arg(t->box.height()).arg(lines);
        } else if (const auto *l = std::get_if<LineItem>(&i.shape)) {
            out << QStringLiteral("line %1 %2,%3-%4,%5").arg(layer).arg(l->line.x1()).arg(l->line.y1())
                        .arg(l->line.x2()).arg(l->line.y2());
        } else if (const auto *r = std::get_if<RectItem>(&i.shape)) {
            out << QStringLiteral("rect %1 %2,%3 %4x%5").arg(layer).arg(r->rect.x()).arg(r->rect.y())
                        .arg(r->rect.width()).arg(r->rect.height());
        } else {
            out << QStringLiteral("picture %1").arg(layer);
        }
    }
    return out;
}

// A table laid out page by page when its pages are asked for gives the same
// pages as one laid out whole: rows moved to the next page, wrapped cells, a
// row taller than a page split over three, the header row taken back from
// the foot of the first page, and what the document writes before and after
// the table and onto finished pages.
TEST_F(PrintDocumentTest, ATableOnDemandGivesThePagesOfATableLaidOutWhole)
{
    QStringList tall;
    for (int i = 1; i <= 130; ++i)
        tall << QStringLiteral("第%1行").arg(i);
    for (int r = 0; r < 90; ++r)
        notes << (r % 11 == 0 ? QStringLiteral("这是一段很长的说明文字，它比这一列宽得多，所以要在格子里折成几行来写。")
                  : r == 40   ? tall.join(u'\n')
                              : QString());
    const TextFormat plain{shell::songTi(10), Qt::AlignLeft | Qt::AlignTop, true, Qt::black};

    const struct {
        const char *what;
        double above; // written before the table on its first page
    } cases[] = {
        {"from the top", 0},
        {"below a text", 2000},
        {"header and a line fit, the first row not", 13158}, // the header row is taken back
        {"not even the header fits", 13600},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PrintDocument docs[2];
        TablePlacement placements[2];
        for (int k = 0; k < 2; ++k) {
            PrintDocument &d = docs[k];
            d.setHeader(QStringLiteral("|月度名单"), shell::kaiTi(18));
            d.setFooter(QStringLiteral("左边|中间|右边"), shell::kaiTi(9));
            d.start();
            if (c.above > 0) {
                d.text(QRectF(d.setup().margins.left, d.y(), 3000, 300), QStringLiteral("表前的说明"), plain);
                d.moveDown(c.above);
            }
            TableDefinition t = numberedTable(90);
            t.onDemand = k == 1;
            placements[k] = d.table(t);
            d.paragraph(QStringLiteral("表后的签字栏"), plain);
            d.forEachPage([](Page &page, int i, int n) {
                page.items.push_back({Layer::PageNumbers, layoutText(QRectF(0, 0, 2000, 300),
                                                                     QStringLiteral("%1/%2").arg(i + 1).arg(n), {})});
            });
        }
        ASSERT_EQ(docs[1].pageCount(), docs[0].pageCount());
        EXPECT_GE(docs[0].pageCount(), 5);
        EXPECT_EQ(placements[1].firstPage, placements[0].firstPage);
        EXPECT_EQ(placements[1].firstRowOfPage, placements[0].firstRowOfPage);
        EXPECT_EQ(docs[1].y(), docs[0].y());
        // Asked for out of order and again: the same pages every time.
        for (int i : {docs[0].pageCount() - 1, 0, 2, 1, 2})
            EXPECT_EQ(describe(docs[1].page(i)), describe(docs[0].page(i))) << "page " << i + 1;
        for (int i = 0; i < docs[0].pageCount(); ++i)
            EXPECT_EQ(describe(docs[1].page(i)), describe(docs[0].page(i))) << "page " << i + 1;
    }
}

// Page writers write onto each page when it is put together, with the page
// count of the finished document; a later writer of the layer replaces the
// earlier one and start() takes them away.
TEST_F(PrintDocumentTest, PageWritersWriteOntoEachPageWithTheFinalCount)
{
    doc.table(numberedTable(150));
    const int n = doc.pageCount();
    ASSERT_GE(n, 3);
    auto numbers = [](const QString &form) {
        return [form](Page &page, int i, int count) {
            page.items.push_back(
                {Layer::PageNumbers, layoutText(QRectF(0, 0, 3000, 300), form.arg(i + 1).arg(count), {})});
        };
    };
    doc.setPageWriter(Layer::PageNumbers, numbers(QStringLiteral("%1/%2")));
    EXPECT_NE(findText(doc.page(n - 1), QStringLiteral("%1/%1").arg(n), Layer::PageNumbers), nullptr);
    doc.setPageWriter(Layer::PageNumbers, numbers(QStringLiteral("第%1页 共%2页")));
    for (int i = 0; i < n; ++i) {
        const auto written = textItems(doc.page(i), Layer::PageNumbers);
        ASSERT_EQ(written.size(), 1u);
        EXPECT_EQ(textOf(*written[0]), QStringLiteral("第%1页 共%2页").arg(i + 1).arg(n));
    }
    doc.start();
    EXPECT_TRUE(textItems(doc.page(0), Layer::PageNumbers).empty());
}

TEST_F(PrintDocumentTest, HeaderAndFooterPartsSitInTheMargins)
{
    doc.newPage();
    const PageSetup &s = doc.setup();
    for (const Page &page : doc.pages()) {
        const TextItem *title = findText(page, QStringLiteral("月度名单"));
        ASSERT_NE(title, nullptr);
        const TextLine &t = title->lines.front();
        EXPECT_NEAR(t.x + t.width / 2, s.margins.left + s.textWidth() / 2, 0.5);
        EXPECT_LT(t.baseline, s.margins.top);

        const TextItem *left = findText(page, QStringLiteral("左边"));
        const TextItem *centre = findText(page, QStringLiteral("中间"));
        const TextItem *right = findText(page, QStringLiteral("右边"));
        ASSERT_TRUE(left && centre && right);
        EXPECT_NEAR(left->lines.front().x, s.margins.left, 0.5);
        EXPECT_NEAR(centre->lines.front().x + centre->lines.front().width / 2, s.margins.left + s.textWidth() / 2, 0.5);
        EXPECT_NEAR(right->lines.front().x + right->lines.front().width, s.pageWidth() - s.margins.right, 0.5);
        for (const TextItem *f : {left, centre, right})
            EXPECT_GT(f->lines.front().baseline, s.pageHeight() - s.margins.bottom);
    }
}

TEST_F(PrintDocumentTest, TextBoxesWrapAndAreCentredVertically)
{
    const QRectF box(1000, 2000, 1500, 1200);
    const TextFormat wrapped{shell::songTi(10), Qt::AlignLeft | Qt::AlignVCenter, true, Qt::black};
    const TextItem t = layoutText(box, QStringLiteral("联系方式与家庭住址写在一个窄格子里"), wrapped);
    ASSERT_GE(t.lines.size(), 2u);
    EXPECT_FALSE(t.clip);
    const double above = t.lines.front().baseline - QFontMetricsF(t.font).ascent() - box.top();
    const double below = box.bottom() - (t.lines.back().baseline + QFontMetricsF(t.font).descent());
    EXPECT_NEAR(above, below, 1.0);

    // Without wrapping a text too wide for its box stays one line, clipped to the box.
    TextFormat single = wrapped;
    single.wrap = false;
    const TextItem one = layoutText(box, QStringLiteral("联系方式与家庭住址写在一个窄格子里"), single);
    EXPECT_EQ(one.lines.size(), 1u);
    EXPECT_TRUE(one.clip);
}

TEST_F(PrintDocumentTest, PagesLookTheSameAtEveryResolution)
{
    // Text widths come from the layout, not from the device: a text box
    // fills the same share of the page on a coarse and on a fine device.
    notes = {QStringLiteral("同样的版式")};
    doc.table(numberedTable(1));
    auto inkRight = [&](int dpi) {
        const double scale = dpi / TwipsPerInch;
        QImage img(qCeil(doc.setup().pageWidth() * scale), qCeil(doc.setup().pageHeight() * scale),
                   QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.scale(scale, scale);
        Page onlyText;
        for (const PageItem &i : doc.page(0).items)
            if (std::holds_alternative<TextItem>(i.shape) && textOf(std::get<TextItem>(i.shape)) == u"同样的版式")
                onlyText.items.push_back(i);
        paintPage(p, onlyText);
        p.end();
        int right = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    right = std::max(right, x);
        return right / scale; // twips
    };
    EXPECT_NEAR(inkRight(96), inkRight(300), 20);
}

} // namespace
