#pragma once

#include <QString>
#include <QStringView>

namespace pelora::data {

// Digits, letters and signs typed in full width (as a Chinese input method
// gives them: ００９２１２, １９９０－０８－０９) and the ideographic space, as
// their plain forms.
inline QString halfWidth(QStringView text)
{
    QString out = text.toString();
    for (QChar &ch : out) {
        if (ch.unicode() >= 0xFF01 && ch.unicode() <= 0xFF5E)
            ch = QChar(ch.unicode() - 0xFEE0);
        else if (ch.unicode() == 0x3000)
            ch = QChar(u' ');
    }
    return out;
}

} // namespace pelora::data
