#pragma once

#include <QString>

namespace pelora::data {

// The per-user settings store of the product "朔岚人事管理": sections of named
// texts. It lives in $XDG_CONFIG_HOME/pelora/settings.ini ($HOME/.config when
// XDG_CONFIG_HOME is not set), so tests and demonstrations point
// XDG_CONFIG_HOME elsewhere and never touch a real profile. Section and key
// names are compared without regard to letter case.
QString settingsFile();
// The folder of this user's settings and registry-style records.
QString configFolder();

// The stored text, or the default when the setting is absent.
QString getSetting(const QString &section, const QString &key, const QString &defaultValue = {});
// Stores the text, creating the section when needed. Throws SettingsError
// (data/failure.h) when the file cannot be written.
void saveSetting(const QString &section, const QString &key, const QString &text);

// Numbers and yes/no values are stored as their text ("7", "True"). Absent:
// the default. Present but not convertible: 0 and false, the fallback the
// start-up relies on.
int settingInt(const QString &section, const QString &key, int defaultValue);
bool settingYesNo(const QString &section, const QString &key, bool defaultValue);
QString yesNoText(bool b); // "True" / "False"

// The settings of the system, with the defaults the rest of the system uses.
namespace setting {
struct Key {
    const char16_t *section;
    const char16_t *key;
};
inline constexpr Key DataType{u"Data", u"DataType"};
inline constexpr Key RemotePath{u"Data", u"RemotePath"};
inline constexpr Key UserName{u"Data", u"UserName"};
inline constexpr Key BackupAddress{u"Data", u"BackupAddress"};
// The server of the server mode (DataType "Server"); its password is kept in
// the installation's private folder, never here.
inline constexpr Key ServerHost{u"Data", u"ServerHost"};
inline constexpr Key ServerPort{u"Data", u"ServerPort"};
inline constexpr Key ServerDatabase{u"Data", u"ServerDatabase"};
inline constexpr Key ServerUser{u"Data", u"ServerUser"};
inline constexpr Key BirthdayDays{u"mBirthdays", u"Alarm"};
inline constexpr Key ContractDays{u"mContractdate", u"Alarm"};
inline constexpr Key ProbationDays{u"mTrydate", u"Alarm"};
inline constexpr Key BirthdayAlarm{u"BirthdayAlarm", u"Alarm"};
inline constexpr Key ContractAlarm{u"ContractDateAlarm", u"Alarm"};
inline constexpr Key ProbationAlarm{u"TrydateAlarm", u"Alarm"};
inline constexpr Key AttendanceDay{u"mKqdate", u"Kqdate"};
inline constexpr Key BackgroundPicture{u"layout", u"picture"};
inline constexpr Key NumberWidth{u"Codewidth", u"width"};
// Where this computer reaches the host's shared database folder, the folder
// that stands for drive Z: in LAN mode (for example /mnt/pelora).
inline constexpr Key DriveZ{u"Drives", u"Z"};

inline constexpr int DefaultAlarmDays = 7;
inline constexpr int DefaultAttendanceDay = 31;
inline constexpr int DefaultNumberWidth = 6;
} // namespace setting

QString getSetting(setting::Key k, const QString &defaultValue = {});
void saveSetting(setting::Key k, const QString &text);
int settingInt(setting::Key k, int defaultValue);
bool settingYesNo(setting::Key k, bool defaultValue);

} // namespace pelora::data
