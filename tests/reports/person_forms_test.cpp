/*
 * Tests the three person forms: the archive card, the attendance sheet and the renewal
 * confirmation form. Each is laid out into a PrintDocument, and the placed text items, lines,
 * pictures and frame are compared with fixed positions in twips; later tests drive the print
 * window, its registered commands and the admin command line that write them. The PersonForms
 * fixture gives each test a fresh database with one department, resetting shared state before and
 * after. PersonPrintWindow instead seeds 45 staff and fills the application context that the
 * window reads. The helpers at the top compare twip coordinates with a half-twip tolerance, and
 * expectInsideFrame checks the page rules that a long layout must keep.
 */
#include "app/admin/admin_commands.h"
#include "archive/employee_list.h"
#include "report_fixture.h"
#include "reports/person_forms.h"
#include "reports/print_render.h"
#include "reports/ui/frmPerson_print.h"
#include "reports/ui/print_preview_view.h"
#include "shell/app_context.h"
#include "shell/commands.h"
#include "shell/fonts.h"
#include "support/row_builders.h"
#include "support/window_fixture.h"

#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace pelora;
using namespace pelora::reports;
using pelora::test::findText;
using pelora::test::pdfPages;
using pelora::test::shapes;
using pelora::test::textItems;
using pelora::test::textOf;

namespace {

// Layout coordinates are doubles in twips, so derived values such as 11.75 * 56.7 are not exact;
// every position check allows this much either way.
constexpr double Twip = 0.5; // positions closer than this are the same

// Wraps the u"" literals used throughout, so tables of char16_t pointers can be compared with
// QString results.
QString qs(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// The size in points of a laid-out text (its layout font is sized in twips).
double points(const QFont &layout)
{
    // The layout font carries its size as a pixel size counted in twips. With twenty twips to the
    // point, a pixel size of 200 reads back as 10 pt.
    return layout.pixelSize() / TwipsPerPoint;
}

// Whether a rectangle lies inside another (to within half a twip).
bool inside(const QRectF &inner, const QRectF &outer)
{
    // Each edge gets half a twip of slack, so a box that exactly touches the outer rectangle still
    // counts as inside despite rounding.
    return inner.left() >= outer.left() - Twip && inner.right() <= outer.right() + Twip
           && inner.top() >= outer.top() - Twip && inner.bottom() <= outer.bottom() + Twip;
}

// The box a text was placed in, or an empty rectangle.
QRectF boxOf(const Page &page, const QString &text, Layer layer = Layer::Content)
{
    // Searches only the given layer, so a text drawn in the page-number layer is not found with
    // the default Content layer.
    const TextItem *t = findText(page, text, layer);
    // An empty rectangle makes later width or position checks fail with a readable value instead
    // of dereferencing null.
    return t ? t->box : QRectF();
}

// The page and the text item of a text anywhere in the document.
std::pair<int, const TextItem *> locate(const PrintDocument &doc, const QString &text)
{
    // Pages are scanned in order and the first match wins, so a text repeated on later pages
    // reports its first page.
    for (int p = 0; p < doc.pageCount(); ++p)
        if (const TextItem *t = findText(doc.page(p), text))
            return {p, t};
    // A page of -1 with a null item means the text appears nowhere; callers assert on the pointer.
    return {-1, nullptr};
}

// Nothing of a page's content crosses the frame: every item that is not in
// the header or footer band lies in the text area, and no text is cut.
void expectInsideFrame(const PrintDocument &doc)
{
    const QRectF area = doc.setup().textArea();
    for (int p = 0; p < doc.pageCount(); ++p) {
        const Page &page = doc.page(p);
        for (const TextItem *t : textItems(page)) {
            // An item lying wholly above the text area's top or wholly below its bottom belongs to
            // the header or footer band and is exempt from the frame checks.
            const bool margin = t->box.bottom() <= area.top() + Twip || t->box.top() >= area.bottom() - Twip;
            if (margin)
                continue;
            EXPECT_TRUE(inside(t->box, area)) << "page " << p + 1 << ": " << textOf(*t).toStdString();
            // A clipped item would have been cut to fit its box, which the forms must never need.
            EXPECT_FALSE(t->clip) << "page " << p + 1 << ": " << textOf(*t).toStdString();
            // The box alone is not enough: each laid-out line's own right end, x plus width, must
            // also stay inside the right margin.
            for (const TextLine &l : t->lines)
                EXPECT_LE(l.x + l.width, area.right() + Twip) << textOf(*t).toStdString();
        }
        for (const LineItem *l : shapes<LineItem>(page))
            EXPECT_TRUE(inside(QRectF(l->line.p1(), l->line.p2()).normalized(), area)) << "page " << p + 1;
        for (const PictureItem *pic : shapes<PictureItem>(page))
            EXPECT_TRUE(inside(pic->rect, area));
        // The frame along the margins, pen 30.
        const auto frames = shapes<RectItem>(page, Layer::Overlay);
        // Exactly one rectangle in the Overlay layer per page, equal to the text area: the frame
        // is drawn once per page, not per section.
        ASSERT_EQ(frames.size(), 1u) << "page " << p + 1;
        EXPECT_EQ(frames[0]->rect, area);
        EXPECT_EQ(frames[0]->borderWidth, 30);
    }
}

class PersonForms : public ::testing::Test {
protected:
    // Fonts are installed before any layout because text widths, and so wrapping and the 9-point
    // fallback, depend on the fonts that are present.
    void SetUp() override
    {
        shell::installFonts();
        // Shared state is reset with a fixed date, so values that depend on today come out the
        // same on every run.
        test::resetSharedState(QDate(2026, 5, 4));
        c = inst.connect();
        // The employees inserted later use department code J900, so its name must exist for the
        // card to show a department name.
        test::DepartmentRow("J900").name(u"销售部").insert(*c);
    }
    // Resetting again after each test keeps state from one test out of the next.
    void TearDown() override { test::resetSharedState(); }

    // An employee with every field of the basic block filled in.
    void insertFullEmployee(const QString &no)
    {
        // The values here are the ones TheBasicBlockStandsWhereTheCardPutsIt looks for in their
        // cells, so changing one means changing that table too.
        test::EmployeeRow(no)
            .name(u"王小明")
            .sex(u"男")
            .born("1980-03-15")
            .age(46)
            .department("J900")
            .education(u"本科")
            .title(u"工程师")
            .post(u"主管")
            .email(u"wxm@example.cn")
            .set(u"民族", u"汉族")
            .set(u"婚姻状况", u"已婚")
            .set(u"籍贯", u"浙江杭州")
            .set(u"政治面貌", u"党员")
            .set(u"电话", u"0571-1234567")
            .set(u"手机", u"13900001111")
            .set(u"参加工作日期", "2002-07-01")
            .set(u"工龄", 24)
            .joined("2010-09-01")
            .set(u"本单位工龄", 16)
            .set(u"家庭住址", u"杭州市西湖区")
            .set(u"员工类别", u"正式员工")
            .set(u"毕业日期", "2002-06-30")
            .set(u"毕业院校", u"浙江大学")
            .set(u"专业", u"机械")
            .set(u"身份证", u"330106198003150011")
            .set(u"雇用性质", u"劳动合同")
            .set(u"职位", u"销售经理")
            .resume(u"2002年毕业。")
            .insert(*c);
    }

    // Declared before c so the installation outlives the connection opened on it; members are
    // destroyed in reverse order.
    test::TestInstallation inst;
    std::unique_ptr<data::Connection> c;
    // Files written by a test (photos, PDFs) go here and are removed with the fixture.
    QTemporaryDir dir;
};

// --- the archive card ---------------------------------------------------------------

TEST_F(PersonForms, TheBasicBlockStandsWhereTheCardPutsIt)
{
    insertFullEmployee("000001");
    PrintDocument doc;
    layArchiveCard(doc, readArchiveCard(*c, "000001"), qs(u"测试公司"));
    const PageSetup &s = doc.setup();
    EXPECT_EQ(s.orientation, QPageLayout::Portrait);
    // Margins are in twips at 56.7 twips per millimetre: 11.75 mm gives 666.225 and 34 mm gives
    // 1927.8.
    EXPECT_NEAR(s.margins.left, 11.75 * 56.7, 0.01);
    EXPECT_NEAR(s.margins.top, 34 * 56.7, 0.01);
    const Page &page = doc.page(0);
    EXPECT_NE(findText(page, qs(u"员工人事档案表")), nullptr);

    // Labels bold and values regular, each in its box (x, width) of its row.
    const struct {
        const char16_t *text;
        double x;
        double width;
        int row;
        bool bold;
    } cells[] = {
        {u"员工编号", 0, 1134, 0, true},       {u"000001", 1134, 1247.4, 0, false},
        {u"王小明", 3685.5, 1417.5, 0, false}, {u"汉族", 6974.1, 1644.3, 0, false},
        {u"1980-03-15", 1134, 1247.4, 1, false}, {u"46", 3005.1, 623.7, 1, false},
        {u"婚否", 3685.5, 793.8, 1, true},     {u"已婚", 4479.3, 623.7, 1, false},
        {u"本科", 1134, 1247.4, 2, false},     {u"0571-1234567", 6293.7, 2324.7, 2, false},
        {u"参加工作时间", 0, 1474.2, 3, true}, {u"13900001111", 6293.7, 2324.7, 3, false},
        // After the grid line at 2948.4 that crosses its box.
        {u"本单位工龄", 2948.4, 1156.68, 4, true}, {u"wxm@example.cn", 6293.7, 2381.4, 4, false},
        {u"杭州市西湖区", 1134, 2494.8, 5, false}, {u"2002-06-30", 7172.55, 1502.55, 5, false},
        {u"身份证", 6747.3, 737.1, 6, true},   {u"330106198003150011", 7541.1, 3005.1, 6, false},
        {u"职 务", 0, 1134, 7, true},          {u"销售部", 1927.8, 2381.4, 7, false},
        {u"劳动合同", 5244.75, 2211.3, 7, false}, {u"工程师", 8731.8, 1814.4, 7, false},
        {u"职称", 7541.1, 1134, 7, true},
        {u"信 息", 0, 1134, 8, true},          {u"主管", 1927.8, 2381.4, 8, false},
        {u"离退日期", 4309.2, 935.55, 8, true}, {u"特长", 7541.1, 1134, 8, true},
    };
    // The expected box is the cell narrowed by BoxInset on each side and one row high. For the
    // first cell that is x from margins.left + BoxInset, width 1134 - 2 * BoxInset; row 3 starts
    // at margins.top + 1080.
    for (const auto &cell : cells) {
        // findText matches the whole text, so a cell whose value wrapped onto several lines would
        // not be found here.
        const TextItem *t = findText(page, qs(cell.text));
        ASSERT_NE(t, nullptr) << QString::fromUtf16(cell.text).toStdString();
        const QRectF want(s.margins.left + cell.x + BoxInset, s.margins.top + 360 * cell.row,
                          cell.width - 2 * BoxInset, 360);
        EXPECT_NEAR(t->box.left(), want.left(), Twip) << QString::fromUtf16(cell.text).toStdString();
        EXPECT_NEAR(t->box.top(), want.top(), Twip) << QString::fromUtf16(cell.text).toStdString();
        EXPECT_NEAR(t->box.width(), want.width(), Twip) << QString::fromUtf16(cell.text).toStdString();
        EXPECT_EQ(t->font.bold(), cell.bold) << QString::fromUtf16(cell.text).toStdString();
    }
    // "联系方式" stands one character below the other in the merged cell.
    const TextItem *contact = findText(page, qs(u"联\n系\n方\n式"));
    ASSERT_NE(contact, nullptr);
    // The merged cell starts 540 twips, one and a half rows, below the top and is 1440 twips, four
    // rows, high; the label is stored with a newline after each character.
    EXPECT_NEAR(contact->box.top(), s.margins.top + 540, Twip);
    EXPECT_NEAR(contact->box.height(), 1440, Twip);

    // Some grid lines: the photo column's edge (33 mm from the right edge,
    // six rows high) and the partial lines beside the merged cell.
    const double right = s.margins.left + s.textWidth();
    // 1871.1 twips is 33 mm at 56.7 twips per mm, measured back from the right edge of the text
    // area.
    const double photo = right - 1871.1;
    // A line matches only if both ends lie within one twip of the wanted ends in the same
    // direction and its pen is 10; a reversed line would not match.
    auto hasLine = [&](double x1, double y1, double x2, double y2) {
        for (const LineItem *l : shapes<LineItem>(page)) {
            const QLineF want(s.margins.left + x1, s.margins.top + y1, s.margins.left + x2, s.margins.top + y2);
            if (QLineF(l->line.p1(), want.p1()).length() < 1 && QLineF(l->line.p2(), want.p2()).length() < 1
                && l->width == 10)
                return true;
        }
        return false;
    };
    // The photo column's edge runs from the top down 2160 twips, six rows of 360.
    EXPECT_TRUE(hasLine(photo - s.margins.left, 0, photo - s.margins.left, 2160));
    // The row-3 boundary at 1080 is split around the merged cell, which breaks it between 5103 and
    // 5670.
    EXPECT_TRUE(hasLine(0, 1080, 5103, 1080));
    EXPECT_TRUE(hasLine(5670, 1080, photo - s.margins.left, 1080));
    EXPECT_TRUE(hasLine(1134, 2880, right - s.margins.left, 2880));
    EXPECT_TRUE(hasLine(8731.8, 2520, 8731.8, 3240));
    // Guards against a full-width line at 2880, so the check above cannot pass only because a
    // longer line also exists.
    EXPECT_FALSE(hasLine(0, 2880, right - s.margins.left, 2880)) << "the line at 2880 starts at 1134";
}

TEST_F(PersonForms, LongValuesOfTheThreeWideBoxesFallBackToNinePoints)
{
    // Twelve characters: wider than the box at 10 pt, not at 9 pt.
    const QString longText = QStringLiteral("浙江省杭州市西湖区文三路");
    const struct {
        const char16_t *column;
        QString value;
        double points;
    } cases[] = {
        {u"家庭住址", QStringLiteral("杭州市西湖区"), 10},
        {u"家庭住址", longText, 9},
        {u"毕业院校", longText, 9},
        {u"EMAIL", QStringLiteral("a.very.long.address.of.someone@example.com.cn"), 9},
        {u"EMAIL", QStringLiteral("ab@c.cn"), 10},
        {u"籍贯", longText, 10}, // only those three fall back
    };
    // cardValuePointSize picks the size per column and value alone. Only the three wide boxes drop
    // to 9 pt for a long value; the native-place row keeps 10 with the same text.
    for (const auto &t : cases)
        EXPECT_EQ(cardValuePointSize(qs(t.column), t.value), t.points) << t.value.toStdString();

    insertFullEmployee("000001");
    // The update has no WHERE clause and rewrites every employee's address; the fixture holds only
    // this one.
    c->execute(data::Query(QStringLiteral("UPDATE 基本表 SET 家庭住址 = ?"), {longText}));
    PrintDocument doc;
    // An empty company name is passed; the checks here read only the address and name fonts.
    layArchiveCard(doc, readArchiveCard(*c, "000001"), {});
    const TextItem *address = findText(doc.page(0), longText);
    ASSERT_NE(address, nullptr);
    // The laid-out font must agree with cardValuePointSize, while an untouched value in the same
    // block stays at 10 pt.
    EXPECT_NEAR(points(address->font), 9, 0.01);
    const TextItem *name = findText(doc.page(0), QStringLiteral("王小明"));
    EXPECT_NEAR(points(name->font), 10, 0.01);
}

TEST_F(PersonForms, SectionsFollowTheBlockInOrderWithTheirCaptionsAndWidths)
{
    insertFullEmployee("000001");
    // One row for each of several sections, so every section table has data to check except where
    // the test expects the empty row.
    test::ContractRow("000001").number("2010090001").kind(u"劳动合同").expires("2026-05-20").insert(*c);
    test::FamilyMemberRow("000001").name(u"李梅").relation(u"妻子").set(u"出生日期_", "1982-01-02").insert(*c);
    test::TrainingRow("000001").course(u"安全生产").from("2012-01-01").to("2012-01-05").insert(*c);
    // Inserted after the other course but dated earlier, so the section order can only come from
    // the start date, not from insertion.
    test::TrainingRow("000001").course(u"质量管理").from("2011-03-01").to("2011-03-02").insert(*c);
    test::ChangeRecordRow("000001").on("2010-09-01").says(u"调入本单位").department(u"销售部").number("JZ2010090001").insert(*c);
    test::RewardRow("000001").on("2015-01-01").kind(u"嘉奖").insert(*c);
    const ArchiveCard card = readArchiveCard(*c, "000001");
    EXPECT_TRUE(card.error.isEmpty()) << card.error.toStdString();
    // The card always reads six sections, here with data and in AnUnknownEmployeeGetsAnEmptyBlock
    // without.
    ASSERT_EQ(card.sections.size(), 6u);
    EXPECT_EQ(card.sections[1].rows.columnNames(),
              (QStringList{u"成员姓名"_qs, u"与本人关系"_qs, u"出生日期"_qs, u"工作单位"_qs, u"担任职务"_qs,
                           u"政治面貌"_qs, u"联系电话"_qs}));
    EXPECT_EQ(card.sections[4].rows.columnNames(),
              (QStringList{u"变动日期"_qs, u"变更说明"_qs, u"原部门"_qs, u"新部门"_qs, u"原职务"_qs, u"新职务"_qs}));
    // Column 2 of the first row holds the earlier course, proving the order by start date.
    EXPECT_EQ(card.sections[3].rows.text(0, 2), QStringLiteral("质量管理")) << "ordered by 开始日期";

    PrintDocument doc;
    layArchiveCard(doc, card, {});
    const PageSetup &s = doc.setup();
    // Titles in order below the block, each in bold above its table.
    double last = s.margins.top + 3240;
    int lastPage = 0;
    // Seven titles: the six sections and the résumé. Their spacing is written out as stored, since
    // findText compares whole texts.
    for (const char16_t *title : {u"合同签订情况", u"家庭成员与社会关系", u"工 作 历 程", u"教育训练与培训记录",
                                  u"本单位工作调动", u"奖 惩 情 况", u"个  人  简  历"}) {
        const auto [page, t] = locate(doc, qs(title));
        ASSERT_NE(t, nullptr) << QString::fromUtf16(title).toStdString();
        EXPECT_TRUE(t->font.bold());
        EXPECT_NEAR(t->box.left(), s.margins.left + BoxInset, Twip);
        // A title is in order if it sits lower on the same page or on a later page than the one
        // before it.
        EXPECT_TRUE(page > lastPage || t->box.top() > last) << QString::fromUtf16(title).toStdString();
        lastPage = page;
        last = t->box.top();
    }
    // The family table: caption row in the given widths.
    const Page &first = doc.page(0);
    const QRectF relation = boxOf(first, qs(u"与本人关系"));
    // The same text is also a label in the basic block, so only an item below the block counts as
    // the family table's caption.
    QRectF born; // the caption, not the label of the block
    for (const TextItem *t : textItems(first))
        if (textOf(*t) == qs(u"出生日期") && t->box.top() > s.margins.top + 3240)
            born = t->box;
    ASSERT_FALSE(relation.isEmpty());
    // Family columns have set widths: relation starts 1000 twips in and is 1200 wide, so the next
    // caption starts at 2200.
    EXPECT_NEAR(relation.left(), s.margins.left + 1000, Twip);
    EXPECT_NEAR(relation.width(), 1200, Twip);
    EXPECT_NEAR(born.left(), s.margins.left + 2200, Twip);
    // The contract table: five equal columns of a fifth of the text width less 6.
    const QRectF kind = boxOf(first, qs(u"合同类别"));
    // Five equal contract columns, each a fifth of the text width less 6 twips.
    EXPECT_NEAR(kind.width(), s.textWidth() / 5 - 6, Twip);
    EXPECT_NE(findText(first, qs(u"2026-05-20")), nullptr);
    EXPECT_NE(findText(first, qs(u"李梅")), nullptr);
    EXPECT_NE(locate(doc, qs(u"2002年毕业。")).second, nullptr);
    expectInsideFrame(doc);
}

TEST_F(PersonForms, AnAwkwardEmployeeStillGetsAWholeCard)
{
    // No photo file, no family or training rows, Null dates, a résumé of
    // several pages and a long address.
    QString resume;
    // Four hundred numbered paragraphs, enough to push the résumé over at least two more pages.
    for (int i = 1; i <= 400; ++i)
        resume += QStringLiteral("第%1段：在各岗位上认真工作，积累了丰富的经验。").arg(i);
    test::EmployeeRow("000009")
        .name(u"赵六")
        .department("J900")
        .photo(dir.filePath(QStringLiteral("没有这张照片.jpg")))
        .resume(resume)
        .set(u"家庭住址", u"浙江省杭州市西湖区文三路一百号某某小区十二幢三单元五零二室")
        .insert(*c);
    const ArchiveCard card = readArchiveCard(*c, "000009");
    ASSERT_TRUE(card.found);
    PrintDocument doc;
    layArchiveCard(doc, card, qs(u"测试公司"));
    // The address, too long even at 9 pt, is written smaller and whole.
    const TextItem *address = nullptr;
    for (const TextItem *t : textItems(doc.page(0)))
        if (textOf(*t).remove(u'\n') == card.basic.value(qs(u"家庭住址")))
            address = t;
    ASSERT_NE(address, nullptr);
    EXPECT_LT(points(address->font), 9);
    ASSERT_GE(doc.pageCount(), 3) << "the résumé runs on";
    EXPECT_TRUE(shapes<PictureItem>(doc.page(0)).empty());
    // The block's date-of-birth label is still printed in bold even though its value is Null.
    EXPECT_EQ(findText(doc.page(0), qs(u"出生日期"))->font.bold(), true) << "the label; the value stays empty";
    // Without family members: the captions over one empty row.
    const auto [page, caption] = locate(doc, qs(u"成员姓名"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(locate(doc, qs(u"李梅")).second, nullptr);
    // Every line of the résumé is there, in order, and on the pages.
    QString printed;
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const TextItem *t : textItems(doc.page(p)))
            if (t->box.width() > doc.setup().textWidth() - 2 * BoxInset - Twip && !t->font.bold()
                && std::abs(points(t->font) - 10) < 0.01)
                printed += textOf(*t);
    // Joining every such item across pages must contain the résumé unchanged, so no paragraph was
    // lost or doubled at a page break.
    EXPECT_TRUE(printed.contains(resume)) << "the résumé whole";
    expectInsideFrame(doc);

    // The first line of the résumé on each page keeps the same room from
    // the line above it: the rule under the title on its first page, the
    // frame (the top margin) on the pages after.
    const double top = doc.setup().margins.top;
    std::vector<double> gaps;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const Page &onPage = doc.page(p);
        const TextItem *first = nullptr;
        // Picks the topmost résumé line on the page; pages without one add no gap.
        for (const TextItem *t : textItems(onPage))
            if (t->box.width() > doc.setup().textWidth() - 2 * BoxInset - Twip && !t->font.bold()
                && std::abs(points(t->font) - 10) < 0.01 && (!first || t->box.top() < first->box.top()))
                first = t;
        if (!first)
            continue;
        double above = top;
        // Only horizontal rules above that line count, and the lowest of them sets the reference,
        // such as the rule under the résumé title on its first page.
        for (const LineItem *l : shapes<LineItem>(onPage))
            if (std::abs(l->line.dy()) < Twip && l->line.y1() < first->box.top() - Twip)
                above = std::max(above, l->line.y1());
        gaps.push_back(first->box.top() - above);
    }
    // At least three gaps means the résumé reached at least three pages, so the check covers the
    // first page and continuation pages.
    ASSERT_GE(gaps.size(), 3u);
    for (std::size_t i = 1; i < gaps.size(); ++i)
        EXPECT_NEAR(gaps[i], gaps[0], Twip) << "page " << i + 1 << " of the résumé";
}

TEST_F(PersonForms, ALongSectionContinuesOnTheNextPageUnderItsCaptions)
{
    insertFullEmployee("000001");
    // Each course starts one day after the previous one, so the start-date order is the order of
    // i.
    for (int i = 1; i <= 80; ++i)
        test::TrainingRow("000001")
            .course(QStringLiteral("课程%1").arg(i))
            .from(QDate(2000, 1, 1).addDays(i).toString(Qt::ISODate))
            .insert(*c);
    PrintDocument doc;
    layArchiveCard(doc, readArchiveCard(*c, "000001"), {});
    ASSERT_GE(doc.pageCount(), 2);
    std::vector<int> pagesWithCaptions;
    for (int p = 0; p < doc.pageCount(); ++p)
        if (findText(doc.page(p), qs(u"培训课程")))
            pagesWithCaptions.push_back(p);
    // A caption row on two or more pages shows the continued table repeats its captions.
    EXPECT_GE(pagesWithCaptions.size(), 2u) << "the caption row again on the next page";
    // Every row once, in order of 开始日期.
    int previousPage = 0;
    double previousTop = 0;
    for (int i = 1; i <= 80; ++i) {
        const auto [page, t] = locate(doc, QStringLiteral("课程%1").arg(i));
        ASSERT_NE(t, nullptr) << i;
        // Each course must be below the previous one or on a later page, which also proves that
        // none of the 80 was skipped or printed twice.
        EXPECT_TRUE(page > previousPage || t->box.top() > previousTop) << i;
        previousPage = page;
        previousTop = t->box.top();
    }
    expectInsideFrame(doc);
}

TEST_F(PersonForms, ThePhotoIsDrawnWhenItsFileCanBeRead)
{
    const QString good = dir.filePath(QStringLiteral("照片.png"));
    // 300 by 400 pixels gives a width-to-height ratio of 0.75, which the drawn picture must keep.
    QImage image(300, 400, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(good));
    const QString broken = dir.filePath(QStringLiteral("坏照片.jpg"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Bytes that are not an image under an image file name: the file exists but cannot be read as
    // a picture.
    f.write("not a picture");
    f.close();

    const struct {
        QString file;
        bool drawn;
    } cases[] = {{good, true}, {broken, false}, {dir.path(), false}, {QString(), false}};
    for (const auto &t : cases) {
        // Each case starts from an empty table so only this case's employee exists.
        c->execute(data::Query(QStringLiteral("DELETE FROM 基本表")));
        test::EmployeeRow("000001").name(u"张三").department("J900").photo(t.file.isEmpty() ? data::Value() : data::Value(t.file)).insert(*c);
        PrintDocument doc;
        layArchiveCard(doc, readArchiveCard(*c, "000001"), {});
        const auto pictures = shapes<PictureItem>(doc.page(0));
        ASSERT_EQ(pictures.size(), t.drawn ? 1u : 0u) << t.file.toStdString();
        if (t.drawn) {
            // In its proportions, inside the 1701 x 2160 box at x 8788.5.
            const QRectF box(doc.setup().margins.left + 8788.5, doc.setup().margins.top, 1701, 2160);
            EXPECT_TRUE(inside(pictures[0]->rect, box));
            EXPECT_NEAR(pictures[0]->rect.width() / pictures[0]->rect.height(), 0.75, 0.01);
        }
        // The name must be drawn in every case, so a failed photo never stops the rest of the
        // card.
        EXPECT_NE(findText(doc.page(0), QStringLiteral("张三")), nullptr);
    }
}

TEST_F(PersonForms, AnUnknownEmployeeGetsAnEmptyBlock)
{
    const ArchiveCard card = readArchiveCard(*c, "999999");
    // An unknown number is not an error: found is false, the error text is empty and the six
    // sections are still present for an empty layout.
    EXPECT_FALSE(card.found);
    EXPECT_TRUE(card.error.isEmpty());
    EXPECT_EQ(card.sections.size(), 6u);
    EXPECT_FALSE(employeeExists(*c, "999999"));
}

TEST_F(PersonForms, TheCardAsPdfHoldsLabelsAndValuesInOrder)
{
    insertFullEmployee("000001");
    PrintDocument doc;
    layArchiveCard(doc, readArchiveCard(*c, "000001"), qs(u"测试公司"));
    const QString file = dir.filePath(QStringLiteral("履历表.pdf"));
    // writePdf returns an empty string on success and a message otherwise, so a failure prints its
    // reason here.
    ASSERT_EQ(writePdf(doc, file), QString());
    const QStringList pages = pdfPages(file);
    ASSERT_EQ(pages.size(), doc.pageCount());
    const QString &text = pages[0];
    qsizetype at = 0;
    for (const char16_t *piece : {u"员工人事档案表", u"员工编号", u"000001", u"姓名", u"王小明", u"性别", u"男",
                                  u"民族", u"汉族", u"出生日期", u"1980-03-15", u"家庭住址", u"杭州市西湖区",
                                  u"合同签订情况", u"个 人 简 历", u"2002年毕业。", u"测试公司"}) {
        // Each piece is searched from where the previous one was found, which checks the reading
        // order of the extracted text. A missing piece leaves the position where it was, so later
        // pieces are still checked.
        const qsizetype found = text.indexOf(qs(piece), at);
        EXPECT_GE(found, 0) << QString::fromUtf16(piece).toStdString() << " in " << text.toStdString();
        if (found >= 0)
            at = found;
    }
}

// --- the attendance sheet ----------------------------------------------------------

TEST_F(PersonForms, DayColumnsBeginAtTheAttendanceDay)
{
    // Captions 3 to 33 are the 31 day columns that follow the three leading columns.
    auto days = [](int day) { return attendanceCaptions(day).mid(3, 31).join(u','); };
    auto run = [](int from, int to) {
        QStringList out;
        for (int d = from; d <= to; ++d)
            out << QString::number(d);
        return out;
    };
    // With 26 as the attendance day the columns run 26 to 31 and then 1 to 25.
    EXPECT_EQ(days(26), (run(26, 31) + run(1, 25)).join(u','));
    EXPECT_EQ(days(1), run(1, 31).join(u','));
    EXPECT_EQ(days(31), (run(31, 31) + run(1, 30)).join(u','));
    EXPECT_EQ(days(0), run(1, 31).join(u',')) << "a day outside the month counts as 1";
    const QStringList all = attendanceCaptions(26);
    // 39 columns: three leading ones, 31 days and five totals.
    ASSERT_EQ(all.size(), 39);
    EXPECT_EQ(all.mid(0, 3), (QStringList{u"序号"_qs, u"员工编号"_qs, u"姓名"_qs}));
    EXPECT_EQ(all.mid(34), (QStringList{u"事假"_qs, u"病假"_qs, u"出勤"_qs, u"加班"_qs, u"合计"_qs}));
}

TEST_F(PersonForms, ALongSheetCarriesDepartmentAndPageNumberOnEveryPage)
{
    std::vector<AttendanceEntry> entries;
    // Sixty entries, more than one landscape page holds, with numbers zero-padded to six digits.
    for (int i = 1; i <= 60; ++i)
        entries.push_back({QStringLiteral("%1").arg(i, 6, 10, QChar(u'0')), QStringLiteral("职员%1").arg(i)});
    PrintDocument doc;
    layAttendanceSheet(doc, entries, qs(u"销售部"), 26, qs(u"测试公司"));
    const PageSetup &s = doc.setup();
    EXPECT_EQ(s.orientation, QPageLayout::Landscape);
    // The left margin is 567 twips (10 mm) and the right 8 mm, 453.6 twips.
    EXPECT_NEAR(s.margins.left, 567, 0.01);
    EXPECT_NEAR(s.margins.right, 8 * 56.7, 0.01);
    const int n = doc.pageCount();
    ASSERT_GE(n, 2);
    for (int p = 0; p < n; ++p) {
        const Page &page = doc.page(p);
        // Department and page number are placed in the PageNumbers layer, so they are looked up
        // there and not with the default Content layer.
        const TextItem *dept = findText(page, qs(u"部门：销售部"), Layer::PageNumbers);
        const TextItem *number =
            findText(page, QStringLiteral("第%1页  总%2页").arg(p + 1).arg(n), Layer::PageNumbers);
        ASSERT_NE(dept, nullptr) << p;
        ASSERT_NE(number, nullptr) << p;
        // The department line ends exactly at the top margin, standing in the band above the
        // table.
        EXPECT_NEAR(dept->box.bottom(), s.margins.top, Twip) << "above the top margin";
        EXPECT_NEAR(points(dept->font), 9, 0.01);
        // The page number is right-aligned: its first line ends at the right edge of the text
        // area, to within a twip.
        EXPECT_NEAR(number->lines[0].x + number->lines[0].width, s.margins.left + s.textWidth(), 1);
        EXPECT_NE(findText(page, qs(u"考勤采集表")), nullptr);
        // Unlike the card and the renewal form, the sheet draws no overlay frame.
        EXPECT_TRUE(shapes<RectItem>(page, Layer::Overlay).empty()) << "no frame on the sheet";
    }
    // The rows in order with their running number, the columns in their widths.
    const auto [p60, last] = locate(doc, qs(u"职员60"));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(p60, n - 1);
    // The running number of the last row is the text 60 on the last page, in the same row as its
    // name.
    const TextItem *sixty = findText(doc.page(n - 1), QStringLiteral("60"));
    ASSERT_NE(sixty, nullptr);
    EXPECT_NEAR(sixty->box.top(), last->box.top(), Twip);
    EXPECT_NEAR(sixty->box.width(), 550, Twip);
    EXPECT_NEAR(boxOf(doc.page(0), qs(u"员工编号")).width(), 1050, Twip);
    // Day columns share equally, 36 ways, the width left after 2500 twips; the first two leading
    // columns are 550 and 1050 wide.
    EXPECT_NEAR(boxOf(doc.page(0), qs(u"26")).width(), (s.textWidth() - 2500) / 36, Twip);
}

TEST_F(PersonForms, SheetEntriesComeFromTheListsNumberAndNameColumns)
{
    test::insertStaff(*c, 5);
    const data::ResultSet list =
        c->select(archive::employeeListQuery(qs(u"在职"), {}, QStringLiteral(" ORDER BY 员工编号 DESC")));
    const std::vector<AttendanceEntry> entries = attendanceEntries(list);
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].number, QStringLiteral("000005"));
    // The name comes from column 1 of the same list row, not from a second lookup.
    EXPECT_EQ(entries[0].name, list.text(0, 1));
}

// --- the confirmation form -----------------------------------------------------------

TEST_F(PersonForms, TheConfirmationFormHasEveryBoxAndLine)
{
    insertFullEmployee("000001");
    test::ContractRow("000001").number("2010090001").expires("2026-05-20").insert(*c);
    // The employee has a contract, so form.found is true and the position comes from the basic
    // table's position field.
    const RenewalForm form = readRenewalForm(*c, "000001");
    ASSERT_TRUE(form.found);
    EXPECT_EQ(form.position, QStringLiteral("销售经理"));
    PrintDocument doc;
    layRenewalForm(doc, form, qs(u"测试公司"));
    ASSERT_EQ(doc.pageCount(), 1);
    const PageSetup &s = doc.setup();
    // 228 mm at 56.7 twips per mm is 12927.6 twips, allowed 2 twips either way; the last
    // full-width line lies at 228 mm, so the form reaches the bottom of the text area.
    EXPECT_NEAR(s.textHeight(), 228 * 56.7, 2) << "the form fills the text area of an A4 page";
    const Page &page = doc.page(0);
    const double mm = 56.7;
    // Value boxes and fixed texts at their places (x, y from, height in mm).
    const struct {
        const char16_t *text;
        double x, y, h;
        bool bold;
    } boxes[] = {
        {u"部    门", 0, 0, 8, true},      {u"销售部", 46, 0, 8, false},
        {u"000001", 46, 8, 8, false},     {u"王小明", 46, 16, 8, false},
        {u"销售经理", 46, 24, 8, false},  {u"原合同到期日期", 0, 48, 8, true},
        {u"2026-05-20", 46, 48, 8, false}, {u"劳动聘用合同", 86, 32, 8, false},
        {u"是否续签", 0, 56, 6, true},    {u"( 打勾 )", 0, 62, 6, true},
        {u"是□        否□  ", 56, 58, 8, false}, {u"需提前    个月通知", 46, 101, 8, false},
        {u"总经理意见、日期", 0, 204, 24, true},
    };
    for (const auto &b : boxes) {
        const TextItem *t = findText(page, qs(b.text));
        ASSERT_NE(t, nullptr) << QString::fromUtf16(b.text).toStdString();
        EXPECT_NEAR(t->box.left(), s.margins.left + b.x * mm + BoxInset, Twip) << QString::fromUtf16(b.text).toStdString();
        EXPECT_NEAR(t->box.top(), s.margins.top + b.y * mm, Twip) << QString::fromUtf16(b.text).toStdString();
        EXPECT_NEAR(t->box.height(), b.h * mm, Twip) << QString::fromUtf16(b.text).toStdString();
        EXPECT_EQ(t->font.bold(), b.bold) << QString::fromUtf16(b.text).toStdString();
    }
    // The long labels wrap inside their boxes.
    for (const char16_t *wrapped : {u"合同类别(在所需合同类别上打勾)", u"上级主管对其工作表现评价"}) {
        const TextItem *found = nullptr;
        for (const TextItem *t : textItems(page))
            if (textOf(*t).remove(u'\n') == qs(wrapped))
                found = t;
        ASSERT_NE(found, nullptr) << QString::fromUtf16(wrapped).toStdString();
        EXPECT_EQ(found->lines.size(), 2u) << QString::fromUtf16(wrapped).toStdString();
        EXPECT_FALSE(found->clip);
    }
    int signatures = 0;
    for (const TextItem *t : textItems(page))
        if (textOf(*t) == qs(u"签字:         日期:"))
            ++signatures;
    // The signature line appears in four separate boxes.
    EXPECT_EQ(signatures, 4);
    // Lines: full-width at the row boundaries, partial at 40 mm, verticals at 46, 86 and 126 mm.
    std::vector<double> fullWidth;
    int partial = 0, verticals = 0;
    for (const LineItem *l : shapes<LineItem>(page)) {
        // Full-width lines have the text width as length; their y in mm is rounded so small twip
        // errors still give whole millimetres.
        if (l->line.dy() == 0 && std::abs(l->line.length() - s.textWidth()) < 1)
            fullWidth.push_back(std::round((l->line.y1() - s.margins.top) / mm));
        else if (l->line.dy() == 0 && std::abs(l->line.y1() - s.margins.top - 40 * mm) < 1)
            ++partial;
        else if (l->line.dx() == 0)
            ++verticals;
    }
    // Fourteen full-width rules in order, the last at 228 mm, the bottom of the form.
    EXPECT_EQ(fullWidth, (std::vector<double>{8, 16, 24, 32, 48, 56, 68, 100, 108, 116, 156, 180, 204, 228}));
    EXPECT_EQ(partial, 1);
    EXPECT_EQ(verticals, 3);
    expectInsideFrame(doc);
}

TEST_F(PersonForms, WithoutAContractTheFormHasItsLabelsAndEmptyValues)
{
    insertFullEmployee("000001");
    const RenewalForm form = readRenewalForm(*c, "000001");
    EXPECT_FALSE(form.found);
    PrintDocument doc;
    layRenewalForm(doc, form, {});
    const Page &page = doc.page(0);
    EXPECT_NE(findText(page, qs(u"员工编号")), nullptr);
    // Fixed labels and contract kinds are printed even when found is false, while the employee's
    // values stay empty.
    EXPECT_NE(findText(page, qs(u"特聘合同")), nullptr);
    EXPECT_EQ(findText(page, qs(u"王小明")), nullptr);
    EXPECT_EQ(findText(page, qs(u"000001")), nullptr);
}

// --- the window and the command line -------------------------------------------------------

class PersonPrintWindow : public test::WindowTest {
protected:
    // The window fixture is built with a fixed date, as PersonForms resets its shared state with
    // one.
    PersonPrintWindow() : WindowTest(QDate(2026, 5, 4)) {}
    void SetUp() override
    {
        WindowTest::SetUp();
        shell::installFonts();
        // The returned employee numbers are kept; numbers[0] is the selected employee whose number
        // each form must show.
        numbers = test::insertStaff(*inst.connect(), 45);
        shell::AppContext &ctx = shell::appContext();
        ctx.companyName = qs(u"测试公司");
        ctx.selectedEmployeeNo = numbers[0];
        // The window builds the attendance list from this query and order, and prints the
        // department and attendance day given here.
        ctx.currentQuery = archive::employeeListQuery(qs(u"在职"), {}, {});
        ctx.currentOrderBy = QStringLiteral(" ORDER BY 员工编号");
        ctx.printDepartment = qs(u"测试公司");
        ctx.attendanceDay = 26;
    }
    QStringList numbers;
    QTemporaryDir dir;
};

TEST_F(PersonPrintWindow, EachCommandOpensTheWindowWithItsForm)
{
    // The command registry is cleared before registering and again at the end, so commands from
    // other tests neither interfere nor leak out.
    shell::clearCommands();
    registerPersonPrintCommands();
    const struct {
        const char16_t *command;
        const char16_t *heading;
        const char16_t *expected; // a text of the form's first page
    } cases[] = {
        {shell::PrintCardCommand, u"员工人事档案表", u"合同签订情况"},
        {shell::AttendanceSheetCommand, u"考勤采集表", u"26"},
        {shell::RenewalFormCommand, u"合同续签/终止确认表", u"原合同到期日期"},
    };
    for (const auto &t : cases) {
        // Each command opens the window modally; the script checks the window when it opens and
        // returns 0 to close it, so runWindowCommand returns.
        test::ModalScript windows;
        windows.expect(QStringLiteral("frmPerson_print"), [&](QWidget *w) {
            auto *window = static_cast<frmPerson_print *>(w);
            EXPECT_EQ(window->windowTitle(), qs(u"人事档案打印"));
            EXPECT_EQ(w->findChild<QPushButton *>(QStringLiteral("Command4"))->text(), qs(u"打印"));
            EXPECT_EQ(w->findChild<QPushButton *>(QStringLiteral("Command6"))->text(), qs(u"关闭"));
            const PrintDocument &doc = window->document();
            // The preview must show the window's own document, not a copy.
            EXPECT_EQ(window->preview()->document(), &doc);
            EXPECT_NE(findText(doc.page(0), qs(t.heading)), nullptr) << QString::fromUtf16(t.heading).toStdString();
            EXPECT_NE(findText(doc.page(0), qs(t.expected)), nullptr) << QString::fromUtf16(t.expected).toStdString();
            EXPECT_NE(findText(doc.page(0), numbers[0]), nullptr);
            return 0;
        });
        shell::runWindowCommand(qs(t.command));
    }
    // No message may have been shown for any of the three commands.
    EXPECT_TRUE(ui.messages.empty());
    shell::clearCommands();
}

TEST_F(PersonPrintWindow, PrintingWithoutAPrinterWritesThePdf)
{
    // printKind decides which form the window lays out; here the renewal form.
    shell::appContext().printKind = qs(RenewalFormKind);
    frmPerson_print w;
    const QString file = dir.filePath(QStringLiteral("确认表"));
    // The save dialog is answered with a name without an extension, and the PDF is expected under
    // that name with .pdf added.
    ui.answerFile(file);
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command4")), Qt::LeftButton);
    const QStringList pages = pdfPages(file + QStringLiteral(".pdf"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(numbers[0]));
    EXPECT_TRUE(pages[0].contains(qs(u"员工确认签字、日期")));
}

TEST_F(PersonPrintWindow, ABrokenListIsToldAndTheSheetStillOpens)
{
    shell::AppContext &ctx = shell::appContext();
    ctx.printKind = qs(AttendanceSheetKind);
    // A query on a table that does not exist makes reading the list fail.
    ctx.currentQuery = data::Query(QStringLiteral("SELECT 员工编号, 姓名 FROM 没有这张表"));
    frmPerson_print w;
    // The failure is reported once, and the window still opens with the sheet's caption row and no
    // rows.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(findText(w.document().page(0), qs(u"序号")), nullptr);
}

TEST_F(PersonPrintWindow, TheCommandLineWritesEachForm)
{
    const struct {
        QStringList args;
        int code;
        // An empty string is written for the failing cases, where no file must exist.
        const char16_t *inPdf; // empty: no file
    } cases[] = {
        {{u"--kind"_qs, u"履历表"_qs, u"--employee"_qs, u"000001"_qs}, 0, u"员工人事档案表"},
        {{u"--kind"_qs, u"考勤表"_qs}, 0, u"考勤采集表"},
        {{u"--kind"_qs, u"考勤表"_qs, u"--department"_qs, u"J003"_qs}, 0, u"部门：销售部"},
        {{u"--kind"_qs, u"合同续签/终止确认表"_qs, u"--employee"_qs, u"000001"_qs}, 0, u"原合同到期日期"},
        {{u"--kind"_qs, u"履历表"_qs}, 2, u""},
        {{u"--kind"_qs, u"履历表"_qs, u"--employee"_qs, u"999999"_qs}, 1, u""},
        {{u"--kind"_qs, u"考勤表"_qs, u"--department"_qs, u"J999"_qs}, 1, u""},
        {{u"--kind"_qs, u"考勤表"_qs, u"--employee"_qs, u"000001"_qs}, 2, u""},
    };
    int i = 0;
    for (const auto &t : cases) {
        // Each case writes its own numbered file, so an earlier success cannot satisfy a later
        // check that no file exists.
        const QString file = dir.filePath(QStringLiteral("表%1.pdf").arg(++i));
        QString out, err;
        QTextStream o(&out), e(&err);
        // The arguments are the report subcommand, the case's arguments, then --pdf with the
        // target file; the callback always returns an empty string.
        const int code = admin::runAdminCommand(QStringList{u"report"_qs} + t.args + QStringList{u"--pdf"_qs, file}, o,
                                                e, [](const QString &) { return QString(); });
        // Flushing makes sure everything written to the streams has reached the strings before err
        // is inspected.
        o.flush();
        e.flush();
        EXPECT_EQ(code, t.code) << t.args.join(u' ').toStdString() << ": " << err.toStdString();
        // A file must exist exactly when the exit code is 0.
        EXPECT_EQ(QFile::exists(file), t.code == 0) << t.args.join(u' ').toStdString();
        if (t.code == 0) {
            const QStringList pages = pdfPages(file);
            ASSERT_FALSE(pages.isEmpty());
            EXPECT_TRUE(pages[0].contains(qs(t.inPdf))) << pages[0].toStdString();
        } else {
            // Every failing case must explain itself on the error stream.
            EXPECT_FALSE(err.isEmpty());
        }
    }
}

} // namespace
