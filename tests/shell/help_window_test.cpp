// The help as the program shows it without a .chm viewer: the pages built
// into the program, a contents list that leads to every page, links, back and
// forward; and the pages tell what the program does.

#include "shell/ui/frmHelp.h"
#include "shell/ui/tool_bar.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QFile>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace pelora;
using shell::frmHelp;

namespace {

QString pageText(const QString &page)
{
    QFile f(shell::helpPagesFolder() + u'/' + page);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(f.readAll()));
    return doc.toPlainText();
}

class HelpWindow : public test::WindowTest {};

TEST_F(HelpWindow, EveryContentsEntryLeadsToAPageAndAnchorOfTheProgram)
{
    const std::vector<shell::HelpTopic> topics = shell::helpContents();
    ASSERT_GT(topics.size(), 20u);
    EXPECT_EQ(topics.front().page, u"intro.html"_qs);
    bool nested = false;
    for (const shell::HelpTopic &t : topics) {
        SCOPED_TRACE(t.page.toStdString());
        EXPECT_FALSE(t.title.isEmpty());
        nested = nested || t.depth > 0;
        QFile page(shell::helpPagesFolder() + u'/' + t.page.section(u'#', 0, 0));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        if (t.page.contains(u'#')) {
            const QString html = QString::fromUtf8(page.readAll());
            EXPECT_TRUE(html.contains(QStringLiteral("name=\"%1\"").arg(t.page.section(u'#', 1))));
        }
    }
    EXPECT_TRUE(nested) << "sections stand under their pages";
}

TEST_F(HelpWindow, ShowsTheChosenTopicAndGoesBackAndForward)
{
    frmHelp help;
    QAction *back = shell::findToolButton(help.toolBar(), u"后退"_qs);
    QAction *forward = shell::findToolButton(help.toolBar(), u"前进"_qs);
    EXPECT_TRUE(help.browser()->source().path().endsWith(u"intro.html"_qs));
    EXPECT_FALSE(back->isEnabled());

    // A contents entry of a section: its page, at its anchor.
    QTreeWidgetItem *salary = nullptr;
    for (QTreeWidgetItemIterator it(help.contents()); *it; ++it)
        if ((*it)->text(0) == u"员工银行帐号")
            salary = *it;
    ASSERT_NE(salary, nullptr);
    emit help.contents()->itemClicked(salary, 0);
    EXPECT_TRUE(help.browser()->source().path().endsWith(u"salary.html"_qs));
    EXPECT_EQ(help.browser()->source().fragment(), u"bank"_qs);
    EXPECT_TRUE(help.browser()->toPlainText().contains(u"员工银行帐号"_qs));
    EXPECT_TRUE(back->isEnabled());

    back->trigger();
    EXPECT_TRUE(help.browser()->source().path().endsWith(u"intro.html"_qs));
    EXPECT_EQ(help.contents()->currentItem()->text(0), help.contents()->topLevelItem(0)->text(0))
        << "the contents follow the page";
    EXPECT_TRUE(forward->isEnabled());
    forward->trigger();
    EXPECT_TRUE(help.browser()->source().path().endsWith(u"salary.html"_qs));

    // A link inside a page.
    help.showPage(u"maintenance.html"_qs);
    EXPECT_TRUE(help.browser()->toPlainText().contains(u"数据恢复"_qs));
    shell::findToolButton(help.toolBar(), u"目录首页"_qs)->trigger();
    EXPECT_TRUE(help.browser()->source().path().endsWith(u"intro.html"_qs));
}

// What the pages say of the program against what it does: the restore tells
// its failure, compaction writes no temporary file, the salary right opens
// the bank accounts, the help opens without a .chm viewer.
TEST_F(HelpWindow, PagesTellWhatTheProgramDoes)
{
    const struct {
        const char16_t *page;
        const char16_t *says;
        const char16_t *never; // null: nothing in particular
    } cases[] = {
        {u"maintenance.html", u"当前数据库没有改变。", u"恢复失败时没有提示"},
        {u"maintenance.html", u"不写任何临时文件", u"temp.mdb"},
        {u"menus.html", u"工资修改权", u"工资修改权，且没有浏览权"},
        {u"salary.html", u"（工资修改权）", u"且没有浏览权"},
        {u"login.html", u"同时有浏览权也一样", u"只在用户没有浏览权时"},
        {u"install.html", u"网页版", u"会提示帮助文件不存在"},
        {u"changes.html", u"刚保存的记录总能在列表中看到", nullptr},
        {u"excel.html", u"文字形式的日期", u"必须是真正的日期"},
        {u"excel.html", u"新增和更新了多少名员工", nullptr},
        {u"queries.html", u"没有工资修改权和浏览权的用户", u"所有条件都被取消"},
        {u"lan.html", u"几个人可以同时导入或导出", u"不要同时进行同一种导入或导出"},
    };
    for (const auto &k : cases) {
        const QString text = pageText(QString::fromUtf16(k.page));
        SCOPED_TRACE(QString::fromUtf16(k.page).toStdString());
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.contains(QString::fromUtf16(k.says))) << QString::fromUtf16(k.says).toStdString();
        if (k.never) {
            EXPECT_FALSE(text.contains(QString::fromUtf16(k.never))) << QString::fromUtf16(k.never).toStdString();
        }
    }
}

} // namespace
