#pragma once

class QApplication;

namespace pelora::shell {

// The program's entry after the application object exists: a first
// installation when there is none, the data source "webdata" for the mode,
// the login, the help key, the main window. Returns the exit code.
int startUp(QApplication &app);

// Opens the help file with the platform's viewer, or says that it is missing.
void openHelpFile();

} // namespace pelora::shell
