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
