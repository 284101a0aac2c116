#pragma once

#include <QWidget>

#include <functional>

namespace pelora::shell {

// Every modal window of the system opens through runModal. The program runs
// the window's own event loop; tests install a hook that scripts the window
// (fills fields, presses buttons) and returns, so no test ever blocks on a
// window.
//
// The result is the dialog's result code (QDialog::Accepted / Rejected) for
// dialogs, 0 for other windows.
int runModal(QWidget *window);

using ModalHook = std::function<int(QWidget *window)>;
void setModalHook(ModalHook hook); // an empty hook restores the real loop

// Called after every modal window has closed (and after a window of the
// system that is not modal has closed, see notifyWindowClosed): the main
// window re-runs its activation steps then.
void setWindowClosedListener(std::function<void()> listener);
void notifyWindowClosed();

// The hourglass pointer over the whole program while an object of this kind
// lives (long work).
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// The hourglass over the main window only, while a window opened from it is
// shown (the opened window keeps its normal pointer).
class MainWindowHourglass {
public:
    MainWindowHourglass();
    ~MainWindowHourglass();
    MainWindowHourglass(const MainWindowHourglass &) = delete;
    MainWindowHourglass &operator=(const MainWindowHourglass &) = delete;

private:
    QWidget *main_ = nullptr;
};

// The main window (MDIForm1); null when it is not open.
QWidget *mainWindow();

} // namespace pelora::shell
