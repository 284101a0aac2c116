/*
 * Keeps typed values in an INI file in the configuration folder, with each value stored as a
 * prefixed string: numbers as "dword:" plus eight hex digits, texts as "sz:" plus the text. Each
 * call opens its own IniStore on the file, so no state is held between calls. The drive-mapping
 * functions write and read the Z: record through writeValue and readValue.
 */
#include "data/registry.h"

#include "data/ini_store.h"
#include "data/settings.h"

namespace pelora::data {

namespace {
const QString kText = QStringLiteral("sz:");
const QString kNumber = QStringLiteral("dword:");
} // namespace

QString registryFile()
{
    return configFolder() + QStringLiteral("/registry.ini");
}

RegRead readValue(const QString &key, const QString &valueName)
{
    IniStore store(registryFile());
    RegRead r;
    // The key counts as present only if store.keys lists something under it, so an empty key
    // reports NoKey rather than NoValue.
    if (store.keys(key).isEmpty()) {
        r.error = RegError::NoKey;
        return r;
    }
    const auto raw = store.value(key, valueName);
    if (!raw) {
        r.error = RegError::NoValue;
        return r;
    }
    if (raw->startsWith(kNumber)) {
        bool ok = false;
        // The digits after the prefix are read in base 16, so "dword:0000001f" gives 31. Digits
        // that do not parse are reported like a missing value.
        const quint32 n = raw->mid(kNumber.size()).toUInt(&ok, 16);
        if (!ok) {
            r.error = RegError::NoValue;
            return r;
        }
        r.value.type = RegType::Number;
        r.value.number = n;
    } else {
        r.value.type = RegType::Text;
        // A stored string without the sz: prefix is returned whole as text.
        r.value.text = raw->startsWith(kText) ? raw->mid(kText.size()) : *raw;
    }
    return r;
}

void writeValue(const QString &key, const QString &valueName, const RegValue &value)
{
    // A number is padded to eight lowercase hex digits, so 1 is written as "dword:00000001", which
    // readValue parses back.
    const QString raw = value.type == RegType::Number
                            ? kNumber + QStringLiteral("%1").arg(value.number, 8, 16, QLatin1Char('0'))
                            : kText + value.text;
    IniStore(registryFile()).setValue(key, valueName, raw);
}

void writeDriveMapping(const QString &host, const QString &userName)
{
    const QString key = QString::fromUtf16(DriveMappingKey);
    writeValue(key, QStringLiteral("RemotePath"),
               {RegType::Text, QStringLiteral("\\\\") + host + QStringLiteral("\\database"), 0});
    writeValue(key, QStringLiteral("UserName"), {RegType::Text, userName, 0});
    writeValue(key, QStringLiteral("ProviderName"), {RegType::Text, QStringLiteral("Microsoft Windows Network"), 0});
    writeValue(key, QStringLiteral("ProviderType"), {RegType::Number, {}, 0x20000});
    writeValue(key, QStringLiteral("ConnectionType"), {RegType::Number, {}, 1});
}

DriveMapping readDriveMapping()
{
    const QString key = QString::fromUtf16(DriveMappingKey);
    DriveMapping m;
    // A missing or unparsable value, or one stored as a number, leaves the field as nullopt
    // instead of failing the read.
    if (auto r = readValue(key, QStringLiteral("RemotePath")); r.ok() && r.value.type == RegType::Text)
        m.remotePath = r.value.text;
    if (auto r = readValue(key, QStringLiteral("UserName")); r.ok() && r.value.type == RegType::Text)
        m.userName = r.value.text;
    return m;
}

} // namespace pelora::data
