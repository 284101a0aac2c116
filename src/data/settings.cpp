/*
 * Reads and writes the per-user settings through an IniStore on the settings file, making a new
 * store for each call, so nothing is held here between calls. The typed readers share one rule: an
 * absent key gives the caller's default, while text that does not convert gives 0 or false. The
 * overloads taking a setting::Key turn its two UTF-16 names into QStrings and forward to the
 * text-named functions.
 */
#include "data/settings.h"

#include "data/ini_store.h"

#include <QDir>

#include <cmath>

namespace pelora::data {

QString configFolder()
{
    // An unset and an empty XDG_CONFIG_HOME are treated alike: with a home of /home/a, both give
    // /home/a/.config/pelora.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/pelora");
}

QString settingsFile()
{
    return configFolder() + QStringLiteral("/settings.ini");
}

QString getSetting(const QString &section, const QString &key, const QString &defaultValue)
{
    return IniStore(settingsFile()).value(section, key).value_or(defaultValue);
}

void saveSetting(const QString &section, const QString &key, const QString &text)
{
    IniStore(settingsFile()).setValue(section, key, text);
}

int settingInt(const QString &section, const QString &key, int defaultValue)
{
    const auto v = IniStore(settingsFile()).value(section, key);
    if (!v)
        return defaultValue;
    bool ok = false;
    const double d = v->trimmed().toDouble(&ok);
    // Text that is not a number, an infinity or a magnitude over 2e9 (beyond int) gives 0; other
    // values round half away from zero, so "7.5" gives 8 and "3e9" gives 0.
    if (!ok || !std::isfinite(d) || std::fabs(d) > 2e9)
        return 0;
    return static_cast<int>(std::lround(d));
}

bool settingYesNo(const QString &section, const QString &key, bool defaultValue)
{
    const auto v = IniStore(settingsFile()).value(section, key);
    if (!v)
        return defaultValue;
    const QString t = v->trimmed();
    // "true" in any letter case, or any number other than zero, counts as yes: "-1" gives true,
    // while "0" and "No" give false.
    if (t.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok && d != 0;
}

QString yesNoText(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

QString getSetting(setting::Key k, const QString &defaultValue)
{
    return getSetting(QString::fromUtf16(k.section), QString::fromUtf16(k.key), defaultValue);
}

void saveSetting(setting::Key k, const QString &text)
{
    saveSetting(QString::fromUtf16(k.section), QString::fromUtf16(k.key), text);
}

int settingInt(setting::Key k, int defaultValue)
{
    return settingInt(QString::fromUtf16(k.section), QString::fromUtf16(k.key), defaultValue);
}

bool settingYesNo(setting::Key k, bool defaultValue)
{
    return settingYesNo(QString::fromUtf16(k.section), QString::fromUtf16(k.key), defaultValue);
}

} // namespace pelora::data
