/*
 * Prints three forms from the printing window and saves pictures and PDFs of each: a 履历表 for the
 * 在职 employee with the most family and training rows, a 考勤表 for the department with the most 在职
 * staff, and a 合同续签/终止确认表 for the employee whose contract expires last. Before each fresh
 * frmPerson_print is built, the shared context is given the form kind and its target, and every
 * writePdf call is expected to return an empty string.
 */
#include "archive/employee_list.h"
#include "data/connection.h"
#include "reports/person_forms.h"
#include "reports/print_render.h"
#include "reports/ui/frmPerson_print.h"
#include "reports/ui/print_preview_view.h"
#include "shell/app_context.h"
#include "tour.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace pelora;

namespace {

// The employee of the demo company with the most rows in the card's sections.
QString busiestEmployee(data::Connection &c)
{
    // The two LEFT JOINs multiply rows, so the score is not a plain sum: 3 family and 2 training
    // rows join to 6 rows, and COUNT(f.id) + COUNT(t.ID) gives 6 + 6 = 12, while 3 family rows and
    // no training give 3 + 0 = 3. Ties go to the lowest 员工编号.
    const data::ResultSet rs = c.select(data::Query(QStringLiteral(
        "SELECT 基本表.员工编号 FROM 基本表 LEFT JOIN 家庭成员与社会关系表 f ON f.员工编号 = 基本表.员工编号 "
        "LEFT JOIN 培训管理 t ON t.员工编号 = 基本表.员工编号 WHERE 基本表.状态 = ? "
        "GROUP BY 基本表.员工编号 ORDER BY COUNT(f.id) + COUNT(t.ID) DESC, 基本表.员工编号 LIMIT 1"),
        {QStringLiteral("在职")}));
    // An empty string means no 在职 employee was found; the test asserts against it.
    return rs.rowCount() ? rs.text(0, 0) : QString();
}

// A stand-in portrait for the card.
QString portrait()
{
    // Drawn on a fixed 300 by 400 image and saved under the tour folder; the returned path is what
    // the test writes into the employee's 照片 column.
    const QString file = tour::tourFolder() + QStringLiteral("/90-照片.png");
    QImage image(300, 400, QImage::Format_RGB32);
    image.fill(QColor(200, 215, 235));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(90, 110, 140));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(95, 60, 110, 130));
    p.drawRoundedRect(QRectF(45, 210, 210, 220), 90, 90);
    p.end();
    image.save(file);
    return file;
}

class PersonFormsTour : public tour::DemoTour {};

TEST_F(PersonFormsTour, TheThreeFormsInThePrintingWindow)
{
    auto c = inst.connect();
    shell::AppContext &ctx = shell::appContext();
    const QString employee = busiestEmployee(*c);
    ASSERT_FALSE(employee.isEmpty());
    c->execute(data::Query(QStringLiteral("UPDATE 基本表 SET 照片 = ? WHERE 员工编号 = ?"), {portrait(), employee}));
    ctx.selectedEmployeeNo = employee;

    ctx.printKind = QStringLiteral("履历表");
    {
        reports::frmPerson_print w;
        tour::snap(&w, QStringLiteral("90-人事档案打印-履历表"), QSize(1000, 900));
        w.preview()->setZoomMode(reports::PrintPreviewView::ZoomMode::FitPage);
        tour::snap(&w, QStringLiteral("91-人事档案打印-履历表整页"), QSize(1000, 900));
        EXPECT_EQ(reports::writePdf(w.document(), tour::tourFolder() + QStringLiteral("/95-履历表.pdf")), QString());
    }

    // The attendance sheet of one department, from the 26th.
    const data::ResultSet departments = c->select(data::Query(QStringLiteral(
        "SELECT 部门表.部门级码, 部门表.部门名称 FROM 部门表 INNER JOIN 基本表 ON 基本表.部门级码 = 部门表.部门级码 "
        "WHERE 基本表.状态 = ? GROUP BY 部门表.部门级码, 部门表.部门名称 ORDER BY COUNT(*) DESC LIMIT 1"),
        {QStringLiteral("在职")}));
    ASSERT_EQ(departments.rowCount(), 1);
    // The busiest department's 部门级码 selects its 在职 staff, ordered by 员工编号, while its 部门名称 becomes
    // the print department and 26 the attendance day.
    ctx.currentQuery = archive::employeeListQuery(QStringLiteral("在职"), departments.text(0, 0), {});
    ctx.currentOrderBy = QStringLiteral(" ORDER BY 员工编号");
    ctx.printDepartment = departments.text(0, 1);
    ctx.attendanceDay = 26;
    ctx.printKind = QStringLiteral("考勤表");
    {
        reports::frmPerson_print w;
        tour::snap(&w, QStringLiteral("92-人事档案打印-考勤表"), QSize(1200, 860));
        EXPECT_EQ(reports::writePdf(w.document(), tour::tourFolder() + QStringLiteral("/96-考勤表.pdf")), QString());
    }

    // The confirmation form of an employee with a contract.
    const data::ResultSet contract = c->select(data::Query(QStringLiteral(
        "SELECT 员工编号 FROM 合同表 ORDER BY 最后到期日期 DESC, 员工编号 LIMIT 1")));
    ASSERT_EQ(contract.rowCount(), 1);
    // Sorting by 最后到期日期 descending takes the latest final expiry date, with ties going to the
    // lowest 员工编号.
    ctx.selectedEmployeeNo = contract.text(0, 0);
    ctx.printKind = QStringLiteral("合同续签/终止确认表");
    {
        reports::frmPerson_print w;
        w.preview()->setZoomMode(reports::PrintPreviewView::ZoomMode::FitPage);
        tour::snap(&w, QStringLiteral("93-人事档案打印-确认表"), QSize(1000, 900));
        EXPECT_EQ(reports::writePdf(w.document(), tour::tourFolder() + QStringLiteral("/97-确认表.pdf")), QString());
    }
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
