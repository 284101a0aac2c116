#pragma once

class QLineEdit;

namespace pelora::shell {

// A text box the user may not change (locked) or may (unlocked): a locked box
// is read-only and pale, its background that of the window.
void showLocked(QLineEdit *box, bool locked = true);

} // namespace pelora::shell
