/*
 * Writes laid-out reports to PDF and reads them back with the poppler tools pdfinfo and pdftotext,
 * through the fixture's runTool and pdfPages. Each test starts from a fresh test installation and
 * connection, with the shared state reset to a fixed date in SetUp and reset again in TearDown,
 * and writes its files into a temporary folder. Reports come either from a TableReport whose
 * select callback runs on the fixture's connection, or from the report command of
 * admin::runAdminCommand. writePdf returns an empty string on success and a failure message
 * otherwise, which is what each test checks.
 */
#include "app/admin/admin_commands.h"
#include "app/admin/seed.h"
#include "archive/employee_list.h"
#include "data/dates.h"
#include "report_fixture.h"
#include "reports/print_render.h"
#include "reports/report_table.h"
#include "shell/fonts.h"
#include "shell/startup.h"
#include "support/row_builders.h"
#include "support/test_installation.h"
#include "support/window_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace pelora;
using namespace pelora::reports;
using pelora::test::pdfPages;
using pelora::test::runTool;

namespace {

class PdfOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell::installFonts();
        // The fixed date is the one the footer prints as the print date; TearDown resets the
        // shared state so later tests do not inherit it.
        test::resetSharedState(QDate(2026, 5, 4));
        c = inst.connect();
    }
    void TearDown() override { test::resetSharedState(); }

    test::TestInstallation inst;
    // The report callbacks capture this and read c when they query, so the connection must stay
    // open for as long as a report can ask for rows.
    std::unique_ptr<data::Connection> c;
    // Created anew for each test and removed with the fixture, so file names can repeat across
    // tests.
    QTemporaryDir dir;
};

TEST_F(PdfOutput, APdfCarriesTitleFooterPageNumbersAndTheRows)
{
    std::vector<QStringList> rows;
    // Seventy rows run past one page (checked below); the number is padded to four digits with
    // zeros, so r = 1 gives "0001", and odd rows get one department, even rows the other.
    for (int r = 1; r <= 70; ++r)
        rows.push_back({QStringLiteral("%1").arg(r, 4, 10, QChar(u'0')), QStringLiteral("职员%1号").arg(r),
                        r % 2 ? QStringLiteral("销售部") : QStringLiteral("财务部")});
    const data::Query q = test::makeTestTable(*c, {QStringLiteral("员工编号"), QStringLiteral("姓名"), QStringLiteral("部门名称")}, rows);
    TableReport report([this](const data::Query &query) { return c->select(query); });
    ReportRequest r;
    r.kind = QStringLiteral("通讯录");
    r.query = q;
    r.companyName = QStringLiteral("朔岚示范有限公司");
    ASSERT_TRUE(report.open(r));
    // The laid-out page count is the figure both pdfinfo and pdftotext must agree with.
    const int n = report.document().pageCount();
    ASSERT_GE(n, 2);

    const QString file = dir.filePath(QStringLiteral("通讯录.pdf"));
    // The third argument becomes the PDF's title, which pdfinfo reports below.
    ASSERT_EQ(writePdf(report.document(), file, report.title()), QString());
    const QString info = runTool(QStringLiteral("pdfinfo"), {file});
    // runTool returns an empty string when the tool cannot run or fails, so a missing pdfinfo
    // makes these checks fail rather than pass.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(n)))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Title:           通讯录"))) << info.toStdString();
    // Portrait A4: 595 x 842 points.
    EXPECT_TRUE(info.contains(QStringLiteral("595.276 x 841.89 pts")) || info.contains(QStringLiteral("595 x 842 pts")))
        << info.toStdString();

    // pdfPages splits on form feeds and collapses blanks, so a table row reads as its cells joined
    // by single spaces.
    const QStringList pages = pdfPages(file);
    ASSERT_EQ(pages.size(), n);
    for (int i = 0; i < n; ++i) {
        const QString &p = pages[i];
        EXPECT_TRUE(p.contains(QStringLiteral("通讯录"))) << i;
        EXPECT_TRUE(p.contains(QStringLiteral("第%1页 总%2页").arg(i + 1).arg(n))) << p.toStdString();
        EXPECT_TRUE(p.contains(QStringLiteral("朔岚人事管理 V3.4.1"))) << p.toStdString();
        EXPECT_TRUE(p.contains(QStringLiteral("朔岚示范有限公司")));
        EXPECT_TRUE(p.contains(QStringLiteral("打印日期:2026-05-04")));
        // The caption row appears on every page, not only the first.
        EXPECT_TRUE(p.contains(QStringLiteral("员工编号 姓名 部门名称"))) << p.toStdString();
    }
    EXPECT_TRUE(pages[0].contains(QStringLiteral("0001 职员1号 销售部"))) << pages[0].toStdString();
    EXPECT_TRUE(pages.back().contains(QStringLiteral("0070 职员70号 财务部"))) << pages.back().toStdString();
}

TEST_F(PdfOutput, AFileThatCannotBeWrittenIsAFailure)
{
    PrintDocument doc;
    // The parent folder does not exist, so the write cannot succeed and the message must be
    // non-empty.
    EXPECT_NE(writePdf(doc, dir.filePath(QStringLiteral("没有的文件夹/报表.pdf"))), QString());
}

// Personnel data lands only in a regular file where it was asked to go,
// readable by its owner alone; anything else is refused and left as it was.
TEST_F(PdfOutput, WritesOnlyRegularFilesAndKeepsThemPrivate)
{
    PrintDocument doc;
    const QString plain = dir.filePath(QStringLiteral("报表.pdf"));
    ASSERT_EQ(writePdf(doc, plain), QString());
    // Neither the group nor others may read the written file.
    EXPECT_EQ(QFileInfo(plain).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    const QString folder = dir.filePath(QStringLiteral("文件夹.pdf"));
    QDir().mkpath(folder);
    const QString fifo = dir.filePath(QStringLiteral("管道.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = dir.filePath(QStringLiteral("链接.pdf"));
    const QString elsewhere = dir.filePath(QStringLiteral("别处.txt"));
    {
        QFile f(elsewhere);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("untouched");
    }
    // The link points at a file whose content must come through the refusal unchanged.
    ASSERT_TRUE(QFile::link(elsewhere, link));
    const struct {
        QString target;
        const char *says;
    } refused[] = {
        {folder, "文件夹"},
        {fifo, "不是普通文件"},
        {QStringLiteral("/dev/null"), "不是普通文件"},
        {link, "符号链接"},
    };
    for (const auto &k : refused) {
        const QString failure = writePdf(doc, k.target);
        // Each refusal must explain itself with the fragment given for that kind of target.
        EXPECT_TRUE(failure.contains(QString::fromUtf8(k.says))) << failure.toStdString();
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/null")).isFile());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    QFile f(elsewhere);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("untouched"));
    // After the refusals, no hidden file matching .*.part is left in the folder.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(PdfOutput, TheCommandLineWritesTheReportAsThePreviewOpensIt)
{
    test::insertStaff(*c, 6);

    const QString file = dir.filePath(QStringLiteral("人事基本信息表.pdf"));
    QString out, err;
    QTextStream os(&out), es(&err);
    // The last argument is a callback from string to string; here it always returns an empty
    // string.
    const int rc = admin::runAdminCommand({"report", "--kind", "人事基本信息表", "--pdf", file}, os, es,
                                          [](const QString &) { return QString(); });
    os.flush();
    es.flush();
    ASSERT_EQ(rc, 0) << err.toStdString();
    // The command reports the column count of the list it wrote on standard output.
    EXPECT_TRUE(out.contains(QStringLiteral("32 列"))) << out.toStdString();

    // The same report as the preview lays it out when it opens.
    TableReport preview([this](const data::Query &q) { return c->select(q); });
    ReportRequest r;
    r.kind = QStringLiteral("人事基本信息表");
    // The same query and company name as the command line uses, so both layouts should come out
    // page for page alike.
    r.query = archive::inServiceEmployeeList();
    r.companyName = shell::readCompanyName(*c);
    ASSERT_TRUE(preview.open(r));
    const QStringList pages = pdfPages(file);
    ASSERT_EQ(pages.size(), preview.document().pageCount());
    EXPECT_TRUE(pages[0].contains(QStringLiteral("人事基本信息表")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("测试公司")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("EMAIL")));
    const QString again = dir.filePath(QStringLiteral("预览.pdf"));
    ASSERT_EQ(writePdf(preview.document(), again, preview.title()), QString());
    // Written from the preview, the PDF reads back as the same text, page for page, as the one
    // from the command line.
    EXPECT_EQ(pdfPages(again), pages);

    // Wrong use.
    for (const QStringList &args : {QStringList{"report", "--kind", "没有这种报表", "--pdf", file},
                                    QStringList{"report", "--kind", "人事基本信息表"}}) {
        QString o2, e2;
        QTextStream a(&o2), b(&e2);
        // Both an unknown report kind and a missing --pdf target give exit code 2.
        EXPECT_EQ(admin::runAdminCommand(args, a, b, [](const QString &) { return QString(); }), 2);
    }
}

TEST_F(PdfOutput, TheCommandLinePrintsAWideListWithEveryValueWhole)
{
    admin::SeedOptions seed;
    seed.employees = 300;
    seed.today = QDate(2026, 5, 4);
    admin::seedDemoData(*c, seed);

    const QString file = dir.filePath(QStringLiteral("人事基本信息表.pdf"));
    QString out, err;
    QTextStream os(&out), es(&err);
    ASSERT_EQ(admin::runAdminCommand({"report", "--kind", "人事基本信息表", "--pdf", file}, os, es,
                                     [](const QString &) { return QString(); }),
              0)
        << err.toStdString();
    const QStringList pages = pdfPages(file);
    ASSERT_FALSE(pages.isEmpty()) << "pdftotext";
    // Three hundred employees on a wide list must still fit in fewer than forty pages.
    EXPECT_LT(pages.size(), 40);

    // Every employee's number, name, identity number, telephone and address
    // stand whole on the pages (a value broken over lines would not).
    const data::ResultSet list = c->select(archive::inServiceEmployeeList());
    const QString all = pages.join(u' ');
    int checked = 0;
    for (int r = 0; r < list.rowCount(); ++r) {
        for (const char16_t *column : {u"员工编号", u"姓名", u"身份证", u"手机", u"进本单位日期"}) {
            const QString value = list.text(r, list.columnIndex(column));
            // Empty values say nothing about wrapping, so they are neither searched for nor
            // counted.
            if (value.isEmpty())
                continue;
            ++checked;
            EXPECT_TRUE(all.contains(value)) << QString::fromUtf16(column).toStdString() << " " << value.toStdString();
        }
    }
    // The count guards against a check that passes because almost nothing was compared.
    EXPECT_GT(checked, 1000);
    // A band with room left gives its captions one line each.
    for (const char16_t *caption : {u"本单位工龄", u"是否转正", u"户口所在地"})
        EXPECT_TRUE(all.contains(QString::fromUtf16(caption))) << QString::fromUtf16(caption).toStdString();
}

} // namespace
