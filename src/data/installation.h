#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace pelora::data {

// A failure while an installation is made or checked; the message is Chinese
// and names the file or folder and the cause.
class InstallationError : public std::runtime_error {
public:
    explicit InstallationError(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message)
    {
    }
    const QString &message() const { return message_; }

private:
    QString message_;
};

struct InstallationOptions {
    QString folder;        // the program folder to fill
    QString adminPassword; // the administrator's initial password (may be empty)
    QString companyName = QStringLiteral("本公司");
};

// The pictures delivered beside the program, in the order of the background
// menu, and the help file.
QStringList backgroundPictureNames(); // "蓝天白云.jpg", "星光灿烂.jpg", "我的办公桌.jpg"
inline constexpr char16_t HelpFileName[] = u"tarvichelp.chm";

// True when the folder holds a database file.
bool installationExists(const QString &folder);

// Makes a new installation in the folder: database/pelora.mdb (encrypted with
// a new random database password, kept in private/pelora.key readable only by
// its owner), database/backup/, report/, the background pictures, the help
// file, and the initial content of the database. An existing database is
// never overwritten. On failure nothing half-made is left behind.
void createInstallation(const InstallationOptions &options);

// Writes the background pictures that are missing in the folder.
void writeBackgroundPictures(const QString &folder);

// The help file as built beside the executables; empty when there is none.
QString builtHelpFile();

} // namespace pelora::data
