/*
 * Loads Qt's Simplified Chinese catalogue and sets the default locale to Chinese (China).
 * installQtTranslations tries each folder in order and keeps the first catalogue that both loads
 * and installs. If none does, it logs the folders it searched and returns an empty path, and the
 * program carries on with Qt's English texts.
 */
#include "shell/translations.h"

#include "data/log.h"
#include "data/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace pelora::shell {

namespace {

constexpr const char *kCatalogue = "qtbase_zh_CN";

} // namespace

QStringList qtTranslationFolders()
{
    return {QLibraryInfo::path(QLibraryInfo::TranslationsPath), data::programFolder() + QStringLiteral("/translations")};
}

QString installQtTranslations(QCoreApplication &app, const QStringList &folders)
{
    for (const QString &folder : folders) {
        // This full path is used only to check that the file exists and to report it on success.
        // load() is given the base name and folder separately, and it adds ".qm" itself.
        const QString file = QDir(folder).filePath(QLatin1String(kCatalogue) + QStringLiteral(".qm"));
        if (!QFileInfo(file).isFile())
            continue;
        // The translator is parented to the application, so once installed it lives as long as the
        // application. The delete below frees it when loading or installing fails.
        auto *translator = new QTranslator(&app);
        if (translator->load(QLatin1String(kCatalogue), folder) && app.installTranslator(translator))
            return file;
        delete translator;
    }
    data::notePassedOver("Qt's Chinese texts:",
                         QStringLiteral("%1.qm not found in %2; standard dialogs keep Qt's English texts")
                             .arg(QLatin1String(kCatalogue), folders.join(QStringLiteral(", "))));
    return {};
}

void useChineseLocale()
{
    // Sets only the default locale used by Qt's number, date and size formatting; it does not load
    // any translated texts.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}

} // namespace pelora::shell
