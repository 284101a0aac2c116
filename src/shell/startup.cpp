/*
 * Runs the main window's start-up steps that need no window. loadMainWindowState fills the shared
 * AppContext: first from the settings, then the company name from the database, then the updateAll
 * recomputation, all on one connection. The caption functions build the window title from fields
 * of AppContext, so they depend on those fields having been filled first. isLanMode is derived
 * from the database-menu caption rather than from a separate setting. The path helpers build file
 * names from the program folder.
 */
#include "shell/startup.h"

#include "data/dates.h"
#include "data/installation.h"
#include "data/log.h"
#include "data/paths.h"
#include "data/settings.h"
#include "data/update_all.h"
#include "shell/app_context.h"

namespace pelora::shell {

QString readCompanyName(data::Connection &c)
{
    // The name is trimmed before the empty test, so a name made only of blanks also falls back to
    // "所有部门".
    const QString name = c.scalar(data::Query("SELECT 部门名称 FROM 部门表 WHERE 级别 = '0'")).toText().trimmed();
    return name.isEmpty() ? QStringLiteral("所有部门") : name;
}

void loadMainWindowState()
{
    AppContext &ctx = appContext();
    ctx.periodStart = QDate(2000, 1, 1);
    ctx.periodEnd = data::today();
    using namespace data::setting;
    ctx.birthdayDays = data::settingInt(BirthdayDays, DefaultAlarmDays);
    ctx.contractDays = data::settingInt(ContractDays, DefaultAlarmDays);
    ctx.probationDays = data::settingInt(ProbationDays, DefaultAlarmDays);
    ctx.birthdayAlarmOn = data::settingYesNo(BirthdayAlarm, false);
    ctx.contractAlarmOn = data::settingYesNo(ContractAlarm, false);
    ctx.probationAlarmOn = data::settingYesNo(ProbationAlarm, false);
    ctx.attendanceDay = data::settingInt(AttendanceDay, DefaultAttendanceDay);

    // The fallback name is set before the connection is tried, so any failure below still leaves a
    // name to show.
    ctx.companyName = QStringLiteral("所有部门");
    std::unique_ptr<data::Connection> c;
    try {
        c = data::openConnection();
        ctx.companyName = readCompanyName(*c);
    } catch (const data::DbError &e) {
        // No database: no company name, no updateAll.
        data::notePassedOver("company name at start-up:", e.description() + u' ' + e.engineMessage());
        // Returning here skips updateAll, because there is no connection to run it on.
        return;
    }
    try {
        // The connection opened for the company name is reused here. The unique_ptr closes it when
        // the function returns.
        data::updateAll(*c, data::today());
    } catch (const data::DbError &e) {
        // Passed over: the figures stay as stored until the next recomputation.
        data::notePassedOver("ages and seniority at start-up:", e.description() + u' ' + e.engineMessage());
    }
}

QString mainCaptionFor(const QString &companyName, bool lanMode)
{
    return QStringLiteral(" .. ") + companyName
           + (lanMode ? QStringLiteral("..非本机数据库..") : QStringLiteral("..本机数据库.."));
}

QString windowCaption()
{
    const AppContext &ctx = appContext();
    return QString::fromUtf16(ProductName) + ctx.mainCaption + QStringLiteral("  ") + ctx.loginCaption;
}

bool isLanMode()
{
    // LAN mode is recognised by the menu caption that was set for the LAN data mode, so it is only
    // correct once that caption has been assigned.
    return appContext().databaseMenuCaption == data::databaseMenuCaption(data::DataMode::Lan);
}

QString backgroundPicturePath()
{
    // The delivered "蓝天白云" picture is the default whenever the setting is absent.
    return data::getSetting(data::setting::BackgroundPicture, deliveredPicturePath(QStringLiteral("蓝天白云")));
}

QString deliveredPicturePath(const QString &caption)
{
    return data::programFolder() + u'/' + caption + QStringLiteral(".jpg");
}

QString helpFilePath()
{
    return data::programFolder() + u'/' + QString::fromUtf16(data::HelpFileName);
}

QString versionText()
{
    return QStringLiteral("%1.%2.%3").arg(PELORA_VERSION_MAJOR).arg(PELORA_VERSION_MINOR).arg(PELORA_VERSION_PATCH);
}

} // namespace pelora::shell
