// The staff-list import without its window: the mapping by header names, the
// checks in their order with their texts, and the import's account of what
// it added, updated and left out — on workbooks written by other programs
// (fixtures/README.md).

#include "archive/employee_import.h"
#include "data/data_source.h"
#include "data/dates.h"
#include "support/row_builders.h"
#include "support/test_installation.h"
#include "support/window_fixture.h"

#include <QDir>

#include <gtest/gtest.h>

#include <set>

using namespace pelora;
using namespace pelora::archive;
using data::Query;

namespace {

QString fixture(const char *name)
{
    // PELORA_ARCHIVE_FIXTURES is a directory fixed at build time; the name is appended as UTF-8.
    return QStringLiteral(PELORA_ARCHIVE_FIXTURES "/") + QString::fromUtf8(name);
}

class EmployeeImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Shared state is reset with 2005-01-01 before each test. TearDown resets it again, so no
        // test passes its state to the next.
        test::resetSharedState(QDate(2005, 1, 1));
        c = inst.connect();
        // 行政部 J001, 生产部 J002, 一车间 J002001, 销售部 J003; 000001, 000002.
        test::insertStaff(*c, 2);
    }
    void TearDown() override { test::resetSharedState(); }

    ImportMapping open(const char *workbook) { return openPath(fixture(workbook)); }
    ImportMapping open_corpus(const char *workbook)
    {
        return openPath(QStringLiteral(PELORA_OFFICE_CORPUS "/") + QString::fromUtf8(workbook));
    }
    // Loads the workbook into the work table, then maps archive rows to its columns by header
    // name. Every test opens a workbook before it checks or imports.
    ImportMapping openPath(const QString &path)
    {
        openWorkbookIntoWorkTable(*c, path);
        return automaticMapping(workTableColumns(*c));
    }
    QString cell(const QString &no, const char *column)
    {
        // The column name is put into the SQL text, so only the fixed column names of these tests
        // are passed. The value is compared as text.
        return c->scalar(Query(QStringLiteral("SELECT %1 FROM 基本表 WHERE 员工编号 = ?").arg(QString::fromUtf8(column)),
                               {no}))
            .toText();
    }
    qint64 count(const QString &sql, const std::vector<data::Value> &params = {})
    {
        return c->scalar(Query(sql, params)).toInteger();
    }

    test::TestInstallation inst;
    std::unique_ptr<data::Connection> c;
};

} // namespace

// Any .xls path is accepted, whatever the letter case or path style. .xlsx, .xl and an empty path
// are refused.
TEST(ImportRules, PathsAndThePanelsRows)
{
    const struct {
        const char *path;
        bool ok;
    } paths[] = {{"C:\\名单.XLS", true}, {"/home/hr/名单.xls", true}, {"名单.Xls", true},
                 {"名单.xlsx", false},  {"名单.xl", false},          {"", false}};
    for (const auto &p : paths)
        EXPECT_EQ(isWorkbookPath(QString::fromUtf8(p.path)), p.ok) << p.path;

    const auto &rows = importRows();
    // There are 33 rows. RowNumber, RowDepartment and RowStatus index into them, and 个人简历 is the
    // last.
    ASSERT_EQ(rows.size(), 33u);
    EXPECT_EQ(rows[RowNumber].column, QStringLiteral("员工编号"));
    EXPECT_EQ(rows[RowDepartment].column, QStringLiteral("所属部门"));
    // The department row stores into 所属部门 but is matched by its label 部门名称. That is why the
    // automatic mapping below gives 部门名称.
    EXPECT_EQ(rows[RowDepartment].label, QStringLiteral("部门名称"));
    EXPECT_EQ(rows[RowStatus].column, QStringLiteral("状态"));
    EXPECT_EQ(rows[32].column, QStringLiteral("个人简历"));
}

TEST_F(EmployeeImport, HeadersEqualToTheArchiveNamesAreMappedAndTheOthersLeftOpen)
{
    const ImportMapping m = open("staff_xlwt.xls");
    EXPECT_EQ(m[RowNumber], QStringLiteral("员工编号"));
    EXPECT_EQ(m[RowDepartment], QStringLiteral("部门名称"));
    EXPECT_EQ(m[RowStatus], QStringLiteral("状态"));
    EXPECT_EQ(m[RowBorn], QStringLiteral("出生日期"));
    // A sheet header that equals no archive name leaves that row unmapped.
    EXPECT_TRUE(m[RowJoined].isEmpty());
    EXPECT_TRUE(missingRequiredColumnsText(m).isEmpty());

    // LibreOffice's list calls the number 工号 and the status 在职状态.
    ImportMapping lo = open("staff_libreoffice.xls");
    EXPECT_TRUE(lo[RowNumber].isEmpty());
    EXPECT_TRUE(lo[RowStatus].isEmpty());
    // Any of the four required rows left open gives one text naming all four.
    EXPECT_EQ(missingRequiredColumnsText(lo),
              QStringLiteral("您的Excel文件中可能没有《员工编号》、《姓名》、《部门名称》或《状态》数据列。\n"
                             "请认真检查Excel文件中是否有相应的列名，或下拉右边列表框选择Excel文件中相关的列名。"));
}

TEST_F(EmployeeImport, ChecksFindTheFirstOffendingRowOfEachKindInOrder)
{
    const ImportMapping m = open("staff_xlwt.xls");
    const std::vector<ImportFinding> f = checkImport(*c, m);
    using K = ImportFinding::Kind;
    std::vector<K> kinds;
    for (const ImportFinding &x : f)
        kinds.push_back(x.kind);
    // The repeated 100001 of row 7, which the import leaves out, is told too.
    EXPECT_EQ(kinds, (std::vector<K>{K::EmptyName, K::UnknownDepartment, K::EmptyStatus, K::UndefinedStatus,
                                     K::EmptyEducation, K::BadDate, K::RepeatedNumber}));
    ASSERT_EQ(f.size(), 7u);
    // The text cites the employee number of the first row with an empty name, 100003.
    EXPECT_EQ(f[0].text, QStringLiteral("Excel文件中部份记录的《姓名》为空。\n例如在Excel中的 员工编号 = 100003 "
                                        "的记录行中姓名为空\n请在Excel中修改，否则这些姓名为空的记录不能导入。\n\n"
                                        "继续检查其它数据列吗？"));
    EXPECT_TRUE(f[1].text.startsWith(
        QStringLiteral("员工编号 100004 一行记录, 数据库的部门名称中没有定义：财务部\n建议：")));
    // The status "职" of 100002 passes (it stands inside 在职); 离退 does not.
    EXPECT_EQ(f[2].text, QStringLiteral("Excel文件中有一条记录在《状态》列上为空。\n例如在Excel中的数据行 '000001  改名的  ____'\n"
                                        "必须在Excel中修改。系统已定义的状态,例如：\n在职，退休，请辞，外调，停薪留职等，否则导入不能显示。"
                                        "如果不填写则自动为'在职'。\n如果不修改这些非系统要求的在职状态，该条记录导入后不能显示。\n\n"
                                        "继续检查其它数据列吗？"));
    EXPECT_EQ(f[3].text, QStringLiteral("Excel文件中《状态》列 输入了系统中没有定义的《在职状态》类别。\n"
                                        "例如在Excel中的数据行 '100006  吴六  离退'\n您必须在Excel中修改。符合系统定义的状态,例：\n"
                                        "在职，退休，请辞，外调，停薪留职。如果不填写则自动为'在职'。\n"
                                        "如果不修改这些非系统要求的在职状态，该条记录导入后不能显示。\n\n继续检查其它数据列吗？"));
    EXPECT_TRUE(f[4].text.endsWith(QStringLiteral("\n\n如果不填写则自动更改为'没填写'。继续检查其它数据列？")));
    EXPECT_EQ(f[5].text, QStringLiteral("出生日期  中有部份记录不能导入，可能格式不对或没有填写\n请检查Excel文档。"
                                        "员工编号=100005\n正确的格式是  2005-01-01\n继续检查其它数据列吗？"));
    // The department codes found are in the work table now.
    EXPECT_EQ(count("SELECT count(*) FROM extable WHERE 部门级码 IS NULL"), 1);
}

TEST_F(EmployeeImport, NumbersEnteredAsNumbersEndTheCheckAtOnce)
{
    const std::vector<ImportFinding> f = checkImport(*c, open("staff_numeric_numbers.xls"));
    ASSERT_EQ(f.size(), 1u);
    // endsCheck marks a finding after which nothing further is checked or imported.
    EXPECT_TRUE(f[0].endsCheck());
    EXPECT_TRUE(f[0].text.startsWith(QStringLiteral("供导入的Excel文档中，'员工编号'一列的格式必须是文本。")));
}

TEST_F(EmployeeImport, ImportsTheGoodRowsAndAccountsForEveryOther)
{
    const ImportMapping m = open("staff_xlwt.xls");
    checkImport(*c, m);
    const ImportOutcome o = importEmployees(*c, m);

    EXPECT_EQ(o.added, 2) << "100001 and 100002";
    EXPECT_EQ(o.updated, 1) << "000001";
    std::vector<std::pair<int, QString>> skipped;
    for (const SkippedRow &s : o.skipped)
        skipped.push_back({s.sheetRow, s.employeeNo});
    // The sheet rows count as the spreadsheet does. Each skipped row carries its row number and
    // the employee number it held.
    EXPECT_EQ(skipped, (std::vector<std::pair<int, QString>>{{4, QStringLiteral("100003")},
                                                             {5, QStringLiteral("100004")},
                                                             {6, QStringLiteral("100005")},
                                                             {7, QStringLiteral("100001")},
                                                             {9, QStringLiteral("100006")},
                                                             {10, QStringLiteral("100007")}}));
    ASSERT_EQ(o.skipped.size(), 6u);
    EXPECT_EQ(o.skipped[0].reason, QStringLiteral("姓名为空"));
    EXPECT_EQ(o.skipped[1].reason, QStringLiteral("部门“财务部”没有定义"));
    EXPECT_EQ(o.skipped[2].reason, QStringLiteral("出生日期为空或不是日期"));
    EXPECT_EQ(o.skipped[3].reason, QStringLiteral("员工编号与前面的行重复"));
    // The check told of 离退 as no defined status: the row is left out.
    EXPECT_EQ(o.skipped[4].reason, QStringLiteral("状态“离退”没有定义"));
    // The last reason is whatever the archive refused with, so the test checks only that it is not
    // empty.
    EXPECT_FALSE(o.skipped[5].reason.isEmpty()) << "the archive's refusal, in its words";

    // A new employee: the department's code by its name, a salary row.
    EXPECT_EQ(cell(QStringLiteral("100001"), "姓名"), QStringLiteral("钱一"));
    // The department code is looked up from the sheet's department name, and 所属部门 is stored too.
    EXPECT_EQ(cell(QStringLiteral("100001"), "部门级码"), QStringLiteral("J001"));
    EXPECT_EQ(cell(QStringLiteral("100001"), "所属部门"), QStringLiteral("行政部"));
    EXPECT_EQ(cell(QStringLiteral("100001"), "出生日期"), QStringLiteral("1980-01-02"));
    EXPECT_EQ(count("SELECT count(*) FROM 工资表 WHERE 员工编号 = '100001'"), 1);
    // An empty education becomes 没填写; 职 is kept as the check let it pass.
    EXPECT_EQ(cell(QStringLiteral("100002"), "学历"), QStringLiteral("没填写"));
    // 职 passes the check because it is contained in 在职, so the import stores it unchanged.
    EXPECT_EQ(cell(QStringLiteral("100002"), "状态"), QStringLiteral("职"));
    // The existing employee is overwritten with the sheet's values, his
    // empty status taken as 在职, and gets no second salary row.
    EXPECT_EQ(cell(QStringLiteral("000001"), "姓名"), QStringLiteral("改名的"));
    EXPECT_EQ(cell(QStringLiteral("000001"), "部门级码"), QStringLiteral("J003"));
    EXPECT_EQ(cell(QStringLiteral("000001"), "状态"), QStringLiteral("在职"));
    // An updated employee keeps his one salary row; only added employees get a new one.
    EXPECT_EQ(count("SELECT count(*) FROM 工资表 WHERE 员工编号 = '000001'"), 1);
    for (const char *no : {"100003", "100004", "100005", "100006", "100007"})
        EXPECT_EQ(count("SELECT count(*) FROM 基本表 WHERE 员工编号 = ?", {QString::fromUtf8(no)}), 0) << no;

    // 没填写 is added to the education codes once, with the code 99.
    importEmployees(*c, m);
    EXPECT_EQ(count("SELECT count(*) FROM 学历表 WHERE 学历 = '没填写' AND 学历编码 = '99'"), 1);

    const QString account = importOutcomeText(o);
    // The account starts with the totals, then has one line per skipped row: sheet row, number,
    // name and reason.
    EXPECT_TRUE(account.startsWith(QStringLiteral("导入数据完成！\n新增员工 2 名，更新员工 1 名，未导入 6 行。")));
    EXPECT_TRUE(account.contains(QStringLiteral("第 5 行 100004 李四：部门“财务部”没有定义")));
}

TEST_F(EmployeeImport, ColumnsMappedByHandFeedTheArchiveAndNoOtherNameReachesIt)
{
    ImportMapping m = open("staff_libreoffice.xls");
    // The LibreOffice headers are mapped by hand to the two rows the automatic mapping left open.
    m[RowNumber] = QStringLiteral("工号");
    m[RowStatus] = QStringLiteral("在职状态");
    const ImportOutcome o = importEmployees(*c, m);
    EXPECT_EQ(o.added, 2);
    ASSERT_EQ(o.skipped.size(), 1u);
    EXPECT_EQ(o.skipped[0].employeeNo, QStringLiteral("300002")) << "its date is no date";
    EXPECT_EQ(cell(QStringLiteral("300001"), "籍贯"), QStringLiteral("浙江杭州"));
    EXPECT_EQ(cell(QStringLiteral("300003"), "状态"), QStringLiteral("退休"));

    // A name that is no column of the work table never reaches a statement.
    m[RowPhone] = QStringLiteral("姓名\" = 1; DROP TABLE 基本表; --");
    EXPECT_THROW(importEmployees(*c, m), data::DbError);
    EXPECT_THROW(checkImport(*c, m), data::DbError);
    EXPECT_GT(count("SELECT count(*) FROM 基本表"), 0);
}

// A failure that ends the whole transaction inside a row's savepoint (a full
// disk does) stops the import with nothing of it kept, and the clerk is told
// that failure, not the failure of the savepoint's rollback that follows it.
TEST_F(EmployeeImport, AFailureThatEndsTheTransactionIsToldAsItself)
{
    // The engine's own rollback of the transaction, as on a full disk.
    PELORA_FILE_ENGINE_ONLY();
    const ImportMapping m = open("staff_libreoffice.xls");
    const qint64 before = count("SELECT count(*) FROM 基本表");
    // In SQLite, RAISE(ROLLBACK) ends the whole transaction, not just the row's savepoint, the way
    // a full disk does. The savepoint rollback that follows it then fails as well.
    c->executeScript(QStringLiteral("CREATE TEMP TRIGGER disk_full BEFORE INSERT ON main.基本表 "
                                    "BEGIN SELECT RAISE(ROLLBACK, 'database or disk is full'); END;"));
    ImportMapping mapped = m;
    mapped[RowNumber] = QStringLiteral("工号");
    mapped[RowStatus] = QStringLiteral("在职状态");
    try {
        importEmployees(*c, mapped);
        ADD_FAILURE() << "the import must fail";
    } catch (const data::DbError &e) {
        // The clerk gets the text for the raised error, not the generic text that the failed
        // savepoint rollback would give.
        EXPECT_NE(e.description(), QStringLiteral("数据库操作失败"));
        EXPECT_EQ(e.description(), QStringLiteral("数据不符合数据库的规则，不能保存"));
    }
    c->executeScript(QStringLiteral("DROP TRIGGER disk_full;"));
    // The trigger is dropped first. The count shows that none of the import's rows were kept.
    EXPECT_EQ(count("SELECT count(*) FROM 基本表"), before);
}

// Staff lists as an office keeps them (fixtures/office, make_employees.py):
// what the check says of a row and what the import does with it agree, and
// nothing is stored as something it is not.
namespace {

QString corpus(const QString &name)
{
    return QStringLiteral(PELORA_OFFICE_CORPUS "/") + name;
}

class OfficeStaffLists : public EmployeeImport {
protected:
    void SetUp() override
    {
        // Two shifts named 乙班 sit under different workshops. Only a code or a department path
        // tells them apart, so a bare 乙班 is ambiguous.
        EmployeeImport::SetUp();
        // A second workshop; each workshop has a shift 乙班.
        test::DepartmentRow(QStringLiteral("J002002")).name(u"二车间").insert(*c);
        test::DepartmentRow(QStringLiteral("J002001001")).name(u"乙班").insert(*c);
        test::DepartmentRow(QStringLiteral("J002002001")).name(u"乙班").insert(*c);
    }

    // Every value of the archive's date columns is yyyy-MM-dd, no text
    // column ends in ".0", and every reference holds.
    void expectArchiveSound(const QString &workbook)
    {
        const auto &rows = importRows();
        for (const ImportRow &r : rows) {
            // These four columns are skipped; the date, ".0" and bad-character checks run on every
            // other mapped column.
            if (r.column == u"年龄" || r.column == u"工龄" || r.column == u"本单位工龄" || r.column == u"是否转正")
                continue;
            const data::ResultSet rs = c->select(
                Query(QStringLiteral("SELECT 员工编号, CAST(%1 AS TEXT) FROM 基本表").arg(data::quoteIdentifier(r.column))));
            const bool isDate = r.column.endsWith(u"日期");
            for (int i = 0; i < rs.rowCount(); ++i) {
                const QString v = rs.value(i, 1).toText();
                if (isDate && !v.isEmpty()) {
                    // A date must parse and be exactly 10 characters, so 2005-01-01 passes but
                    // 2005-1-1 does not.
                    EXPECT_TRUE(data::parseDateText(v).isValid() && v.size() == 10)
                        << workbook.toStdString() << " " << r.column.toStdString() << " " << v.toStdString();
                }
                // A trailing ".0" would show a number read as a floating value and stored as text.
                EXPECT_FALSE(v.endsWith(QStringLiteral(".0")))
                    << workbook.toStdString() << " " << r.column.toStdString() << " " << v.toStdString();
                // U+FFFD or NUL in a value would mean characters were lost or carried over from
                // the sheet.
                EXPECT_FALSE(v.contains(QChar(0xFFFD)) || v.contains(QChar(0))) << r.column.toStdString();
            }
        }
        // Each query counts employees without a department, status, education entry (only for rows
        // from the sheets) or salary row. Every count must be 0.
        for (const char *orphans : {
                 // The staff of the test installation (000001, 000002) have
                 // education names of their own; the sheets' rows begin 009.
                 "SELECT count(*) FROM 基本表 b WHERE NOT EXISTS (SELECT 1 FROM 部门表 d WHERE d.部门级码 = b.部门级码)",
                 "SELECT count(*) FROM 基本表 b WHERE NOT EXISTS (SELECT 1 FROM 在职状态表 s WHERE s.状态 = b.状态)",
                 "SELECT count(*) FROM 基本表 b WHERE b.员工编号 LIKE '009%' AND b.学历 IS NOT NULL "
                 "AND NOT EXISTS (SELECT 1 FROM 学历表 e WHERE e.学历 = b.学历)",
                 "SELECT count(*) FROM 基本表 b WHERE NOT EXISTS (SELECT 1 FROM 工资表 w WHERE w.员工编号 = b.员工编号)",
             })
            EXPECT_EQ(count(QString::fromUtf8(orphans)), 0) << workbook.toStdString() << " " << orphans;
    }
};

// The finding the check gives for a row the import leaves out for a reason.
ImportFinding::Kind findingFor(const QString &reason)
{
    using K = ImportFinding::Kind;
    const struct {
        const char16_t *words;
        K kind;
    } table[] = {
        {u"姓名为空", K::EmptyName},          {u"有多个", K::AmbiguousDepartment},
        {u"没有定义", K::UnknownDepartment},  {u"为空或不是日期", K::BadDate},
        {u"无法", K::UnreadableValue},        {u"重复", K::RepeatedNumber},
    };
    // Status and education reasons also contain 没有定义. They are matched by their prefix first, so
    // that 状态“离退”没有定义 gives UndefinedStatus, not UnknownDepartment.
    if (reason.startsWith(u"状态"))
        return K::UndefinedStatus;
    if (reason.startsWith(u"学历"))
        return K::UndefinedEducation;
    for (const auto &t : table)
        if (reason.contains(QString::fromUtf16(t.words)))
            return t.kind;
    ADD_FAILURE() << "a reason no check gives: " << reason.toStdString();
    return K::NumberNotText;
}

} // namespace

TEST_F(OfficeStaffLists, EveryWorkbookIsImportedAsTheCheckSaysAndNothingIsStoredAsWhatItIsNot)
{
    // Every employees_*.xls in the corpus, sorted by name. An empty corpus fails the test instead
    // of passing it silently.
    const QStringList workbooks =
        QDir(QStringLiteral(PELORA_OFFICE_CORPUS)).entryList({QStringLiteral("employees_*.xls")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(workbooks.isEmpty());
    for (const QString &name : workbooks) {
        SCOPED_TRACE(name.toStdString());
        const qint64 rowsBefore = count("SELECT count(*) FROM 基本表");
        // The returned count is the number of sheet rows that the import must account for.
        const qint64 sheetRows = openWorkbookIntoWorkTable(*c, corpus(name));
        const ImportMapping m = automaticMapping(workTableColumns(*c));
        const std::vector<ImportFinding> findings = checkImport(*c, m);
        if (!findings.empty() && findings.front().endsCheck())
            continue; // the window and the command import nothing then
        std::set<ImportFinding::Kind> told;
        for (const ImportFinding &f : findings)
            told.insert(f.kind);
        const ImportOutcome o = importEmployees(*c, m);
        // Each sheet row ends as exactly one of added, updated or skipped.
        EXPECT_EQ(o.added + o.updated + static_cast<qint64>(o.skipped.size()), sheetRows);
        // Only added rows grow 基本表. The archive grows across workbooks because SetUp runs once for
        // the whole test.
        EXPECT_EQ(count("SELECT count(*) FROM 基本表"), rowsBefore + o.added);
        for (const SkippedRow &s : o.skipped)
            EXPECT_TRUE(told.count(findingFor(s.reason))) << s.sheetRow << " " << s.reason.toStdString();
        expectArchiveSound(name);
    }
}

TEST_F(OfficeStaffLists, EachRowOfAHandTypedListEndsAsItsCheckSays)
{
    const ImportMapping m = open_corpus("employees_xlwt.xls");
    std::vector<ImportFinding::Kind> kinds;
    for (const ImportFinding &f : checkImport(*c, m))
        kinds.push_back(f.kind);
    using K = ImportFinding::Kind;
    // The kinds come in the check's fixed order, one per kind; their rows are listed further
    // below.
    EXPECT_EQ(kinds, (std::vector<K>{K::UnknownDepartment, K::AmbiguousDepartment, K::UndefinedStatus,
                                     K::UndefinedEducation, K::BadDate, K::UnreadableValue, K::RepeatedNumber}));
    const ImportOutcome o = importEmployees(*c, m);
    EXPECT_EQ(o.added, 4);
    EXPECT_EQ(o.updated, 1);

    // The sheet's own row numbers, the blank row 4 counted.
    const struct {
        int sheetRow;
        const char *number;
        const char16_t *reason;
    } refused[] = {
        {3, "009202", u"“身份证”的数字位数太多，已无法准确读出，请在Excel中把这一列设为文本后重新输入"},
        {7, "009204", u"部门“乙班”有多个：生产部/一车间/乙班、生产部/二车间/乙班，请写出部门的路径或部门级码"},
        {9, "009206", u"状态“离退”没有定义"},
        {10, "009207", u"学历“大专”没有定义"},
        {11, "009208", u"学历“博士后”没有定义"},
        {12, "009209", u"“姓名”中有无法识别的字符（空字符），请在Excel中重新输入"},
        {13, "009201", u"员工编号与前面的行重复"},
        {14, "009210", u"出生日期为空或不是日期"},
        {15, "009211", u"部门“财务部”没有定义"},
    };
    ASSERT_EQ(o.skipped.size(), std::size(refused));
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        EXPECT_EQ(o.skipped[i].sheetRow, refused[i].sheetRow);
        EXPECT_EQ(o.skipped[i].employeeNo, QString::fromUtf8(refused[i].number));
        EXPECT_EQ(o.skipped[i].reason, QString::fromUtf16(refused[i].reason));
    }

    const struct {
        const char *number;
        const char *column;
        const char16_t *stored;
    } stored[] = {
        {"009201", "出生日期", u"1985-03-12"}, {"009201", "进本单位日期", u"1986-04-05"},
        {"009201", "手机", u"13800138001"},    {"009203", "出生日期", u"1990-08-09"},
        {"009203", "进本单位日期", u"1989-07-08"}, {"009212", "出生日期", u"1987-05-06"},
        {"009212", "进本单位日期", u"1988-06-07"}, {"009212", "手机", u"13800138013"},
        {"009205", "部门级码", u"J002001001"},  {"009205", "所属部门", u"乙班"},
        {"000001", "姓名", u"改名的"},          {"009201", "身份证", u"110101198503120011"},
    };
    for (const auto &s : stored)
        EXPECT_EQ(cell(QString::fromUtf8(s.number), s.column), QString::fromUtf16(s.stored)) << s.number << " " << s.column;
    // A number containing the full-width digit ０ would be found here; the count must be 0.
    EXPECT_EQ(count("SELECT count(*) FROM 基本表 WHERE 员工编号 LIKE '%０%'"), 0);
}

TEST_F(OfficeStaffLists, ADepartmentCodeTellsRepeatedNamesApartAndDatesReadInEverySpelling)
{
    const ImportMapping m = open_corpus("employees_libreoffice.xls");
    const ImportOutcome o = importEmployees(*c, m);
    std::vector<std::pair<int, QString>> skipped;
    for (const SkippedRow &s : o.skipped)
        skipped.push_back({s.sheetRow, s.employeeNo});
    EXPECT_EQ(skipped, (std::vector<std::pair<int, QString>>{{6, QStringLiteral("009304")}, {7, QStringLiteral("009305")}}));
    // The code given in the sheet picks the second workshop's 乙班, which its name alone cannot do.
    EXPECT_EQ(cell(QStringLiteral("009301"), "部门级码"), QStringLiteral("J002002001"));
    EXPECT_EQ(cell(QStringLiteral("009302"), "出生日期"), QStringLiteral("1986-04-05"));
    // Dates written in other spellings in the sheet are stored as yyyy-MM-dd.
    EXPECT_EQ(cell(QStringLiteral("009303"), "出生日期"), QStringLiteral("1988-06-07"));
    EXPECT_EQ(cell(QStringLiteral("009303"), "手机"), QStringLiteral("13900139003"));
}
