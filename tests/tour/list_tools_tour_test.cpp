/*
 * Snaps the list dialogs on demo data. A global gtest environment registers the browse and change
 * list rows once before any test. EmployeeList hosts a ListGrid under the browse window's name so
 * the list dialogs have a list to work on. The test fills that list and hides some columns. Then,
 * for each dialog, it queues a ModalScript handler and calls the function that opens the dialog;
 * the handler takes its snaps and returns 0.
 */
#include "app/admin/seed.h"
#include "archive/employee_list.h"
#include "archive/list_rows.h"
#include "changes/list_rows.h"
#include "lists/ui/DlgView1Control.h"
#include "shell/ui/date_box.h"
#include "lists/ui/dlgOrderby.h"
#include "lists/ui/dlgSelectdate.h"
#include "lists/ui/dlgSelectperson.h"
#include "lists/ui/list_tools_ui.h"
#include "lists/ui/list_window.h"
#include "data/connection.h"
#include "data/dates.h"
#include "shell/app_context.h"
#include "shell/fonts.h"
#include "shell/ui/list_grid.h"
#include "support/scripted_interaction.h"
#include "support/test_installation.h"
#include "tour.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace pelora;

namespace {

// The rows of the browse and the change windows, as the program registers
// them at its start.
class ArchiveListRows : public ::testing::Environment {
public:
    // gtest runs an environment's SetUp once, before the first test of the program.
    void SetUp() override
    {
        archive::registerArchiveListRows();
        changes::registerChangeListRows();
    }
};
// The variable exists only to make the registration run during static start-up; gtest owns the
// environment and deletes it.
[[maybe_unused]] const ::testing::Environment *const registration =
    ::testing::AddGlobalTestEnvironment(new ArchiveListRows);

// The employee list as the browse window shows it, for the dialogs to work on.
class EmployeeList : public QWidget, public lists::ListWindow {
public:
    // The window name is the browse window's, so the list uses the rows registered for that
    // window.
    EmployeeList() : ListWindow(QString::fromUtf16(archive::BrowseWindow))
    {
        setWindowTitle(QStringLiteral("员工浏览"));
        grid_ = new shell::ListGrid(this);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid_);
        // The header sort is connected after grid_ is set, since listGrid() returns it.
        connectHeaderSort();
    }
    shell::ListGrid *listGrid() const override { return grid_; }

private:
    // The grid is a child widget, deleted by Qt with this window.
    shell::ListGrid *grid_;
};

class ListToolsTour : public tour::DemoTour {
protected:
    void SetUp() override
    {
        DemoTour::SetUp();
        shell::AppContext &ctx = shell::appContext();
        ctx.requestingWindow = QStringLiteral("人事管理");
        // The shared context gets an in-service employee query ordered by number and a period
        // covering the whole of 2026 before the list runs.
        ctx.currentQuery = archive::employeeListQuery(QStringLiteral("在职"), {}, {});
        ctx.currentOrderBy = QStringLiteral(" ORDER BY 员工编号");
        ctx.periodStart = QDate(2026, 1, 1);
        ctx.periodEnd = QDate(2026, 12, 31);
    }
};

TEST_F(ListToolsTour, TheListDialogsOnDemoData)
{
    EmployeeList list;
    list.resize(1100, 620);
    list.show();
    // The list is run before the column arrays are sized and before visibility is applied, so
    // those steps work on the loaded columns.
    list.rerunList();
    list.sizeColumnArrays();
    shell::AppContext &ctx = shell::appContext();
    // These column positions are switched off in the shared visibility array, which
    // GridcolunmVisible then applies to the grid.
    for (int hidden : {5, 6, 7, 8, 25, 28})
        ctx.columnVisibility[hidden] = false;
    list.GridcolunmVisible();
    list.listGrid()->fitColumnsToContents();

    test::ModalScript windows;
    // Each expectation is queued before the call that opens its dialog, so the handler is in place
    // when that dialog comes up.
    windows.expect(QStringLiteral("DlgView1Control"), [](QWidget *w) {
        tour::snap(w, QStringLiteral("40-列表字段选择"));
        return 0;
    });
    lists::showColumnChooser();

    windows.expect(QStringLiteral("dlgOrderby"), [](QWidget *w) {
        auto *d = static_cast<lists::dlgOrderby *>(w);
        d->sequence(0)->setCurrentText(QStringLiteral("部门名称"));
        d->sequence(1)->setCurrentText(QStringLiteral("员工编号"));
        tour::snap(w, QStringLiteral("41-排序设定"));
        return 0;
    });
    lists::showSortDialog();

    // The list is captured by reference so the handler can snap it after the search.
    windows.expect(QStringLiteral("dlgSSearch"), [&](QWidget *w) {
        w->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("质量管理部"));
        // OK is clicked before the snaps so the list shows the found row.
        w->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        tour::snap(w, QStringLiteral("42-查找"));
        tour::snap(&list, QStringLiteral("43-查找-找到的行"));
        // The column list dropped down.
        auto *columns = w->findChild<QComboBox *>(QStringLiteral("Combo1"));
        columns->showPopup();
        tour::snap(columns->view()->window(), QStringLiteral("43-查找-列名"));
        columns->hidePopup();
        return 0;
    });
    lists::showFindDialog();

    windows.expect(QStringLiteral("dlgSelectperson"), [](QWidget *w) {
        w->show();
        auto *text = w->findChild<QLineEdit *>(QStringLiteral("Text1"));
        // A key press with key code 0 that carries the text "王" is sent straight to the box, as if
        // that one character were typed.
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("王"));
        QApplication::sendEvent(text, &typed);
        tour::snap(w, QStringLiteral("44-选择员工"));
        return 0;
    });
    lists::pickEmployee(lists::PickMode::Transfer);

    // The requesting window is switched to 变动管理 before the period dialog opens.
    ctx.requestingWindow = QStringLiteral("变动管理");
    windows.expect(QStringLiteral("dlgSelectdate"), [](QWidget *w) {
        tour::snap(w, QStringLiteral("45-选择日期时段"));
        auto *d = static_cast<lists::dlgSelectdate *>(w);
        // The end box's calendar is opened and snapped as its own window, then hidden before the
        // handler returns.
        d->endBox()->showCalendar();
        QWidget *popup = d->endBox()->calendar()->window();
        tour::snap(popup, QStringLiteral("46-选择日期时段-日历"));
        popup->hide();
        return 0;
    });
    lists::pickPeriod();
}

} // namespace
