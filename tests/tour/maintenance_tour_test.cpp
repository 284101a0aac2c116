/*
 * Snaps the maintenance dialogs on a test installation. The first test covers the backup folder
 * dialog and the data source dialog opened from the menu, after a failed opening, and for a
 * server-mode workstation. The second test writes the first 50 demo employees to a workbook and
 * walks the import dialog through opening it. Each test checks that no message box appeared.
 */
#include "archive/ui/dlgNewIntroduction.h"
#include "data/connection.h"
#include "data/settings.h"
#include "reports/workbook_interchange.h"
#include "shell/ui/dlgDirector.h"
#include "shell/ui/dlgdataErr.h"
#include "tour.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pelora;

namespace {

class MaintenanceTour : public tour::DemoTour {};

TEST_F(MaintenanceTour, BackupFolderAndDataSourceDialogs)
{
    {
        // The backup address is saved before the dialog is built; it points into this
        // installation's database folder.
        data::saveSetting(data::setting::BackupAddress, inst.folder() + QStringLiteral("/database/backup"));
        shell::dlgDirector d;
        tour::snap(&d, QStringLiteral("100-设定备份路径"));
    }
    {
        shell::dlgdataErr d(shell::dlgdataErr::Opened::FromMenu);
        tour::snap(&d, QStringLiteral("101-数据源配置"));
    }
    {
        shell::dlgdataErr d(shell::dlgdataErr::Opened::AfterFailedOpening);
        // The second choice is checked and host and user are typed in before the snap.
        d.option(1)->setChecked(true);
        d.hostBox()->setText(QStringLiteral("人事主机"));
        d.userBox()->setText(QStringLiteral("hr"));
        tour::snap(&d, QStringLiteral("102-数据源出错"));
    }
    {
        // A workstation of the server mode whose server could not be reached.
        data::saveSetting(data::setting::DataType, QStringLiteral("Server"));
        // The settings saved here describe a server workstation for the next dialog.
        data::saveSetting(data::setting::ServerHost, QStringLiteral("hr-server.example.cn"));
        data::saveSetting(data::setting::ServerPort, QStringLiteral("5432"));
        data::saveSetting(data::setting::ServerDatabase, QStringLiteral("pelora"));
        data::saveSetting(data::setting::ServerUser, QStringLiteral("hr_clerk"));
        shell::dlgdataErr d(shell::dlgdataErr::Opened::AfterFailedOpening);
        tour::snap(&d, QStringLiteral("140-数据源出错-数据库服务器"));
        // DataType is put back to Local after the snap.
        data::saveSetting(data::setting::DataType, QStringLiteral("Local"));
    }
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(u'\n').toStdString();
}

TEST_F(MaintenanceTour, ImportDialog)
{
    QTemporaryDir dir;
    const QString workbook = dir.filePath(QStringLiteral("员工名单.xls"));
    // Up to 50 employees go into the workbook, with 所属部门 renamed to 部门名称 in the exported columns.
    reports::queryIntoWorkbook(*inst.connect(),
                               data::Query("SELECT 员工编号, 姓名, 性别, 出生日期, 学历, 所属部门 AS 部门名称, 状态, 手机 "
                                           "FROM 基本表 ORDER BY 员工编号 LIMIT 50"),
                               workbook);
    archive::dlgNewIntroduction d;
    tour::snap(&d, QStringLiteral("103-从Excel中导入数据"));
    d.pathBox()->setText(workbook);
    // Opening the workbook should enable the check button, which is tested right after.
    d.cmdOpen_Click();
    EXPECT_TRUE(d.checkButton()->isEnabled());
    tour::snap(&d, QStringLiteral("104-从Excel中导入数据-已打开"));
    // Setting the scroll bar to its maximum scrolls the panel to its last rows for the next snap.
    d.panel()->verticalScrollBar()->setValue(d.panel()->verticalScrollBar()->maximum());
    tour::snap(&d, QStringLiteral("105-从Excel中导入数据-列表底部"));
    // The column choice of the status row is dropped down and its popup window snapped, then
    // closed.
    d.columnChoice(archive::RowStatus)->showPopup();
    tour::snap(d.columnChoice(archive::RowStatus)->view()->window(), QStringLiteral("106-从Excel中导入数据-选择列"));
    d.columnChoice(archive::RowStatus)->hidePopup();
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(u'\n').toStdString();
}

} // namespace
