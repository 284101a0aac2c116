#pragma once

#include "data/data_source.h"

#include <QString>

namespace pelora::shell {

// The steps of starting the program and loading the main window that need no
// window, kept here so that they can be tested on their own.

// The company name: 部门名称 of the root row (级别 "0") with blanks trimmed;
// "所有部门" when there is no such row or the name is empty. Throws DbError
// when the database cannot be read.
QString readCompanyName(data::Connection &c);

// Loading the main window: the period 2000-01-01 to today, the reminder and
// attendance settings (a value that does not convert leaves 0 or no), the
// company name and updateAll. A failing step is skipped and the next runs:
// an unreachable database leaves companyName at "所有部门" and skips updateAll.
void loadMainWindowState();

// " .. " + name + "..本机数据库.." (single-machine) or "..非本机数据库.." (LAN).
QString mainCaptionFor(const QString &companyName, bool lanMode);
// "朔岚人事管理" + mainCaption + two blanks + loginCaption.
QString windowCaption();

// True when the data source of this run is the LAN database (the menu caption
// offers the local database).
bool isLanMode();

// The background picture: the setting layout/picture, by default
// <program folder>/蓝天白云.jpg.
QString backgroundPicturePath();
// The path of one of the delivered pictures ("蓝天白云" ...).
QString deliveredPicturePath(const QString &caption);

QString helpFilePath();

// The version shown in the About box (3.4.1).
QString versionText();

} // namespace pelora::shell
