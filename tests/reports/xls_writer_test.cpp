// The workbook writer, read back by our reader and by an independent one.

#include "reports/workbook_table.h"
#include "reports/xls_reader.h"
#include "reports/xls_writer.h"

#include "workbook_check.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pelora;
using namespace Qt::StringLiterals;
using data::Kind;
using data::Value;
using reports::WorkbookCondition;
using reports::WorkbookError;
using reports::XlsWriter;

namespace {

// Reads the whole file, or gives an empty array when it cannot be opened, so a missing file and an
// empty one compare alike in the checks below.
QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper returns only from this helper when it fails; the calling test
// records the failure and goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Runs f and returns the condition of the WorkbookError it throws, checking that the error also
// carries a non-empty description. If f returns normally, the test is marked failed and Unreadable
// comes back. Exceptions of any other type pass through uncaught.
WorkbookCondition conditionOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const WorkbookError &e) {
        EXPECT_FALSE(e.description().isEmpty());
        return e.condition();
    }
    ADD_FAILURE() << "no WorkbookError";
    return WorkbookCondition::Unreadable;
}

// Each test gets a fresh temporary directory that is removed with the fixture. path() names a file
// in it, out.xls by default; the lock-file name in the failed-save test is built from that
// default.
class XlsWriterTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString &name = QStringLiteral("out.xls")) const { return dir.filePath(name); }
};

// One value per row, in the column of its kind; what xlrd and our reader
// make of it.
struct Case {
    // Only this column of the row gets the value; the other three get addEmpty.
    int column; // 0 text, 1 number, 2 date, 3 yes/no
    Value value;
    // In this form a line break in the value appears as backslash-n, since each cell is one line
    // of xlrdCells output. Our reader's text keeps the real line break.
    const char *xlrd;   // "kind<TAB>value" as xlrd sees it
    // Numbers come back in their shortest form without a trailing .0 (3500, not 3500.0), yes/no as
    // 1 and 0, and dates as ISO text.
    const char *reader; // our reader's text of the cell
};

// Digit strings such as 0001 stay text, keeping the leading zeros. 1900-03-01 lies just after the
// day the spreadsheet calendar counts as 29 February 1900. 1899-12-31 has no serial, so both
// readers see text although it was written in the date column.
const Case kCases[] = {
    {0, Value(u"张三"), "text\t张三", "张三"},
    {0, Value(u"0001"), "text\t0001", "0001"},                 // digits stay text
    {0, Value(u"赵六𠀀 tab\there"), "text\t赵六𠀀 tab\there", "赵六𠀀 tab\there"}, // beyond the BMP
    {0, Value(u"line\nbreak"), "text\tline\\nbreak", "line\nbreak"},
    {1, Value(3500.0), "number\t3500.0", "3500"},
    {1, Value(4200.5), "number\t4200.5", "4200.5"},
    {1, Value(qint64(-7)), "number\t-7.0", "-7"},
    {1, Value(1234567890123.0), "number\t1234567890123.0", "1234567890123"}, // beyond the compact form
    {1, Value(0.1), "number\t0.1", "0.1"},
    {2, Value(QDate(2007, 1, 1)), "date\t2007-01-01", "2007-01-01"},
    {2, Value(QDate(1900, 3, 1)), "date\t1900-03-01", "1900-03-01"}, // after the phantom 29 February
    {2, Value(QDate(1899, 12, 31)), "text\t1899-12-31", "1899-12-31"}, // no serial before 1900
    {3, Value(true), "bool\tTRUE", "1"},
    {3, Value(false), "bool\tFALSE", "0"},
};

// Each case takes one row, holding its value in its kind's column and empties elsewhere, under a
// four-column header.
TEST_F(XlsWriterTest, ValuesRoundTripThroughOurReaderAndXlrd)
{
    const QStringList header{QStringLiteral("文本"), QStringLiteral("数字"), QStringLiteral("日期"), QStringLiteral("是否转正")};
    // Calls go in this order: setHeader, then for each row one addValue or addEmpty per column
    // followed by endRow, then finish to complete the file.
    XlsWriter w(path());
    w.setHeader(header);
    for (const Case &c : kCases) {
        for (int col = 0; col < 4; ++col) {
            if (col == c.column)
                w.addValue(c.value);
            else
                w.addEmpty();
        }
        w.endRow();
    }
    w.finish();

    // The first line describes the sheet as name, row count including the header, and column
    // count; each later line is row, column, kind and value of one non-empty cell. With 14 cases
    // it reads "sheet, Sheet1, 15, 4".
    const QStringList cells = test::xlrdCells(path());
    ASSERT_FALSE(cells.isEmpty());
    EXPECT_EQ(cells[0], QStringLiteral("sheet\tSheet1\t%1\t4").arg(std::size(kCases) + 1));
    for (int col = 0; col < 4; ++col)
        EXPECT_TRUE(cells.contains(QStringLiteral("0\t%1\ttext\t%2").arg(col).arg(header[col])));
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        const Case &c = kCases[i];
        const QString line = QStringLiteral("%1\t%2\t").arg(i + 1).arg(c.column) + QString::fromUtf8(c.xlrd);
        EXPECT_TRUE(cells.contains(line)) << line.toStdString();
    }
    // One sheet line, 4 header cells and one cell per case make 19 lines for 14 cases. A blank
    // written as a real cell would raise the count.
    EXPECT_EQ(cells.size(), 1 + 4 + static_cast<int>(std::size(kCases))); // empty cells left out

    // The yes/no column reads as Number, in line with its 1 and 0 texts. The date column stays
    // Date although one of its cells comes back as text.
    const reports::Sheet sheet = reports::readWorkbook(path());
    EXPECT_EQ(sheet.name, QStringLiteral("Sheet1"));
    ASSERT_EQ(sheet.rows.columnCount(), 4);
    EXPECT_EQ(sheet.rows.columnNames(), header);
    EXPECT_EQ(sheet.rows.column(0).kind, Kind::Text);
    EXPECT_EQ(sheet.rows.column(1).kind, Kind::Number);
    EXPECT_EQ(sheet.rows.column(2).kind, Kind::Date);
    EXPECT_EQ(sheet.rows.column(3).kind, Kind::Number);
    ASSERT_EQ(sheet.rows.rowCount(), static_cast<int>(std::size(kCases)));
    for (std::size_t i = 0; i < std::size(kCases); ++i)
        EXPECT_EQ(sheet.rows.text(static_cast<int>(i), kCases[i].column), QString::fromUtf8(kCases[i].reader)) << i;
    // No cell may carry a fill pattern.
    EXPECT_FALSE(test::xlrdHasFills(path()));
}

TEST_F(XlsWriterTest, AColumnWithFixedDecimalsShowsThemAndKeepsTheNumber)
{
    XlsWriter w(path());
    w.setHeader({u"平均成绩"_qs, u"经费小计"_qs, u"其它"_qs});
    // Per-column decimal counts. As the expected formats show, 1 gives the format "0.0", while -1
    // and 7 both leave General.
    w.setColumnDecimals({1, -1, 7});
    for (double v : {84.0, 0.25}) {
        w.addNumber(v);
        w.addNumber(v);
        w.addNumber(v);
        w.endRow();
    }
    w.finish();
    // Each line gives row, column and number format of a data cell; the header row is not listed.
    EXPECT_EQ(test::xlrdNumberFormats(path()),
              (QStringList{u"1\t0\t0.0"_qs, u"1\t1\tGeneral"_qs, u"1\t2\tGeneral"_qs, u"2\t0\t0.0"_qs,
                           u"2\t1\tGeneral"_qs, u"2\t2\tGeneral"_qs}));
    const QStringList cells = test::xlrdCells(path());
    EXPECT_TRUE(cells.contains(u"1\t0\tnumber\t84.0"_qs));
    // The format changes only the display: 0.25 shows as 0.3 but is stored and read back as 0.25.
    EXPECT_TRUE(cells.contains(u"2\t0\tnumber\t0.25"_qs)); // shown "0.3", kept whole
}

// ResultSetTable given true puts a row-header column before the data. xlrd therefore sees the
// captions from column 1, with nothing in column 0, and our reader names that empty header F1.
// With no rows, the sheet still counts one row, the header.
TEST_F(XlsWriterTest, AnEmptyListStillWritesItsHeaderRowAfterTheRowHeaderColumn)
{
    data::ResultSetBuilder b({{QStringLiteral("员工编号"), Kind::Text, {}, {}},
                              {QStringLiteral("EMAIL"), Kind::Text, {}, {}},
                              {QStringLiteral("进本单位日期"), Kind::Date, {}, {}}});
    const data::ResultSet empty = b.take();
    reports::writeWorkbook(path(), reports::ResultSetTable(empty, true));

    const QStringList cells = test::xlrdCells(path());
    EXPECT_EQ(cells, (QStringList{QStringLiteral("sheet\tSheet1\t1\t4"), QStringLiteral("0\t1\ttext\t员工编号"),
                                  QStringLiteral("0\t2\ttext\tEMAIL"), QStringLiteral("0\t3\ttext\t进本单位日期")}));
    const reports::Sheet sheet = reports::readWorkbook(path());
    EXPECT_EQ(sheet.rows.columnNames(),
              (QStringList{QStringLiteral("F1"), QStringLiteral("员工编号"), QStringLiteral("EMAIL"), QStringLiteral("进本单位日期")}));
    EXPECT_EQ(sheet.rows.rowCount(), 0);
}

TEST_F(XlsWriterTest, ManyLongTextsRunOnIntoFurtherRecords)
{
    // Enough distinct texts for dozens of records of the string table, some
    // longer than one record can hold.
    QStringList texts;
    // The 6000 texts are distinct by number, each padded with 0 to 96 extra characters (i % 97).
    // Three long ones follow: 3000 Chinese characters, 12000 Latin, and 7000 Latin ending in one
    // Chinese character.
    for (int i = 0; i < 6000; ++i)
        texts << QStringLiteral("员工%1号").arg(i) + QString(i % 97, QChar(u'档'));
    texts << QString(3000, QChar(u'简')) << QString(12000, QChar(u'x')) << QString(7000, QChar(u'x')) + QStringLiteral("尾");
    XlsWriter w(path());
    w.setHeader({QStringLiteral("个人简历")});
    for (const QString &t : texts) {
        w.addText(t);
        w.endRow();
    }
    w.finish();

    const reports::Sheet sheet = reports::readWorkbook(path());
    ASSERT_EQ(sheet.rows.rowCount(), texts.size());
    for (int r = 0; r < texts.size(); ++r)
        ASSERT_EQ(sheet.rows.text(r, 0), texts[r]) << r;
    const QStringList cells = test::xlrdCells(path());
    // The sheet line and the single header cell add two lines to the one per text.
    ASSERT_EQ(cells.size(), texts.size() + 2);
    EXPECT_EQ(cells.last(), QStringLiteral("%1\t0\ttext\t").arg(texts.size()) + texts.last());
    // cells[0] is the sheet line and cells[1] the header cell, so data row r sits at index r + 1.
    // Row 1001, at index 1002, holds texts[1000].
    EXPECT_EQ(cells[1001 + 1], QStringLiteral("1001\t0\ttext\t") + texts[1000]);
}

TEST_F(XlsWriterTest, ATextLongerThanACellHoldsIsCutAtTheCellLimit)
{
    // 70,000 characters would overflow the string's 16-bit length and spoil
    // the workbook; the spreadsheet keeps 32,767 in a cell.
    const QString longText = QString(40000, QChar(u'x')) + QString(30000, QChar(u'y'));
    XlsWriter w(path());
    w.setHeader({QStringLiteral("个人简历"), QStringLiteral("姓名")});
    w.addText(longText);
    w.addText(QStringLiteral("张三"));
    w.endRow();
    w.finish();

    const QStringList cells = test::xlrdCells(path());
    // The sheet line, two header cells and two data cells make five, so the cut text spills into
    // no further cell.
    ASSERT_EQ(cells.size(), 5);
    EXPECT_EQ(cells[3], QStringLiteral("1\t0\ttext\t") + longText.left(32767));
    EXPECT_EQ(cells[4], QStringLiteral("1\t1\ttext\t张三"));
}

// A text longer than two records of the string table (some 8,220 Chinese or
// 16,440 Latin characters) runs on through several further records; the
// parser follows only one, so our reader takes such tables whole itself. The
// long texts come back whole beside short ones, dates and numbers, around
// the record boundaries, in both character widths.
TEST_F(XlsWriterTest, LongTextsComeBackWhole)
{
    // Appends unit until the length is reached, then cuts to exactly length UTF-16 units. For
    // example, "résumé " has 7 units, so 8000 ends partway through a repetition.
    const auto repeated = [](const QString &unit, int length) {
        QString s;
        while (s.size() < length)
            s += unit;
        return s.left(length);
    };
    // The lengths sit just below and above the record limits named above (8220 and 8222 Chinese,
    // 16444 and 16445 Latin). The two 70000 cases exceed the cell limit.
    const struct {
        const char *what;
        QString text;
    } cases[] = {
        {"latin 8000", repeated(QStringLiteral("résumé "), 8000)},
        {"chinese 8000", repeated(QStringLiteral("个人简历"), 8000)},
        {"chinese 8220", repeated(QStringLiteral("工作经历"), 8220)},
        {"chinese 8222", repeated(QStringLiteral("工作经历"), 8222)},
        {"chinese 8300", repeated(QStringLiteral("家庭成员"), 8300)},
        {"latin 16444", repeated(QStringLiteral("abc"), 16444)},
        {"latin 16445", repeated(QStringLiteral("abc"), 16445)},
        {"chinese 20000", repeated(QStringLiteral("奖惩记录"), 20000)},
        {"latin then chinese 20000", repeated(QStringLiteral("x"), 9000) + repeated(QStringLiteral("档案"), 11000)},
        {"beyond the basic plane", repeated(QStringLiteral("𠀀𠀁"), 20000)},
        {"latin 70000, cut", repeated(QStringLiteral("0123456789"), 70000)},
        {"chinese 70000, cut", repeated(QStringLiteral("培训"), 70000)},
    };
    XlsWriter w(path());
    w.setHeader({QStringLiteral("个人简历"), QStringLiteral("姓名"), QStringLiteral("出生日期"), QStringLiteral("工龄")});
    int row = 0;
    for (const auto &c : cases) {
        w.addText(c.text);
        // row % 3 cycles through three short texts, so each is written again after a long text has
        // been stored.
        w.addText(QStringLiteral("员工%1").arg(row % 3)); // shared texts used again after the long ones
        w.addDate(QDate(1980, 1, 1).addDays(row));
        w.addNumber(row);
        w.endRow();
        ++row;
    }
    w.finish();

    const reports::Sheet sheet = reports::readWorkbook(path());
    ASSERT_EQ(sheet.rows.rowCount(), static_cast<int>(std::size(cases)));
    EXPECT_EQ(sheet.rows.column(2).kind, Kind::Date);
    const QStringList cells = test::xlrdCells(path());
    row = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Texts over 32,767 characters are expected cut there and shorter ones whole. The sizes
        // are compared first, so a length mismatch shows plainly before the long comparison.
        const QString expected = c.text.left(32767);
        EXPECT_EQ(sheet.rows.text(row, 0).size(), expected.size());
        EXPECT_EQ(sheet.rows.text(row, 0), expected);
        EXPECT_EQ(sheet.rows.text(row, 1), QStringLiteral("员工%1").arg(row % 3));
        EXPECT_EQ(sheet.rows.value(row, 2).toDate(), QDate(1980, 1, 1).addDays(row));
        EXPECT_EQ(sheet.rows.value(row, 3).toNumber(), row);
        EXPECT_TRUE(cells.contains(QStringLiteral("%1\t0\ttext\t").arg(row + 1) + expected));
        ++row;
    }
}

// A list longer than a sheet holds goes on over further sheets, each
// beginning with the header row; the row that fills a sheet exactly leaves no
// empty sheet behind.
TEST_F(XlsWriterTest, RowsBeyondOneSheetGoOnOverFurtherSheetsUnderTheHeader)
{
    // MaxSheetRows counts the header row, so a sheet holds one fewer data row than that.
    constexpr int perSheet = reports::MaxSheetRows - 1; // below the header row
    // Makes each value on request. Column 0 numbers the rows from 1. Column 1 is empty whenever r
    // % 7 == 3 and otherwise cycles through 1000 names. Column 2 cycles through 5000 days from
    // 1990-01-01.
    class Long : public reports::WorkbookTable {
    public:
        explicit Long(int rows) : rows_(rows) {}
        int rowCount() const override { return rows_; }
        int columnCount() const override { return 3; }
        QString caption(int c) const override { return QStringList{u"序号"_s, u"姓名"_s, u"进本单位日期"_s}[c]; }
        Value value(int r, int c) const override
        {
            switch (c) {
            case 0: return Value(qint64(r + 1));
            case 1: return r % 7 == 3 ? Value() : Value(u"员工%1"_s.arg(r % 1000)); // some left empty
            default: return Value(QDate(1990, 1, 1).addDays(r % 5000));
            }
        }

    private:
        int rows_;
    };
    // Exactly perSheet rows fill Sheet1 and must open no Sheet2. One more row opens Sheet2. 2 *
    // perSheet + 10 leaves 10 rows on Sheet3.
    const struct {
        int rows;
        QStringList sheets;
    } cases[] = {
        {perSheet, {u"Sheet1"_s}},
        {perSheet + 1, {u"Sheet1"_s, u"Sheet2"_s}},
        {2 * perSheet + 10, {u"Sheet1"_s, u"Sheet2"_s, u"Sheet3"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rows);
        // Every case rewrites the same path, so the file read after the loop is the last case's.
        reports::writeWorkbook(path(), Long(c.rows));
        EXPECT_EQ(test::xlrdSheetNames(path()), c.sheets);
        EXPECT_EQ(reports::workbookSheetNames(path()), c.sheets);

        // Every sheet read by itself: the header, then its share of the rows
        // in order, the values whole.
        int next = 0;
        for (int s = 0; s < c.sheets.size(); ++s) {
            SCOPED_TRACE(s);
            // With 2 * perSheet + 10 rows, the sheets get perSheet, perSheet, then 10.
            const int rows = std::min(perSheet, c.rows - next);
            const reports::Sheet sheet = reports::readWorkbook(path(), c.sheets[s]);
            EXPECT_EQ(sheet.rows.columnNames(), (QStringList{u"序号"_s, u"姓名"_s, u"进本单位日期"_s}));
            ASSERT_EQ(sheet.rows.rowCount(), rows);
            // The first, middle and last rows of each sheet are checked against the table. The
            // table index is offset by next, the rows already placed on earlier sheets.
            for (int r : {0, rows / 2, rows - 1}) {
                const Long table(c.rows);
                EXPECT_EQ(sheet.rows.value(r, 0).toNumber(), next + r + 1);
                EXPECT_EQ(sheet.rows.text(r, 1), table.value(next + r, 1).toText());
                EXPECT_EQ(sheet.rows.value(r, 2).toDate(), table.value(next + r, 2).toDate());
            }
            next += rows;
        }
        EXPECT_EQ(next, c.rows);
    }
    // The last case once more through xlrd, sheet by sheet.
    const QStringList second = test::xlrdCells(path(), 1);
    // Sheet2 has the header plus perSheet data rows, and its first number, perSheet + 1, continues
    // from Sheet1.
    EXPECT_EQ(second.first(), u"sheet\tSheet2\t%1\t3"_s.arg(perSheet + 1));
    EXPECT_TRUE(second.contains(u"0\t1\ttext\t姓名"_s));
    EXPECT_TRUE(second.contains(u"1\t0\tnumber\t%1.0"_s.arg(perSheet + 1)));
    const QStringList third = test::xlrdCells(path(), 2);
    // Sheet3 has the header and 10 rows; its row 10 holds the last number, 2 * perSheet + 10.
    EXPECT_EQ(third.first(), u"sheet\tSheet3\t11\t3"_s);
    EXPECT_TRUE(third.contains(u"10\t0\tnumber\t%1.0"_s.arg(2 * perSheet + 10)));
}

// Long reads and writes report how far they are, ending at the total.
TEST_F(XlsWriterTest, ProgressGoesUpToTheTotal)
{
    data::ResultSetBuilder b({{QStringLiteral("序号"), Kind::Number, {}, {}}});
    for (int r = 0; r < 3000; ++r) {
        b.addNumber(r);
        b.endRow();
    }
    const data::ResultSet rows = b.take();
    // The (done, total) pair of each progress call, kept for the writer and for the reader.
    std::vector<std::pair<qint64, qint64>> written, read;
    reports::writeWorkbook(path(), reports::ResultSetTable(rows, false),
                           [&](qint64 done, qint64 total) { written.push_back({done, total}); });
    reports::readWorkbook(path(), {}, [&](qint64 done, qint64 total) { read.push_back({done, total}); });
    // Both sequences must start at 0, end with done equal to total, give a total of at least the
    // 3000 rows, and never go down. Pairs sort by done first, then by total.
    for (const auto *calls : {&written, &read}) {
        ASSERT_GE(calls->size(), 2u);
        EXPECT_EQ(calls->front().first, 0);
        EXPECT_EQ(calls->back().first, calls->back().second);
        EXPECT_GE(calls->back().second, 3000);
        EXPECT_TRUE(std::is_sorted(calls->begin(), calls->end()));
    }
}

TEST_F(XlsWriterTest, MoreThan256ColumnsAreRefused)
{
    XlsWriter w(path());
    QStringList header;
    // 257 captions, one over the column limit, make setHeader itself throw.
    for (int c = 0; c < 257; ++c)
        header << QString::number(c);
    EXPECT_EQ(conditionOf([&] { w.setHeader(header); }), WorkbookCondition::TooManyColumns);
}

// A failed save leaves the old file as it was and no half-written file.
TEST_F(XlsWriterTest, AFailedSaveLeavesTheOldFile)
{
    // Writes a one-row workbook; any failure surfaces as a WorkbookError for conditionOf.
    auto write = [](const QString &p) {
        XlsWriter w(p);
        w.setHeader({QStringLiteral("姓名")});
        w.addText(u"新");
        w.endRow();
        w.finish();
    };

    // A missing parent folder gives Missing; a directory at the target name gives NotWritable.
    EXPECT_EQ(conditionOf([&] { write(dir.filePath(QStringLiteral("没有的文件夹/a.xls"))); }), WorkbookCondition::Missing);
    QDir(dir.path()).mkdir(QStringLiteral("folder.xls"));
    EXPECT_EQ(conditionOf([&] { write(path(QStringLiteral("folder.xls"))); }), WorkbookCondition::NotWritable);

    // Another program holds the file open with a lock (as the spreadsheet
    // program does with the files it shows).
    const QByteArray old("old content");
    writeFile(path(), old);
    QProcess holder;
    // The child opens the file, takes an exclusive lockf lock, prints a line and then blocks on
    // its stdin. waitForReadyRead returns on that line, so the lock is held before the save is
    // tried. Closing the child's stdin ends it and releases the lock.
    holder.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import fcntl, sys, time\n"
                                 "f = open(sys.argv[1], 'r+b')\n"
                                 "fcntl.lockf(f, fcntl.LOCK_EX)\n"
                                 "print('locked', flush=True)\n"
                                 "sys.stdin.read()\n"),
                  path()});
    ASSERT_TRUE(holder.waitForReadyRead(20000));
    EXPECT_EQ(conditionOf([&] { write(path()); }), WorkbookCondition::Locked);
    holder.closeWriteChannel();
    holder.waitForFinished(20000);
    // The refused save left the old bytes in place.
    EXPECT_EQ(contentOf(path()), old);

    // The spreadsheet program's lock file beside it.
    writeFile(dir.filePath(QStringLiteral(".~lock.out.xls#")), ",user,host,16.12.2026 13:47,;");
    EXPECT_EQ(conditionOf([&] { write(path()); }), WorkbookCondition::Locked);
    EXPECT_EQ(contentOf(path()), old);
    QFile::remove(dir.filePath(QStringLiteral(".~lock.out.xls#")));

    // With the lock file gone, the save replaces the file. The listing then shows only out.xls
    // (the folder.xls directory is not a file), so no temporary file is left behind.
    write(path()); // no longer locked: replaced
    EXPECT_NE(contentOf(path()), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.xls")});
}

// Day 1 is 1900-01-01. 1900-02-28 is 59 and 1900-03-01 is 61, because 60 is the 29 February the
// spreadsheet calendar counts. Dates before 1900 and an invalid date give 0.
TEST(XlsDateSerial, FollowsTheSpreadsheetCalendar)
{
    const struct {
        QDate date;
        double serial;
    } cases[] = {
        {QDate(1900, 1, 1), 1},     {QDate(1900, 2, 28), 59}, {QDate(1900, 3, 1), 61},
        {QDate(2007, 1, 1), 39083}, {QDate(1899, 12, 31), 0}, {QDate(), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(reports::dateSerial(c.date), c.serial) << c.date.toString().toStdString();
}

} // namespace
