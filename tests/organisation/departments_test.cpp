/*
 * Exercises the department data functions directly on a database connection. addDepartment draws
 * the next sibling code and stores the level. deleteDepartment reports why it refuses.
 * changeDepartmentCode rewrites a subtree's codes and the department codes filed in employee,
 * transfer, contract and training tables. Details, rename and company info are read and stored,
 * and the company lives in the level-0 root row "J". Clashing codes are left to the table's unique
 * key, which surfaces as a DbError.
 */
#include "organisation/departments.h"

#include "organisation_fixture.h"

using namespace pelora;
using namespace pelora::organisation;
using pelora::test::OrganisationTest;

namespace {

class DepartmentStore : public OrganisationTest {};

TEST_F(DepartmentStore, AddingDrawsTheNextCodeAndStoresTheLevel)
{
    auto c = inst.connect();
    // Under an empty root the first code is J001. Its level is stored as the text "1".
    const AddResult first = addDepartment(*c, QStringLiteral("J"), {QStringLiteral("行政部"), QStringLiteral("王红"),
                                                                    QStringLiteral("010-8888")});
    ASSERT_EQ(first.outcome, AddResult::Added);
    EXPECT_EQ(first.code, QStringLiteral("J001"));
    const data::ResultSet rs =
        c->select(data::Query("SELECT 部门名称, 级别, 主管, 部门电话 FROM 部门表 WHERE 部门级码 = 'J001'"));
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.text(0, 0), QStringLiteral("行政部"));
    EXPECT_EQ(rs.text(0, 1), QStringLiteral("1"));
    EXPECT_EQ(rs.text(0, 2), QStringLiteral("王红"));
    EXPECT_EQ(rs.text(0, 3), QStringLiteral("010-8888"));

    // Under J001 with J001001 and J001003: J001004, level "2".
    departments({{"J001001", u"秘书科"}, {"J001003", u"档案科"}, {"J001003001", u"档案组"}});
    const AddResult next = addDepartment(*c, QStringLiteral("J001"), {QStringLiteral("后勤科"), {}, {}});
    EXPECT_EQ(next.code, QStringLiteral("J001004"));
    EXPECT_EQ(text(data::Query("SELECT 级别 FROM 部门表 WHERE 部门级码 = 'J001004'")), QStringLiteral("2"));

    // At level 5 nothing is added.
    departments({{"J001003001001", u"四级"}, {"J001003001001001", u"五级"}});
    const QStringList before = codes();
    EXPECT_EQ(addDepartment(*c, QStringLiteral("J001003001001001"), {QStringLiteral("六级"), {}, {}}).outcome,
              AddResult::TooDeep);
    EXPECT_EQ(codes(), before);
}

TEST_F(DepartmentStore, TwoWorkstationsDrawingTheSameCodeClashOnTheKey)
{
    departments({{"J001", u"行政部"}});
    // The second workstation computed J002 as well, before the first stored it.
    auto c = inst.connect();
    // addDepartment has taken J002. The direct insert of another J002 plays the second
    // workstation, and only the key stops it.
    addDepartment(*c, QStringLiteral("J"), {QStringLiteral("财务部"), {}, {}});
    try {
        test::DepartmentRow("J002").name(u"销售部").insert(*c);
        FAIL() << "the key let a second J002 in";
    } catch (const data::DbError &e) {
        EXPECT_EQ(e.condition(), data::DbCondition::UniqueViolation);
        EXPECT_FALSE(e.description().isEmpty());
    }
}

TEST_F(DepartmentStore, DeletingIsRefusedForSubDepartmentsAndEmployees)
{
    departments({{"J001", u"行政部"}, {"J001001", u"秘书科"}, {"J002", u"财务部"}, {"J003", u"销售部"}});
    employee(QStringLiteral("0001"), QStringLiteral("J002"));
    auto c = inst.connect();

    EXPECT_EQ(deleteDepartment(*c, QStringLiteral("J001")), DeleteOutcome::HasSubDepartments);
    EXPECT_EQ(deleteDepartment(*c, QStringLiteral("J002")), DeleteOutcome::HasEmployees);
    // The root with departments below it counts as having sub-departments.
    EXPECT_EQ(deleteDepartment(*c, QStringLiteral("J")), DeleteOutcome::HasSubDepartments);
    EXPECT_EQ(codes(), (QStringList{"J", "J001", "J001001", "J002", "J003"}));

    EXPECT_EQ(deleteDepartment(*c, QStringLiteral("J003")), DeleteOutcome::Deleted);
    // J001 can be deleted only after its child J001001 is gone.
    EXPECT_EQ(deleteDepartment(*c, QStringLiteral("J001001")), DeleteOutcome::Deleted);
    EXPECT_EQ(deleteDepartment(*c, QStringLiteral("J001")), DeleteOutcome::Deleted);
    EXPECT_EQ(codes(), (QStringList{"J", "J002"}));
}

TEST_F(DepartmentStore, TheRootIsNeverDeleted)
{
    EXPECT_EQ(deleteDepartment(*inst.connect(), QStringLiteral("J")), DeleteOutcome::Root);
    EXPECT_EQ(codes(), QStringList{"J"});
}

TEST_F(DepartmentStore, ACodeChangeMovesTheSubtreeAndEverythingFiledUnderIt)
{
    // J006002 lies outside the moved subtree and must keep its code.
    departments({{"J001", u"行政部"},
                 {"J002", u"生产部"},
                 {"J002001", u"一车间"},
                 {"J002001003", u"一班"},
                 {"J004", u"财务部"},
                 {"J006", u"销售部"},
                 {"J006002", u"华东区"}});
    employee(QStringLiteral("0001"), QStringLiteral("J002001003"));
    employee(QStringLiteral("0002"), QStringLiteral("J002"));
    employee(QStringLiteral("0003"), QStringLiteral("J006002"));
    auto c = inst.connect();
    // Rows under the J002 subtree are filed in four tables. Each row's department code should be
    // rewritten by replacing the prefix.
    test::ChangeRecordRow("0001").number("JZ2024010001").department(u"一班").departmentCode("J002001003").insert(*c);
    test::ChangeRecordRow("0003").number("JZ2024010002").department(u"华东区").departmentCode("J006002").insert(*c);
    test::ContractRow("0002").number("2024010001").department("J002").insert(*c);
    test::TrainingRow("0001").course(u"安全").department("J002001003").insert(*c);

    changeDepartmentCode(*c, QStringLiteral("J002"), QStringLiteral("J005"));

    EXPECT_EQ(codes(), (QStringList{"J", "J001", "J004", "J005", "J005001", "J005001003", "J006", "J006002"}));
    EXPECT_EQ(text(data::Query("SELECT 部门名称 FROM 部门表 WHERE 部门级码 = 'J005001003'")), QStringLiteral("一班"));
    // The prefix keeps its length, so J005001003 stays at level 3.
    EXPECT_EQ(text(data::Query("SELECT 级别 FROM 部门表 WHERE 部门级码 = 'J005001003'")), QStringLiteral("3"));
    EXPECT_EQ(column(data::Query("SELECT 部门级码 FROM 基本表 ORDER BY 员工编号")),
              (QStringList{"J005001003", "J005", "J006002"}));
    EXPECT_EQ(column(data::Query("SELECT 部门级码 FROM 调动记录 ORDER BY 记录编号")),
              (QStringList{"J005001003", "J006002"}));
    EXPECT_EQ(text(data::Query("SELECT 部门级码 FROM 合同表")), QStringLiteral("J005"));
    EXPECT_EQ(text(data::Query("SELECT 部门级码 FROM 培训管理")), QStringLiteral("J005001003"));

    // Siblings stand in the order of their codes: J005 after J004, before J006.
    const std::vector<DepartmentRow> rows = readDepartments(*c);
    QStringList level1;
    for (const DepartmentRow &r : rows)
        if (departmentLevel(r.code) == 1)
            level1 << r.name;
    EXPECT_EQ(level1, (QStringList{"行政部", "财务部", "生产部", "销售部"}));
}

TEST_F(DepartmentStore, ACodeTakenAlreadyRefusesTheWholeMove)
{
    departments({{"J002", u"生产部"}, {"J002001", u"一车间"}, {"J005", u"仓储部"}, {"J007", u"质检部"},
                 {"J007001", u"来料组"}, {"J008001", u"失散组"}});
    employee(QStringLiteral("0001"), QStringLiteral("J002001"));
    auto c = inst.connect();
    const QStringList before = codes();
    const struct {
        const char *from;
        const char *to;
    } clashes[] = {
        {"J002", "J005"}, // the department itself
        {"J007", "J008"}, // a department below it (J007001 onto J008001)
    };
    for (const auto &clash : clashes) {
        try {
            changeDepartmentCode(*c, QString::fromLatin1(clash.from), QString::fromLatin1(clash.to));
            ADD_FAILURE() << clash.from << " moved onto a code that is taken";
        } catch (const data::DbError &e) {
            EXPECT_EQ(e.condition(), data::DbCondition::UniqueViolation);
            EXPECT_FALSE(e.description().isEmpty());
        }
        EXPECT_EQ(codes(), before);
    }
    EXPECT_EQ(text(data::Query("SELECT 部门级码 FROM 基本表")), QStringLiteral("J002001"));
}

TEST_F(DepartmentStore, HeadPhoneAndDutiesAreReadAndStored)
{
    departments({{"J001", u"行政部"}});
    auto c = inst.connect();
    // An existing department with nothing filed gives empty details, while an unknown code gives
    // nullopt.
    EXPECT_EQ(readDepartmentDetails(*c, QStringLiteral("J001")), DepartmentDetails{});
    EXPECT_EQ(readDepartmentDetails(*c, QStringLiteral("J009")), std::nullopt);
    // The duties text contains a newline, to check that it survives storing and reading.
    const DepartmentDetails d{QStringLiteral("李明"), QStringLiteral("8001"), QStringLiteral("公文\n接待")};
    storeDepartmentDetails(*c, QStringLiteral("J001"), d);
    EXPECT_EQ(readDepartmentDetails(*c, QStringLiteral("J001")), d);
    renameDepartment(*c, QStringLiteral("J001"), QStringLiteral("综合办公室"));
    EXPECT_EQ(text(data::Query("SELECT 部门名称 FROM 部门表 WHERE 部门级码 = 'J001'")), QStringLiteral("综合办公室"));
}

TEST_F(DepartmentStore, TheCompanyIsTheRootRow)
{
    auto c = inst.connect();
    ASSERT_TRUE(readCompanyInfo(*c).has_value());
    EXPECT_EQ(readCompanyInfo(*c)->name, test::kCompany);

    const CompanyInfo info{QStringLiteral("朔岚科技有限公司"), QStringLiteral("0571-88886666"),
                           QStringLiteral("杭州市文三路 1 号")};
    storeCompanyInfo(*c, info);
    EXPECT_EQ(readCompanyInfo(*c), info);
    // Company info is kept in the level-0 row coded "J".
    EXPECT_EQ(text(data::Query("SELECT 部门级码 FROM 部门表 WHERE 级别 = '0'")), QStringLiteral("J"));

    storeCompanyInfo(*c, {});
    // Empty company info keeps the root row with an empty name instead of removing it.
    EXPECT_EQ(text(data::Query("SELECT count(*) FROM 部门表 WHERE 级别 = '0' AND 部门名称 = ''")), QStringLiteral("1"));

    c->execute(data::Query("DELETE FROM 部门表"));
    // Without any root row there is no company info.
    EXPECT_EQ(readCompanyInfo(*c), std::nullopt);
}

} // namespace
