/*
 * Drives the employee browse window frmBrowse on a test installation. It checks what the window
 * shows and what it writes into the shared AppContext that other windows read: library status,
 * ordering, selected employee, saved row, print query and column visibility. Windows the browse
 * window opens are caught through the modal hook, by test::ModalScript, which expects named
 * windows in order, or by AnyWindow, which accepts any window. Expected row counts come from
 * running employeeListQuery directly on the connection, so the grid is compared with the query the
 * window itself builds.
 */
#include "archive/employee_browse.h"
#include "archive/employee_list.h"
#include "archive/list_rows.h"
#include "archive/ui/archive_commands.h"
#include "archive/ui/archive_windows.h"
#include "archive/ui/frmBrowse.h"
#include "lists/list_tools.h"
#include "lists/ui/DlgView1Control.h"
#include "lists/ui/dlgOrderby.h"
#include "data/collation.h"
#include "data/connection.h"
#include "data/dates.h"
#include "data/paths.h"
#include "organisation/ui/department_tree.h"
#include "reports/ui/frmPerson_print.h"
#include "reports/ui/print_output.h"
#include "shell/app_context.h"
#include "shell/commands.h"
#include "shell/ui/list_grid.h"
#include "shell/ui/MDIForm1.h"
#include "shell/ui/modal.h"
#include "shell/ui/tool_bar.h"
#include "support/engines.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

using namespace pelora;

namespace {

// The company name set in AppContext; the tree root, panel 2 and the export file name are expected
// to show it.
const QString kCompany = QStringLiteral("测试公司");

// The archive's list rows, as the program registers them at its start.
class ArchiveListRows : public ::testing::Environment {
public:
    void SetUp() override { archive::registerArchiveListRows(); }
};
// gtest takes ownership of the environment and runs its SetUp once before the first test, so the
// list rows are registered for every test in the run.
[[maybe_unused]] const ::testing::Environment *const registration =
    ::testing::AddGlobalTestEnvironment(new ArchiveListRows);

// Accepts whatever window opens (rejecting dialogs) and notes its name: for
// the windows built elsewhere, which answer through a message until they
// land and through their own window afterwards.
class AnyWindow {
public:
    // The hook receives each window that would be shown modally. It notes the window's object name
    // and rejects dialogs at once so the code under test goes on; 0 is the result handed back.
    AnyWindow()
    {
        shell::setModalHook([this](QWidget *w) {
            opened << w->objectName();
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            return 0;
        });
    }
    // Clears the hook so that no later window reaches the lambda, which captures this object.
    ~AnyWindow() { shell::setModalHook({}); }
    QStringList opened;
};

// Thirty employees in service over four departments, and one in each of
// the leave libraries.
class BrowseWindow : public test::WindowTest {
protected:
    // The fixture date 2025-06-30 is what panel 1 is expected to show.
    BrowseWindow() : WindowTest(QDate(2025, 6, 30), true) {}
    void SetUp() override
    {
        WindowTest::SetUp();
        c = inst.connect();
        test::insertStaff(*c, 30);
        const struct {
            const char *no;
            const char16_t *status;
        } leaving[] = {{"000101", u"退休"}, {"000102", u"停薪留职"}, {"000103", u"外调"}, {"000104", u"请辞"}};
        // One employee per leave status, each in J002001 with a salary row, so every leave library
        // lists exactly one person.
        for (const auto &l : leaving) {
            test::EmployeeRow(QString::fromLatin1(l.no)).status(l.status).department("J002001").insert(*c);
            test::SalaryRow(QString::fromLatin1(l.no)).insert(*c);
        }
        shell::AppContext &ctx = shell::appContext();
        ctx.companyName = kCompany;
        // archiveStatus is cleared so that each window picks its opening library itself.
        ctx.userRights[shell::PersonnelRight] = true;
        ctx.archiveStatus.clear();
    }
    // Employees of a library (and a department subtree) as the list shows them.
    int listed(const QString &status, const QString &code = {})
    {
        // The query the window uses, with no ordering; only the row count is compared.
        data::Query q = archive::employeeListQuery(status, code, {});
        return c->select(q).rowCount();
    }
    // A first-level department with employees in service.
    QString busyDepartment()
    {
        // Four-character codes are first-level departments. The LIKE on the code counts the whole
        // subtree, and more than three in service is required; the result is empty when no
        // department qualifies.
        const data::ResultSet rs = c->select(data::Query(
            "SELECT d.部门级码 FROM 部门表 d WHERE length(d.部门级码) = 4 AND "
            "(SELECT count(*) FROM 基本表 b WHERE b.状态 = '在职' AND b.部门级码 LIKE d.部门级码 || '%') > 3 "
            "ORDER BY d.部门级码 LIMIT 1"));
        return rs.rowCount() ? rs.text(0, 0) : QString();
    }
    QString departmentName(const QString &code)
    {
        return c->select(data::Query("SELECT 部门名称 FROM 部门表 WHERE 部门级码 = ?", {code})).text(0, 0);
    }
    static QAction *button(const archive::frmBrowse &w, const char16_t *caption)
    {
        QAction *a = shell::findToolButton(w.toolBar(), QString::fromUtf16(caption));
        EXPECT_NE(a, nullptr) << QString::fromUtf16(caption).toStdString();
        return a;
    }
    static QAction *menuItem(const archive::frmBrowse &w, const char16_t *bar, const char16_t *item)
    {
        QAction *a = shell::findToolMenuItem(w.toolBar(), QString::fromUtf16(bar), QString::fromUtf16(item));
        EXPECT_NE(a, nullptr) << QString::fromUtf16(item).toStdString();
        return a;
    }
    // Reads a value by column name, so it does not depend on which columns are shown.
    static QString cell(const archive::frmBrowse &w, int row, const char16_t *column)
    {
        return w.listGrid()->gridModel()->value(row, QStringView(column)).toText();
    }

    std::unique_ptr<data::Connection> c;
};

TEST_F(BrowseWindow, OpensOnTheInServiceLibraryOfTheWholeCompany)
{
    archive::frmBrowse w;
    const shell::AppContext &ctx = shell::appContext();
    // The library is 在职 because SetUp cleared archiveStatus and no library had been chosen.
    EXPECT_EQ(ctx.archiveStatus, QStringLiteral("在职")) << "no library chosen yet";
    EXPECT_EQ(ctx.requestingWindow, QStringLiteral("人事管理"));
    EXPECT_EQ(ctx.currentOrderBy, QStringLiteral(" ORDER BY 员工编号"));
    EXPECT_EQ(lists::ListWindow::forRequester(QStringLiteral("人事管理")), &w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("员工浏览"));
    ASSERT_NE(w.tree(), nullptr);
    EXPECT_EQ(w.tree()->objectName(), QStringLiteral("TreeView1"));
    EXPECT_EQ(w.listGrid()->objectName(), QStringLiteral("fg"));
    EXPECT_EQ(w.tree()->rootItem()->text(0), kCompany);

    const int rows = listed(QStringLiteral("在职"));
    ASSERT_GT(rows, 20);
    EXPECT_EQ(w.listGrid()->rowCount(), rows);
    EXPECT_EQ(w.listGrid()->gridModel()->columnCount(), 33);
    // Each number must be greater than the one above it, which checks the default ORDER BY 员工编号.
    for (int r = 1; r < rows; ++r)
        ASSERT_LT(cell(w, r - 1, u"员工编号"), cell(w, r, u"员工编号")) << "ordered by number";
    EXPECT_EQ(ctx.currentQuery.sql(), archive::employeeListQuery(QStringLiteral("在职"), {}, {}).sql());

    // Panels 1 to 5 are the fixture date, the company at the root node, the record count, the
    // library and the ordering.
    const QString panels[] = {QStringLiteral("2025-06-30"), kCompany, QStringLiteral("记录数=%1").arg(rows),
                              QStringLiteral("在职状态：在职"), QStringLiteral("排序:  员工编号")};
    for (int p = 1; p <= 5; ++p)
        EXPECT_EQ(w.panelText(p), panels[p - 1]) << "panel " << p;
    EXPECT_EQ(ctx.selectedEmployeeNo, cell(w, 0, u"员工编号"));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(BrowseWindow, ANewOpeningStartsAtTheTop)
{
    // More employees than one screen shows.
    for (int n = 200; n < 260; ++n) {
        // Sixty more employees, 000200 to 000259, so the list is longer than one screen.
        const QString no = QStringLiteral("000%1").arg(n);
        test::EmployeeRow(no).department("J002001").insert(*c);
        test::SalaryRow(no).insert(*c);
    }
    const int rows = listed(QStringLiteral("在职"));
    ASSERT_GT(rows, 40);
    {
        // A find in an earlier window went far down the list.
        archive::frmBrowse earlier;
        // The earlier window and savedPosition both point two rows from the end. activate keeps
        // that row in the same window, but a window opened later must start again at row 0.
        earlier.listGrid()->setCurrentRowIndex(rows - 2);
        shell::appContext().savedPosition = rows - 2;
        earlier.activate();
        EXPECT_EQ(earlier.listGrid()->currentRowIndex(), rows - 2) << "the same window keeps its place";
    }
    archive::frmBrowse w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    shell::ListGrid *g = w.listGrid();
    EXPECT_EQ(g->currentRowIndex(), 0);
    EXPECT_EQ(g->rowAt(0), 0) << "the first employee is the first row shown";
    EXPECT_EQ(g->verticalScrollBar()->value(), 0);
    EXPECT_EQ(shell::appContext().selectedEmployeeNo, cell(w, 0, u"员工编号"));
}

TEST_F(BrowseWindow, LibrariesOfTheWindowMenuAndOfTheMainMenu)
{
    // The test expects the title of the widget named MDIForm1 to name the library chosen from the
    // window menu.
    QWidget main;
    main.setObjectName(QStringLiteral("MDIForm1"));
    archive::frmBrowse w;
    const struct {
        const char16_t *item;
        const char16_t *status;
    } libraries[] = {
        {u"退休员工", u"退休"}, {u"停薪留职", u"停薪留职"}, {u"外调", u"外调"}, {u"请辞", u"请辞"}, {u"在职员工", u"在职"},
    };
    int leaving = 0;
    for (const auto &l : libraries) {
        const QString status = QString::fromUtf16(l.status);
        menuItem(w, u"浏览选项", l.item)->trigger();
        const int rows = listed(status);
        // Only the four leave libraries are summed; each must list one person, four in all.
        if (status != QStringLiteral("在职"))
            leaving += rows;
        EXPECT_EQ(shell::appContext().archiveStatus, status);
        EXPECT_EQ(w.listGrid()->rowCount(), rows) << status.toStdString();
        EXPECT_EQ(w.panelText(3), QStringLiteral("记录数=%1").arg(rows));
        EXPECT_EQ(w.panelText(4), QStringLiteral("在职状态：") + status);
        EXPECT_EQ(main.windowTitle(), QStringLiteral("朔岚人事管理    当前：") + status + QStringLiteral("人员人事库"));
        // An empty library leaves no employee selected.
        EXPECT_EQ(shell::appContext().selectedEmployeeNo, rows ? cell(w, 0, u"员工编号") : QString());
        for (int r = 0; r < rows; ++r)
            ASSERT_EQ(cell(w, r, u"状态"), status);
    }
    EXPECT_EQ(leaving, 4) << "one employee in each leave library";

    // After a library command of the main menu the window lists that library
    // when it becomes active.
    archive::chooseLibraryFromMenu(QStringLiteral("退休"));
    w.activate();
    EXPECT_EQ(w.listGrid()->rowCount(), listed(QStringLiteral("退休")));
    EXPECT_EQ(w.panelText(4), QStringLiteral("在职状态：退休"));
}

TEST_F(BrowseWindow, TheLibraryCommandsOfTheMainMenu)
{
    archive::registerArchiveCommands();
    shell::MDIForm1 main;
    shell::AppContext &ctx = shell::appContext();
    ctx.mainCaption = QStringLiteral(" .. 测试公司..本机数据库..");
    ctx.loginCaption = QStringLiteral("   登录人员：系统管理员");
    const struct {
        const char *item;
        const char16_t *status;
        const char16_t *current;
    } commands[] = {
        {"mnuqc", u"请辞", u"    当前："}, {"mnutxlz", u"停薪留职", u"    当前："}, {"mnuwt", u"外调", u"    当前："},
        {"mnuRetire", u"退休", u"    当前："}, {"mnuOn", u"在职", u"  当前："},
    };
    for (const auto &m : commands) {
        const QString status = QString::fromUtf16(m.status);
        main.trigger(QString::fromLatin1(m.item));
        EXPECT_EQ(ctx.archiveStatus, status);
        EXPECT_EQ(main.windowTitle(), QStringLiteral("朔岚人事管理 .. 测试公司..本机数据库..   登录人员：系统管理员")
                                          + QString::fromUtf16(m.current) + status + QStringLiteral("人员人事库"));

        // A new script in each round: mnuBrowse opens a fresh frmBrowse, and the lambda checks
        // that it lists the library just chosen.
        test::ModalScript windows;
        windows.expect(QStringLiteral("frmBrowse"), [&](QWidget *w) {
            auto *browse = static_cast<archive::frmBrowse *>(w);
            EXPECT_EQ(browse->listGrid()->rowCount(), listed(status)) << m.item;
            EXPECT_EQ(browse->panelText(4), QStringLiteral("在职状态：") + status);
            return 0;
        });
        main.trigger(QStringLiteral("mnuBrowse"));
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(BrowseWindow, ATreeClickListsTheSubtreeAndCountsPersons)
{
    archive::frmBrowse w;
    const QString code = busyDepartment();
    ASSERT_FALSE(code.isEmpty());
    const int rows = listed(QStringLiteral("在职"), code);
    const int all = listed(QStringLiteral("在职"));
    ASSERT_LT(rows, all);

    // After a tree click, panel 3 reads 人数= with the count of the subtree; after activate it reads
    // 记录数= again.
    w.tree()->clickCode(code);
    EXPECT_EQ(w.departmentCode(), code);
    EXPECT_EQ(w.listGrid()->rowCount(), rows);
    EXPECT_EQ(w.panelText(2), departmentName(code));
    EXPECT_EQ(w.panelText(3), QStringLiteral("人数=%1").arg(rows));
    for (int r = 0; r < rows; ++r)
        ASSERT_TRUE(cell(w, r, u"部门级码").startsWith(code)) << "the department and those below it";

    // Becoming active again keeps the node and counts records.
    w.activate();
    EXPECT_EQ(w.listGrid()->rowCount(), rows);
    EXPECT_EQ(w.panelText(2), departmentName(code));
    EXPECT_EQ(w.panelText(3), QStringLiteral("记录数=%1").arg(rows));

    // The root node J clears the department code, so the whole library is listed again.
    w.tree()->clickCode(QStringLiteral("J"));
    EXPECT_TRUE(w.departmentCode().isEmpty()) << "the root lists the whole library";
    EXPECT_EQ(w.listGrid()->rowCount(), all);
    EXPECT_EQ(w.panelText(2), kCompany);
    EXPECT_EQ(w.panelText(3), QStringLiteral("人数=%1").arg(all));

    // 部门树图 hides the tree and gives the grid the whole width, and back.
    w.resize(1000, 600);
    w.show();
    button(w, u"部门树图")->trigger();
    EXPECT_FALSE(w.tree()->isVisible());
    button(w, u"部门树图")->trigger();
    EXPECT_TRUE(w.tree()->isVisible());
}

TEST_F(BrowseWindow, RightsSwitchTheButtons)
{
    // PersonnelRight enables the edit buttons and 档案; BrowseRight alone enables only 档案; with
    // neither, both stay off. The other five buttons are on in every case.
    const struct {
        bool personnel;
        bool browse;
        bool edit;   // 新增, 删除, 导入
        bool record; // 档案
    } cases[] = {
        {true, false, true, true},
        {false, true, false, true},
        {false, false, false, false},
    };
    for (const auto &r : cases) {
        shell::AppContext &ctx = shell::appContext();
        ctx.userRights = {};
        ctx.userRights[shell::PersonnelRight] = r.personnel;
        ctx.userRights[shell::BrowseRight] = r.browse;
        archive::frmBrowse w;
        for (const char16_t *caption : {u"新增", u"删除", u"导入"})
            EXPECT_EQ(button(w, caption)->isEnabled(), r.edit) << QString::fromUtf16(caption).toStdString();
        EXPECT_EQ(button(w, u"档案")->isEnabled(), r.record);
        for (const char16_t *caption : {u"查找", u"排序", u"导出", u"部门树图", u"关闭"})
            EXPECT_TRUE(button(w, caption)->isEnabled());

        // A double click opens the record only for those who may open it.
        AnyWindow windows;
        ui.clear();
        emit w.listGrid()->rowActivated(0);
        // The record window may answer with a message before it exists, so either a window or a
        // message counts as opened.
        const bool opened = !windows.opened.isEmpty() || !ui.messages.empty();
        EXPECT_EQ(opened, r.record);

        // So does the Delete key for the deletion.
        ui.clear();
        // With the edit right, Delete asks one question, answered No so that nothing is removed;
        // without it, no message appears.
        if (r.edit)
            ui.answer(shell::Answer::No);
        QTest::keyClick(w.listGrid(), Qt::Key_Delete);
        EXPECT_EQ(ui.messages.size(), r.edit ? 1u : 0u);
    }
}

TEST_F(BrowseWindow, TheRecordOfTheCurrentRowAndANewEmployee)
{
    archive::frmBrowse w;
    shell::AppContext &ctx = shell::appContext();
    // Setting the current row makes its employee the selected one in AppContext.
    w.listGrid()->setCurrentRowIndex(5);
    const QString number = cell(w, 5, u"员工编号");
    EXPECT_EQ(ctx.selectedEmployeeNo, number) << "a click on a row chooses its employee";
    {
        AnyWindow windows;
        button(w, u"档案")->trigger();
        EXPECT_TRUE(windows.opened == QStringList{QStringLiteral("frmPersonDetail")}
                    || ui.messageTexts().contains(QStringLiteral("员工档案资料：尚未提供。")));
    }
    EXPECT_EQ(ctx.selectedEmployeeNo, number);
    EXPECT_EQ(ctx.selectedEmployeeName, cell(w, 5, u"姓名"));
    // Opening the record stores the row in savedPosition, and the list is read again at that row.
    EXPECT_EQ(ctx.savedPosition, 5);
    EXPECT_EQ(w.listGrid()->currentRowIndex(), 5) << "the list is read again at the same row";

    // Enter in the grid opens the record of the current row as well.
    w.listGrid()->setCurrentRowIndex(7);
    ui.clear();
    {
        AnyWindow windows;
        QTest::keyClick(w.listGrid(), Qt::Key_Return);
        EXPECT_EQ(windows.opened.size() + ui.messages.size(), 1u);
    }
    EXPECT_EQ(ctx.selectedEmployeeNo, cell(w, 7, u"员工编号"));
    EXPECT_EQ(ctx.savedPosition, 7);

    // 新增 without saving an employee opens no record.
    ui.clear();
    {
        AnyWindow windows;
        // AnyWindow rejects the new-employee card, so no employee is saved and no record window or
        // message follows it.
        button(w, u"新增")->trigger();
        EXPECT_FALSE(windows.opened.contains(QStringLiteral("frmPersonDetail")));
        EXPECT_FALSE(ui.messageTexts().contains(QStringLiteral("员工档案资料：尚未提供。")));
        EXPECT_EQ(windows.opened.size() + ui.messages.size(), 1u) << "the card, and nothing after it";
    }
    EXPECT_EQ(w.listGrid()->rowCount(), listed(QStringLiteral("在职")));
}

TEST_F(BrowseWindow, DeleteAsksAndRemovesTheEmployee)
{
    archive::frmBrowse w;
    const int rows = w.listGrid()->rowCount();
    w.listGrid()->setCurrentRowIndex(3);
    const QString number = cell(w, 3, u"员工编号");
    const QString name = cell(w, 3, u"姓名");
    const QString next = cell(w, 4, u"员工编号");

    // Answering No to the critical Yes/No question, whose default is No, leaves the list
    // unchanged.
    ui.answer(shell::Answer::No);
    QTest::keyClick(w.listGrid(), Qt::Key_Delete); // as the button
    ASSERT_EQ(ui.messages.size(), 1u);
    const shell::Message &question = ui.messages[0];
    EXPECT_EQ(question.text, archive::deleteEmployeeQuestion(name));
    EXPECT_EQ(question.buttons, shell::Buttons::YesNo);
    EXPECT_EQ(question.icon, shell::Icon::Critical);
    EXPECT_EQ(question.defaultAnswer, shell::Answer::No);
    EXPECT_EQ(w.listGrid()->rowCount(), rows) << "No keeps him";

    ui.answer(shell::Answer::Yes);
    button(w, u"删除")->trigger();
    // Yes removes the employee from 基本表 and 工资表 and reads the list again, one row shorter, with
    // the next employee at row 3.
    EXPECT_EQ(w.listGrid()->rowCount(), rows - 1);
    EXPECT_EQ(c->select(data::Query("SELECT 1 FROM 基本表 WHERE 员工编号 = ?", {number})).rowCount(), 0);
    EXPECT_EQ(c->select(data::Query("SELECT 1 FROM 工资表 WHERE 员工编号 = ?", {number})).rowCount(), 0);
    EXPECT_EQ(w.listGrid()->currentRowIndex(), 3) << "the next employee takes his place";
    EXPECT_EQ(cell(w, 3, u"员工编号"), next);
    EXPECT_EQ(shell::appContext().selectedEmployeeNo, next);

    // The last row: its predecessor becomes current.
    w.listGrid()->setCurrentRowIndex(rows - 2);
    ui.answer(shell::Answer::Yes);
    button(w, u"删除")->trigger();
    EXPECT_EQ(w.listGrid()->currentRowIndex(), rows - 3);

    // An empty list asks nothing.
    ui.clear();
    // A status no employee has gives an empty list, and 删除 then asks nothing.
    shell::appContext().archiveStatus = QStringLiteral("无此人事库");
    w.activate();
    ASSERT_EQ(w.listGrid()->rowCount(), 0);
    button(w, u"删除")->trigger();
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(BrowseWindow, ExportWritesTheListNamedAfterTheNode)
{
    archive::frmBrowse w;
    const QString folder = data::reportFolder();
    // The export reports the file in one message; answering No to it only ends the question.
    ui.answer(shell::Answer::No);
    button(w, u"导出")->trigger();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("导出文件<") + kCompany + QStringLiteral(" 人事基本信息表.xls>")))
        << ui.messages[0].text.toStdString();
    EXPECT_TRUE(QFile::exists(folder + u'/' + kCompany + QStringLiteral(" 人事基本信息表.xls")));

    const QString code = busyDepartment();
    w.tree()->clickCode(code);
    ui.answer(shell::Answer::No);
    button(w, u"导出")->trigger();
    // After a tree click, the file is named after the department; grid updates are enabled again
    // after the export.
    EXPECT_TRUE(QFile::exists(folder + u'/' + departmentName(code) + QStringLiteral(" 人事基本信息表.xls")));
    EXPECT_TRUE(w.listGrid()->updatesEnabled());
}

TEST_F(BrowseWindow, PrintMenuReachesThePreviewAndTheLaterWindows)
{
    archive::frmBrowse w;
    shell::AppContext &ctx = shell::appContext();
    const QString code = busyDepartment();
    w.tree()->clickCode(code);
    // Column 5 is hidden in AppContext, and GridcolunmVisible applies the visibility to the grid.
    ctx.columnVisibility[5] = false; // 身份证
    w.GridcolunmVisible();
    {
        test::ModalScript windows;
        windows.expect(QStringLiteral("frmprint"), [&](QWidget *) {
            EXPECT_EQ(ctx.printKind, QStringLiteral("人事基本信息表"));
            // The print query is the list query built from the same library, subtree, ordering and
            // visibility, so it leaves out the hidden column and has as many rows as the grid.
            const data::Query expected =
                archive::employeeListQuery(QStringLiteral("在职"), code, ctx.currentOrderBy, ctx.columnVisibility);
            EXPECT_EQ(ctx.printQuery.sql(), expected.sql());
            EXPECT_FALSE(ctx.printQuery.sql().contains(QStringLiteral("身份证")));
            EXPECT_EQ(c->select(ctx.printQuery).rowCount(), w.listGrid()->rowCount());
            return 0;
        });
        windows.expect(QStringLiteral("frmprint"), [&](QWidget *) {
            EXPECT_EQ(ctx.printKind, QStringLiteral("通讯录"));
            EXPECT_EQ(ctx.printQuery.sql(), archive::addressListQuery(QStringLiteral("在职"), code).sql());
            EXPECT_EQ(c->select(ctx.printQuery).rowCount(), w.listGrid()->rowCount());
            return 0;
        });
        menuItem(w, u"打印", u"打印窗口信息")->trigger();
        menuItem(w, u"打印", u"通讯录")->trigger();
    }
    // Printing reads the list again, and the hidden column stays hidden.
    EXPECT_EQ(w.panelText(3), QStringLiteral("记录数=%1").arg(w.listGrid()->rowCount())) << "the list again";
    EXPECT_FALSE(w.listGrid()->isColumnVisible(5));

    ui.clear();
    // These print commands must be registered before 打印档案卡片 and 出勤采集表 reach frmPerson_print.
    reports::registerPersonPrintCommands();
    {
        test::ModalScript windows;
        windows.expect(QStringLiteral("frmPerson_print"), [&](QWidget *) {
            EXPECT_EQ(ctx.printKind, QStringLiteral("履历表"));
            EXPECT_EQ(ctx.selectedEmployeeNo, w.listGrid()->cellText(w.listGrid()->currentRowIndex(), 0));
            return 0;
        });
        windows.expect(QStringLiteral("frmPerson_print"), [&](QWidget *window) {
            EXPECT_EQ(ctx.printKind, QStringLiteral("考勤表"));
            EXPECT_EQ(ctx.printDepartment, departmentName(code));
            // The sheet holds the employees of the list, in its order.
            const reports::PrintDocument &doc = static_cast<reports::frmPerson_print *>(window)->document();
            int rows = 0;
            // Counts the text items whose first line equals column 1 of some grid row, so each
            // listed employee must appear once on the sheet.
            for (int p = 0; p < doc.pageCount(); ++p)
                for (const reports::PageItem &item : doc.page(p).items)
                    if (const auto *t = std::get_if<reports::TextItem>(&item.shape))
                        for (int r = 0; r < w.listGrid()->rowCount(); ++r)
                            if (!t->lines.empty() && t->lines[0].text == w.listGrid()->cellText(r, 1))
                                ++rows;
            EXPECT_EQ(rows, w.listGrid()->rowCount());
            return 0;
        });
        menuItem(w, u"打印", u"打印档案卡片")->trigger();
        menuItem(w, u"打印", u"出勤采集表")->trigger();
    }
    {
        // 导入 opens the archive's import window.
        archive::registerArchiveCommands();
        test::ModalScript windows;
        windows.expect(QStringLiteral("dlgNewIntroduction"), [](QWidget *) { return 0; });
        button(w, u"导入")->trigger();
    }
    shell::clearCommands();

    // With every column hidden there is nothing to print: the clerk is told.
    ui.clear();
    const std::vector<bool> shown = ctx.columnVisibility;
    // With all 33 columns hidden, 打印窗口信息 only tells the clerk to use 界面字段控制; the old visibility is
    // put back.
    ctx.columnVisibility.assign(33, false);
    menuItem(w, u"打印", u"打印窗口信息")->trigger();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("界面字段控制")));
    ctx.columnVisibility = shown;

    // An empty library prints nothing.
    ui.clear();
    // An empty library makes all four print items do nothing, with no message.
    ctx.archiveStatus = QStringLiteral("无此人事库");
    w.refreshList();
    for (const char16_t *item : {u"打印档案卡片", u"打印窗口信息", u"出勤采集表", u"通讯录"})
        menuItem(w, u"打印", item)->trigger();
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(BrowseWindow, SortFindAndColumnsReachTheirDialogs)
{
    archive::frmBrowse w;
    shell::AppContext &ctx = shell::appContext();
    test::ModalScript windows;
    // The first ordering box is set to 姓名. The resulting ORDER BY uses the pinyin collation, and
    // panel 5 shows it without COLLATE.
    windows.expect(QStringLiteral("dlgOrderby"), [](QWidget *d) {
        static_cast<lists::dlgOrderby *>(d)->sequence(0)->setCurrentText(QStringLiteral("姓名"));
        d->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        return 0;
    });
    button(w, u"排序")->trigger();
    EXPECT_EQ(ctx.currentOrderBy, test::orderingText(QStringLiteral(" ORDER BY 基本表.姓名 COLLATE pinyin")));
    EXPECT_EQ(w.panelText(5), QStringLiteral("排序:  基本表.姓名"));
    for (int r = 1; r < w.listGrid()->rowCount(); ++r)
        ASSERT_LE(data::comparePinyin(cell(w, r - 1, u"姓名"), cell(w, r, u"姓名")), 0) << "names in pinyin order";

    windows.expect(QStringLiteral("dlgSSearch"), [](QWidget *) { return 0; });
    button(w, u"查找")->trigger();

    // The chooser lists all 33 columns; unticking item 2, 年龄, hides grid column 2.
    windows.expect(QStringLiteral("DlgView1Control"), [](QWidget *d) {
        auto *chooser = static_cast<lists::DlgView1Control *>(d);
        EXPECT_EQ(chooser->list()->count(), 33);
        chooser->setTicked(2, false); // 年龄
        chooser->cmdOK_Click();
        return 0;
    });
    menuItem(w, u"浏览选项", u"界面字段控制")->trigger();
    EXPECT_FALSE(w.listGrid()->isColumnVisible(2));

    // The choice outlives a header sort, a tree click, a re-read and the window.
    emit w.listGrid()->headerClicked(1);
    EXPECT_EQ(ctx.currentOrderBy, test::orderingText(QStringLiteral(" ORDER BY 姓名 COLLATE pinyin desc")));
    EXPECT_EQ(w.panelText(5), QStringLiteral("排序:  姓名 desc"));
    EXPECT_FALSE(w.listGrid()->isColumnVisible(2));
    w.tree()->clickCode(busyDepartment());
    EXPECT_FALSE(w.listGrid()->isColumnVisible(2));
    w.activate();
    EXPECT_FALSE(w.listGrid()->isColumnVisible(2));
    EXPECT_TRUE(w.listGrid()->isColumnVisible(1));
    // After activate, each column's header sort starts again from ascending.
    EXPECT_EQ(ctx.columnSortDescending, std::vector<bool>(33, false)) << "header sorts start again";
    // A new window also hides column 2, so the choice is stored beyond the window.
    archive::frmBrowse again;
    EXPECT_FALSE(again.listGrid()->isColumnVisible(2));
}

TEST_F(BrowseWindow, AColumnTickedAgainIsShownAgain)
{
    archive::frmBrowse w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    shell::ListGrid *g = w.listGrid();
    const int columns = g->gridModel()->columnCount();
    const int ageWidth = g->columnWidth(2);
    ASSERT_GT(ageWidth, 0);

    // The chooser as the person uses it: a click on a column's box, or 全否
    // and 全选, then 确定.
    const auto choose = [&](const std::function<void(lists::DlgView1Control *)> &tick) {
        test::ModalScript windows;
        windows.expect(QStringLiteral("DlgView1Control"), [&](QWidget *d) {
            auto *chooser = static_cast<lists::DlgView1Control *>(d);
            d->show();
            tick(chooser);
            d->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
            return 0;
        });
        menuItem(w, u"浏览选项", u"界面字段控制")->trigger();
    };
    const auto clickItem = [](lists::DlgView1Control *d, int item) {
        QListWidget *list = d->list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(item)).center());
    };
    const auto button = [](lists::DlgView1Control *d, const char *name) {
        d->findChild<QPushButton *>(QString::fromLatin1(name))->click();
    };
    // What the grid shows of a column: its place on the screen.
    const auto shownWidth = [g](int column) {
        return g->isColumnHidden(column) ? 0 : g->horizontalHeader()->sectionSize(column);
    };

    choose([&](lists::DlgView1Control *d) { clickItem(d, 2); }); // 年龄 off
    EXPECT_EQ(shownWidth(2), 0);
    choose([&](lists::DlgView1Control *d) { clickItem(d, 2); }); // and on again
    EXPECT_GT(shownWidth(2), 0) << "年龄 is shown again";
    EXPECT_TRUE(g->visualRect(g->gridModel()->index(0, 2)).isValid());
    EXPECT_EQ(g->cellText(0, 2), cell(w, 0, u"年龄"));

    // cmdNone hides every column. cmdAll shows them all again, the header length equals the sum of
    // their widths, and column 0 is back at the left edge.
    choose([&](lists::DlgView1Control *d) { button(d, "cmdNone"); });
    for (int column = 0; column < columns; ++column)
        ASSERT_EQ(shownWidth(column), 0) << column;
    choose([&](lists::DlgView1Control *d) { button(d, "cmdAll"); });
    int total = 0;
    for (int column = 0; column < columns; ++column) {
        EXPECT_GT(shownWidth(column), 0) << "column " << column << " is shown";
        total += shownWidth(column);
    }
    EXPECT_EQ(g->horizontalHeader()->length(), total);
    EXPECT_EQ(g->columnAt(0), 0) << "the first column at the left edge";
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(BrowseWindow, AColumnChoiceThatCannotBeReadIsReportedAndTheListShownWhole)
{
    // With visibledTable gone, the column choice cannot be read. The window reports that in one
    // message naming the table and shows all 33 columns of the full list.
    c->execute(data::Query("DROP TABLE visibledTable"));
    archive::frmBrowse w;
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("visibledTable"))) << ui.messages[0].text.toStdString();
    EXPECT_EQ(w.listGrid()->rowCount(), listed(QStringLiteral("在职")));
    for (int column = 0; column < 33; ++column)
        ASSERT_TRUE(w.listGrid()->isColumnVisible(column));
}

TEST_F(BrowseWindow, TheMenuCommandOpensTheWindowAndWarnsWithoutAPrinter)
{
    // The window opens either way; only without a printer is the one warning given.
    for (bool printer : {true, false}) {
        setPrinter(printer);
        ui.clear();
        test::ModalScript windows;
        windows.expect(QStringLiteral("frmBrowse"), [](QWidget *w) {
            EXPECT_GT(static_cast<archive::frmBrowse *>(w)->listGrid()->rowCount(), 0);
            return 0;
        });
        archive::showEmployeeBrowse();
        EXPECT_EQ(ui.messageTexts().size(), printer ? 0 : 1);
        if (!printer) {
            EXPECT_EQ(ui.messageTexts().value(0),
                      QStringLiteral("您的系统还没有配置打印机驱动程序，请参照帮助中[系统要求与安装]一节内容。"));
        }
    }
}

} // namespace
