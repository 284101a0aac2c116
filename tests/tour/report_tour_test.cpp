/*
 * Photographs the report preview on demo data in three setups: a 人事基本信息表 of 在职 staff with ten
 * chosen columns, the full browse list, and the 通讯录. The fixture sets the report period from
 * 2000-01-01 to 2026-12-16. With the ten columns, the test clicks the preview's buttons, zooms to
 * 150 per cent and prints with no printer, the file name being given by ui.answerFile. The full
 * list must split into at least two column bands.
 */
#include "app/admin/seed.h"
#include "archive/employee_list.h"
#include "data/connection.h"
#include "reports/ui/frmprint.h"
#include "reports/ui/print_output.h"
#include "reports/ui/print_preview_view.h"
#include "shell/app_context.h"
#include "shell/fonts.h"
#include "support/scripted_interaction.h"
#include "support/test_installation.h"
#include "tour.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace pelora;

namespace {

class ReportTour : public tour::DemoTour {
protected:
    void SetUp() override
    {
        DemoTour::SetUp();
        shell::AppContext &ctx = shell::appContext();
        ctx.periodStart = QDate(2000, 1, 1);
        ctx.periodEnd = QDate(2026, 12, 16);
    }
};

TEST_F(ReportTour, ThePreviewOnDemoData)
{
    shell::AppContext &ctx = shell::appContext();
    ctx.printKind = QStringLiteral("人事基本信息表");
    // The browse window prints the columns it shows.
    std::vector<bool> shown(archive::employeeListColumns().size(), false);
    // indexOf returns -1 for a name that is not in the list, so each name here must match a column
    // name exactly.
    for (const char16_t *name : {u"员工编号", u"姓名", u"性别", u"出生日期", u"学历", u"部门名称", u"担任职务",
                                 u"进本单位日期", u"手机", u"EMAIL"}) {
        const int i = archive::employeeListColumnNames().indexOf(QString::fromUtf16(name));
        shown[i] = true;
    }
    // The shown flags pass the chosen columns along with the 在职 filter and ordering by 员工编号.
    ctx.printQuery = archive::employeeListQuery(QStringLiteral("在职"), {}, QStringLiteral(" ORDER BY 员工编号"), shown);
    {
        reports::frmprint w;
        tour::snap(&w, QStringLiteral("20-报表预览"), QSize(1280, 860));
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        tour::snap(&w, QStringLiteral("21-报表预览-调整项目"));
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command5")), Qt::LeftButton);
        w.preview()->setZoomPercent(150);
        tour::snap(&w, QStringLiteral("22-报表预览-列宽"));

        // Printed without a printer: into a PDF file beside the pictures.
        reports::setPrinterAvailableForTesting(false);
        const QString pdf = tour::tourFolder() + QStringLiteral("/25-报表打印.pdf");
        // Removed first, so QFile::exists below proves that this click wrote the file.
        QFile::remove(pdf);
        ui.answerFile(pdf);
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command4")), Qt::LeftButton);
        reports::setPrinterAvailableForTesting(std::nullopt);
        EXPECT_TRUE(QFile::exists(pdf));
    }

    // All columns of the browse list, as the print menu hands them over.
    ctx.printQuery = archive::inServiceEmployeeList();
    {
        reports::frmprint w;
        tour::snap(&w, QStringLiteral("23-报表预览-全部列"), QSize(1280, 860));
        // Too wide for one page: printed in bands of columns, the first
        // band's pages first.
        EXPECT_GE(w.report().bands().size(), 2u);
        w.preview()->setZoomMode(reports::PrintPreviewView::ZoomMode::FitPage);
        tour::snap(&w, QStringLiteral("23a-报表预览-全部列-第一组列第1页"));
        // Pages count from zero, so goToPage(1) shows the second page, the one the picture name
        // calls 第2页.
        w.preview()->goToPage(1);
        tour::snap(&w, QStringLiteral("23b-报表预览-全部列-第一组列第2页"));
    }

    ctx.printKind = QStringLiteral("通讯录");
    ctx.printQuery = archive::addressListQuery(QStringLiteral("在职"), {});
    {
        reports::frmprint w;
        w.preview()->setZoomMode(reports::PrintPreviewView::ZoomMode::FitPage);
        tour::snap(&w, QStringLiteral("24-报表预览-通讯录"), QSize(1280, 860));
    }
}

} // namespace
