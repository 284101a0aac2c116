// What every window shares so that it reads Chinese and shows Chinese text
// whole: Qt's own texts translated, the program's style (password boxes,
// sort arrows, row heights), grid rows and columns measured on real glyphs,
// and opening a file only when the desktop has a program for it.

#include "shell/fonts.h"
#include "shell/translations.h"
#include "shell/ui/app_style.h"
#include "shell/ui/list_grid.h"
#include "shell/ui/qt_interaction.h"
#include "support/real_message_boxes.h"

#include <QApplication>
#include <QCommonStyle>
#include <QDialogButtonBox>
#include <QFile>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace pelora;
using data::Kind;

namespace {

// Words of Qt's English texts (shortcut letters in "(&U)" and key names after
// a tab are no words).
bool hasEnglishWords(QString text)
{
    // Drops shortcut markers such as "(&U)" so that the single letter of a mnemonic is not read as
    // English; "撤消(&U)" becomes "撤消".
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    // Drops a tab and everything after it, the key name of a menu entry: "复制(&C)\tCtrl+C" is left
    // as "复制(&C)" before the marker goes.
    text.remove(QRegularExpression(QStringLiteral("\\t.*$")));
    text.remove(u'&');
    // Two Latin letters in a row count as a word, so a lone letter left over from "&" passes.
    return text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}")));
}

// Both catalogue folders are useless, one empty and one missing: the call must return no path and
// log exactly one line, under the category pelora.passed-over, that names the empty folder.
TEST(QtTexts, WithoutTheCatalogueTheProgramGoesOnAndSaysWhy)
{
    QTemporaryDir empty;
    QStringList logged;
    // The handler is a lambda without captures, so it can become a plain function pointer; it
    // reaches the list through this static pointer instead.
    static QStringList *sink = nullptr;
    sink = &logged;
    const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &c, const QString &t) {
        *sink << QString::fromUtf8(c.category) + u' ' + t;
    });
    const QString loaded = shell::installQtTranslations(*qApp, {empty.path(), empty.path() + QStringLiteral("/none")});
    // The earlier handler comes back right after the call, so only what installQtTranslations
    // logged is in the list.
    qInstallMessageHandler(before);
    EXPECT_TRUE(loaded.isEmpty());
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].startsWith(QStringLiteral("pelora.passed-over"))) << logged[0].toStdString();
    EXPECT_TRUE(logged[0].contains(empty.path()));
}

TEST(QtTexts, StandardMenusAndButtonsReadChinese)
{
    // With the default search places the result is the path of the catalogue that was loaded,
    // empty when none was found.
    const QString loaded = shell::installQtTranslations(*qApp);
    ASSERT_FALSE(loaded.isEmpty()) << "Qt's Chinese catalogue (qt6-translations-l10n) is not installed";
    EXPECT_TRUE(loaded.endsWith(QStringLiteral("qtbase_zh_CN.qm")));

    // The right-click menu of every text box.
    QLineEdit box;
    box.setText(QStringLiteral("张三"));
    // createStandardContextMenu hands over a new menu that the caller owns, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    int texts = 0;
    for (const QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        ++texts;
        EXPECT_FALSE(hasEnglishWords(a->text())) << a->text().toStdString();
    }
    // More than three entries, so the check does not pass on a menu that is nearly empty.
    EXPECT_GT(texts, 3);

    // Buttons of standard dialogs.
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Open
                             | QDialogButtonBox::Save);
    for (const QAbstractButton *b : buttons.buttons())
        EXPECT_FALSE(hasEnglishWords(b->text())) << b->text().toStdString();
}

TEST(QtTexts, InputBoxesSayOkAndCancelInChinese)
{
    shell::QtInteraction ui;
    QStringList captions;
    // input() blocks in the dialog's own event loop; this zero timer fires inside that loop, reads
    // the button captions of the active modal dialog and rejects it, so input() returns nothing.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        // A failing ASSERT here only leaves the lambda; the caption check below still fails.
        ASSERT_NE(box, nullptr);
        for (const QPushButton *b : box->findChildren<QPushButton *>())
            captions << b->text();
        box->reject();
    });
    EXPECT_FALSE(ui.input({QStringLiteral("员工编号的长度"), QStringLiteral("朔岚人事管理"), QStringLiteral("6")}));
    // Sorting makes the comparison independent of the order the platform lays the buttons out in.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("取消"), QStringLiteral("确定")}));
}

// The file dialog a clerk opens to import or export: every text Qt shows in
// it is Chinese (no "unknown", "bytes", "KiB", month names), and the columns
// show their texts whole.
TEST(QtTexts, TheFileDialogShowsOnlyChineseInColumnsWideEnough)
{
    ASSERT_FALSE(shell::installQtTranslations(*qApp).isEmpty());
    // The Chinese locale shapes the sizes and dates in the columns; the catalogue alone translates
    // only Qt's own texts.
    shell::useChineseLocale();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char16_t *name;
        qint64 bytes;
    } files[] = {{u"员工名单.xls", 35000}, {u"说明.txt", 120}, {u"数据.qzx", 2'500'000}, {u"无后缀", 10}};
    for (const auto &f : files) {
        QFile file(dir.filePath(QString::fromUtf16(f.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(f.bytes, 'a'));
    }
    // With this folder the view must list five rows: four files and one folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("备份")));

    shell::FileRequest request;
    request.title = QStringLiteral("打开员工名单");
    request.startFolder = dir.path();
    request.filter = QStringLiteral("所有文件|*");
    const std::unique_ptr<QFileDialog> d = shell::makeFileDialog(request, nullptr);
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    // The detail view is found by its object name; without it there are no columns to check.
    auto *view = d->findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible()) << "the detail view";
    const QAbstractItemModel *model = view->model();
    // The folder is read in the background, sizes and types after the names.
    for (int waited = 0; waited < 5000 && model->rowCount(view->rootIndex()) < 5; waited += 20)
        QTest::qWait(20);
    // The rows can appear before their sizes, types and dates; this pause lets those columns fill
    // in.
    QTest::qWait(300);
    ASSERT_EQ(model->rowCount(view->rootIndex()), 5);

    // Latin letters allowed: the size units, a product name, the suffixes of
    // the files shown.
    const QRegularExpression allowed(QStringLiteral("\\b(KB|MB|GB|TB|Excel|XLS|TXT|QZX)\\b"));
    auto expectChinese = [&](QString text, const std::string &where) {
        text.remove(allowed);
        EXPECT_FALSE(hasEnglishWords(text)) << where << ": " << text.toStdString();
    };
    const QFontMetrics fm(view->font());
    for (int column = 0; column < model->columnCount(view->rootIndex()); ++column)
        expectChinese(model->headerData(column, Qt::Horizontal).toString(), "column head");
    // Cells start at column 1: column 0 holds the file names, whose own suffixes are not Qt's
    // texts.
    for (int row = 0; row < 5; ++row) {
        for (int column = 1; column < model->columnCount(view->rootIndex()); ++column) {
            const QString text = model->index(row, column, view->rootIndex()).data().toString();
            const std::string where = "row " + std::to_string(row) + " column " + std::to_string(column);
            expectChinese(text, where);
            // Each cell's text must fit its column with more than 8 pixels to spare.
            EXPECT_LT(fm.horizontalAdvance(text), view->columnWidth(column) - 8) << where << ": " << text.toStdString();
        }
    }
    for (const QLabel *l : d->findChildren<QLabel *>())
        if (l->isVisible())
            expectChinese(l->text(), "label");
    for (const QAbstractButton *b : d->findChildren<QAbstractButton *>()) {
        if (!b->isVisible())
            continue;
        expectChinese(b->text(), "button");
        expectChinese(b->toolTip(), "button tip");
    }
    for (const QComboBox *box : d->findChildren<QComboBox *>())
        if (box->objectName() != u"lookInCombo") // folders by their paths
            for (int i = 0; i < box->count(); ++i)
                expectChinese(box->itemText(i), "drop-down");
}

// A message box is wide enough for its whole title, however short its text.
TEST(QtTexts, AMessageBoxShowsItsWholeTitle)
{
    // Shows real message boxes and records the width of each one shown.
    test::RealMessageBoxes boxes;
    const struct {
        const char16_t *title;
        const char16_t *text;
    } cases[] = {
        {u"入职单修改", u"入职单修改完成。"},
        {u"取消批量导入的调整工资记录", u"完成。"},
    };
    for (const auto &k : cases) {
        const QString title = QString::fromUtf16(k.title);
        shell::say(QString::fromUtf16(k.text), title);
        ASSERT_FALSE(boxes.widths().isEmpty());
        EXPECT_GE(boxes.widths().back(), shell::messageBoxWidthForTitle(title)) << title.toStdString();
        // Measured in the bold font of a subwindow title bar; the box must be more than 100 pixels
        // wider than that title.
        QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
        titleFont.setBold(true);
        EXPECT_GT(boxes.widths().back(), QFontMetrics(titleFont).horizontalAdvance(title) + 100) << title.toStdString();
    }
}

// A style under the program's that notes which arrows it is asked to draw.
class ArrowRecorder : public QCommonStyle {
public:
    // Mutable because drawPrimitive is const.
    mutable QList<PrimitiveElement> arrows;
    void drawPrimitive(PrimitiveElement e, const QStyleOption *o, QPainter *p, const QWidget *w) const override
    {
        if (e == PE_IndicatorArrowUp || e == PE_IndicatorArrowDown)
            arrows << e;
        // Still draws the element, so the header paints as usual.
        QCommonStyle::drawPrimitive(e, o, p, w);
    }
};

TEST(AppStyle, SortArrowsPointUpForAscendingAndDownForDescending)
{
    const struct {
        bool descending;
        QStyle::PrimitiveElement arrow;
    } cases[] = {{false, QStyle::PE_IndicatorArrowUp}, {true, QStyle::PE_IndicatorArrowDown}};
    for (const auto &c : cases) {
        auto *recorder = new ArrowRecorder;
        // The recorder is the style under AppStyle, so it sees each arrow that AppStyle passes
        // down.
        shell::AppStyle style(recorder);
        shell::ListGrid grid;
        data::ResultSetBuilder b({{QStringLiteral("姓名"), Kind::Text, {}, {}}});
        b.addText(QStringLiteral("张三"));
        b.endRow();
        grid.setResultSet(b.take());
        grid.horizontalHeader()->setStyle(&style);
        grid.setSortIndicator(0, c.descending);
        grid.resize(300, 200);
        // grab() paints the header off screen, which is what makes the arrows get drawn.
        grid.horizontalHeader()->grab();
        ASSERT_FALSE(recorder->arrows.isEmpty()) << "descending " << c.descending;
        // Only the last arrow counts, as one paint can draw more than one.
        EXPECT_EQ(recorder->arrows.last(), c.arrow) << "descending " << c.descending;
        // Detaches the style before it is destroyed at the end of the loop body, so the header
        // keeps no pointer to it.
        grid.horizontalHeader()->setStyle(nullptr);
    }
}

TEST(AppStyle, PasswordBoxesShowAStarForEachCharacter)
{
    shell::AppStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    QLineEdit box;
    box.setStyle(&style);
    box.setEchoMode(QLineEdit::Password);
    box.setText(QStringLiteral("密码abc"));
    EXPECT_EQ(style.styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &box), u'*');
    // "密码abc" is five characters, two Chinese and three Latin, so five stars.
    EXPECT_EQ(box.displayText(), QStringLiteral("*****"));
}

TEST(AppStyle, ListRowsAndDropDownsHoldTheirGlyphsWhole)
{
    shell::installFonts();
    const QFont font = shell::uiFont();
    const QFontMetrics fm(font);
    const QString name = QStringLiteral("测试员工龘");
    // The inked height of the glyphs can exceed the font's line height; the row must hold the
    // larger of the two plus 4 pixels.
    const int inked = fm.tightBoundingRect(name).height();
    EXPECT_GE(shell::textRowHeight(font), std::max(fm.height(), inked) + 4);

    shell::AppStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    QListWidget list;
    list.setStyle(&style);
    list.setFont(font);
    // With uniform sizes every row takes the size of the first item, so the first item carries the
    // tallest name.
    list.setUniformItemSizes(true);
    list.addItem(QStringLiteral("000022      ") + name);
    list.addItem(QStringLiteral("000023      张文静"));
    list.resize(260, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // The CJK face's glyphs fill its whole line: without air they touch.
    EXPECT_GE(list.visualItemRect(list.item(0)).height(), inked + 4);
    // The second row starts no higher than the bottom of the first: rows do not overlap.
    EXPECT_GE(list.visualItemRect(list.item(1)).top(), list.visualItemRect(list.item(0)).bottom());
}

TEST(ListGridLook, RowsAndColumnsFitTheRealGlyphsOfTheWholeList)
{
    shell::installFonts();
    shell::ListGrid grid;
    grid.setFont(shell::uiFont());
    data::ResultSetBuilder b({{QStringLiteral("员工编号"), Kind::Text, {}, {}}, {QStringLiteral("姓名"), Kind::Text, {}, {}}});
    const QString longName = QStringLiteral("欧阳测试员工");
    // 300 rows with the longest name at row 250: the sizing must look at the whole list, not only
    // the rows shown first. Numbers read "000001" to "000300".
    for (int i = 0; i < 300; ++i) {
        b.addText(QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')));
        // The longest name far below the rows shown first.
        b.addText(i == 250 ? longName : QStringLiteral("张三"));
        b.endRow();
    }
    grid.setResultSet(b.take());
    const QFontMetrics fm(grid.font());
    // The name column must hold the longest name with 4 pixels to spare.
    EXPECT_GE(grid.columnWidth(1), fm.horizontalAdvance(longName) + 4);
    EXPECT_GE(grid.rowHeight(0), fm.tightBoundingRect(longName).height() + 4);
}

// A stand-in for the desktop's association query on the search path.
class FakeDesktop : public ::testing::Test {
protected:
    // A temporary folder goes in front of the search path, so its xdg-mime is found before any
    // other; the saved path comes back in TearDown.
    void SetUp() override
    {
        ASSERT_TRUE(bin.isValid());
        path = qgetenv("PATH");
        qputenv("PATH", bin.path().toUtf8() + ':' + path);
        file = bin.path() + QStringLiteral("/员工名册.xls");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    void TearDown() override { qputenv("PATH", path); }

    void answer(const QByteArray &defaultProgram)
    {
        QFile script(bin.path() + QStringLiteral("/xdg-mime"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The script prints the given name as the default program; an empty answer means no
        // program for the file.
        script.write("#!/bin/sh\necho '" + defaultProgram + "'\n");
        script.close();
        // Without the owner's execute bit the script could not run.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir bin;
    QByteArray path;
    QString file;
};

TEST_F(FakeDesktop, AFileWithoutAProgramIsNotOpenedAndSaysSo)
{
    // With no program, hasProgramFor says no and openExternally does not open the file, returning
    // false.
    answer("");
    EXPECT_FALSE(shell::hasProgramFor(file));
    shell::QtInteraction ui;
    EXPECT_FALSE(ui.openExternally(file)) << "the caller tells the person";

    // The same file, once a program answers, counts as having one.
    answer("calc.desktop");
    EXPECT_TRUE(shell::hasProgramFor(file));
}

} // namespace
