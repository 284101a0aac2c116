#pragma once

#include <QString>

#include <optional>

namespace pelora::data {

// A registry-style store of typed values under keys (a text or a 32-bit
// number per value name), kept per user in $XDG_CONFIG_HOME/pelora/registry.ini.
// The system keeps its record of the network drive Z: here.
enum class RegType { Text, Number };

struct RegValue {
    RegType type = RegType::Text;
    QString text;
    quint32 number = 0;
};

// The failure codes of a read: the key does not exist, or it has no such value.
enum class RegError { None, NoKey, NoValue };

struct RegRead {
    RegError error = RegError::None;
    RegValue value;
    bool ok() const { return error == RegError::None; }
};

QString registryFile();
RegRead readValue(const QString &key, const QString &valueName);
// A text is written whole, whatever characters it holds.
void writeValue(const QString &key, const QString &valueName, const RegValue &value);

// The persistent mapping of drive Z: to the host's shared database folder.
struct DriveMapping {
    std::optional<QString> remotePath; // "\\" + host + "\database"
    std::optional<QString> userName;
};

inline constexpr char16_t DriveMappingKey[] = u"Network\\Z";

void writeDriveMapping(const QString &host, const QString &userName);
DriveMapping readDriveMapping();

} // namespace pelora::data
