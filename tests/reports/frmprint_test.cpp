/*
 * Checks the print window frmprint against a list of 120 in-service staff, which the app context
 * names as the print kind and query. The window opens with a preview of its TableReport. Its
 * buttons open a column panel (Picture1), switch a column-width mode in which the pointer drags
 * margins and column edges, and open the page-setup, font and print dialogs. ModalScript answers
 * those modal dialogs by object name, and `ui` records messages and file dialogs. Edits made in
 * the panel, whether confirmed or cancelled, take effect in the next rendering of the report.
 */
#include "archive/employee_list.h"
#include "report_fixture.h"
#include "reports/ui/frmprint.h"
#include "reports/ui/print_output.h"
#include "reports/ui/print_preview_view.h"
#include "shell/app_context.h"
#include "shell/fonts.h"
#include "support/window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace pelora;
using namespace pelora::reports;
using pelora::test::findText;
using pelora::test::pdfPages;
using pelora::test::shapes;

namespace {

// Every test opens a frmprint over the same context: the in-service list ordered by 员工编号, the
// print kind 人事基本信息表 and the company name 测试公司.
class FrmprintTest : public test::WindowTest {
protected:
    FrmprintTest() : WindowTest(QDate(2026, 5, 4)) {}
    void SetUp() override
    {
        WindowTest::SetUp();
        shell::installFonts();
        // 120 staff rows make the list long enough for paging tests that require at least three
        // pages.
        test::insertStaff(*inst.connect(), 120); // in service, enough for three pages
        shell::AppContext &ctx = shell::appContext();
        ctx.printKind = QStringLiteral("人事基本信息表");
        ctx.printQuery = archive::employeeListQuery(QStringLiteral("在职"), {}, QStringLiteral(" ORDER BY 员工编号"));
        ctx.companyName = QStringLiteral("测试公司");
    }

    // Uses EXPECT rather than ASSERT, so the helper can sit inside expressions. A missing widget
    // is reported with its object name.
    template <typename T>
    static T *child(QWidget &w, const char *name)
    {
        T *c = w.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Runs pdfinfo on a PDF and returns its text output, which the page-size check searches.
    static QString info(const QString &pdf) { return test::runTool(QStringLiteral("pdfinfo"), {pdf}); }
    static void click(QWidget &w, const char *button) { QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton); }

    // Finds the List1 entry whose text matches exactly, or null when there is none.
    static QListWidgetItem *entry(frmprint &w, const QString &text)
    {
        const auto found = child<QListWidget>(w, "List1")->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.front();
    }

    // The pointer over the preview, at a page position of page 1.
    static void pointer(frmprint &w, QEvent::Type type, const QPointF &twips, Qt::MouseButton button,
                        Qt::MouseButtons buttons)
    {
        // Maps a twip position on page 0 to a viewport pixel and sends the mouse event straight to
        // the viewport. The window reacts as if the pointer were there, without moving the real
        // cursor.
        QWidget *viewport = w.preview()->viewport();
        const QPointF pos = w.preview()->toViewport(0, twips);
        QMouseEvent e(type, pos, viewport->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
    }
    static void drag(frmprint &w, const QPointF &from, const QPointF &to)
    {
        // The plain move comes first so the window can pick its drag target from the pointer
        // position before the button goes down. The move in between carries the held left button.
        pointer(w, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        pointer(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        pointer(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        pointer(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    // Receives the PDF files written by the printing tests.
    QTemporaryDir dir;
};

TEST_F(FrmprintTest, OpensWithTheCallersListWithoutTheEmailColumn)
{
    frmprint w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("工资打印"));
    const struct {
        const char *name;
        const char16_t *caption;
    } buttons[] = {{"Command4", u"打印"}, {"Command7", u"边距/方向"}, {"Command5", u"列宽"},
                   {"Command1", u"调整项目"}, {"Command6", u"关闭"}, {"Command8", u"字体"},
                   {"Command2", u"取消"}, {"Command3", u"确定"}};
    // Each button is checked by its object name, because the tests click them by those names.
    for (const auto &b : buttons)
        EXPECT_EQ(child<QPushButton>(w, b.name)->text(), QString::fromUtf16(b.caption)) << b.name;
    EXPECT_FALSE(child<QWidget>(w, "Picture1")->isVisible());
    EXPECT_FALSE(child<QCheckBox>(w, "Check1")->isEnabled());
    EXPECT_EQ(child<QCheckBox>(w, "Check1")->text(), QStringLiteral("工资条加入日期"));
    EXPECT_EQ(child<QLineEdit>(w, "Text1")->text(), QStringLiteral("人事基本信息表"));

    auto *list = child<QListWidget>(w, "List1");
    // The panel lists 33 fields in table.column form, all ticked except 基本表.EMAIL. The report body
    // therefore has 32 columns, and its '|'-joined header has no EMAIL.
    ASSERT_EQ(list->count(), 33);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("基本表.员工编号"));
    EXPECT_EQ(list->currentRow(), 0);
    for (int i = 0; i < list->count(); ++i)
        EXPECT_EQ(list->item(i)->checkState(), list->item(i)->text() == u"基本表.EMAIL" ? Qt::Unchecked : Qt::Checked)
            << list->item(i)->text().toStdString();

    EXPECT_EQ(w.report().tableBody().columnCount(), 32);
    EXPECT_FALSE(w.report().tableHeader().split(u'|').contains(QStringLiteral("EMAIL")));
    // The report body starts at 8 points; the font test compares its 12-point choice against this.
    EXPECT_EQ(pointSizeOf(w.report().bodyFont()), 8);
    EXPECT_EQ(w.preview()->document(), &w.report().document());
    const int n = w.report().document().pageCount();
    // The page label counts from 1 and uses the document's page count, e.g. "第 1 页 / 共 3 页" for
    // three pages.
    EXPECT_EQ(child<QLabel>(w, "lblPage")->text(), QStringLiteral("第 1 页 / 共 %1 页").arg(n));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FrmprintTest, TickingTheEmailColumnAndConfirmingBringsItIn)
{
    frmprint w;
    w.show();
    // 调整项目 shows the panel, and 确定 (Command3) hides it and renders again with the ticked fields.
    click(w, "Command1");
    EXPECT_TRUE(child<QWidget>(w, "Picture1")->isVisible());
    entry(w, QStringLiteral("基本表.EMAIL"))->setCheckState(Qt::Checked);
    click(w, "Command3");
    EXPECT_FALSE(child<QWidget>(w, "Picture1")->isVisible());
    const QStringList header = w.report().tableHeader().split(u'|');
    ASSERT_EQ(header.size(), 33);
    // The new column keeps the list's order: it stands right after 手机 in the header.
    EXPECT_EQ(header.indexOf(QStringLiteral("EMAIL")), header.indexOf(QStringLiteral("手机")) + 1);
    // The list prints in bands of columns: the e-mail column stands in one of them.
    bool printed = false;
    // The columns are spread over bands printed on separate pages, so every page is searched until
    // EMAIL turns up.
    for (int p = 0; p < w.report().document().pageCount() && !printed; ++p)
        printed = findText(w.report().document().page(p), QStringLiteral("EMAIL")) != nullptr;
    EXPECT_TRUE(printed);
}

TEST_F(FrmprintTest, CancelKeepsTheEditsForTheNextRendering)
{
    frmprint w;
    w.show();
    click(w, "Command1");
    entry(w, QStringLiteral("基本表.姓名"))->setCheckState(Qt::Unchecked);
    child<QLineEdit>(w, "Text1")->setText(QStringLiteral("在职人员名册"));
    // 取消 hides the panel and leaves the shown report as it was. The unticked 姓名 and the typed
    // title stay in the panel, though.
    click(w, "Command2");
    EXPECT_FALSE(child<QWidget>(w, "Picture1")->isVisible());
    EXPECT_TRUE(w.report().tableHeader().split(u'|').contains(QStringLiteral("姓名")));
    EXPECT_NE(findText(w.report().document().page(0), QStringLiteral("人事基本信息表")), nullptr);
    EXPECT_EQ(entry(w, QStringLiteral("基本表.姓名"))->checkState(), Qt::Unchecked);

    // The next rendering (a page set-up) applies them.
    test::ModalScript windows;
    // The script accepts the page-setup dialog without changing it. That is enough to cause a new
    // rendering, which then takes in the panel edits.
    windows.expect(QStringLiteral("dlgPageSetup"), [](QWidget *) { return static_cast<int>(QDialog::Accepted); });
    click(w, "Command7");
    EXPECT_FALSE(w.report().tableHeader().split(u'|').contains(QStringLiteral("姓名")));
    EXPECT_NE(findText(w.report().document().page(0), QStringLiteral("在职人员名册")), nullptr);
}

TEST_F(FrmprintTest, MarginsAndColumnEdgesAreDraggedWithThePointer)
{
    frmprint w;
    w.show();
    // Lets the preview lay itself out, so the twip-to-pixel mapping used by pointer() matches what
    // is on screen.
    QApplication::processEvents();
    // The typed title, confirmed.
    click(w, "Command1");
    child<QLineEdit>(w, "Text1")->setText(QStringLiteral("在职人员名册"));
    click(w, "Command3");

    // Without 列宽 the pointer drags nothing.
    const double left = w.report().pageSetup().margins.left;
    // Outside column-width mode the window picks no drag target, so the left margin stays exactly
    // where it was.
    drag(w, QPointF(left, 5000), QPointF(left + 800, 5000));
    EXPECT_EQ(w.report().pageSetup().margins.left, left);

    click(w, "Command5");
    EXPECT_TRUE(w.columnWidthMode());
    // The marks of the edges of the columns on page 1 (the first band of the list).
    ASSERT_EQ(w.report().columnEdges().size(), w.report().bands().front().columns.size() + 1);
    EXPECT_EQ(shapes<RectItem>(w.report().document().page(0), Layer::ColumnMarks).size(),
              4u * (w.report().columnEdges().size() - 1));

    // Over the left margin line: the horizontal resize pointer; while the
    // button is down a dotted guide follows it.
    pointer(w, QEvent::MouseMove, QPointF(left, 5000), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(w.dragTarget(), DragTarget::LeftMargin);
    EXPECT_EQ(w.preview()->viewport()->cursor().shape(), Qt::SizeHorCursor);
    EXPECT_FALSE(w.preview()->ownMouseHandling());
    pointer(w, QEvent::MouseButtonPress, QPointF(left, 5000), Qt::LeftButton, Qt::LeftButton);
    pointer(w, QEvent::MouseMove, QPointF(left + 800, 5000), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(w.preview()->guideVisible());
    pointer(w, QEvent::MouseButtonRelease, QPointF(left + 800, 5000), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(w.preview()->guideVisible());
    EXPECT_EQ(w.dragTarget(), DragTarget::None);
    EXPECT_EQ(w.preview()->viewport()->cursor().shape(), Qt::ArrowCursor);
    // Allows one and a half screen pixels, expressed in twips, for the rounding between pointer
    // pixels and page positions.
    const double tolerance = 1.5 / w.preview()->pixelsPerTwip();
    EXPECT_NEAR(w.report().pageSetup().margins.left, left + 800, tolerance);
    EXPECT_NEAR(w.report().columnEdges().front(), left + 800, tolerance);
    // The title typed in the panel survived the new rendering.
    EXPECT_NE(findText(w.report().document().page(0), QStringLiteral("在职人员名册")), nullptr);

    // Over the top margin line: the vertical resize pointer.
    pointer(w, QEvent::MouseMove, QPointF(6000, w.report().pageSetup().margins.top), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(w.dragTarget(), DragTarget::TopMargin);
    EXPECT_EQ(w.preview()->viewport()->cursor().shape(), Qt::SizeVerCursor);

    // A column edge between two wide columns, near the top of the page.
    const std::vector<double> before = w.report().columnEdges();
    // Looks for an edge whose columns on both sides are at least 400 twips wide. Moving it by a
    // third of the right-hand column then stays clear of the neighbouring edges. The y of 150
    // twips sits near the top of the page.
    std::size_t j = 1;
    while (j + 1 < before.size() && (before[j] - before[j - 1] < 400 || before[j + 1] - before[j] < 400))
        ++j;
    ASSERT_LT(j + 1, before.size());
    // e.g. edges at 1000, 1600 and 2200 twips give j = 1 and x = 1600 + 600 / 3 = 1800.
    const double x = before[j] + (before[j + 1] - before[j]) / 3;
    drag(w, QPointF(before[j], 150), QPointF(x, 150));
    const std::vector<double> after = w.report().columnEdges();
    EXPECT_NEAR(after[j], x, tolerance);
    // Dragging one edge must leave every other edge where it was.
    for (std::size_t k = 0; k < before.size(); ++k) {
        if (k != j) {
            EXPECT_EQ(after[k], before[k]) << k;
        }
    }

    // Off again: no marks, the normal pointer.
    click(w, "Command5");
    EXPECT_FALSE(w.columnWidthMode());
    EXPECT_TRUE(shapes<RectItem>(w.report().document().page(0), Layer::ColumnMarks).empty());
    pointer(w, QEvent::MouseMove, QPointF(w.report().pageSetup().margins.left, 5000), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(w.dragTarget(), DragTarget::None);
}

TEST_F(FrmprintTest, WithoutAPrinterPrintingWritesAPdfFile)
{
    frmprint w;
    w.show();
    // Column-width mode is on before printing, to check that printing turns it off and keeps the
    // widths.
    click(w, "Command5");
    const std::vector<double> edges = w.report().columnEdges();
    const QString file = dir.filePath(QStringLiteral("名单"));
    // The answered name has no extension: the written file gets ".pdf" appended, as the path below
    // shows.
    ui.answerFile(file);
    click(w, "Command4");
    ASSERT_EQ(ui.files.size(), 1u);
    EXPECT_EQ(ui.files[0].mode, shell::FileMode::Save);
    EXPECT_EQ(ui.files[0].suggestedName, QStringLiteral("人事基本信息表.pdf"));
    EXPECT_TRUE(ui.files[0].filter.contains(QStringLiteral("*.pdf")));
    const QStringList pages = pdfPages(file + QStringLiteral(".pdf"));
    ASSERT_EQ(pages.size(), w.report().document().pageCount());
    EXPECT_TRUE(pages[0].contains(QStringLiteral("人事基本信息表")));
    // Back to the screen: thinnest lines, no column marks, the same widths.
    EXPECT_EQ(w.report().tablePen(), 0);
    EXPECT_FALSE(w.columnWidthMode());
    EXPECT_EQ(w.report().columnEdges(), edges);
    EXPECT_TRUE(ui.messages.empty());

    // A cancelled file dialog prints nothing.
    ui.answerFile(std::nullopt);
    click(w, "Command4");
    EXPECT_EQ(ui.files.size(), 2u);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FrmprintTest, WithAPrinterThePrintDialogChoosesTheRange)
{
    setPrinter(true);
    frmprint w;
    w.show();
    ASSERT_GE(w.report().document().pageCount(), 2);
    const QString file = dir.filePath(QStringLiteral("打印.pdf"));
    double penWhilePrinting = -1;
    test::ModalScript windows;
    // The script sends the print to a PDF file limited to page 2. It also records the table pen in
    // use while the dialog is open.
    windows.expect(QStringLiteral("dlgPrint"), [&](QWidget *d) {
        QPrinter *printer = static_cast<QPrintDialog *>(d)->printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        printer->setPrintRange(QPrinter::PageRange);
        printer->setFromTo(2, 2);
        penWhilePrinting = w.report().tablePen();
        return static_cast<int>(QDialog::Accepted);
    });
    click(w, "Command4");
    // The report switches to the paper pen for printing and back to pen 0 afterwards.
    EXPECT_EQ(penWhilePrinting, TableReport::PaperPen);
    EXPECT_EQ(w.report().tablePen(), 0);
    const QStringList pages = pdfPages(file);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("第2页"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("总%1页").arg(w.report().document().pageCount())));
    // pdfinfo gives the page size in points, and 842 x 595 is A4 lying on its side.
    EXPECT_TRUE(info(file).contains(QStringLiteral("842 x 595"))) << info(file).toStdString(); // landscape A4
}

TEST_F(FrmprintTest, PageSetUpChangesPaperOrientationAndMargins)
{
    frmprint w;
    test::ModalScript windows;
    // The first page-setup answer is accepted: portrait, with a 30 mm left margin. The second
    // changes the top margin but is rejected.
    windows.expect(QStringLiteral("dlgPageSetup"), [](QWidget *d) {
        d->findChild<QRadioButton *>(QStringLiteral("optPortrait"))->setChecked(true);
        d->findChild<QDoubleSpinBox *>(QStringLiteral("txtLeft"))->setValue(30);
        return static_cast<int>(QDialog::Accepted);
    });
    windows.expect(QStringLiteral("dlgPageSetup"), [](QWidget *d) {
        d->findChild<QDoubleSpinBox *>(QStringLiteral("txtTop"))->setValue(50);
        return static_cast<int>(QDialog::Rejected);
    });
    const int landscapePages = w.report().document().pageCount();
    click(w, "Command7");
    const PageSetup &s = w.report().document().setup();
    EXPECT_EQ(s.orientation, QPageLayout::Portrait);
    EXPECT_NEAR(s.margins.left, 30 * TwipsPerMm, 0.01);
    // The first column edge follows the new left margin, and the portrait page fits a different
    // number of pages.
    EXPECT_DOUBLE_EQ(w.report().columnEdges().front(), s.margins.left);
    EXPECT_NE(w.report().document().pageCount(), landscapePages);
    click(w, "Command7");
    // Because the second dialog was rejected, the top margin stays at one inch in twips.
    EXPECT_NEAR(w.report().document().setup().margins.top, TwipsPerInch, 0.01);
}

TEST_F(FrmprintTest, TheChosenFontServesTheNextRendering)
{
    frmprint w;
    test::ModalScript windows;
    // The first font choice is accepted and the second is rejected, so only the 12-point AR PL
    // UKai CN font may reach the report.
    windows.expect(QStringLiteral("dlgFont"), [](QWidget *d) {
        static_cast<QFontDialog *>(d)->setCurrentFont(QFont(QStringLiteral("AR PL UKai CN"), 12));
        return static_cast<int>(QDialog::Accepted);
    });
    windows.expect(QStringLiteral("dlgFont"), [](QWidget *d) {
        static_cast<QFontDialog *>(d)->setCurrentFont(QFont(QStringLiteral("AR PL UMing CN"), 20));
        return static_cast<int>(QDialog::Rejected);
    });
    click(w, "Command1");
    click(w, "Command8");
    click(w, "Command8"); // cancelled: the font stays
    EXPECT_EQ(w.report().bodyFont().family(), QStringLiteral("AR PL UKai CN"));
    EXPECT_EQ(pointSizeOf(w.report().bodyFont()), 12);
    // The size of the first employee's name on page 1.
    auto nameSize = [&w] {
        const QString name = w.report().tableBody().text(0, 1);
        for (const TextItem *t : test::textItems(w.report().document().page(0)))
            if (test::textOf(*t).remove(u'\n') == name)
                return t->font.pixelSize();
        return 0;
    };
    // Font sizes on the page are measured in twips, 20 per point. The name still shows at 8 points
    // (160) until 确定 renders with the chosen 12 points (240).
    EXPECT_EQ(nameSize(), 160);
    click(w, "Command3");
    EXPECT_EQ(nameSize(), 240);
}

TEST_F(FrmprintTest, AQueryThatCannotRunIsReportedAndThePagesStillShow)
{
    // A query on a table that does not exist cannot run. The window shows the report's error as
    // its single message and still shows one page.
    shell::appContext().printQuery = data::Query("SELECT 没有的表.甲 FROM 没有的表");
    frmprint w;
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, w.report().error());
    EXPECT_FALSE(ui.messages[0].text.isEmpty());
    EXPECT_EQ(w.preview()->pageCount(), 1);
}

TEST_F(FrmprintTest, ThePagesAreTurnedAndZoomed)
{
    frmprint w;
    w.show();
    QApplication::processEvents();
    const int n = w.report().document().pageCount();
    ASSERT_GE(n, 3);
    auto *label = child<QLabel>(w, "lblPage");
    QTest::mouseClick(child<QWidget>(w, "cmdNextPage"), Qt::LeftButton);
    EXPECT_EQ(w.preview()->currentPage(), 1);
    EXPECT_EQ(label->text(), QStringLiteral("第 2 页 / 共 %1 页").arg(n));
    QTest::mouseClick(child<QWidget>(w, "cmdLastPage"), Qt::LeftButton);
    EXPECT_EQ(w.preview()->currentPage(), n - 1);
    QTest::mouseClick(child<QWidget>(w, "cmdFirstPage"), Qt::LeftButton);
    EXPECT_EQ(w.preview()->currentPage(), 0);

    auto *zoom = child<QComboBox>(w, "cboZoom");
    // The combo box's activated signal is emitted directly, as a user's choice would emit it.
    zoom->activated(zoom->findText(QStringLiteral("100%")));
    EXPECT_NEAR(w.preview()->zoomPercent(), 100, 0.01);
    // 整页 fits a whole page inside the viewport, in both height and width.
    zoom->activated(zoom->findText(QStringLiteral("整页")));
    const QRectF page = w.preview()->pageRect(0);
    EXPECT_LE(page.height(), w.preview()->viewport()->height());
    EXPECT_LE(page.width(), w.preview()->viewport()->width());
    // The pointer position on the page and back.
    const QPointF twips(2500, 3000);
    // Mapping a page position to the viewport and back must land within one pixel, expressed in
    // twips.
    EXPECT_NEAR(w.preview()->toPage(0, w.preview()->toViewport(0, twips).toPoint()).x(), 2500,
                1 / w.preview()->pixelsPerTwip());
}

} // namespace
