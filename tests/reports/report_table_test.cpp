/*
 * Tests TableReport and the layout functions it depends on. A report opened from a ReportRequest
 * runs its query through the given runner. It sizes columns to fill the text area, splits wide
 * tables into bands of columns and pages them with title, footer and page numbers. It also answers
 * pointer hit tests and drops on margins and column edges. The free functions fitColumnWidths,
 * keepsWhole, columnBands, bodyPointSize and the title, orientation and footer lookups are checked
 * with plain numbers. Each test gets fresh fonts and a fresh connection to a test installation,
 * and shared state is reset afterwards.
 */
#include "app/admin/seed.h"
#include "archive/employee_list.h"
#include "data/dates.h"
#include "report_fixture.h"
#include "reports/report_kinds.h"
#include "reports/report_table.h"
#include "shell/fonts.h"
#include "support/row_builders.h"
#include "support/test_installation.h"
#include "support/window_fixture.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace pelora;
using namespace pelora::reports;
using pelora::test::findText;
using pelora::test::makeTestTable;
using pelora::test::shapes;
using pelora::test::textItems;
using pelora::test::textOf;

namespace {

// Installs the fonts before connecting, so the fonts the tests measure with are available.
class TableReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell::installFonts();
        c = inst.connect();
    }
    // Resets shared state so whatever one test changes doesn't carry into the next.
    void TearDown() override { test::resetSharedState(); }

    QueryRunner runner()
    {
        // The runner captures the fixture and reads through its connection, so a report must not
        // outlive the fixture.
        return [this](const data::Query &q) { return c->select(q); };
    }

    // Defaults to the 人事基本信息表 kind, with a company name for the footer and the whole of 2005 as
    // the period that dated titles show.
    ReportRequest request(const data::Query &q, const QString &kind = QStringLiteral("人事基本信息表"))
    {
        ReportRequest r;
        r.kind = kind;
        r.query = q;
        r.companyName = QStringLiteral("测试公司");
        r.periodStart = QDate(2005, 1, 1);
        r.periodEnd = QDate(2005, 12, 31);
        return r;
    }

    // A table of n columns "列1".."列n" with the given number of rows.
    data::Query wideTable(int columns, int rows)
    {
        QStringList names;
        for (int i = 1; i <= columns; ++i)
            names << QStringLiteral("列%1").arg(i);
        std::vector<QStringList> data;
        for (int r = 0; r < rows; ++r) {
            QStringList row;
            for (int i = 1; i <= columns; ++i)
                row << QStringLiteral("值%1-%2").arg(r + 1).arg(i);
            data.push_back(row);
        }
        // Each call makes the same test table, 报表测试, which is why a test calling it more than once
        // drops the table first.
        return makeTestTable(*c, names, data);
    }

    // Edges are cumulative x positions, so the table's width is the last edge minus the first.
    static double sumOfWidths(const std::vector<double> &edges) { return edges.back() - edges.front(); }

    test::TestInstallation inst;
    std::unique_ptr<data::Connection> c;
};

TEST_F(TableReportTest, WidthsFollowTheLongestValuesAndFillTheTextArea)
{
    // 甲: "WWW" and "乙乙乙" are equally long by characters; the first one counts.
    // 说明: one long value takes most of the width.
    // 乙: the caption is long, the values short: the column stays narrow.
    // 丙: numbers, aligned apart from the texts.
    const QString note = QStringLiteral("一段相当长的说明文字，用来占去表格的大部分宽度，让其余各列保持窄小。");
    const data::Query q = makeTestTable(
        *c, {QStringLiteral("甲"), QStringLiteral("说明"), QStringLiteral("这是一个很长很长的列标题乙"), QStringLiteral("丙")},
        {{QStringLiteral("WWW"), note, QStringLiteral("1"), QStringLiteral("5")},
         {QStringLiteral("乙乙乙"), QStringLiteral("短"), QStringLiteral("22"), QStringLiteral("12345")},
         {QStringLiteral("ab"), QString(), QString(), QStringLiteral("7")}},
        {QStringLiteral("TEXT"), QStringLiteral("TEXT"), QStringLiteral("TEXT"), QStringLiteral("INTEGER")});
    TableReport report(runner());
    ASSERT_TRUE(report.open(request(q))) << report.error().toStdString();

    const TextMeasure m(shell::songTi(10));
    // A column's natural width is its longest value by character count, the first one on a tie,
    // measured with two trailing spaces. The long caption of the third column doesn't count, so
    // that column's width comes from "22".
    const std::vector<double> natural = {m.width(QStringLiteral("WWW  ")), m.width(note + QStringLiteral("  ")),
                                         m.width(QStringLiteral("22  ")), m.width(QStringLiteral("12345  "))};
    const double total = std::accumulate(natural.begin(), natural.end(), 0.0);
    const PageSetup &s = report.pageSetup();
    const auto &edges = report.columnEdges();
    ASSERT_EQ(edges.size(), 5u);
    EXPECT_DOUBLE_EQ(edges[0], s.margins.left);
    EXPECT_NEAR(edges[4], s.pageWidth() - s.margins.right, 0.01);
    for (int j = 0; j < 4; ++j)
        EXPECT_NEAR(edges[j + 1] - edges[j], natural[j] * s.textWidth() / total, 0.01) << j;

    // The long caption wraps in the header row, which is taller than one
    // line by half the width of "A".
    const Page &page = report.document().page(0);
    const TextItem *caption = nullptr;
    for (const TextItem *t : textItems(page))
        if (textOf(*t).remove(u'\n') == u"这是一个很长很长的列标题乙")
            caption = t;
    ASSERT_NE(caption, nullptr);
    EXPECT_GE(caption->lines.size(), 2u);
    EXPECT_NEAR(caption->box.width(), edges[3] - edges[2], 0.01);
    const TextItem *cell = findText(page, QStringLiteral("22"));
    ASSERT_NE(cell, nullptr);
    QFont bold = shell::songTi(10);
    bold.setBold(true);
    const TextMeasure b(bold);
    // The height of a one-line header is a value cell's height less one body line, plus one bold
    // line and half an "A" of padding. The caption must exceed it by most of a bold line step, so
    // it really has a second line.
    const double oneLineHeader = cell->box.height() - m.height() + b.height() + m.width(QStringLiteral("A")) / 2;
    EXPECT_GT(caption->box.height(), oneLineHeader + 0.9 * b.lineStep());

    // Text left, numbers right.
    const TextItem *www = findText(page, QStringLiteral("WWW"));
    const TextItem *number = findText(page, QStringLiteral("12345"));
    ASSERT_TRUE(www && number);
    // Text starts near its column's left edge, and a number ends near its column's right edge,
    // well away from the left.
    EXPECT_LT(www->lines.front().x - edges[0], 100);
    EXPECT_LT(edges[4] - (number->lines.front().x + number->lines.front().width), 100);
    EXPECT_GT(number->lines.front().x - edges[3], 200);
}

TEST(ColumnFitting, OnlyWrappingTextsGiveWayWhenTheColumnsDoNotFit)
{
    const struct {
        const char *what;
        std::vector<double> natural;
        std::vector<bool> whole;
        std::vector<double> least;
        double available;
        std::vector<double> expected;
    } cases[] = {
        {"all fit: widened in proportion", {100, 200}, {true, false}, {80, 20}, 600, {200, 400}},
        {"too wide: the numbers keep their width", {100, 1000, 50}, {true, false, true}, {80, 20, 40}, 600,
         {100, 450, 50}},
        {"two texts share the rest in proportion", {100, 600, 300}, {true, false, false}, {80, 20, 20}, 500,
         {100, 800.0 / 3, 400.0 / 3}},
        {"a short text keeps a few characters", {100, 1000, 30}, {true, false, false}, {80, 20, 20}, 200, {100, 70, 30}},
        {"the kept columns give up their blanks first", {500, 100}, {true, false}, {400, 20}, 480, {400, 80}},
        {"then the texts go down to one character", {500, 100}, {true, false}, {400, 20}, 430, {400, 30}},
        {"a number is never broken, even past the line", {500, 100}, {true, false}, {400, 20}, 300, {400, 20}},
        {"nothing to keep whole: all in proportion", {300, 100}, {false, false}, {20, 20}, 200, {150, 50}},
    };
    for (const auto &c : cases) {
        // The later cases show the order of giving way. Whole columns first shrink from natural to
        // least (500 to 400), then texts drop below 50 toward their least width. Least widths hold
        // even when their sum exceeds the available width (400 + 20 > 300).
        const std::vector<double> widths = fitColumnWidths(c.natural, c.whole, c.least, c.available, 50);
        ASSERT_EQ(widths.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < widths.size(); ++i)
            EXPECT_NEAR(widths[i], c.expected[i], 0.01) << c.what << " column " << i;
    }
}

TEST(ColumnFitting, NumbersDatesAndCodesAreSingleWords)
{
    const struct {
        const char *value;
        bool whole;
    } cases[] = {
        {"000123", true},       {"13812345678", true}, {"2024-05-01", true}, {"32058319681225169X", true},
        {"010-88886666", true}, {"li@example.cn", true}, {"", true},       {"张三", false},
        {"北京 朝阳", false},   {"Room 5", false},
    };
    // Digits, dates, an ID number ending in X, a dashed phone number, an address with @ and the
    // empty string stay whole. Chinese text, or text with a space, may wrap.
    for (const auto &c : cases)
        EXPECT_EQ(keepsWhole(QString::fromUtf8(c.value)), c.whole) << c.value;
}

TEST_F(TableReportTest, AnAddressListNeverBreaksANumber)
{
    // Two copies of this address make one column far wider than the portrait 通讯录 page, so the
    // layout is forced to squeeze.
    const QString address = QStringLiteral("江苏省苏州市工业园区星湖街三百二十八号创意产业园十二幢五楼东侧第三间办公室，邮政编码二一五一二三");
    std::vector<QStringList> rows;
    for (int i = 0; i < 5; ++i)
        rows.push_back({QStringLiteral("00012%1").arg(i), QStringLiteral("欧阳明月"), QStringLiteral("1381234567%1").arg(i),
                        QStringLiteral("32058319681225169%1").arg(i), address + address});
    const data::Query q = makeTestTable(
        *c, {QStringLiteral("员工编号"), QStringLiteral("姓名"), QStringLiteral("手机"), QStringLiteral("身份证"),
             QStringLiteral("家庭住址")},
        rows);
    TableReport report(runner());
    ASSERT_TRUE(report.open(request(q, QStringLiteral("通讯录")))) << report.error().toStdString();
    const Page &page = report.document().page(0);
    // The first row's code, mobile and ID values must each stay on one line.
    for (const QString &value : {QStringLiteral("000120"), QStringLiteral("13812345670"), QStringLiteral("320583196812251690")}) {
        const TextItem *cell = findText(page, value);
        ASSERT_NE(cell, nullptr) << value.toStdString();
        EXPECT_EQ(cell->lines.size(), 1u) << value.toStdString() << " is broken";
    }
    // The address gives way and wraps.
    const TextItem *home = nullptr;
    for (const TextItem *t : textItems(page))
        if (textOf(*t).remove(u'\n') == address + address)
            home = t;
    ASSERT_NE(home, nullptr);
    EXPECT_GE(home->lines.size(), 2u);
}

TEST(ColumnBanding, ColumnsGoIntoBandsThatFitTheLineWithTheKeysInEach)
{
    const struct {
        const char *what;
        std::vector<double> readable;
        std::vector<bool> key;
        double available;
        std::vector<std::vector<int>> expected;
    } cases[] = {
        {"all fit: one band", {100, 100, 100}, {true, true, false}, 300, {{0, 1, 2}}},
        {"the keys stand in every band, in front", {100, 100, 300, 300, 300}, {true, true, false, false, false}, 800,
         {{0, 1, 2, 3}, {0, 1, 4}}},
        {"keys anywhere: the first band keeps the order", {300, 100, 300, 100}, {false, true, false, true}, 700,
         {{0, 1, 3}, {1, 3, 2}}},
        {"no keys: the columns as they come", {300, 300, 300}, {false, false, false}, 650, {{0, 1}, {2}}},
        {"keys wider than half the line are not repeated", {400, 100, 300, 300}, {true, false, false, false}, 700,
         {{0, 1}, {2, 3}}},
        {"a column wider than the line gets a band of its own", {100, 900, 100}, {true, false, false}, 500,
         {{0, 1}, {0, 2}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(columnBands(c.readable, c.key, c.available), c.expected) << c.what;
}

TEST_F(TableReportTest, AWideListPrintsInReadableBandsOfColumns)
{
    // Of the 300 seeded employees, 260 are in service according to the list's comment below. The
    // fixed today keeps the seeded data the same from run to run.
    admin::SeedOptions seed;
    seed.employees = 300;
    seed.today = QDate(2026, 12, 16);
    admin::seedDemoData(*c, seed);
    TableReport report(runner());
    ASSERT_TRUE(report.open(request(archive::inServiceEmployeeList()))) << report.error().toStdString();
    const PrintDocument &doc = report.document();
    const QStringList names = report.tableBody().columnNames();
    ASSERT_GE(names.size(), 30);
    // 260 employees: two bands of one-line rows (eight pages each) and the
    // band with the résumés (some 950 lines of them).
    const int n = doc.pageCount();
    // Page bound from the comment above: two bands of one-line rows of about eight pages each,
    // plus the résumé band.
    EXPECT_LE(n, 41);

    // Every column in one band, the number and the name in each, in front;
    // no band wider than the line.
    const auto &bands = report.bands();
    ASSERT_GE(bands.size(), 2u);
    std::vector<int> printed(names.size());
    for (const ColumnBand &band : bands) {
        ASSERT_GE(band.columns.size(), 3u);
        EXPECT_EQ(names[band.columns[0]], QStringLiteral("员工编号"));
        EXPECT_EQ(names[band.columns[1]], QStringLiteral("姓名"));
        for (int col : band.columns)
            ++printed[col];
        EXPECT_LE(std::accumulate(band.widths.begin(), band.widths.end(), 0.0), report.pageSetup().textWidth() + 1);
    }
    for (int col = 0; col < names.size(); ++col)
        EXPECT_EQ(printed[col], col < 2 ? static_cast<int>(bands.size()) : 1) << names[col].toStdString();

    // Rows first: the first band's pages come first, then the next band's;
    // the page numbers count all pages. On the first band's pages every value
    // is whole or wraps four characters a line at least, every caption two.
    const QString secondBand = names[bands[1].columns[2]];
    int firstBandPages = 0;
    // Counts the first band's pages by looking for a non-key column of the second band; its first
    // page ends the count.
    while (firstBandPages < n && !findText(doc.page(firstBandPages), secondBand))
        ++firstBandPages;
    ASSERT_GE(firstBandPages, 1);
    ASSERT_LT(firstBandPages, n);
    // At least 30 rows per page means the first band's rows stay one line high.
    EXPECT_GE(report.tableBody().rowCount() / firstBandPages, 30) << "rows of one line";
    for (int p = 0; p < firstBandPages; ++p) {
        const Page &page = doc.page(p);
        EXPECT_EQ(textOf(*textItems(page, Layer::PageNumbers).front()), QStringLiteral("第%1页  总%2页").arg(p + 1).arg(n));
        for (const TextItem *t : textItems(page)) {
            // Items above the top margin or below the bottom margin are the title, page number and
            // footer, not table cells.
            if (t->box.top() < report.pageSetup().margins.top || t->box.bottom() > report.pageSetup().pageHeight() - report.pageSetup().margins.bottom)
                continue; // the title and the footer
            const QString text = textOf(*t);
            EXPECT_FALSE(t->clip) << text.toStdString();
            if (t->lines.size() < 2)
                continue;
            // A cell that wraps must be a breakable text. Every line but its last holds at least
            // four characters for body text and two for a bold caption.
            EXPECT_FALSE(keepsWhole(QString(text).remove(u'\n'))) << "broken: " << text.toStdString();
            const qsizetype least = t->font.bold() ? 2 : 4;
            for (std::size_t i = 0; i + 1 < t->lines.size(); ++i)
                EXPECT_GE(t->lines[i].text.trimmed().size(), least) << "squeezed: " << text.toStdString();
        }
    }
    const int firstNumber = names.indexOf(QStringLiteral("员工编号"));
    // In RowsFirst order the second band begins again with row 0, so its first page shows that
    // row's employee number.
    EXPECT_NE(findText(doc.page(firstBandPages), report.tableBody().text(0, firstNumber)), nullptr)
        << "the next band begins with the first row again";

    // Bands first: the first rows in every band, then the next rows.
    PageSetup setup = report.pageSetup();
    setup.order = PageOrder::BandsFirst;
    report.setPageSetup(setup);
    // The new page order takes effect only after iniVp(true) lays the report out again; the bands
    // themselves stay the same.
    report.iniVp(true);
    ASSERT_EQ(report.bands().size(), bands.size());
    EXPECT_EQ(findText(doc.page(0), secondBand), nullptr);
    const Page &second = doc.page(1);
    EXPECT_NE(findText(second, secondBand), nullptr);
    EXPECT_NE(findText(second, report.tableBody().text(0, firstNumber)), nullptr);
    // With bands first, page bands.size() begins the next block of rows in the first band, so
    // neither the second band's column nor row 0 is on it.
    const Page &next = doc.page(static_cast<int>(bands.size()));
    EXPECT_EQ(findText(next, secondBand), nullptr);
    EXPECT_EQ(findText(next, report.tableBody().text(0, firstNumber)), nullptr);
    EXPECT_EQ(doc.pageCount() % static_cast<int>(bands.size()), 0) << "each block of rows in every band";
}

TEST_F(TableReportTest, NarrowColumnsOfAWideListKeepTwoCaptionCharactersALine)
{
    // A contract list: short values under long captions, too many columns
    // for one page.
    QStringList captions;
    QStringList values;
    for (int i = 0; i < 12; ++i) {
        // Twelve pairs give 24 columns, each a one-character value under a long caption beside a
        // long note, too many for one page.
        captions << QStringLiteral("合同期限%1").arg(QChar(u'甲' + i)) << QStringLiteral("备注说明%1").arg(QChar(u'甲' + i));
        values << QStringLiteral("3") << QStringLiteral("合同到期后按公司规定办理续签手续%1").arg(i);
    }
    // Four identical rows are enough to lay out the captions.
    const data::Query q = makeTestTable(*c, captions, std::vector<QStringList>(4, values));
    TableReport report(runner());
    ASSERT_TRUE(report.open(request(q, QStringLiteral("合同")))) << report.error().toStdString();
    for (int p = 0; p < report.document().pageCount(); ++p) {
        for (const TextItem *t : textItems(report.document().page(p))) {
            // Only bold items that wrap are the wrapped captions checked here.
            if (!t->font.bold() || !textOf(*t).contains(u'\n'))
                continue;
            for (std::size_t i = 0; i + 1 < t->lines.size(); ++i)
                EXPECT_GE(t->lines[i].text.size(), 2) << textOf(*t).toStdString();
        }
    }
    EXPECT_NE(findText(report.document().page(0), QStringLiteral("3")), nullptr);
}

TEST_F(TableReportTest, TheBodyFontSizeFollowsTheNumberOfColumns)
{
    const struct {
        int columns;
        double points;
    } cases[] = {{1, 10}, {15, 10}, {16, 9}, {20, 9}, {21, 8}, {33, 8}};
    for (const auto &k : cases) {
        EXPECT_EQ(TableReport::bodyPointSize(k.columns), k.points) << k.columns;
    }
    for (const auto &k : {cases[1], cases[2], cases[4]}) {
        // Dropped each time because wideTable creates the same table again.
        c->execute(data::Query("DROP TABLE IF EXISTS 报表测试"));
        TableReport report(runner());
        ASSERT_TRUE(report.open(request(wideTable(k.columns, 3))));
        EXPECT_EQ(pointSizeOf(report.bodyFont()), k.points) << k.columns;
        const TextItem *cell = findText(report.document().page(0), QStringLiteral("值1-1"));
        ASSERT_NE(cell, nullptr);
        // Fonts carry 20 pixels per point, so a 9-point cell has pixel size 180.
        EXPECT_EQ(cell->font.pixelSize(), qRound(k.points * 20)) << k.columns;
    }
}

TEST_F(TableReportTest, EveryPageCarriesItsNumberAboveTheTopMargin)
{
    TableReport report(runner());
    // Ninety rows of a four-column table are enough for at least three landscape pages.
    ASSERT_TRUE(report.open(request(wideTable(4, 90))));
    const PrintDocument &doc = report.document();
    const int n = doc.pageCount();
    ASSERT_GE(n, 3);
    const PageSetup &s = report.pageSetup();
    EXPECT_EQ(s.orientation, QPageLayout::Landscape);
    for (int i = 0; i < n; ++i) {
        const auto numbers = textItems(doc.page(i), Layer::PageNumbers);
        ASSERT_EQ(numbers.size(), 1u);
        const TextItem *t = numbers[0];
        EXPECT_EQ(textOf(*t), QStringLiteral("第%1页  总%2页").arg(i + 1).arg(n));
        EXPECT_EQ(t->font.pixelSize(), 9 * 20); // the body font one point smaller
        const TextLine &l = t->lines.front();
        // The page number is right-aligned at the right margin, with its one-line box sitting on
        // the top margin.
        EXPECT_NEAR(l.x + l.width, s.pageWidth() - s.margins.right, 0.5);
        EXPECT_NEAR(t->box.bottom(), s.margins.top, 0.01);
        EXPECT_NEAR(t->box.height(), QFontMetricsF(t->font).height(), 0.01);
        // The title and the footer on every page.
        EXPECT_NE(findText(doc.page(i), QStringLiteral("人事基本信息表")), nullptr);
        EXPECT_NE(findText(doc.page(i), QStringLiteral("测试公司")), nullptr);
        EXPECT_NE(findText(doc.page(i), QStringLiteral("列1")), nullptr);
    }
    // Writing the numbers again replaces them.
    report.drawPageNumbers();
    EXPECT_EQ(textItems(doc.page(0), Layer::PageNumbers).size(), 1u);
}

TEST_F(TableReportTest, TheEmailColumnIsLeftOutAtFirstAndComesBackWhenTicked)
{
    // One department and three employees in it, each with an email and a mobile, for the
    // in-service query below.
    test::DepartmentRow("J001").name(u"行政部").insert(*c);
    for (const char *no : {"0001", "0002", "0003"})
        test::EmployeeRow(QString::fromLatin1(no))
            .department("J001")
            .email(QStringLiteral("u%1@example.com").arg(QString::fromLatin1(no)))
            .set(u"手机", QStringLiteral("1390000%1").arg(QString::fromLatin1(no)))
            .insert(*c);
    const data::Query q(QStringLiteral("SELECT 基本表.员工编号, 基本表.姓名, 基本表.EMAIL, 基本表.手机 FROM 部门表 INNER JOIN 基本表 "
                                       "ON 部门表.部门级码 = 基本表.部门级码 WHERE 基本表.状态 = ? ORDER BY 员工编号"),
                        {data::Value("在职")});
    TableReport report(runner());
    ASSERT_TRUE(report.open(request(q))) << report.error().toStdString();
    const auto &choices = report.columnChoices();
    ASSERT_EQ(choices.size(), 4u);
    EXPECT_EQ(choices[2].text, QStringLiteral("基本表.EMAIL"));
    // The EMAIL item starts unticked while the others are ticked. The header is built from the
    // ticked items without their table prefix, joined by '|'.
    EXPECT_FALSE(choices[2].ticked);
    EXPECT_TRUE(choices[0].ticked && choices[1].ticked && choices[3].ticked);
    EXPECT_EQ(report.tableHeader(), QStringLiteral("员工编号|姓名|手机"));
    EXPECT_GT(report.tableBody().rowCount(), 0);

    report.columnChoices()[2].ticked = true;
    report.columnChoices()[1].ticked = false;
    // Changing ticks takes effect on iniVp(true). The rebuilt query keeps the WHERE value, since
    // the select items hold no placeholders.
    ASSERT_TRUE(report.iniVp(true));
    EXPECT_EQ(report.tableHeader(), QStringLiteral("员工编号|EMAIL|手机"));
    EXPECT_EQ(report.reportQuery().params(), q.params());
    EXPECT_NE(findText(report.document().page(0), QStringLiteral("EMAIL")), nullptr);
}

TEST_F(TableReportTest, PointerTargetsAtMarginsAndColumnEdges)
{
    TableReport report(runner());
    ASSERT_TRUE(report.open(request(wideTable(5, 10))));
    const PageSetup &s = report.pageSetup();
    const auto e = report.columnEdges();
    const double w = s.pageWidth(), h = s.pageHeight();
    const Margins &m = s.margins;
    const struct {
        QPointF at;
        DragTarget target;
        int column;
    } cases[] = {
        {{m.left + 100, 5000}, DragTarget::LeftMargin, 0},
        {{m.left - 100, 5000}, DragTarget::LeftMargin, 0},
        {{m.left - 101, 5000}, DragTarget::None, 0},
        {{w - m.right - 60, 5000}, DragTarget::RightMargin, 0},
        {{e[2] + 20, m.top + 90}, DragTarget::TopMargin, 0},
        {{e[2] + 20, h - m.bottom - 90}, DragTarget::BottomMargin, 0},
        {{e[2] + 20, 5000}, DragTarget::None, 0},
        // Column edges are caught near the top of the page only, and before the margins.
        {{e[2] + 99, 299}, DragTarget::ColumnEdge, 2},
        {{e[2] + 99, 300}, DragTarget::None, 0},
        {{e[5], 100}, DragTarget::ColumnEdge, 5},
        {{m.left + 10, 100}, DragTarget::LeftMargin, 0},
        {{e[1] - 50, m.top}, DragTarget::TopMargin, 0},
    };
    for (const auto &k : cases) {
        const auto [target, column] = report.hitTest(k.at);
        EXPECT_EQ(target, k.target) << k.at.x() << "," << k.at.y();
        EXPECT_EQ(column, k.column) << k.at.x() << "," << k.at.y();
    }
}

TEST_F(TableReportTest, DraggingAColumnEdgeChangesItsTwoColumnsOnly)
{
    TableReport report(runner());
    ASSERT_TRUE(report.open(request(wideTable(5, 40))));
    const std::vector<double> before = report.columnEdges();
    const double aaa = TextMeasure(report.bodyFont()).width(QStringLiteral("AAA"));
    const double right = report.pageSetup().pageWidth() - report.pageSetup().margins.right;

    // Limits: more than "AAA" from both neighbouring edges.
    const struct {
        int edge;
        double x;
        bool applied;
    } refused[] = {
        {2, before[1] + aaa, false},
        {2, before[1] - 500, false},
        {2, before[3] - aaa, false},
        {2, before[3] + 10, false},
        {5, right - aaa, false},
        {5, right + 200, false},
        {0, before[1] + 10, false},
        {6, before[5] + 10, false},
    };
    for (const auto &k : refused) {
        EXPECT_FALSE(report.drop(DragTarget::ColumnEdge, k.edge, QPointF(k.x, 100))) << k.edge << " " << k.x;
        // A refused drop leaves every edge as it was.
        EXPECT_EQ(report.columnEdges(), before);
    }

    const double x = before[2] + (before[3] - before[2]) / 2;
    ASSERT_TRUE(report.drop(DragTarget::ColumnEdge, 2, QPointF(x, 150)));
    const auto &after = report.columnEdges();
    for (int j : {0, 1, 3, 4, 5})
        EXPECT_DOUBLE_EQ(after[j], before[j]) << j;
    EXPECT_DOUBLE_EQ(after[2], x);
    EXPECT_NEAR(sumOfWidths(after), sumOfWidths(before), 1e-9);

    // The pages follow the edges: the caption of column 3 starts at the new edge.
    const TextItem *caption = findText(report.document().page(1), QStringLiteral("列3"));
    ASSERT_NE(caption, nullptr);
    EXPECT_DOUBLE_EQ(caption->box.left(), x);

    // The last edge can move left, narrowing the table.
    ASSERT_TRUE(report.drop(DragTarget::ColumnEdge, 5, QPointF(right - 3 * aaa, 150)));
    EXPECT_DOUBLE_EQ(report.columnEdges()[5], right - 3 * aaa);

    // Printing keeps the dragged widths, drawn with the paper pen.
    report.setTablePen(TableReport::PaperPen);
    // Redrawing with a new pen keeps the dragged edges and draws every table line at the new
    // width.
    report.redrawTable();
    EXPECT_DOUBLE_EQ(report.columnEdges()[2], x);
    for (const LineItem *l : shapes<LineItem>(report.document().page(0)))
        EXPECT_EQ(l->width, TableReport::PaperPen);
}

TEST_F(TableReportTest, MarginDragsKeepTheTextAreaAndTheTypedTitle)
{
    TableReport report(runner());
    ASSERT_TRUE(report.open(request(wideTable(5, 40))));
    report.setTitle(QStringLiteral("三月份名单"));
    const PageSetup s = report.pageSetup();
    const double w = s.pageWidth(), h = s.pageHeight();
    const Margins m = s.margins;

    const struct {
        DragTarget target;
        QPointF at;
    } refused[] = {
        {DragTarget::LeftMargin, {0, 5000}},
        {DragTarget::LeftMargin, {w - m.right - 300, 5000}},
        {DragTarget::RightMargin, {m.left + 300, 5000}},
        {DragTarget::RightMargin, {w, 5000}},
        {DragTarget::TopMargin, {5000, 0}},
        {DragTarget::TopMargin, {5000, h - m.bottom - 300}},
        {DragTarget::BottomMargin, {5000, m.top + 300}},
        {DragTarget::BottomMargin, {5000, h}},
        {DragTarget::None, {5000, 5000}},
    };
    for (const auto &k : refused) {
        EXPECT_FALSE(report.drop(k.target, 0, k.at)) << static_cast<int>(k.target);
        EXPECT_EQ(report.pageSetup().margins, m);
    }

    // A side margin: the table fills the new text area; the marks follow.
    report.setColumnWidthMode(true);
    // A side-margin drop refits the table to the new text area and redraws the marks: four per
    // edge over five edges, 20 in all.
    ASSERT_TRUE(report.drop(DragTarget::LeftMargin, 0, QPointF(2000, 5000)));
    EXPECT_EQ(report.pageSetup().margins.left, 2000);
    EXPECT_DOUBLE_EQ(report.columnEdges().front(), 2000);
    EXPECT_NEAR(report.columnEdges().back(), w - m.right, 0.01);
    EXPECT_EQ(shapes<RectItem>(report.document().page(0), Layer::ColumnMarks).size(), 4u * 5);
    ASSERT_TRUE(report.drop(DragTarget::RightMargin, 0, QPointF(w - 1000, 5000)));
    // The right margin is stored as its distance from the page's right edge, 1000 here.
    EXPECT_EQ(report.pageSetup().margins.right, 1000);

    // A column drag, then the top margin: laid out afresh from the contents,
    // the column drag is lost and the marks are not drawn again.
    const std::vector<double> fitted = report.columnEdges();
    ASSERT_TRUE(report.drop(DragTarget::ColumnEdge, 1, QPointF(fitted[1] + 200, 100)));
    // A top-margin drop lays the table out afresh. The column drag is lost and the marks are gone,
    // though column width mode stays on.
    ASSERT_TRUE(report.drop(DragTarget::TopMargin, 0, QPointF(5000, 2000)));
    EXPECT_EQ(report.pageSetup().margins.top, 2000);
    EXPECT_EQ(report.columnEdges(), fitted);
    EXPECT_TRUE(report.columnWidthMode());
    EXPECT_TRUE(shapes<RectItem>(report.document().page(0), Layer::ColumnMarks).empty());
    ASSERT_TRUE(report.drop(DragTarget::BottomMargin, 0, QPointF(5000, h - 2000)));
    EXPECT_EQ(report.pageSetup().margins.bottom, 2000);

    // The typed title survived every rendering.
    EXPECT_EQ(report.title(), QStringLiteral("三月份名单"));
    EXPECT_NE(findText(report.document().page(0), QStringLiteral("三月份名单")), nullptr);
    EXPECT_EQ(findText(report.document().page(0), QStringLiteral("人事基本信息表")), nullptr);
}

TEST_F(TableReportTest, ColumnMarksStandAtEveryEdgeOfPageOne)
{
    TableReport report(runner());
    ASSERT_TRUE(report.open(request(wideTable(3, 60))));
    ASSERT_GT(report.document().pageCount(), 1);
    report.setColumnWidthMode(true);
    const auto marks = shapes<RectItem>(report.document().page(0), Layer::ColumnMarks);
    // Three columns give three movable edges (1 to 3) with four marks each.
    ASSERT_EQ(marks.size(), 12u);
    const double h = report.pageSetup().pageHeight();
    for (int j = 1; j <= 3; ++j) {
        const double x = report.columnEdges()[j];
        // Each edge gets an 80 × 60 tab at the top of the page with a 10 × 140 stem under it,
        // mirrored at the bottom, all filled black.
        const std::vector<QRectF> expected = {{x - 40, 0, 80, 60}, {x - 5, 60, 10, 140}, {x - 40, h - 60, 80, 60},
                                              {x - 5, h - 200, 10, 140}};
        for (const QRectF &r : expected)
            EXPECT_TRUE(std::any_of(marks.begin(), marks.end(), [&](const RectItem *m) {
                return m->rect == r && m->fill == QColor(Qt::black);
            })) << j;
    }
    // Marks appear on page one only, and turning the mode off removes them.
    EXPECT_TRUE(shapes<RectItem>(report.document().page(1), Layer::ColumnMarks).empty());
    EXPECT_EQ(textItems(report.document().page(0), Layer::PageNumbers).size(), 1u);
    report.setColumnWidthMode(false);
    EXPECT_TRUE(shapes<RectItem>(report.document().page(0), Layer::ColumnMarks).empty());
}

TEST_F(TableReportTest, AQueryThatFailsLeavesPagesWithoutATable)
{
    TableReport report(runner());
    // A failing query returns false with an error. One page is still drawn, with title and page
    // number but no table lines.
    EXPECT_FALSE(report.open(request(data::Query("SELECT 不存在.甲 FROM 不存在"))));
    EXPECT_FALSE(report.error().isEmpty());
    const PrintDocument &doc = report.document();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_NE(findText(doc.page(0), QStringLiteral("人事基本信息表")), nullptr);
    EXPECT_NE(findText(doc.page(0), QStringLiteral("第1页  总1页"), Layer::PageNumbers), nullptr);
    EXPECT_TRUE(shapes<LineItem>(doc.page(0)).empty());

    // No rows: no table either, and no failure.
    TableReport empty(runner());
    const data::Query q = wideTable(3, 0);
    // A query with no rows opens without failure and draws no table.
    EXPECT_TRUE(empty.open(request(q)));
    EXPECT_TRUE(shapes<LineItem>(empty.document().page(0)).empty());
    // No column ticked: nothing to print, and no failure.
    TableReport none(runner());
    ASSERT_TRUE(none.open(request(q)));
    for (ColumnChoice &k : none.columnChoices())
        k.ticked = false;
    // Unticking every column is no failure; the table body just has no columns.
    EXPECT_TRUE(none.iniVp(true));
    EXPECT_EQ(none.tableBody().columnCount(), 0);
}

TEST_F(TableReportTest, AListOfAllColumnsOffersTheResultColumns)
{
    wideTable(3, 2);
    int reads = 0;
    // Counts how often the runner is called while the report opens.
    TableReport report([&](const data::Query &q) {
        ++reads;
        return c->select(q);
    });
    ASSERT_TRUE(report.open(request(data::Query("SELECT * FROM 报表测试"))));
    EXPECT_EQ(reads, 1); // the rows read to list the columns are the rows shown
    EXPECT_EQ(report.tableBody().rowCount(), 2);
    QStringList texts;
    for (const ColumnChoice &k : report.columnChoices())
        texts << k.text;
    // For a star query the choices are the result's column names.
    EXPECT_EQ(texts, (QStringList{"列1", "列2", "列3"}));
    report.columnChoices()[0].ticked = false;
    ASSERT_TRUE(report.iniVp(true)) << report.error().toStdString();
    // After unticking, iniVp(true) still succeeds, and the header lists only the remaining
    // columns.
    EXPECT_EQ(report.tableHeader(), QStringLiteral("列2|列3"));
}

TEST_F(TableReportTest, TitlesOrientationAndFooterByReportKind)
{
    const QDate from(2005, 1, 1), to(2005, 12, 31);
    const struct {
        const char16_t *kind;
        const char16_t *title;
        QPageLayout::Orientation orientation;
    } cases[] = {
        {u"人事基本信息表", u"人事基本信息表", QPageLayout::Landscape},
        {u"通讯录", u"通讯录", QPageLayout::Portrait},
        {u"合同", u"签订合同统计表   (最后到期:2005-01-01至2005-12-31)", QPageLayout::Landscape},
        {u"合同到期名单", u"合同到期名单", QPageLayout::Landscape},
        {u"人事变动", u"人事变动统计表   (统计日期:2005-01-01至2005-12-31)", QPageLayout::Landscape},
        {u"培训管理", u"培训管理统计表   (统计日期:2005-01-01至2005-12-31)", QPageLayout::Landscape},
        {u"奖惩管理", u"奖惩管理统计表   (统计日期:2005-01-01至2005-12-31)", QPageLayout::Landscape},
        {u"档案工资表", u"档案工资表", QPageLayout::Landscape},
        {u"工资变动表", u"工资变动表", QPageLayout::Landscape},
        {u"员工银行帐号", u"员工银行帐号", QPageLayout::Landscape},
    };
    for (const auto &k : cases) {
        const QString kind = QString::fromUtf16(k.kind);
        EXPECT_EQ(reportTitle(kind, from, to), QString::fromUtf16(k.title));
        EXPECT_EQ(reportOrientation(kind), k.orientation) << kind.toStdString();
    }

    // Fixes today so the footer's print date is known; the footer's fields are joined by '|'.
    data::setTodayForTesting(QDate(2026, 5, 4));
    EXPECT_EQ(reportFooter(QStringLiteral("朔岚示范有限公司")),
              QStringLiteral("朔岚人事管理  V3.4.1|朔岚示范有限公司|打印日期:2026-05-04"));

    // The report opens with its kind's title and orientation.
    TableReport report(runner());
    ASSERT_TRUE(report.open(request(wideTable(2, 3), QStringLiteral("合同"))));
    EXPECT_EQ(report.title(), QStringLiteral("签订合同统计表   (最后到期:2005-01-01至2005-12-31)"));
    EXPECT_NE(findText(report.document().page(0), report.title()), nullptr);
    EXPECT_NE(findText(report.document().page(0), QStringLiteral("打印日期:2026-05-04")), nullptr);
    TableReport addresses(runner());
    // A portrait setup gives a page narrower than it is tall.
    ASSERT_TRUE(addresses.open(request(data::Query("SELECT 报表测试.列1 FROM 报表测试"), QStringLiteral("通讯录"))));
    EXPECT_EQ(addresses.pageSetup().orientation, QPageLayout::Portrait);
    EXPECT_LT(addresses.document().setup().pageWidth(), addresses.document().setup().pageHeight());
}

} // namespace
