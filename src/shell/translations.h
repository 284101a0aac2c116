#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace pelora::shell {

// Qt's own texts (the buttons of standard dialogs, the file and font dialogs,
// the right-click menu of text boxes, ...) come in English unless Qt's
// Simplified Chinese catalogue is loaded. The folders searched for it, in
// order: Qt's translation folder, then "translations" in the program folder.
QStringList qtTranslationFolders();

// Loads Qt's Simplified Chinese catalogue from the first folder that has it
// and installs it on the application. Returns the file loaded, or an empty
// text when there is none: the program then runs with Qt's English texts
// (our own message and input boxes still say 确定/取消), and a line in the
// log category "pelora.passed-over" names the folders searched.
QString installQtTranslations(QCoreApplication &app, const QStringList &folders = qtTranslationFolders());

// Makes Simplified Chinese (China) the locale of every number, date and size
// Qt writes for the program, whatever the desktop's language; called at
// start-up before any window.
void useChineseLocale();

} // namespace pelora::shell
