/*
 * Photographs the personnel record window tab by tab, then the family member and career dialogs,
 * for the one employee with the most family, work and training rows. The fixture seeds 120
 * employees, grants rights 1 to 6, stores that employee's number and name in the shared context,
 * and saves a drawn portrait whose path goes into the employee's 照片 column. The test then reopens
 * the record with salary and browse rights withdrawn, and opens each dialog on the lowest id among
 * that employee's rows.
 */
#include "app/admin/seed.h"
#include "archive/ui/dlgAddfamilymember.h"
#include "archive/ui/dlgCareer.h"
#include "archive/ui/frmPersonDetail.h"
#include "data/connection.h"
#include "data/dates.h"
#include "shell/app_context.h"
#include "shell/fonts.h"
#include "support/scripted_interaction.h"
#include "support/test_installation.h"
#include "tour.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pelora;

namespace {

class PersonDetailTour : public tour::DemoTour {
protected:
    // Passes 120 as the employee count instead of DemoTour's default of 300.
    PersonDetailTour() : DemoTour(120) {}
    void SetUp() override
    {
        DemoTour::SetUp();
        auto c = inst.connect();
        shell::AppContext &ctx = shell::appContext();
        for (int r = 1; r <= 6; ++r)
            ctx.userRights[r] = true;

        // The employee with the most family members and work history, so every tab shows rows.
        const data::ResultSet rs = c->select(data::Query(
            "SELECT p.员工编号, p.姓名 FROM 基本表 p INNER JOIN 工资表 s ON s.员工编号 = p.员工编号 "
            "ORDER BY (SELECT count(*) FROM 家庭成员与社会关系表 f WHERE f.员工编号 = p.员工编号) + "
            "(SELECT count(*) FROM 工作经历表 w WHERE w.员工编号 = p.员工编号) + "
            "(SELECT count(*) FROM 培训管理 t WHERE t.员工编号 = p.员工编号) DESC, p.员工编号 LIMIT 1"));
        // The inner join with 工资表 keeps only employees that have a salary row; ordering by the
        // summed counts, with ties broken by 员工编号, makes the pick repeatable, and the assertion
        // stops setup when no employee qualifies.
        ASSERT_EQ(rs.rowCount(), 1);
        ctx.selectedEmployeeNo = rs.text(0, 0);
        ctx.selectedEmployeeName = rs.text(0, 1);

        // A portrait to show in the photo frame.
        QImage portrait(300, 380, QImage::Format_RGB32);
        portrait.fill(QColor(0xd8, 0xe4, 0xf0));
        QPainter p(&portrait);
        p.setBrush(QColor(0x7a, 0x8c, 0xa8));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPoint(150, 140), 70, 85);
        p.drawEllipse(QPoint(150, 400), 140, 150);
        p.end();
        // The picture lives in the member QTemporaryDir, which is removed only when the fixture is
        // destroyed, so the path stored in 基本表 stays readable while the windows open.
        photo = photos.filePath(QStringLiteral("portrait.jpg"));
        portrait.save(photo, "JPG");
        c->execute(data::Query("UPDATE 基本表 SET 照片 = ? WHERE 员工编号 = ?", {photo, ctx.selectedEmployeeNo}));
    }

    QTemporaryDir photos;
    QString photo;
};

TEST_F(PersonDetailTour, RecordWindowTabsAndDialogs)
{
    {
        archive::frmPersonDetail w;
        const struct {
            int tab;
            const char *name;
        } tabs[] = {
            {archive::frmPersonDetail::Basic, "60-员工档案资料-基本信息"},
            {archive::frmPersonDetail::Resume, "61-员工档案资料-个人简历"},
            {archive::frmPersonDetail::Family, "62-员工档案资料-家庭成员"},
            {archive::frmPersonDetail::WorkHistory, "63-员工档案资料-工作历程"},
            {archive::frmPersonDetail::Changes, "64-员工档案资料-变动记录"},
            {archive::frmPersonDetail::Training, "65-员工档案资料-培训记录"},
            {archive::frmPersonDetail::Rewards, "66-员工档案资料-奖惩记录"},
        };
        // showTab must return true for each tab before its snapshot; a false result ends the test,
        // so no picture is saved of a page that did not open.
        for (const auto &t : tabs) {
            ASSERT_TRUE(w.showTab(t.tab));
            tour::snap(&w, QString::fromUtf8(t.name));
        }
        // Masked salaries for a user without the salary rights.
        ASSERT_TRUE(w.showTab(archive::frmPersonDetail::Basic));
    }
    {
        // A new window is created after both rights are cleared, so it is built under the reduced
        // rights rather than reusing the first window.
        shell::appContext().userRights[shell::SalaryRight] = false;
        shell::appContext().userRights[shell::BrowseRight] = false;
        archive::frmPersonDetail w;
        tour::snap(&w, QStringLiteral("67-员工档案资料-工资隐藏"));
    }
    // min(id) over the chosen employee's rows gives a fixed, existing row to open the dialog on;
    // the career id below is found the same way in 工作经历表.
    const qint64 member = inst.connect()
                              ->scalar(data::Query("SELECT min(id) FROM 家庭成员与社会关系表 WHERE 员工编号 = ?",
                                                   {shell::appContext().selectedEmployeeNo}))
                              .toInteger();
    const qint64 career = inst.connect()
                              ->scalar(data::Query("SELECT min(id) FROM 工作经历表 WHERE 员工编号 = ?",
                                                   {shell::appContext().selectedEmployeeNo}))
                              .toInteger();
    const QString employee = shell::appContext().selectedEmployeeNo;
    {
        archive::dlgAddfamilymember d(forms::RowTarget::existing(employee, member));
        tour::snap(&d, QStringLiteral("68-家庭成员社会关系维护"));
    }
    {
        archive::dlgCareer d(forms::RowTarget::existing(employee, career));
        tour::snap(&d, QStringLiteral("69-工作历程维护"));
    }
    // On failure, prints every collected message text, one per line.
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(u'\n').toStdString();
}

} // namespace
