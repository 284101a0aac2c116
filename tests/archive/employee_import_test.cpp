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

#include <gtest/gtest.h>

using namespace pelora;
using namespace pelora::archive;
using data::Query;

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(PELORA_ARCHIVE_FIXTURES "/") + QString::fromUtf8(name);
}

class EmployeeImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::resetSharedState(QDate(2005, 1, 1));
        c = inst.connect();
        // 行政部 J001, 生产部 J002, 一车间 J002001, 销售部 J003; 000001, 000002.
        test::insertStaff(*c, 2);
    }
    void TearDown() override { test::resetSharedState(); }

    ImportMapping open(const char *workbook)
    {
        openWorkbookIntoWorkTable(*c, fixture(workbook));
        return automaticMapping(workTableColumns(*c));
    }
    QString cell(const QString &no, const char *column)
    {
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
    ASSERT_EQ(rows.size(), 33u);
    EXPECT_EQ(rows[RowNumber].column, QStringLiteral("员工编号"));
    EXPECT_EQ(rows[RowDepartment].column, QStringLiteral("所属部门"));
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
    EXPECT_TRUE(m[RowJoined].isEmpty());
    EXPECT_TRUE(missingRequiredColumnsText(m).isEmpty());

    // LibreOffice's list calls the number 工号 and the status 在职状态.
    ImportMapping lo = open("staff_libreoffice.xls");
    EXPECT_TRUE(lo[RowNumber].isEmpty());
    EXPECT_TRUE(lo[RowStatus].isEmpty());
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
    EXPECT_EQ(kinds, (std::vector<K>{K::EmptyName, K::UnknownDepartment, K::EmptyStatus, K::UndefinedStatus,
                                     K::EmptyEducation, K::BadDate}));
    ASSERT_EQ(f.size(), 6u);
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
    EXPECT_TRUE(f[0].endsCheck());
    EXPECT_TRUE(f[0].text.startsWith(QStringLiteral("供导入的Excel文档中，'员工编号'一列的格式必须是文本。")));
}

TEST_F(EmployeeImport, ImportsTheGoodRowsAndAccountsForEveryOther)
{
    const ImportMapping m = open("staff_xlwt.xls");
    checkImport(*c, m);
    const ImportOutcome o = importEmployees(*c, m);

    EXPECT_EQ(o.added, 3) << "100001, 100002 and 100006";
    EXPECT_EQ(o.updated, 1) << "000001";
    std::vector<std::pair<int, QString>> skipped;
    for (const SkippedRow &s : o.skipped)
        skipped.push_back({s.sheetRow, s.employeeNo});
    EXPECT_EQ(skipped, (std::vector<std::pair<int, QString>>{{4, QStringLiteral("100003")},
                                                             {5, QStringLiteral("100004")},
                                                             {6, QStringLiteral("100005")},
                                                             {7, QStringLiteral("100001")},
                                                             {10, QStringLiteral("100007")}}));
    ASSERT_EQ(o.skipped.size(), 5u);
    EXPECT_EQ(o.skipped[0].reason, QStringLiteral("姓名为空"));
    EXPECT_EQ(o.skipped[1].reason, QStringLiteral("部门“财务部”没有定义"));
    EXPECT_EQ(o.skipped[2].reason, QStringLiteral("出生日期为空或不是日期"));
    EXPECT_EQ(o.skipped[3].reason, QStringLiteral("员工编号与前面的行重复"));
    EXPECT_FALSE(o.skipped[4].reason.isEmpty()) << "the archive's refusal, in its words";

    // A new employee: the department's code by its name, a salary row.
    EXPECT_EQ(cell(QStringLiteral("100001"), "姓名"), QStringLiteral("钱一"));
    EXPECT_EQ(cell(QStringLiteral("100001"), "部门级码"), QStringLiteral("J001"));
    EXPECT_EQ(cell(QStringLiteral("100001"), "所属部门"), QStringLiteral("行政部"));
    EXPECT_EQ(cell(QStringLiteral("100001"), "出生日期"), QStringLiteral("1980-01-02"));
    EXPECT_EQ(count("SELECT count(*) FROM 工资表 WHERE 员工编号 = '100001'"), 1);
    // An empty education becomes 没填写; 职 is kept as the check let it pass.
    EXPECT_EQ(cell(QStringLiteral("100002"), "学历"), QStringLiteral("没填写"));
    EXPECT_EQ(cell(QStringLiteral("100002"), "状态"), QStringLiteral("职"));
    // The existing employee is overwritten with the sheet's values, his
    // empty status taken as 在职, and gets no second salary row.
    EXPECT_EQ(cell(QStringLiteral("000001"), "姓名"), QStringLiteral("改名的"));
    EXPECT_EQ(cell(QStringLiteral("000001"), "部门级码"), QStringLiteral("J003"));
    EXPECT_EQ(cell(QStringLiteral("000001"), "状态"), QStringLiteral("在职"));
    EXPECT_EQ(count("SELECT count(*) FROM 工资表 WHERE 员工编号 = '000001'"), 1);
    for (const char *no : {"100003", "100004", "100005", "100007"})
        EXPECT_EQ(count("SELECT count(*) FROM 基本表 WHERE 员工编号 = ?", {QString::fromUtf8(no)}), 0) << no;

    // 没填写 is added to the education codes once, with the code 99.
    importEmployees(*c, m);
    EXPECT_EQ(count("SELECT count(*) FROM 学历表 WHERE 学历 = '没填写' AND 学历编码 = '99'"), 1);

    const QString account = importOutcomeText(o);
    EXPECT_TRUE(account.startsWith(QStringLiteral("导入数据完成！\n新增员工 3 名，更新员工 1 名，未导入 5 行。")));
    EXPECT_TRUE(account.contains(QStringLiteral("第 5 行 100004 李四：部门“财务部”没有定义")));
}

TEST_F(EmployeeImport, ColumnsMappedByHandFeedTheArchiveAndNoOtherNameReachesIt)
{
    ImportMapping m = open("staff_libreoffice.xls");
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
