// The workbook reader on workbooks of other programs, on the kinds of its
// columns, and on files it must refuse.

#include "reports/xls_precheck.h"
#include "reports/xls_reader.h"
#include "reports/xls_writer.h"

#include "workbook_check.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace pelora;
using data::Kind;
using reports::WorkbookCondition;
using reports::WorkbookError;

namespace {

QStringList rowTexts(const data::ResultSet &rs, int row)
{
    QStringList cells;
    for (int c = 0; c < rs.columnCount(); ++c)
        cells << (rs.isNull(row, c) ? QStringLiteral("<空>") : rs.text(row, c));
    return cells;
}

QList<Kind> kinds(const data::ResultSet &rs)
{
    QList<Kind> k;
    for (int c = 0; c < rs.columnCount(); ++c)
        k << rs.column(c).kind;
    return k;
}

// Workbooks written by python3-xlwt and by LibreOffice Calc (see
// fixtures/README.md): header names, kinds, and the rows as read.
TEST(XlsReaderFixtures, ReadsWorkbooksOfOtherPrograms)
{
    const struct {
        const char *file;
        QStringList names;
        QList<Kind> kinds;
        QList<QStringList> rows;
    } cases[] = {
        {"xlwt_types.xls",
         {"员工编号", "姓名", "基本工资", "变动日期", "是否转正", "备注"},
         {Kind::Text, Kind::Text, Kind::Number, Kind::Date, Kind::Number, Kind::Text},
         {{"0001", "张三", "3500", "2007-01-01", "1", "第一行"},
          {"0002", "李四", "4200.5", "1999-12-31", "0", "<空>"},
          // a text that is no date in a date column reads as empty
          {"0003", "王五", "<空>", "<空>", "1", "12"},
          {"0004", "赵六𠀀", "0", "1900-03-01", "0", "含\t制表符"}}},
        {"libreoffice_types.xls",
         // an empty header gets the driver's name, the empty row is left out
         {"员工编号", "姓名", "部门名称", "出生日期", "工龄", "F6", "EMAIL"},
         {Kind::Text, Kind::Text, Kind::Text, Kind::Date, Kind::Number, Kind::Text, Kind::Text},
         {{"000101", "周芳", "财务部", "1980-05-17", "12", "<空>", "zhoufang@example.com"},
          {"000102", "吴刚", "销售部", "<空>", "3.5", "<空>", "<空>"},
          {"103", "郑洁", "销售部", "2001-02-28", "<空>", "<空>", "1"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const reports::Sheet sheet = reports::readWorkbook(test::fixture(QString::fromUtf8(c.file)));
        EXPECT_EQ(sheet.rows.columnNames(), c.names);
        EXPECT_EQ(kinds(sheet.rows), c.kinds);
        ASSERT_EQ(sheet.rows.rowCount(), c.rows.size());
        for (int r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(rowTexts(sheet.rows, r), c.rows[r]) << r;
    }
}

// The second sheet also holds formulas: their stored results are read (the
// spreadsheet program stores no text result of a text formula here).
TEST(XlsReaderFixtures, ReadsANamedSheetWithFormulaResults)
{
    const QString file = test::fixture(QStringLiteral("libreoffice_types.xls"));
    EXPECT_EQ(reports::workbookSheetNames(file), (QStringList{QStringLiteral("人员名单"), QStringLiteral("Sheet1")}));
    const reports::Sheet sheet = reports::readWorkbook(file, QStringLiteral("sheet1$"));
    EXPECT_EQ(sheet.name, QStringLiteral("Sheet1"));
    EXPECT_EQ(sheet.rows.columnNames(), (QStringList{QStringLiteral("员工编号"), QStringLiteral("变动日期"),
                                                     QStringLiteral("基本工资"), QStringLiteral("备注")}));
    EXPECT_EQ(kinds(sheet.rows), (QList<Kind>{Kind::Text, Kind::Date, Kind::Number, Kind::Number}));
    ASSERT_EQ(sheet.rows.rowCount(), 2);
    EXPECT_EQ(rowTexts(sheet.rows, 0), (QStringList{"000101", "2007-01-01", "3500", "0"}));
    EXPECT_EQ(rowTexts(sheet.rows, 1), (QStringList{"000102", "2007-02-01", "3700", "1"}));
}

// Each column gets one kind by majority; cells that do not fit read empty,
// texts that read as the column's kind are taken.
TEST(XlsReaderKinds, TheMajorityDecidesAndMisfitsReadEmpty)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kinds.xls"));
    reports::XlsWriter w(path);
    w.setHeader({QStringLiteral("员工编号"), QStringLiteral("变动日期"), QStringLiteral("基本工资"), QStringLiteral("姓名")});
    const struct {
        data::Value no, date, pay, name;
    } rows[] = {
        {QStringLiteral("0001"), QDate(2007, 1, 1), 3500.0, QStringLiteral("张三")},
        {QStringLiteral("0002"), QDate(2007, 2, 1), 4200.0, 42.0},
        {1003.0, QStringLiteral("2007-1-5"), QStringLiteral("八百"), QDate(2001, 2, 3)},
        {QStringLiteral("0004"), QStringLiteral("不详"), QStringLiteral(" 3600 "), QStringLiteral("李四")},
        {QStringLiteral("0005"), 39083.0, 3700.0, true},
        {QStringLiteral("0006"), QDate(2007, 3, 1), 3800.0, QStringLiteral("王五")},
    };
    for (const auto &r : rows) {
        w.addValue(r.no);
        w.addValue(r.date);
        w.addValue(r.pay);
        w.addValue(r.name);
        w.endRow();
    }
    w.finish();

    const reports::Sheet sheet = reports::readWorkbook(path);
    EXPECT_EQ(kinds(sheet.rows), (QList<Kind>{Kind::Text, Kind::Date, Kind::Number, Kind::Text}));
    const QList<QStringList> expected{
        {"0001", "2007-01-01", "3500", "张三"},
        {"0002", "2007-02-01", "4200", "42"},
        {"1003", "2007-01-05", "<空>", "2001-02-03"},
        {"0004", "<空>", "3600", "李四"},
        {"0005", "<空>", "3700", "1"},
        {"0006", "2007-03-01", "3800", "王五"},
    };
    ASSERT_EQ(sheet.rows.rowCount(), expected.size());
    for (int r = 0; r < expected.size(); ++r)
        EXPECT_EQ(rowTexts(sheet.rows, r), expected[r]) << r;
}

// Header names become column names of a work table: they must differ, also
// when a renamed repetition meets a name the sheet has already.
// Long texts as another writer (python3-xlwt) lays them out: a text may
// begin anywhere in a record and run on through several more, between short
// ones. They are read whole, like every text around them.
TEST(XlsReaderFixtures, ReadsLongTextsOfAnotherWriter)
{
    const char *script = R"(
import sys, xlwt
book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("名单")
sheet.write(0, 0, "员工编号")
sheet.write(0, 1, "个人简历")
texts = ["短文本%d" % i + "档" * (i % 37) for i in range(300)]
texts[150:150] = [("简历" * 6000)[:10000]]
texts += ["x" * 30000, "ab" * 12000 + "尾" * 4000]
for r, t in enumerate(texts, start=1):
    sheet.write(r, 0, "%04d" % r)
    sheet.write(r, 1, t)
book.save(sys.argv[1])
)";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("xlwt_long.xls"));
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    ASSERT_TRUE(python.waitForFinished(120000) && python.exitCode() == 0) << python.readAllStandardError().toStdString();

    QStringList texts;
    for (int i = 0; i < 300; ++i)
        texts << QStringLiteral("短文本%1").arg(i) + QString(i % 37, QChar(u'档'));
    texts.insert(150, QString(QStringLiteral("简历").repeated(5000)));
    texts << QString(30000, QChar(u'x')) << QStringLiteral("ab").repeated(12000) + QString(4000, QChar(u'尾'));
    const reports::Sheet sheet = reports::readWorkbook(path);
    ASSERT_EQ(sheet.rows.rowCount(), texts.size());
    for (int r = 0; r < texts.size(); ++r) {
        ASSERT_EQ(sheet.rows.text(r, 0), QStringLiteral("%1").arg(r + 1, 4, 10, QLatin1Char('0'))) << r;
        ASSERT_EQ(sheet.rows.text(r, 1), texts[r]) << r;
    }
}

TEST(XlsReaderKinds, HeaderNamesComeOutDistinct)
{
    const struct {
        QStringList header;
        QStringList expected;
    } cases[] = {
        {{"B_3", "B", "B"}, {"B_3", "B", "B_3_2"}},
        {{"B", "b", "B_2"}, {"B", "b_2", "B_2_3"}},
        {{"", "F1", ""}, {"F1", "F1_2", "F3"}},
    };
    for (const auto &k : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("names.xls"));
        reports::XlsWriter w(path);
        w.setHeader(k.header);
        for (int i = 0; i < k.header.size(); ++i)
            w.addText(u"x");
        w.endRow();
        w.finish();
        EXPECT_EQ(reports::readWorkbook(path).rows.columnNames(), k.expected) << k.header.join(u',').toStdString();
    }
}

TEST(XlsReaderErrors, MissingAndBrokenWorkbooksAreToldApart)
{
    QTemporaryDir dir;
    auto file = [&](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    QFile good(test::fixture(QStringLiteral("xlwt_types.xls")));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    QByteArray badDirectory = bytes;
    badDirectory[512 * (1 + static_cast<uchar>(bytes[48])) + 64] = char(0x7f); // a name longer than its field
    // A small workbook (in the mini stream) whose entry has no stream of
    // its own, and a later entry whose name is longer than its field.
    QFile small(test::fixture(QStringLiteral("libreoffice_types.xls")));
    EXPECT_TRUE(small.open(QIODevice::ReadOnly));
    QByteArray laterEntry = small.readAll();
    {
        const qsizetype directory = 512 * (1 + static_cast<uchar>(laterEntry[48]));
        for (int e = 0; e < 4; ++e)
            if (laterEntry.mid(directory + 128 * e, 16) == QByteArray("W\0o\0r\0k\0b\0o\0o\0k\0", 16))
                laterEntry.replace(directory + 128 * e + 116, 4, QByteArray(4, char(0xff)));
        laterEntry[directory + 128 * 3 + 64] = 0;
        laterEntry[directory + 128 * 3 + 65] = char(0x7f);
    }
    // Both sheets claim every row and column a sheet may have: more cells
    // than the parser is let to hold.
    QByteArray hugeSheets = laterEntry;
    {
        small.seek(0);
        hugeSheets = small.readAll();
        int patched = 0;
        for (qsizetype at = hugeSheets.indexOf(QByteArray("\x00\x02\x0e\x00", 4)); at >= 0;
             at = hugeSheets.indexOf(QByteArray("\x00\x02\x0e\x00", 4), at + 4), ++patched) {
            hugeSheets.replace(at + 8, 4, QByteArray("\x00\x00\x01\x00", 4)); // 65536 rows
            hugeSheets.replace(at + 14, 2, QByteArray("\x00\x01", 2));         // 256 columns
        }
        EXPECT_EQ(patched, 2);
        EXPECT_TRUE(reports::inspectWorkbook(small.seek(0) ? small.readAll() : QByteArray()).sound);
    }
    EXPECT_FALSE(reports::inspectWorkbook(hugeSheets).sound);
    // The parser itself would read past the entry: the check in front of it
    // must refuse the file.
    QByteArray bigSectors = bytes; // 4096-byte sectors in a file shorter than two of them
    bigSectors[30] = 12;
    EXPECT_FALSE(reports::inspectWorkbook(laterEntry).sound);
    EXPECT_FALSE(reports::inspectWorkbook(bigSectors).sound);

    const struct {
        QString path;
        QString sheet;
        WorkbookCondition condition;
    } cases[] = {
        {dir.filePath(QStringLiteral("没有.xls")), {}, WorkbookCondition::Missing},
        {file(QStringLiteral("empty.xls"), {}), {}, WorkbookCondition::Unreadable},
        {file(QStringLiteral("text.xls"), "员工编号,姓名\n0001,张三\n"), {}, WorkbookCondition::Unreadable},
        {file(QStringLiteral("cut.xls"), bytes.left(bytes.size() / 2)), {}, WorkbookCondition::Unreadable},
        {file(QStringLiteral("directory.xls"), badDirectory), {}, WorkbookCondition::Unreadable},
        {file(QStringLiteral("sectors.xls"), bigSectors), {}, WorkbookCondition::Unreadable},
        {file(QStringLiteral("entries.xls"), laterEntry), {}, WorkbookCondition::Unreadable},
        {dir.path(), {}, WorkbookCondition::Unreadable},
        {test::fixture(QStringLiteral("xlwt_types.xls")), QStringLiteral("工资"), WorkbookCondition::SheetMissing},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        try {
            reports::readWorkbook(c.path, c.sheet);
            ADD_FAILURE() << "read";
        } catch (const WorkbookError &e) {
            EXPECT_EQ(e.condition(), c.condition);
            EXPECT_TRUE(e.description().contains(QDir::toNativeSeparators(c.path))) << e.description().toStdString();
            if (c.condition == WorkbookCondition::SheetMissing) {
                EXPECT_TRUE(e.description().contains(QStringLiteral("工资$")));
            }
        }
    }
}

// What a path names is looked at before anything is read from it: a pipe
// would block the reader, a device or a huge file would fill the memory.
// Each is refused with its cause; a link to a workbook reads as the workbook.
TEST(XlsReaderErrors, RefusesWhatIsNoWorkbookFileBeforeReadingIt)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("管道.xls"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("zero.xls"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    // Beyond the limit by one byte; sparse, so it takes no room on the disk.
    const QString huge = dir.filePath(QStringLiteral("huge.xls"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(::ftruncate(f.handle(), reports::MaxWorkbookBytes + 1), 0);
    }
    const QString folder = dir.filePath(QStringLiteral("名单.xls"));
    ASSERT_TRUE(QDir().mkdir(folder));

    const struct {
        QString path;
        const char16_t *cause;
    } cases[] = {
        {fifo, u"命名管道"},
        {zero, u"设备"},
        {huge, u"超过了读取工作簿的上限 256 MB"},
        {folder, u"文件夹"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        for (const bool names : {false, true}) {
            try {
                if (names)
                    reports::workbookSheetNames(c.path);
                else
                    reports::readWorkbook(c.path);
                ADD_FAILURE() << "read";
            } catch (const WorkbookError &e) {
                EXPECT_EQ(e.condition(), WorkbookCondition::Unreadable);
                EXPECT_TRUE(e.description().contains(QDir::toNativeSeparators(c.path))) << e.description().toStdString();
                EXPECT_TRUE(e.description().contains(QString::fromUtf16(c.cause))) << e.description().toStdString();
            }
        }
    }

    const QString link = dir.filePath(QStringLiteral("link.xls"));
    ASSERT_TRUE(QFile::link(test::fixture(QStringLiteral("xlwt_types.xls")), link));
    EXPECT_EQ(reports::readWorkbook(link).rows.rowCount(), 4);
}

// A workbook with dates is handed to the parser changed; the changed copy
// never appears among the files, so nothing is left behind when the
// program is killed while it reads.
TEST(XlsReaderErrors, LeavesNoCopyInTheTemporaryFolder)
{
    {
        QFile f(test::fixture(QStringLiteral("xlwt_types.xls")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_FALSE(reports::inspectWorkbook(f.readAll()).patches.empty()); // the parser reads a changed copy
    }
    QTemporaryDir tmp;
    const QByteArray before = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    QStringList seen;
    const reports::Sheet sheet = reports::readWorkbook(test::fixture(QStringLiteral("xlwt_types.xls")), {},
                                                       [&](qint64, qint64) {
                                                           seen << QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
                                                       });
    if (before.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", before);
    EXPECT_EQ(sheet.rows.column(3).kind, Kind::Date);
    EXPECT_TRUE(seen.isEmpty()) << seen.join(u' ').toStdString();
}

TEST(XlsReaderDates, ReadsDatesAsPeopleTypeThem)
{
    const struct {
        const char16_t *text;
        QDate date;
    } cases[] = {
        {u"2007-01-01", QDate(2007, 1, 1)}, {u"2007-1-5", QDate(2007, 1, 5)},
        {u"2007/1/5", QDate(2007, 1, 5)},   {u"2007.12.31", QDate(2007, 12, 31)},
        {u"2007年1月5日", QDate(2007, 1, 5)}, {u" 2007-01-01 08:30:00", QDate(2007, 1, 1)},
        {u"2007-13-01", QDate()},           {u"2007-02-30", QDate()},
        {u"07-01-01", QDate()},             {u"不详", QDate()},
        {u"2007-01-01x", QDate()},          {u"", QDate()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(reports::parseSheetDate(QStringView(c.text)), c.date) << QString::fromUtf16(c.text).toStdString();
}

} // namespace

namespace {

// Which number formats show dates: the cells with them read as dates.
TEST(XlsReaderDates, TellsDateFormatsApart)
{
    const struct {
        const char16_t *format;
        bool date;
    } cases[] = {
        {u"yyyy\\-mm\\-dd", true},
        {u"m/d/yy", true},
        {u"[$-804]yyyy\"年\"m\"月\"d\"日\"", true},
        {u"mmm", true},
        {u"General", false},
        {u"0.00", false},
        {u"[Red]#,##0", false},
        {u"#,##0 \"元/月\"", false}, // letters inside quotes
        {u"\\d0", false},            // an escaped letter
        {u"hh:mm", false},           // a time of day
        {u"mm:ss", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(reports::isDateFormat(std::u16string(c.format)), c.date) << QString::fromUtf16(c.format).toStdString();
}

} // namespace

namespace {

// The files the fuzzer found crashing, hanging or exhausting the parser
// (fuzz/regressions): each is refused as unreadable.
TEST(XlsReaderErrors, RefusesWhatTheFuzzerFound)
{
    const QDir folder(QDir::cleanPath(QStringLiteral(PELORA_FIXTURES "/../../../fuzz/regressions")));
    const QStringList files = folder.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &f : files) {
        try {
            reports::readWorkbook(folder.filePath(f));
            ADD_FAILURE() << "read " << f.toStdString();
        } catch (const WorkbookError &e) {
            EXPECT_EQ(e.condition(), WorkbookCondition::Unreadable) << f.toStdString();
        }
    }
}

} // namespace
